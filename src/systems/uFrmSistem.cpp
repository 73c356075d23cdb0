#include "uFrmSistem.h"

TfrmSistem::TfrmSistem(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSistemKayit"));
}
