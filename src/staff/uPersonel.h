#pragma once

#include <QDialog>

class PictureView;
class QWidget;

// Staff record: the bound staff row with its photo, and below it the detail
// pages of that staff member (service form books, surveys, asset assignments).
class TfrmPersonel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPersonel(QWidget *parent = nullptr);
    ~TfrmPersonel() override;

    // --- The staff record ------------------------------------------------------------
    PictureView *imgFoto = nullptr;

    void btnYeniClick();

    // --- Zimmet Takibi (asset assignments; built in uPersonelZimmet.cpp) --------------
    // Builds the page's controls into `page` and connects their handlers.
    void zimmetSayfasiKur(QWidget *page);
};

extern TfrmPersonel *frmPersonel;
