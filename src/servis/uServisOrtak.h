#pragma once

#include "app/uAna.h"
#include "controls/widgets/AlertManager.h"
#include "login/User.h"
#include "login/uGiris.h"

#include <QString>
#include <QVariant>

// What the service-call screens share: who is working, and the alert a saved call gets.

// The logged-in staff member, written as the opener or changer of a call.
inline QVariant servisKullanicisi()
{
    if (!FGiris || !FGiris->NorvaleKullanici1)
        return QVariant();
    const qint32 id = FGiris->NorvaleKullanici1->KullaniciBilgileri().Id;
    return id > 0 ? QVariant(id) : QVariant();
}

inline const QString CagriKayitIslemi = QStringLiteral("Çağrı Kayıt İşlemi");
inline const QString CagriKayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");

// "«2026-000123» Numaralı Çağrı Kaydedildi".
inline void cagriKaydedildiDe(const QString &cagriNo)
{
    if (frmAna && frmAna->VeyMsg)
        frmAna->VeyMsg->show(CagriKayitIslemi, QStringLiteral("\"%1\" Numaralı Çağrı Kaydedildi").arg(cagriNo));
}
