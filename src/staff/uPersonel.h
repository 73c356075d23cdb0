#pragma once

#include <QDialog>

// Staff record.
class TfrmPersonel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPersonel(QWidget *parent = nullptr);
    ~TfrmPersonel() override;
};

extern TfrmPersonel *frmPersonel;
