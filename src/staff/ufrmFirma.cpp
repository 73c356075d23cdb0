#include "ufrmFirma.h"

TfrmFirma *frmFirma = nullptr;

TfrmFirma::TfrmFirma(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFirma"));
    frmFirma = this;
}

TfrmFirma::~TfrmFirma()
{
    if (frmFirma == this)
        frmFirma = nullptr;
}
