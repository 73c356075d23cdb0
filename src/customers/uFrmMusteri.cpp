#include "uFrmMusteri.h"

#include "data/uDmGenel.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmMusteri::TfrmMusteri(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMusteri"));
    btnMusteriKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnMusteriKaydet->setObjectName(QStringLiteral("btnMusteriKaydet"));
    btnMusteriKaydet->setEnabled(false);
    btnKayitMusteriKisi = new QPushButton(QStringLiteral("Kişi"), this);
    btnKayitMusteriKisi->setObjectName(QStringLiteral("btnKayitMusteriKisi"));
    btnKayitMusteriKisi->setProperty("tag", 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(btnMusteriKaydet, 0, Qt::AlignLeft);
    layout->addWidget(btnKayitMusteriKisi, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(btnMusteriKaydet, &QPushButton::clicked, this, &TfrmMusteri::btnMusteriKaydetClick);
}

void TfrmMusteri::btnMusteriKaydetClick()
{
    if (DmGenel && DmGenel->qryMusteri.isEditing())
        DmGenel->qryMusteri.post();
}

void TfrmMusteri::VeriModulleriniBagla()
{
    btnMusteriKaydet->setEnabled(DmGenel->btnMusteriKaydetEnabled());
    connect(DmGenel, &TDmGenel::btnMusteriKaydetEnabledChanged, btnMusteriKaydet, &QPushButton::setEnabled);
}
