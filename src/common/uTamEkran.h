#pragma once

#include <QDialog>

// Full-screen picture viewer.
class TTamEkran : public QDialog
{
    Q_OBJECT

public:
    explicit TTamEkran(QWidget *parent = nullptr);
};

extern TTamEkran *TamEkran;
