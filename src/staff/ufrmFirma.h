#pragma once

#include <QDialog>

// The firm's own record.
class TfrmFirma : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFirma(QWidget *parent = nullptr);
    ~TfrmFirma() override;
};

extern TfrmFirma *frmFirma;
