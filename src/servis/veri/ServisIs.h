#pragma once

#include "servis/veri/ServisVeri.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class SqlConnection;

// The work on a call: the number of the paper service form from the technician's books
// (SF_DEFTERI, used forms in SF_DEFTER_HAREKET), the parts and labour used
// (SERVIS_KALEM), the shipments of the device (SERVIS_KARGO), and what the customer
// may be told. Every write locks the call and checks it is as this desktop read it, as
// the state changes do, and writes all or nothing.
namespace Servis {

// --- Service-form numbers ------------------------------------------------------------

struct FormDefteri
{
    int id = 0;
    QVariant personelId;
    int bas = 0;
    int bit = 0;
    int formSayisi = 0; // FORM_SAY
    int kullanilan = 0; // forms of the book written on calls
    QDate teslim;
    QDate bitis;
    QString aciklama;

    int kalan() const { return qMax(0, bit - bas + 1 - kullanilan); }
    bool dolu() const { return kalan() == 0; }
    // Taken off the technician (BITIS_TAR passed).
    bool kapali(const QDate &gun) const { return bitis.isValid() && bitis < gun; }
};
// A staff member's books, oldest first, with their used counts.
QList<FormDefteri> formDefterleri(SqlConnection &con, const QVariant &personelId);
// The first unused number of the staff member's open books; 0 when none is left.
int ilkBosFormNo(SqlConnection &con, const QVariant &personelId, const QDate &gun);
// "1004–1050 (47 form)" for each open book with forms left, "Defterde form kalmadı" else.
QString kalanFormlarMetni(SqlConnection &con, const QVariant &personelId, const QDate &gun);

struct ServisFormu
{
    int defterId = 0;
    int sfNo = 0;
    QDate tarih;
};
QList<ServisFormu> servisFormlari(SqlConnection &con, int servisId);

// Writes form `sfNo` on the call: it must lie in an open book of the call's technician
// and not be used before. Refused (CagriReddi) with the reason otherwise, also when
// another desktop takes the same number at the same moment.
void servisFormuEkle(SqlConnection &con, const Cagri &okunan, int sfNo, const QVariant &kullaniciId);

// --- Parts and labour ----------------------------------------------------------------

enum KalemTuru
{
    KalemMalzeme = 1,
    KalemIscilik = 2,
};

struct Kalem
{
    int tur = KalemMalzeme;
    QVariant urunId;
    QString aciklama; // the product's name, or "İşçilik"
    double miktar = 1; // pieces, or hours for labour
    double birimFiyat = 0;
    int paraBirimi = 1; // 1 TL, 2 USD, 3 EUR
    bool garantiKapsaminda = false;

    double tutar() const { return miktar * birimFiyat; }
};
QString paraBirimiMetni(int paraBirimi);
// "1.250,50 TL".
QString tutarMetni(double tutar, int paraBirimi);

// A product as a part: its name, sale price and currency (TL when none).
Kalem urunKalemi(SqlConnection &con, const QVariant &urunId);
// Labour of `saat` hours at the settings' hourly rate (AYARLAR.ISCILIK_SAAT_UCRETI, TL).
Kalem iscilikKalemi(SqlConnection &con, double saat);
double iscilikSaatUcreti(SqlConnection &con);

QList<Kalem> kalemler(SqlConnection &con, int servisId);
// Writes the call's parts and labour as given, in place of those stored: all or nothing.
// A part of a call under guarantee is marked "Garanti Kapsamında". A row without a
// product, with a quantity not above zero or a negative price is refused with its row.
void kalemleriKaydet(SqlConnection &con, const Cagri &okunan, const QList<Kalem> &yeni);

struct Toplamlar
{
    QMap<int, double> ucretli; // per currency
    QMap<int, double> garanti; // parts under guarantee, per currency
};
Toplamlar toplamlar(const QList<Kalem> &kalemler);
// "1.250,00 TL + 40,00 USD"; empty when nothing.
QString toplamMetni(const QMap<int, double> &toplam);

// --- Shipments -------------------------------------------------------------------------

enum KargoYonu
{
    KargoGiden = 1,
    KargoGelen = 2,
};
QString yonMetni(int yon);

struct Kargo
{
    int id = 0;
    QVariant kargoId;
    QString kargoAdi;
    QString takipNo;
    int yon = KargoGiden;
    QDate gonderim;
    QDate tahminiVaris;
    QDate teslim;
    QString aciklama;

    bool yolda() const { return !teslim.isValid(); }
    bool gecikmis(const QDate &gun) const { return yolda() && tahminiVaris.isValid() && tahminiVaris < gun; }
};
QList<Kargo> kargolar(SqlConnection &con, int servisId);
// The sending day + the carrier's VARIS_SURESI days; invalid when either is unknown.
QDate tahminiVaris(SqlConnection &con, const QVariant &kargoId, const QDate &gonderim);
// Records a shipment of the call (its expected arrival worked out here); returns its ID.
int kargoEkle(SqlConnection &con, const Cagri &okunan, const Kargo &kargo);
// The shipment arrived on `gun`.
void kargoTeslimAl(SqlConnection &con, const Cagri &okunan, int kargoId, const QDate &gun);

// --- Closing ----------------------------------------------------------------------------

// A call closed while a shipment of it is on the way: the user is asked first.
class AcikKargoVar : public CagriReddi
{
public:
    explicit AcikKargoVar(const QString &neden) : CagriReddi(neden) {}
};

struct Kapanis
{
    int sfNo = 0;             // the paper form written now; 0: none typed
    bool formZorunlu = true;  // the call must carry a form number
    bool kargoOnaylandi = false; // the user chose to close with a shipment on the way
};
// The settings' answer: must a call be closed with its form number?
bool kapanistaFormZorunlu(SqlConnection &con);
// Closes the call as `kapat` does, with the form number written in the same transaction.
// Refuses a call without a form number when one is required; throws AcikKargoVar for a
// shipment not received unless the user agreed.
void kapat(SqlConnection &con, const Cagri &okunan, int durumId, const QString &yapilanIslem,
           const QVariant &kullaniciId, const Kapanis &kapanis);

// --- What the customer is told ------------------------------------------------------

struct BilgiSatiri
{
    QDateTime tarih;
    QString durum;
};
struct MusteriBilgisi
{
    QString cagriNo;
    QString musteri;
    QDateTime acilis;
    QString durum;        // the current state when the customer may see it, else the last one they may
    QList<BilgiSatiri> gecmis; // only states flagged "Çağrı Oluşturan Tarafından Görülebilir"
    QDateTime kapanis;
};
MusteriBilgisi musteriBilgisi(SqlConnection &con, int servisId);
// The short text a user copies into a message or e-mail.
QString musteriBilgiMetni(const MusteriBilgisi &bilgi);

} // namespace Servis
