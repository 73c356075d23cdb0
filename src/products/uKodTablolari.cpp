#include "uKodTablolari.h"

#include "controls/widgets/PageControl.h"

#include <QHBoxLayout>

TfrmKodTablolari::TfrmKodTablolari(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmKodTablolari"));
    SayfaUrunGrubu = new PageControl(this);
    SayfaUrunGrubu->setObjectName(QStringLiteral("SayfaUrunGrubu"));
    SayfaMarkaModel = new PageControl(this);
    SayfaMarkaModel->setObjectName(QStringLiteral("SayfaMarkaModel"));
    SayfaArizaGrubu = new PageControl(this);
    SayfaArizaGrubu->setObjectName(QStringLiteral("SayfaArizaGrubu"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(SayfaUrunGrubu);
    layout->addWidget(SayfaMarkaModel);
    layout->addWidget(SayfaArizaGrubu);
}
