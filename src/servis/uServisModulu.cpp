/*
 * Registers the service module with the main window: four ribbon commands, the open-call summary
 * dock, and a TfrmServis built on first use inside the main view area. A function-static
 * ServisModulu keeps QPointers to these pieces, so they read null once Qt deletes them.
 * ServisGorunumunuGoster hides the sibling views and shows the service view; GorunumGozcusu hides
 * the service view again when any other view in that area is shown. The view emits cagrilarDegisti
 * on every saved or changed call, and that refreshes the summary. ServisModulunuKaydet must run
 * first: until it sets ana, ServisGorunumu returns null.
 */
#include "uServisModulu.h"

#include "app/uAna.h"
#include "common/uEkranYardimci.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/Ribbon.h"
#include "data/uDmGenel.h"
#include "servis/uAcikCagrilar.h"
#include "servis/uCagri.h"
#include "servis/uCagriListesi.h"
#include "servis/uYeniCagri.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The long-lived pieces the registration made; they belong to the main window.
struct ServisModulu
{
    QPointer<TfrmAna> ana;
    QPointer<TfrmServis> gorunum;
    QPointer<QDockWidget> ozetPaneli;
    QPointer<TAcikCagrilar> ozet;
};

ServisModulu &modul()
{
    // Built on the first call and shared by every function in this file.
    static ServisModulu m;
    return m;
}

// Draws a 32x32 icon: a 28x28 rounded square, inset 2 px with 6 px corners, in the given colour,
// with the text centred over it in white bold 18 px.
QIcon simge(const QString &harf, const QColor &renk)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(renk);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(2, 2, 28, 28), 6, 6);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, harf);
    return QIcon(pixmap);
}

// The main window shows one view at a time: when it shows one of its own, this one steps
// aside. It watches every view put into the view area for being shown.
class GorunumGozcusu : public QObject
{
public:
    explicit GorunumGozcusu(QWidget *panel) : QObject(panel)
    {
        // The filter on the panel catches ChildAdded; the filters on children that already exist
        // catch their Show events.
        panel->installEventFilter(this);
        for (QObject *child : panel->children())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Children added later get the filter as well. A sibling's ShowToParent hides the service
        // view, unless the sibling is the view itself or a top-level window, or the view is
        // already explicitly hidden. Showing the service view therefore never hides it.
        if (event->type() == QEvent::ChildAdded && watched == parent())
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        else if (event->type() == QEvent::ShowToParent && watched != modul().gorunum && watched->parent() == parent()
                 && modul().gorunum && !modul().gorunum->isHidden() && !static_cast<QWidget *>(watched)->isWindow())
            modul().gorunum->setVisible(false);
        // Events are never consumed, so the views still show normally.
        return QObject::eventFilter(watched, event);
    }
};

void ozetiYenile()
{
    // Does nothing once the summary has been deleted, or before registration.
    if (modul().ozet)
        modul().ozet->yenile();
}

} // namespace

TfrmServis::TfrmServis(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmServis"));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    Sayfa = yeni<PageControl>("Sayfa", this);
    syfCagriListesi = new TabSheet(QStringLiteral("syfCagriListesi"), QStringLiteral("Çağrı Listesi"), Sayfa);
    syfYeniCagri = new TabSheet(QStringLiteral("syfYeniCagri"), QStringLiteral("Yeni Çağrı"), Sayfa);
    syfCagri = new TabSheet(QStringLiteral("syfCagri"), QStringLiteral("Servis Çağrısı"), Sayfa);
    for (TabSheet *s : {syfCagriListesi, syfYeniCagri, syfCagri})
        Sayfa->addSheet(s);
    // The three pages share one page control with hidden tabs; SetSayfaGoster switches between
    // them.
    Sayfa->setTabsVisible(false);

    frmCagriListesi = new TCagriListesi(syfCagriListesi);
    (new QVBoxLayout(syfCagriListesi))->addWidget(frmCagriListesi);
    frmYeniCagri = new TfrmYeniCagri(syfYeniCagri);
    (new QVBoxLayout(syfYeniCagri))->addWidget(frmYeniCagri);
    auto *cagriDuzeni = new QVBoxLayout(syfCagri);
    btnListeyeDon = dugme(syfCagri, "btnListeyeDon", QStringLiteral("Çağrı Listesi"), QStyle::SP_ArrowBack);
    cagriDuzeni->addWidget(btnListeyeDon, 0, Qt::AlignLeft);
    // The call's page holds the most; in a small window it scrolls rather than making the
    // main window wider than the screen.
    auto *cagriAlani = new QScrollArea(syfCagri);
    cagriAlani->setObjectName(QStringLiteral("sbCagri"));
    cagriAlani->setFrameShape(QFrame::NoFrame);
    cagriAlani->setWidgetResizable(true);
    // Created without a parent; setWidget makes the scroll area its owner.
    frmCagri = new TfrmCagri;
    cagriAlani->setWidget(frmCagri);
    cagriDuzeni->addWidget(cagriAlani, 1);
    dikey->addWidget(Sayfa);

    connect(frmCagriListesi, &TCagriListesi::cagriSecildi, this, &TfrmServis::cagriGoster);
    connect(frmYeniCagri, &TfrmYeniCagri::cagriKaydedildi, this, [this](int id) {
        // Emitted before the new call opens, so the summary counts it straight away.
        Q_EMIT cagrilarDegisti();
        cagriGoster(id);
    });
    connect(frmCagri, &TfrmCagri::cagriDegisti, this, [this] { Q_EMIT cagrilarDegisti(); });
    connect(btnListeyeDon, &QPushButton::clicked, this, &TfrmServis::listeGoster);
    connect(this, &TfrmServis::cagrilarDegisti, this, [] { ozetiYenile(); });
}

void TfrmServis::listeGoster()
{
    SetSayfaGoster(syfCagriListesi);
    // The list is queried again each time it is brought back, so calls saved meanwhile appear.
    frmCagriListesi->yenile();
}

void TfrmServis::yeniCagriGoster()
{
    SetSayfaGoster(syfYeniCagri);
    frmYeniCagri->listeleriYenile();
}

void TfrmServis::cagriGoster(int servisId)
{
    // The page switches only when goster succeeds; otherwise the current page stays.
    if (frmCagri->goster(servisId))
        SetSayfaGoster(syfCagri);
}

TfrmServis *ServisGorunumu()
{
    ServisModulu &m = modul();
    // Built once, hidden, and added to the view area's layout. Without a main window there is
    // nothing to build, and null is returned.
    if (!m.gorunum && m.ana) {
        m.gorunum = new TfrmServis(m.ana->pnlAna);
        m.gorunum->setVisible(false);
        m.ana->pnlAna->layout()->addWidget(m.gorunum);
    }
    return m.gorunum;
}

void ServisGorunumunuGoster()
{
    TfrmServis *gorunum = ServisGorunumu();
    if (!gorunum)
        return;
    // Hides every other child widget of the view area, except windows, before showing the view.
    for (QObject *child : modul().ana->pnlAna->children()) {
        auto *view = qobject_cast<QWidget *>(child);
        if (view && view != gorunum && !view->isWindow())
            view->setVisible(false);
    }
    gorunum->setVisible(true);
}

TAcikCagrilar *AcikCagriOzeti()
{
    return modul().ozet;
}

void ServisModulunuKaydet(TfrmAna *ana)
{
    ServisModulu &m = modul();
    m.ana = ana;

    // The actions belong to the main window and share its lifetime.
    auto komut = [ana](const char *name, const QString &caption, const QIcon &icon) {
        auto *a = new QAction(icon, caption, ana);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *yeniCagri = komut("btnBarYeniCagri", QStringLiteral("Yeni Çağrı"), simge(QStringLiteral("+"), QColor(0, 120, 60)));
    QAction *liste = komut("btnBarCagriListesi", QStringLiteral("Çağrı Listesi"), simge(QStringLiteral("≡"), QColor(40, 90, 170)));
    QAction *gecikenler = komut("btnBarGecikenCagrilar", QStringLiteral("Gecikenler"), simge(QStringLiteral("!"), QColor(190, 40, 40)));
    QAction *ozetKomutu = komut("btnBarAcikCagrilar", QStringLiteral("Açık Çağrılar"), simge(QStringLiteral("Σ"), QColor(120, 80, 160)));
    RibbonTab *tab = ana->RibbonAna->addTab(QStringLiteral("tabServis"), QStringLiteral("Servis"));
    RibbonGroup *grup = tab->addGroup(QStringLiteral("barServis"), QStringLiteral("Servis Çağrıları"));
    grup->addLargeButton(yeniCagri);
    grup->addLargeButton(liste);
    grup->addLargeButton(gecikenler);
    grup->addLargeButton(ozetKomutu);

    // The summary has no parent until setWidget hands it to the dock.
    m.ozet = new TAcikCagrilar;
    m.ozetPaneli = new QDockWidget(QStringLiteral("Açık Çağrılar"), ana);
    m.ozetPaneli->setObjectName(QStringLiteral("pnlAcikCagrilar"));
    m.ozetPaneli->setWidget(m.ozet);
    m.ozetPaneli->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    ana->addDockWidget(Qt::RightDockWidgetArea, m.ozetPaneli);
    // Parented to the view area, so it lives as long as that area.
    new GorunumGozcusu(ana->pnlAna);

    QObject::connect(yeniCagri, &QAction::triggered, ana, [] {
        // Registration has set ana by now, so ServisGorunumunuGoster builds the view before
        // ServisGorunumu is used.
        ServisGorunumunuGoster();
        ServisGorunumu()->yeniCagriGoster();
    });
    QObject::connect(liste, &QAction::triggered, ana, [] {
        ServisGorunumunuGoster();
        // The list commands differ only in setFiltre's second argument. The third argument is
        // empty here and holds a status ID when the summary chooses one.
        ServisGorunumu()->frmCagriListesi->setFiltre(true, false, QVariant());
        SetSayfaGoster(ServisGorunumu()->syfCagriListesi);
    });
    QObject::connect(gecikenler, &QAction::triggered, ana, [] {
        ServisGorunumunuGoster();
        ServisGorunumu()->frmCagriListesi->setFiltre(true, true, QVariant());
        SetSayfaGoster(ServisGorunumu()->syfCagriListesi);
    });
    QObject::connect(ozetKomutu, &QAction::triggered, ana, [] {
        modul().ozetPaneli->show();
        ozetiYenile();
    });
    QObject::connect(m.ozet, &TAcikCagrilar::durumSecildi, ana, [](const QVariant &durumId) {
        ServisGorunumunuGoster();
        ServisGorunumu()->frmCagriListesi->setFiltre(true, false, durumId);
        SetSayfaGoster(ServisGorunumu()->syfCagriListesi);
    });
    // Choosing the overdue entry in the summary runs the same command as the ribbon button.
    QObject::connect(m.ozet, &TAcikCagrilar::gecikenlerSecildi, gecikenler, &QAction::trigger);
    // The counts are read once the main connection is up: the data modules come after this
    // window, and the start attaches (and brings the schema up to date) after that.
    QTimer::singleShot(0, m.ozet, [] {
        if (!DmGenel)
            return;
        ozetiYenile();
        // Every later successful connection refreshes the counts again, one event-loop turn after
        // the connection comes up.
        QObject::connect(&DmGenel->con, &SqlConnection::connectedChanged, modul().ozet, [](bool bagli) {
            if (bagli)
                QTimer::singleShot(0, modul().ozet, [] { ozetiYenile(); });
        });
    });
}
