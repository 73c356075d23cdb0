#include "uPersonel.h"

#include <QWidget>

void TfrmPersonel::zimmetSayfasiKur(QWidget *page)
{
    Q_UNUSED(page);
}
