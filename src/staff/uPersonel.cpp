#include "uPersonel.h"

#include "data/uDmGenel.h"

TfrmPersonel *frmPersonel = nullptr;

TfrmPersonel::TfrmPersonel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPersonel"));
    frmPersonel = this;
}

TfrmPersonel::~TfrmPersonel()
{
    if (frmPersonel == this)
        frmPersonel = nullptr;
}

void TfrmPersonel::btnYeniClick()
{
    DmGenel->qryPersonel.append();
}
