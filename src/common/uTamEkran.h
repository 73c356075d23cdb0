#pragma once

#include <QDialog>

class PictureView;
class QAction;
class QLabel;
class QToolButton;
class QWidget;

// Full-screen picture viewer, created once and reused for every picture. It opens with
// the picture fitted to the screen; "Gerçek Boyut (1:1)" shows it pixel for pixel with
// scrolling (a scanned invoice is read that way), Ctrl+wheel and the zoom buttons scale
// it, "Ekrana Sığdır" goes back.
class TTamEkran : public QDialog
{
    Q_OBJECT

public:
    explicit TTamEkran(QWidget *parent = nullptr);
    ~TTamEkran() override;

    PictureView *ImageEnView1;
    QLabel *GradientLabel1;

    QWidget *pnlAlt;        // the strip along the bottom: zoom commands and the label
    QToolButton *btnSigdir; // back to the whole picture on the screen
    QToolButton *btnGercekBoyut;
    QToolButton *btnYakinlastir;
    QToolButton *btnUzaklastir;
    QLabel *lblYakinlik; // the scale shown now
    QLabel *lblIpucu;    // how the wheel and the mouse move the picture

    void ImageEnView1DblClick();

protected:
    void showEvent(QShowEvent *event) override; // FormShow

private:
    QToolButton *komutDugmesi(QAction *komut, const char *ad);
    void yakinligiGoster();

    QAction *actSigdir;
    QAction *actGercekBoyut;
    QAction *actYakinlastir;
    QAction *actUzaklastir;
};

extern TTamEkran *TamEkran;

// Shows the picture of any picture view full screen; returns when the viewer closes.
void SetTamEkranGoster(PictureView *view);
