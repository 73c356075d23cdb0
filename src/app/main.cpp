#include "app/uAna.h"
#include "common/uTamEkran.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "login/uGiris.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "staff/ufrmGenel.h"
#include "systems/uFrmFatura.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Teknik Servis"));
    QApplication::setOrganizationName(QStringLiteral("VEY"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Guncelleyici();

    // The long-lived windows and data modules, in their fixed order; each lives until the end.
    TfrmAna ana;
    Tfbaglan baglan(&ana);
    TDmGenel dmGenel;
    TDmKod dmKod(&dmGenel);
    ana.VeriModulleriniBagla();
    TfrmFatura fatura(&ana);
    TFGiris giris(&ana);
    TTamEkran tamEkran(&ana);
    TfrmGenel genel(&ana);
    TfrmFirma firma(&ana);
    TfrmPersonel personel(&ana);

    ana.show();
    return app.exec();
}
