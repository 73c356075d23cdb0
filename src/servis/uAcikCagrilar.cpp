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

} // namespace

TAcikCagrilar::TAcikCagrilar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AcikCagrilar"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(6, 6, 6, 6);
    lblOzet = yeni<QLabel>("lblOzet", this);
    lblOzet->setWordWrap(true);
    dikey->addWidget(lblOzet);
    dikey->addStretch(1);
    btnYenile = dugme(this, "btnOzetYenile", QStringLiteral("Yenile"), QStyle::SP_BrowserReload);
    dikey->addWidget(btnYenile, 0, Qt::AlignRight);
    setMinimumWidth(240);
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
    setMinimumHeight(lblOzet->sizeHint().height() + 60 + cubukSayisi() * SatirYuksekligi);
    update();
}

int TAcikCagrilar::cubukSayisi() const
{
    return int(m_ozet.durumlar.size()) + 1;
}

QRect TAcikCagrilar::grafikAlani() const
{
    const int ust = lblOzet->geometry().bottom() + 8;
    return QRect(8, ust, width() - 16, cubukSayisi() * SatirYuksekligi);
}

QRect TAcikCagrilar::cubukAlani(int cubuk) const
{
    const QRect alan = grafikAlani();
    return QRect(alan.left(), alan.top() + cubuk * SatirYuksekligi, alan.width(), SatirYuksekligi - 4);
}

void TAcikCagrilar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    int enBuyuk = qMax(1, m_ozet.gecikmis);
    for (const Servis::DurumSayisi &d : m_ozet.durumlar)
        enBuyuk = qMax(enBuyuk, d.sayi);
    const int yaziGenisligi = qMin(140, width() / 2);
    for (int i = 0; i < cubukSayisi(); ++i) {
        const bool gecikmis = i == int(m_ozet.durumlar.size());
        const QString ad = gecikmis ? QStringLiteral("Gecikmiş") : m_ozet.durumlar.at(i).ad;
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
