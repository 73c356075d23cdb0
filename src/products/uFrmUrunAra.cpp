#include "uFrmUrunAra.h"

TfrmUrunAra::TfrmUrunAra(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUrunAra"));
}
