#pragma once

#include <QDialog>

class PictureView;
class QLabel;

// Full-screen picture viewer, created once and reused for every picture.
class TTamEkran : public QDialog
{
    Q_OBJECT

public:
    explicit TTamEkran(QWidget *parent = nullptr);
    ~TTamEkran() override;

    PictureView *ImageEnView1;
    QLabel *GradientLabel1;

    void ImageEnView1DblClick();

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void etiketiYerlestir();
};

extern TTamEkran *TamEkran;

// Shows the picture of any picture view full screen; returns when the viewer closes.
void SetTamEkranGoster(PictureView *view);
