#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TNorvaleKullanici;
class Updater;

// The update component and the title text, made before any window exists.
Updater *Guncelleyici();
QString ProgramBasligi();

// The login dialog. The start-up fills its boxes and presses "Giriş" in code
// without showing it; shown, it works as an ordinary dialog.
class TFGiris : public QDialog
{
    Q_OBJECT

public:
    explicit TFGiris(QWidget *parent = nullptr);
    ~TFGiris() override;

    QLabel *Image1;
    QLabel *AdvReflectionLabel1;
    QLabel *AdvReflectionLabel2;
    QLineEdit *cxTextEdit1;
    QLineEdit *cxTextEdit2;
    QPushButton *btnGiris;
    QPushButton *btnCikis;
    TNorvaleKullanici *NorvaleKullanici1;

    void btnGirisClick();
    void btnCikisClick();

protected:
    // FormKeyPress: Enter on any control of the form moves the focus to the next one;
    // the buttons are pressed by click or Space.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TFGiris *FGiris;
