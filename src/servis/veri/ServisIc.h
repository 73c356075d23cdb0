#pragma once

// What the call routines share inside the data layer: small statement helpers and the
// checks every change of a call runs under the call's row lock. Not for the screens.

#include "servis/veri/ServisVeri.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"

#include <functional>
#include <optional>

namespace Servis::ic {

QVariant bosIseNull(const QString &metin);
bool dolu(const QVariant &deger);
bool ayniAnahtar(const QVariant &a, const QVariant &b);
// Runs a query in `tr` and returns its first row, empty when none.
QVariantList ilkSatir(SqlTransaction &tr, const QString &sql, const QVariantList &degerler);
void calistir(SqlTransaction &tr, const QString &sql, const QVariantList &degerler);
// Runs `sql` in a read-only transaction, handing each row to `satir`.
void oku(SqlConnection &con, const QString &sql, const QVariantList &degerler,
         const std::function<void(SqlStatement &)> &satir);
std::optional<Durum> durumBul(SqlTransaction &tr, const QVariant &id);
QString adSoyad(SqlTransaction &tr, const QVariant &personelId);
// Locks the call and compares it with what this desktop read; a difference throws
// RecordConflictError naming it.
void ayniMiKontrolEt(SqlTransaction &tr, const Cagri &okunan, const QVariant &hedefDurum,
                     const QVariant &hedefTeknisyen, bool hedefKapali);

extern const QString KapaliCagri;
// A closed call takes no change but "Yeniden Aç" (and a shipment's arrival).
void acikOlmali(const Cagri &okunan);

// A change of the call itself: what it leaves the call's state, technician and open or
// closed as (compared with what this desktop read), the SERVIS columns it sets
// ("DURUM_ID = ?, ...") with their values, and the history row that records it.
struct CagriDegisikligi
{
    Islem islem;
    QVariant durumId;
    QVariant teknisyenId;
    bool kapali = false;
    QString alanlar;
    QVariantList degerler;
    QString notu;
};

// In `tr`: locks the call and compares it with what this desktop read, runs `kilitAltinda`
// (checks and writes that need the lock first), sets the columns and writes the history row.
void degisikligiYaz(SqlTransaction &tr, const Cagri &okunan, const CagriDegisikligi &degisiklik,
                    const QDateTime &an, const QVariant &kullaniciId,
                    const std::function<void()> &kilitAltinda = {});

// A change beside the call (its forms, parts, shipments) that leaves the call as read:
// the call is locked and compared, `yaz` writes, and the transaction commits.
void cagriKilitliyken(SqlConnection &con, const Cagri &okunan, const std::function<void(SqlTransaction &)> &yaz);

// Closing: the checks before the transaction, the closing state (refused when it does
// not end a call), and the change that closes the call.
void kapanisKontrolu(const Cagri &okunan, const QString &yapilanIslem);
Durum kapanisDurumu(SqlTransaction &tr, int durumId);
CagriDegisikligi kapanisDegisikligi(const Cagri &okunan, const Durum &durum, const QDateTime &an,
                                    const QString &yapilanIslem);

// A history row's note as the column holds it: a longer text (the whole of it is on the
// call) is cut with an ellipsis.
QVariant gecmisNotu(const QString &notu);

} // namespace Servis::ic
