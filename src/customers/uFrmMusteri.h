#pragma once

#include <QWidget>

class QPushButton;

// The customer view, hosted in the main window.
class TfrmMusteri : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMusteri(QWidget *parent = nullptr);

    QPushButton *btnMusteriKaydet;
    QPushButton *btnKayitMusteriKisi;

    // Binds to the data modules, which are created after the main window.
    void VeriModulleriniBagla();

    void btnMusteriKaydetClick();
};
