#include "uFrmFatura.h"

TfrmFatura *frmFatura = nullptr;

TfrmFatura::TfrmFatura(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFatura"));
    frmFatura = this;
}

TfrmFatura::~TfrmFatura()
{
    if (frmFatura == this)
        frmFatura = nullptr;
}
