#pragma once

#include <QWidget>

class PageControl;

// Code tables view, hosted in the main window.
class TfrmKodTablolari : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmKodTablolari(QWidget *parent = nullptr);

    PageControl *SayfaUrunGrubu;
    PageControl *SayfaMarkaModel;
    PageControl *SayfaArizaGrubu;
};
