#include "uTamEkran.h"

TTamEkran *TamEkran = nullptr;

TTamEkran::TTamEkran(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TamEkran"));
    TamEkran = this;
}
