#include "uFrmUrun.h"

TfrmUrunKayit::TfrmUrunKayit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUrunKayit"));
}
