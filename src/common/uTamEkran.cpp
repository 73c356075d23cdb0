#include "uTamEkran.h"

#include "controls/widgets/PictureView.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TTamEkran *TamEkran = nullptr;

TTamEkran::TTamEkran(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TamEkran"));
    setWindowTitle(QStringLiteral("TamEkran"));

    ImageEnView1 = new PictureView(this);
    ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
    ImageEnView1->setAutoFillBackground(true);
    QPalette zemin = ImageEnView1->palette();
    zemin.setColor(QPalette::Window, Qt::black);
    ImageEnView1->setPalette(zemin);

    GradientLabel1 =
        new QLabel(QStringLiteral("Normal Ekran için: <Mouse Sol Tuşunu Çift Tıklayın>"), ImageEnView1);
    GradientLabel1->setObjectName(QStringLiteral("GradientLabel1"));
    GradientLabel1->setTextFormat(Qt::PlainText);
    GradientLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GradientLabel1->setStyleSheet(QStringLiteral(
        "QLabel { color: white; padding: 4px 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b2545, stop:1 #3d7bbf); }"));
    // Double clicks on the label reach the view behind it.
    GradientLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ImageEnView1);

    ImageEnView1->installEventFilter(this);
    connect(ImageEnView1, &PictureView::doubleClicked, this, &TTamEkran::ImageEnView1DblClick);
    TamEkran = this;
}

TTamEkran::~TTamEkran()
{
    if (TamEkran == this)
        TamEkran = nullptr;
}

void TTamEkran::showEvent(QShowEvent *event)
{
    etiketiYerlestir();
    // The picture is always fitted to the screen, so there is nothing to drag; the hand says it may be.
    ImageEnView1->setCursor(Qt::OpenHandCursor);
    QDialog::showEvent(event);
}

bool TTamEkran::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageEnView1 && event->type() == QEvent::Resize)
        etiketiYerlestir();
    return QDialog::eventFilter(watched, event);
}

void TTamEkran::etiketiYerlestir()
{
    // From the view's left edge, docked along its bottom.
    const int height = GradientLabel1->sizeHint().height();
    GradientLabel1->setGeometry(0, ImageEnView1->height() - height, ImageEnView1->width(), height);
}

void TTamEkran::ImageEnView1DblClick()
{
    close();
}

void SetTamEkranGoster(PictureView *view)
{
    if (!TamEkran)
        return;
    TamEkran->ImageEnView1->clear();
    if (view && !view->isEmpty())
        TamEkran->ImageEnView1->setImage(view->image());
    TamEkran->ImageEnView1->update();
    TamEkran->setWindowState(TamEkran->windowState() | Qt::WindowMaximized);
    TamEkran->exec();
}
