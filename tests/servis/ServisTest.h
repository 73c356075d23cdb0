#pragma once

// What the service-call tests share: a database with a customer, two technicians and an
// installed system, and a clock the test sets.

#include "controls/sql/SqlConnection.h"
#include "servis/veri/ServisVeri.h"
#include "support/TestDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

// The clock of the call routines, fixed for as long as it lives.
class SabitSaat
{
public:
    explicit SabitSaat(const QDateTime &an) : m_an(an)
    {
        Servis::setSaat([this] { return m_an; });
    }
    ~SabitSaat() { Servis::setSaat({}); }
    SabitSaat(const SabitSaat &) = delete;
    SabitSaat &operator=(const SabitSaat &) = delete;

    void ayarla(const QDateTime &an) { m_an = an; }
    void ilerlet(int dakika) { m_an = m_an.addSecs(qint64(dakika) * 60); }
    QDateTime an() const { return m_an; }

private:
    QDateTime m_an;
};

// Rows the calls refer to, made with plain statements as the other screens would.
struct ServisVerisi
{
    int musteri = 0;
    int kisi = 0;
    int kurum = 0;
    int teknisyen1 = 0;
    int teknisyen2 = 0;
    int kullanici = 0;

    static int ekle(SqlConnection &con, const QString &tablo, const QString &sql, const QVariantList &degerler = {})
    {
        con.execute(sql, degerler);
        return con.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(tablo)).toInt();
    }

    void kur(SqlConnection &con)
    {
        musteri = ekle(con, QStringLiteral("MUSTERI"),
                       QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD, TEL) "
                                      "VALUES (-1, 'Deniz Lojistik A.Ş.', '0216 444 12 34')"));
        kisi = ekle(con, QStringLiteral("KISI"),
                    QStringLiteral("INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI, CEP_TEL) VALUES (?, 'Selin', 'Aydın', "
                                   "'0532 111 22 33')"),
                    {musteri});
        kurum = ekle(con, QStringLiteral("KURUM"),
                     QStringLiteral("INSERT INTO KURUM (PARENT_ID, AD) VALUES (-1, 'Deniz Depo Tuzla')"));
        teknisyen1 = ekle(con, QStringLiteral("PERSONEL"),
                          QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI) VALUES ('Kemal', 'Işık')"));
        teknisyen2 = ekle(con, QStringLiteral("PERSONEL"),
                          QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI) VALUES ('Ayşe', 'Öztürk')"));
        kullanici = ekle(con, QStringLiteral("PERSONEL"),
                         QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI) VALUES ('Zeynep', 'Çağlar')"));
    }

    // An installed system of the institution; a guarantee ending on `garantiBitis` when valid.
    int sistem(SqlConnection &con, const QDate &garantiBitis) const
    {
        const int id = ekle(con, QStringLiteral("SISTEM"),
                            QStringLiteral("INSERT INTO SISTEM (KURUM_ID, BAS_TARIH) VALUES (?, '01.01.2024')"), {kurum});
        if (garantiBitis.isValid())
            con.execute(QStringLiteral("INSERT INTO GARANTI (SISTEM_ID, GARANTI_BAS_TARIH, GARANTI_BIT_TARIH) "
                                       "VALUES (?, '01.01.2024', ?)"),
                        {id, garantiBitis});
        return id;
    }

    Servis::YeniCagri cagri() const
    {
        Servis::YeniCagri c;
        c.musteriId = musteri;
        c.kisiId = kisi;
        c.telefon = QStringLiteral("0532 111 22 33");
        c.arizaGrupId = 1;  // Kamera Sistemleri
        c.arizaTurId = 5;   // Görüntü Gelmiyor
        c.aciklama = QStringLiteral("Depo girişindeki iki kamerada görüntü yok.");
        c.oncelik = 2;
        return c;
    }
};

// Day-one states (seed): their IDs and expected durations in hours.
namespace durum {
constexpr int Yeni = 1;         // 1 h
constexpr int Atandi = 2;       // 4 h
constexpr int Islemde = 3;      // 8 h
constexpr int ParcaBekleniyor = 4; // 48 h
constexpr int Tamamlandi = 6;   // ends the call
constexpr int Iptal = 7;        // ends the call
constexpr int Musteride = 8;    // 4 h
constexpr int Kargoda = 9;      // 72 h
} // namespace durum
