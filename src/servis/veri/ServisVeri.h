#pragma once

#include "controls/sql/SqlError.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <functional>

class SqlConnection;

// Service calls: opening a call, moving it through the states of KOD_CAGRI_DURUM,
// giving it to a technician, closing and reopening it. Every change writes its row of
// SERVIS_DURUM_GECMIS in the same transaction as the call's own update, and checks
// first, under a row lock, that the call is still as this desktop read it.
namespace Servis {

// The clock every time a call stores comes from; tests fix it. Empty: the system clock.
QDateTime simdi();
void setSaat(std::function<QDateTime()> saat);

// What a history row records.
enum Islem
{
    IslemAcildi = 1,
    IslemDurum = 2,
    IslemTeknisyen = 3,
    IslemKapandi = 4,
    IslemYenidenAcildi = 5,
};
QString islemMetni(int islem);

// ONCELIK 0..3.
QStringList oncelikler();
QString oncelikMetni(const QVariant &oncelik);

// A change the call does not allow, or an entry that is missing; the reason is Turkish.
class CagriReddi : public SqlError
{
public:
    explicit CagriReddi(const QString &neden) : SqlError(neden) {}
};

// The system's guarantee as it stands on a day (the latest GARANTI end date).
struct Garanti
{
    bool kayitVar = false;
    bool kapsaminda = false;
    QDate bitis;
};
Garanti garantiDurumu(SqlConnection &con, const QVariant &sistemId, const QDate &gun);
// "Garanti Kapsamında (07.02.2027 tarihine kadar)", "Garanti Dışı (…)", or that there is none.
QString garantiMetni(const Garanti &garanti);

struct YeniCagri
{
    QVariant musteriId;
    QVariant kisiId;
    QVariant kurumId;
    QVariant sistemId;
    QString telefon;
    QVariant arizaGrupId;
    QVariant arizaTurId;
    QString aciklama;
    int oncelik = 1;
    QVariant teknisyenId;
};
// The refusal text when a required entry is missing, else empty.
QString eksikAlanlar(const YeniCagri &cagri);

struct AcilanCagri
{
    int id = 0;
    QString no;
};
// Opens the call in the first open state (the lowest ID without KAPATIR) with its due
// time, works out the guarantee and writes the opening history row. Throws CagriReddi
// for a missing entry, SqlError when the server refuses.
AcilanCagri cagriAc(SqlConnection &con, const YeniCagri &cagri, const QVariant &acanId);

// A call as read, with the names its keys stand for.
struct Cagri
{
    int id = 0;
    QString no;
    QDateTime acilis;
    QVariant acanId;
    QVariant musteriId;
    QVariant kisiId;
    QVariant kurumId;
    QVariant sistemId;
    QString telefon;
    QVariant arizaGrupId;
    QVariant arizaTurId;
    QString aciklama;
    int oncelik = 1;
    QVariant teknisyenId;
    QVariant durumId;
    QDateTime durumTarihi;
    QDateTime hedef;
    QDateTime kapanis;
    QString yapilanIslem;
    QVariant garantiKapsaminda;
    QDate garantiBitis;

    QString acanAdi;
    QString musteriAdi;
    QString kisiAdi;
    QString kurumAdi;
    QString arizaGrubu;
    QString arizaTuru;
    QString teknisyenAdi;
    QString durumAdi;

    bool kapali() const { return kapanis.isValid(); }
    bool gecikmis(const QDateTime &an) const { return !kapali() && hedef.isValid() && hedef < an; }
    // The guarantee recorded with the call when it was opened ("no record" when none was).
    Garanti garanti() const { return {garantiBitis.isValid(), garantiKapsaminda.toInt() == 1, garantiBitis}; }
};
// Throws CagriReddi when there is no such call.
Cagri cagriOku(SqlConnection &con, int id);

// Each change takes the call as this desktop read it. A change the call does not allow
// throws CagriReddi with the reason; a call another desktop changed (state, technician,
// open or closed) or deleted meanwhile throws RecordConflictError, writing nothing.
void durumDegistir(SqlConnection &con, const Cagri &okunan, int durumId, const QString &notu,
                   const QVariant &kullaniciId);
void teknisyenAta(SqlConnection &con, const Cagri &okunan, const QVariant &teknisyenId, const QString &notu,
                  const QVariant &kullaniciId);
// `durumId` must be a state that ends a call; the resolution text is required.
void kapat(SqlConnection &con, const Cagri &okunan, int durumId, const QString &yapilanIslem,
           const QVariant &kullaniciId);
// Back to the first open state, with its due time.
void yenidenAc(SqlConnection &con, const Cagri &okunan, const QString &notu, const QVariant &kullaniciId);

struct Durum
{
    int id = 0;
    QString ad;
    int sure = 0; // hours; 0: no due time
    bool kapatir = false;
};
// Active states in ID order.
QList<Durum> durumlar(SqlConnection &con);

struct GecmisSatiri
{
    QDateTime tarih;
    int islem = 0;
    QString durum;
    QString yapan;
    QString teknisyen;
    QString aciklama;
};
QList<GecmisSatiri> gecmisOku(SqlConnection &con, int servisId);

// What a list of calls asks the server for; every part goes through an index.
struct ListeFiltresi
{
    bool acik = true;       // only open calls
    bool gecikenler = false; // open and past due
    bool bugun = false;     // opened today
    QDate baslangic;        // opened on or after (when valid)
    QDate bitis;            // opened on or before (when valid)
    QVariant teknisyenId;
    QVariant durumId;
    QVariant musteriId;
};
// The list statement with its ":NAME" parameters, and their values at `an`.
QString listeSql(const ListeFiltresi &filtre);
QVariantHash listeParametreleri(const ListeFiltresi &filtre, const QDateTime &an);

struct DurumSayisi
{
    QVariant durumId;
    QString ad;
    int sayi = 0;
};
struct Ozet
{
    QList<DurumSayisi> durumlar;
    int gecikmis = 0;
    int toplam = 0;
};
// The open calls per state (in state order) and how many are late at `an`.
Ozet acikCagriOzeti(SqlConnection &con, const QDateTime &an);

// The customer (and contact person) a phone number belongs to, compared by its digits:
// the persons' phones first, then the customers' own. Invalid keys when none has it.
struct TelefonSahibi
{
    QVariant musteriId;
    QVariant kisiId;
};
TelefonSahibi telefonlaBul(SqlConnection &con, const QString &telefon);

// "2 gün 3 sa", "3 sa 20 dk", "15 dk".
QString sureMetni(const QDateTime &baslangic, const QDateTime &bitis);

} // namespace Servis
