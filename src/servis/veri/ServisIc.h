#pragma once

// What the call routines share inside the data layer: small statement helpers and the
// checks every change of a call runs under the call's row lock. Not for the screens.

#include "servis/veri/ServisVeri.h"

#include "controls/sql/SqlConnection.h"

#include <optional>

namespace Servis::ic {

QVariant bosIseNull(const QString &metin);
bool dolu(const QVariant &deger);
bool ayniAnahtar(const QVariant &a, const QVariant &b);
// Runs a query in `tr` and returns its first row, empty when none.
QVariantList ilkSatir(SqlTransaction &tr, const QString &sql, const QVariantList &degerler);
void calistir(SqlTransaction &tr, const QString &sql, const QVariantList &degerler);
std::optional<Durum> durumBul(SqlTransaction &tr, const QVariant &id);
QString adSoyad(SqlTransaction &tr, const QVariant &personelId);
// Locks the call and compares it with what this desktop read; a difference throws
// RecordConflictError naming it.
void ayniMiKontrolEt(SqlTransaction &tr, const Cagri &okunan, const QVariant &hedefDurum,
                     const QVariant &hedefTeknisyen, bool hedefKapali);

// Closing: the checks before the transaction, the closing state (refused when it does
// not end a call), and the call's update with its history row.
void kapanisKontrolu(const Cagri &okunan, const QString &yapilanIslem);
Durum kapanisDurumu(SqlTransaction &tr, int durumId);
void kapanisYaz(SqlTransaction &tr, const Cagri &okunan, const Durum &durum, const QDateTime &an,
                const QString &yapilanIslem, const QVariant &kullaniciId);

} // namespace Servis::ic
