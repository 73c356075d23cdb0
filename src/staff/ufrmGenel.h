#pragma once

#include <QDialog>

class ButtonEdit;
class PageControl;
class QLabel;
class QTreeView;
class TabSheet;

// The general form: bonus calculator, vehicles, customer find and contact
// persons, one page at a time.
class TfrmGenel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGenel(QWidget *parent = nullptr);

    PageControl *Sayfa;
    TabSheet *syfPirim;
    TabSheet *syfArac;
    TabSheet *syfAracBakim;
    TabSheet *syfMusteriBul;
    TabSheet *syfPersonelKayit;
    QWidget *lytArac;
    QWidget *lytAracBakim;
    ButtonEdit *edtBulMusteri;
    QTreeView *tvMusteri;
    QLabel *imgFoto;

protected:
    void showEvent(QShowEvent *event) override; // FormShow: the active page's caption
};

extern TfrmGenel *frmGenel;
