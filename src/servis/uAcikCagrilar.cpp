#include "uAcikCagrilar.h"

#include "common/uEkranYardimci.h"
#include "data/uDmGenel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor CubukRengi(70, 130, 200);
const QColor GecikmisRengi(210, 60, 60);
constexpr int SatirYuksekligi = 22;
constexpr int EnKisaSatir = 12;

// The chart's place in the layout; it paints itself, so it is painted again wherever the
// layout moves it. Clicks go through to the summary, which knows the bars.
class GrafikAlani : public QWidget
{
public:
    explicit GrafikAlani(TAcikCagrilar *ozet) : QWidget(ozet), m_ozet(ozet)
    {
        setObjectName(QStringLiteral("pnlGrafik"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.translate(-pos());
        m_ozet->cubuklariCiz(p);
    }

private:
    TAcikCagrilar *m_ozet;
};

} // namespace

TAcikCagrilar::TAcikCagrilar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AcikCagrilar"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(6, 6, 6, 6);
    dikey->setSpacing(8);
    // The widget is never smaller than its header, its bars and its button together.
    dikey->setSizeConstraint(QLayout::SetMinimumSize);
    lblOzet = yeni<QLabel>("lblOzet", this);
    // Short lines of counts: unwrapped, the header asks for exactly the height it paints.
    lblOzet->setWordWrap(false);
    dikey->addWidget(lblOzet);
    pnlGrafik = new GrafikAlani(this);
    pnlGrafik->setMinimumSize(228, cubukSayisi() * SatirYuksekligi);
    dikey->addWidget(pnlGrafik);
    dikey->addStretch(1);
    btnYenile = dugme(this, "btnOzetYenile", QStringLiteral("Yenile"), QStyle::SP_BrowserReload);
    dikey->addWidget(btnYenile, 0, Qt::AlignRight);
    connect(btnYenile, &QPushButton::clicked, this, &TAcikCagrilar::yenile);
}

void TAcikCagrilar::yenile()
{
    if (!DmGenel || !DmGenel->con.isConnected())
        return;
    try {
        m_ozet = Servis::acikCagriOzeti(DmGenel->con, Servis::simdi());
        lblOzet->setText(QStringLiteral("Açık Çağrılar: %1\nGecikmiş: %2").arg(m_ozet.toplam).arg(m_ozet.gecikmis));
    } catch (const std::exception &) {
        // The window stays usable without the summary; the list says why when opened.
        m_ozet = Servis::Ozet();
        lblOzet->setText(QStringLiteral("Açık çağrılar okunamadı."));
    }
    pnlGrafik->setMinimumHeight(cubukSayisi() * SatirYuksekligi);
    // The header may have grown a line: the bars move below it before they are painted.
    layout()->activate();
    pnlGrafik->update();
}

int TAcikCagrilar::cubukSayisi() const
{
    return int(m_ozet.durumlar.size()) + 1;
}

int TAcikCagrilar::satirYuksekligi() const
{
    return qBound(EnKisaSatir, pnlGrafik->height() / cubukSayisi(), SatirYuksekligi);
}

QRect TAcikCagrilar::cubukAlani(int cubuk) const
{
    const QRect alan = pnlGrafik->geometry().adjusted(2, 0, -2, 0);
    const int satir = satirYuksekligi();
    return QRect(alan.left(), alan.top() + cubuk * satir, alan.width(), satir - 4);
}

void TAcikCagrilar::cubuklariCiz(QPainter &p) const
{
    int enBuyuk = qMax(1, m_ozet.gecikmis);
    for (const Servis::DurumSayisi &d : m_ozet.durumlar)
        enBuyuk = qMax(enBuyuk, d.sayi);
    // The names' column as wide as the longest name, at most half the chart; a name that
    // does not fit ends in an ellipsis.
    const QFontMetrics olcu = fontMetrics();
    int enUzunAd = olcu.horizontalAdvance(QStringLiteral("Gecikmiş"));
    for (const Servis::DurumSayisi &d : m_ozet.durumlar)
        enUzunAd = qMax(enUzunAd, olcu.horizontalAdvance(d.ad));
    const int yaziGenisligi = qMin(enUzunAd + 8, width() / 2);
    for (int i = 0; i < cubukSayisi(); ++i) {
        const bool gecikmis = i == int(m_ozet.durumlar.size());
        const QString ad = olcu.elidedText(gecikmis ? QStringLiteral("Gecikmiş") : m_ozet.durumlar.at(i).ad,
                                           Qt::ElideRight, yaziGenisligi - 4);
        const int sayi = gecikmis ? m_ozet.gecikmis : m_ozet.durumlar.at(i).sayi;
        const QRect alan = cubukAlani(i);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(alan.left(), alan.top(), yaziGenisligi - 4, alan.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, ad);
        const int uzunluk = (alan.width() - yaziGenisligi - 36) * sayi / enBuyuk;
        const QRect cubuk(alan.left() + yaziGenisligi, alan.top() + 2, qMax(2, uzunluk), alan.height() - 4);
        p.fillRect(cubuk, gecikmis ? GecikmisRengi : CubukRengi);
        p.drawText(QRect(cubuk.right() + 4, alan.top(), 32, alan.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::number(sayi));
    }
}

void TAcikCagrilar::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < cubukSayisi(); ++i) {
        if (!cubukAlani(i).contains(event->position().toPoint()))
            continue;
        if (i == int(m_ozet.durumlar.size()))
            Q_EMIT gecikenlerSecildi();
        else
            Q_EMIT durumSecildi(m_ozet.durumlar.at(i).durumId);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
