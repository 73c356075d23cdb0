/*
 * Builds the one full-screen picture dialog and fills it on demand. The constructor wires four
 * actions to the PictureView's zoom calls. Every zoomChanged or pictureChanged signal then runs
 * yakinligiGoster, which enables the commands and writes the scale label from the view's current
 * state. The constructor registers the dialog in the global TamEkran, and the destructor clears
 * that pointer only if it still points here. SetTamEkranGoster copies a picture into that
 * instance, fits it, covers the screen and blocks in exec until a double-click closes it.
 */
#include "uTamEkran.h"

#include "controls/widgets/PictureView.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Set by the constructor and cleared by the destructor; SetTamEkranGoster does nothing while it is
// null, so a viewer must be built before any picture can be shown.
TTamEkran *TamEkran = nullptr;

namespace {

const QString NormalEkranMetni = QStringLiteral("Normal Ekran için: <Mouse Sol Tuşunu Çift Tıklayın>");
const QString SigdirMetni = QStringLiteral("Ekrana Sığdır");
const QString SigdirIpucu = QStringLiteral("Resmin tamamını ekrana sığdırır (Ctrl+0).");
const QString GercekBoyutMetni = QStringLiteral("Gerçek Boyut (1:1)");
const QString GercekBoyutIpucu =
    QStringLiteral("Resmi gerçek boyutunda gösterir; kaydırma çubuklarıyla, fare tekerleğiyle ya da "
                   "resmi sürükleyerek gezebilirsiniz (Ctrl+1).");
const QString YakinlastirMetni = QStringLiteral("Yakınlaştır");
const QString YakinlastirIpucu =
    QStringLiteral("Yakınlaştırır (Ctrl++ ya da Ctrl basılıyken fare tekerleği).");
const QString UzaklastirMetni = QStringLiteral("Uzaklaştır");
const QString UzaklastirIpucu = QStringLiteral("Uzaklaştırır (Ctrl+- ya da Ctrl basılıyken fare tekerleği).");
const QString IpucuMetni =
    QStringLiteral("Ctrl + tekerlek: yakınlaştır/uzaklaştır · Tekerlek ya da sürükleme: kaydır");
const QString SigdirildiMetni = QStringLiteral("Sığdırıldı (%1)");

// "%150" as a Turkish reader writes a percentage.
QString yuzde(double oran)
{
    // The ratio times 100 is rounded to a whole number and formatted by the current locale, so a
    // factor of 1.5 gives "%150".
    return QStringLiteral("%") + QLocale().toString(qRound(oran * 100));
}

} // namespace

// Frameless, so the picture and the strip cover the screen with no title bar.
TTamEkran::TTamEkran(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TamEkran"));
    setWindowTitle(QStringLiteral("TamEkran"));

    ImageEnView1 = new PictureView(this);
    ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
    // The view paints its own background, so the black Window colour of its palette shows around a
    // fitted picture.
    ImageEnView1->setAutoFillBackground(true);
    QPalette zemin = ImageEnView1->palette();
    zemin.setColor(QPalette::Window, Qt::black);
    ImageEnView1->setPalette(zemin);
    ImageEnView1->setZoomable(true);

    pnlAlt = new QWidget(this);
    pnlAlt->setObjectName(QStringLiteral("pnlAlt"));
    pnlAlt->setAttribute(Qt::WA_StyledBackground);
    pnlAlt->setStyleSheet(QStringLiteral(
        "#pnlAlt { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b2545, stop:1 #3d7bbf); }"
        " #pnlAlt QLabel { color: white; }"));

    actSigdir = new QAction(SigdirMetni, this);
    actSigdir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actGercekBoyut = new QAction(GercekBoyutMetni, this);
    actGercekBoyut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    actYakinlastir = new QAction(YakinlastirMetni, this);
    actYakinlastir->setShortcuts(QKeySequence::ZoomIn);
    actUzaklastir = new QAction(UzaklastirMetni, this);
    actUzaklastir->setShortcuts(QKeySequence::ZoomOut);
    const std::pair<QAction *, QString> ipuclari[] = {{actSigdir, SigdirIpucu},
                                                      {actGercekBoyut, GercekBoyutIpucu},
                                                      {actYakinlastir, YakinlastirIpucu},
                                                      {actUzaklastir, UzaklastirIpucu}};
    // Each action takes the same text as tooltip and status tip, and the buttons built from it
    // show that text too.
    for (const auto &[komut, ipucu] : ipuclari) {
        komut->setToolTip(ipucu);
        komut->setStatusTip(ipucu);
        addAction(komut); // the shortcuts work wherever the focus is in the viewer
    }
    // Only fit and 1:1 are checkable; yakinligiGoster checks them to mark which of the two states
    // the view is in, while zoom in and out stay plain commands.
    actSigdir->setCheckable(true);
    actGercekBoyut->setCheckable(true);
    connect(actSigdir, &QAction::triggered, ImageEnView1, &PictureView::fitToView);
    connect(actGercekBoyut, &QAction::triggered, ImageEnView1, [this] {
        // From the whole page a document is read from its head: 1:1 starts at the top left.
        // From a zoom it keeps the place being read.
        const bool sayfadan = ImageEnView1->isFitted();
        // isFitted is read before this call because showActualSize leaves the view at 1:1, so
        // reading it afterwards could not tell where the view came from.
        ImageEnView1->showActualSize();
        if (sayfadan)
            ImageEnView1->setScrollPosition(QPoint(0, 0));
    });
    connect(actYakinlastir, &QAction::triggered, ImageEnView1, [this] { ImageEnView1->zoomIn(); });
    connect(actUzaklastir, &QAction::triggered, ImageEnView1, [this] { ImageEnView1->zoomOut(); });
    // Both signals refresh the strip: loading or clearing a picture changes which commands are
    // enabled even when the zoom factor stays the same.
    connect(ImageEnView1, &PictureView::zoomChanged, this, &TTamEkran::yakinligiGoster);
    connect(ImageEnView1, &PictureView::pictureChanged, this, &TTamEkran::yakinligiGoster);

    btnSigdir = komutDugmesi(actSigdir, "btnSigdir");
    btnGercekBoyut = komutDugmesi(actGercekBoyut, "btnGercekBoyut");
    btnUzaklastir = komutDugmesi(actUzaklastir, "btnUzaklastir");
    btnYakinlastir = komutDugmesi(actYakinlastir, "btnYakinlastir");
    lblYakinlik = new QLabel(pnlAlt);
    lblYakinlik->setObjectName(QStringLiteral("lblYakinlik"));
    lblYakinlik->setTextFormat(Qt::PlainText);
    // The minimum width is measured on the text "Sığdırıldı (%1000)", so ordinary scale texts fit
    // without the strip's layout moving as the scale changes.
    lblYakinlik->setMinimumWidth(lblYakinlik->fontMetrics().horizontalAdvance(SigdirildiMetni.arg("%1000")));
    lblIpucu = new QLabel(IpucuMetni, pnlAlt);
    lblIpucu->setObjectName(QStringLiteral("lblIpucu"));
    lblIpucu->setTextFormat(Qt::PlainText);

    GradientLabel1 = new QLabel(NormalEkranMetni, pnlAlt);
    GradientLabel1->setObjectName(QStringLiteral("GradientLabel1"));
    GradientLabel1->setTextFormat(Qt::PlainText);
    GradientLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *alt = new QHBoxLayout(pnlAlt);
    alt->setContentsMargins(8, 2, 8, 2);
    // The order here is the on-screen order, left to right: zoom out comes before zoom in.
    for (QWidget *parca : std::initializer_list<QWidget *>{btnSigdir, btnGercekBoyut, btnUzaklastir,
                                                           btnYakinlastir, lblYakinlik, lblIpucu})
        alt->addWidget(parca);
    // The stretch pushes GradientLabel1 to the right edge of the strip.
    alt->addStretch();
    alt->addWidget(GradientLabel1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives the picture all the height the strip does not take.
    layout->addWidget(ImageEnView1, 1);
    layout->addWidget(pnlAlt);

    connect(ImageEnView1, &PictureView::doubleClicked, this, &TTamEkran::ImageEnView1DblClick);
    // Run once so an empty viewer starts with all four commands disabled and no scale text.
    yakinligiGoster();
    TamEkran = this;
}

TTamEkran::~TTamEkran()
{
    // A viewer built later replaces the registration, so destroying an older one leaves the newer
    // one registered.
    if (TamEkran == this)
        TamEkran = nullptr;
}

QToolButton *TTamEkran::komutDugmesi(QAction *komut, const char *ad)
{
    auto *dugme = new QToolButton(pnlAlt);
    dugme->setObjectName(QLatin1String(ad));
    // The button mirrors its action's text, tip, enabled and checked state, so yakinligiGoster
    // updates the buttons through the actions alone.
    dugme->setDefaultAction(komut);
    dugme->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dugme->setFocusPolicy(Qt::NoFocus); // the keys stay with the picture
    return dugme;
}

void TTamEkran::yakinligiGoster()
{
    const bool resimVar = !ImageEnView1->isEmpty();
    const bool sigdirildi = ImageEnView1->isFitted();
    const double oran = ImageEnView1->zoomFactor();
    // All four follow whether there is a picture; the two lines below then narrow zoom in and zoom
    // out, so they must come after this loop.
    for (QAction *komut : {actSigdir, actGercekBoyut, actYakinlastir, actUzaklastir})
        komut->setEnabled(resimVar);
    actSigdir->setChecked(sigdirildi);
    // 1:1 is checked only when the view is not fitted and the factor is 1 within 1e-9; a fitted
    // picture that happens to sit at scale 1 shows only "fit" checked.
    actGercekBoyut->setChecked(!sigdirildi && std::abs(oran - 1.0) < 1e-9);
    // PictureView's limits switch off the direction that can go no further, so at maximumZoom only
    // zoom out stays enabled.
    actYakinlastir->setEnabled(resimVar && oran < PictureView::maximumZoom);
    actUzaklastir->setEnabled(resimVar && oran > PictureView::minimumZoom);
    // Empty with no picture; a fitted picture at 0.5 reads "Sığdırıldı (%50)", and a zoom of 2
    // reads "%200".
    lblYakinlik->setText(!resimVar ? QString() : sigdirildi ? SigdirildiMetni.arg(yuzde(oran)) : yuzde(oran));
}

void TTamEkran::showEvent(QShowEvent *event)
{
    // Focus goes to the picture on every show, so keys the view handles itself reach it from the
    // start.
    ImageEnView1->setFocus();
    QDialog::showEvent(event);
}

void TTamEkran::ImageEnView1DblClick()
{
    // Closing ends the exec loop that SetTamEkranGoster waits in.
    close();
}

void SetTamEkranGoster(PictureView *view)
{
    if (!TamEkran)
        return;
    // Cleared first, so a null or empty source leaves the viewer empty instead of showing the
    // previous picture.
    TamEkran->ImageEnView1->clear();
    if (view && !view->isEmpty())
        TamEkran->ImageEnView1->setImage(view->image());
    // Each showing opens with the whole picture on the screen.
    TamEkran->ImageEnView1->fitToView();
    TamEkran->ImageEnView1->update();
    // The whole screen also where no window manager maximises (a bare X display).
    const QWidget *sahip = TamEkran->parentWidget();
    // The parent's screen is used, or the primary screen when there is no parent; the available
    // geometry leaves out panels such as a taskbar.
    if (const QScreen *ekran = sahip && sahip->screen() ? sahip->screen() : QGuiApplication::primaryScreen())
        TamEkran->setGeometry(ekran->availableGeometry());
    // The maximised flag is added to whatever state the window already has.
    TamEkran->setWindowState(TamEkran->windowState() | Qt::WindowMaximized);
    // Modal: the caller waits here until the viewer is closed.
    TamEkran->exec();
}
