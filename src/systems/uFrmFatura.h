#pragma once

#include <QDialog>

// Invoice window.
class TfrmFatura : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFatura(QWidget *parent = nullptr);
    ~TfrmFatura() override;
};

extern TfrmFatura *frmFatura;
