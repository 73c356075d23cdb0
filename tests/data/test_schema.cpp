// The main database as the schema scripts build it, reached both ways the
// program reaches it: the embedded engine and the Firebird server.
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "data/DatabaseSetup.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Chooses how SetUp connects: Embedded uses the test database's own parameters, while Server adds
// the address of a Firebird server.
enum class Access { Embedded, Server };

void PrintTo(Access access, std::ostream *os)
{
    *os << (access == Access::Embedded ? "Embedded" : "Server");
}

// Gives each instance a readable name suffix, so every TEST_P below appears once as /Embedded and
// once as /Server.
std::string accessName(const ::testing::TestParamInfo<Access> &info)
{
    return info.param == Access::Embedded ? "Embedded" : "Server";
}

class Schema : public ::testing::TestWithParam<Access>
{
protected:
    // The Server variant keeps the same database parameters and only sets the server field, so
    // both variants open the same database created by TestDatabase.
    void SetUp() override
    {
        ConnectionParams params = database.params();
        if (GetParam() == Access::Server) {
            params.server = TestDatabase::serverAddress();
            // GTEST_SKIP in SetUp stops the test body from running, so no test here touches a
            // connection that was never opened.
            if (params.server.isEmpty())
                GTEST_SKIP() << "no Firebird test server (run through ctest)";
        }
        connection.setParams(params);
        connection.connect();
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return connection.scalar(sql, params);
    }

    // Declared before the connection, so the TestDatabase is built first and destroyed after the
    // connection closes.
    TestDatabase database;
    SqlConnection connection;
};

TEST_P(Schema, HoldsEveryTableAndTheFixedGenerators)
{
    // Counts user tables (system flag 0) that are not views (no view BLR). The expected total is
    // 51, kept as a sum whose parts match the streamed message; adding a table to the scripts
    // means changing this number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                    "AND RDB$VIEW_BLR IS NULL")).toInt(), 46 + 2 + 1 + 2)
        << "and the service calls' two, the products used at an installation, and a call's parts and "
           "shipments";
    // Firebird stores unquoted names in upper case, so each generator is looked up by its exact
    // upper-case name and must exist once.
    for (const char *generator : {"MUSTERI_ID_GEN", "FIRMA_ID_GEN", "PERSONEL_ID_GEN", "ARAC_ID_GEN"}) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                         {QString::fromLatin1(generator)}).toInt(), 1)
            << generator;
    }
}

// A database made before the invoice's kind and parties were stored gets those columns,
// with its rows untouched; a second run adds nothing.
TEST_P(Schema, AnOlderDatabaseGetsTheAddedColumnsOnce)
{
    // On a freshly built database the upgrade adds nothing and reports an empty list.
    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(connection).isEmpty()) << "a new database has them all";
    // This row exists before the columns are dropped, so the test can check that the upgrade keeps
    // old rows.
    connection.execute(QStringLiteral("INSERT INTO FATURA (ID, FATURA_NO) VALUES (900, 'ESKI-1')"));
    // Each entry has the form TABLE.COLUMN. section splits it at the first dot: an entry such as
    // "T.C" becomes ALTER TABLE T DROP C, which takes the database back to the older layout.
    for (const QString &added : DatabaseSetup::addedColumns())
        connection.execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(added.section(u'.', 0, 0),
                                                                       added.section(u'.', 1)));

    // QStringList equality is ordered, so the first upgrade must report exactly the dropped
    // columns in the order addedColumns lists them.
    EXPECT_EQ(DatabaseSetup::upgradeMainSchema(connection), DatabaseSetup::addedColumns());
    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(connection).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT FATURA_NO FROM FATURA WHERE ID = 900")).toString(),
              QStringLiteral("ESKI-1"));
    // An added column gives the old row no value: it reads as NULL, not as some default.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT FATURA_TURU FROM FATURA WHERE ID = 900")).isNull());
    connection.execute(QStringLiteral("UPDATE FATURA SET FATURA_TURU = 1, KURUM_ID = 3 WHERE ID = 900"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KURUM_ID FROM FATURA WHERE ID = 900")).toInt(), 3);
}

// Inserts that leave out AKTIF still give AKTIF=1, so lists filtered on AKTIF=1 show the new rows.
TEST_P(Schema, RowsInsertedWithoutAktifAppearInActiveLists)
{
    connection.execute(QStringLiteral("INSERT INTO KOD_KARGO(AD, TELEFONU, VARIS_SURESI, ACIKLAMA) VALUES "
                                      "('Deneme Kargo', '0212 000 00 00', 2, Null)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_KARGO WHERE (AKTIF=1) AND AD = 'Deneme Kargo'")).toInt(), 1);
    connection.execute(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, 'Yeni Müşteri')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI Where Aktif=1 AND MUSTERI_AD = 'Yeni Müşteri'")).toInt(), 1);
}

// Inserting a vehicle, a maintenance record and a vehicle in turn must give strictly rising IDs
// across both tables, which holds only if both tables draw from one sequence.
TEST_P(Schema, VehiclesAndMaintenanceShareOneSequence)
{
    connection.execute(QStringLiteral("INSERT INTO ARAC (PLAKA) VALUES ('34 ABC 01')"));
    connection.execute(QStringLiteral("INSERT INTO ARAC_BAKIM (ARAC_ID, KM) VALUES (1, 1500)"));
    connection.execute(QStringLiteral("INSERT INTO ARAC (PLAKA) VALUES ('34 ABC 02')"));
    const int first = scalar(QStringLiteral("SELECT ID FROM ARAC WHERE PLAKA = '34 ABC 01'")).toInt();
    const int maintenance = scalar(QStringLiteral("SELECT MAX(ID) FROM ARAC_BAKIM")).toInt();
    const int second = scalar(QStringLiteral("SELECT ID FROM ARAC WHERE PLAKA = '34 ABC 02'")).toInt();
    EXPECT_LT(first, maintenance);
    EXPECT_LT(maintenance, second);
}

TEST_P(Schema, SuppliedKeysAreKeptAndMissingOnesDrawn)
{
    // Advances MUSTERI_ID_GEN by one and uses that value as an explicit key.
    const qint64 fetched = connection.nextGeneratorValue(QStringLiteral("MUSTERI_ID_GEN"));
    connection.execute(QStringLiteral("INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (?, -1, 'Anahtarlı')"),
                       {fetched});
    connection.execute(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, 'Anahtarsız')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID FROM MUSTERI WHERE MUSTERI_AD = 'Anahtarlı'")).toLongLong(), fetched);
    // The insert without an ID has to draw from the same generator after the fetch, so its ID is
    // greater; the supplied one must be kept as given.
    EXPECT_GT(scalar(QStringLiteral("SELECT ID FROM MUSTERI WHERE MUSTERI_AD = 'Anahtarsız'")).toLongLong(), fetched);
}

TEST_P(Schema, DatesWrittenAsTheDateEditorShowsThem)
{
    // A date typed as day.month.year with dots has to be accepted; 31 cannot be a month, so
    // reading it back as 31 December 2014 shows the order is day first.
    connection.execute(QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI, DOGUM_TARIHI) VALUES ('Ali', 'Veli', '31.12.2014')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DOGUM_TARIHI FROM PERSONEL WHERE ADI = 'Ali'")).toDate(), QDate(2014, 12, 31));
}

// AD_SOYAD is filled by the database as ADI, one space and SOYADI, for staff and contacts alike,
// and is refreshed when SOYADI changes.
TEST_P(Schema, FullNamesAreDerivedByTheDatabase)
{
    connection.execute(QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI) VALUES ('Ayşe', 'Yılmaz')"));
    connection.execute(QStringLiteral("INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI) VALUES (5, 'Şükrü', 'Çelik')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD_SOYAD FROM PERSONEL WHERE ADI = 'Ayşe'")).toString(),
              QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD_SOYAD FROM KISI WHERE ADI = 'Şükrü'")).toString(),
              QStringLiteral("Şükrü Çelik"));
    connection.execute(QStringLiteral("UPDATE PERSONEL SET SOYADI = 'Kaya' WHERE ADI = 'Ayşe'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD_SOYAD FROM PERSONEL WHERE ADI = 'Ayşe'")).toString(),
              QStringLiteral("Ayşe Kaya"));
}

TEST_P(Schema, FirmRowsNeverShowUnderACustomer)
{
    connection.execute(QStringLiteral("INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (5000, -1, 'Müşteri')"));
    // The statement text has a CRLF inside the column list, and the engine has to treat it as
    // whitespace.
    const QString address = QStringLiteral(
        "INSERT INTO ADRES(MUSTERI_ID, ADRES_TUR_ID, IL_ID, ILCE_ID, ADRES_AD,\r\nPOSTA_KODU, ADRES_KODU) VALUES (");
    // MUSTERI_ID -1 marks a firm-level row; it must not show up when customer 5000's rows are
    // read.
    connection.execute(address + QStringLiteral("-1, 1, 34, Null, 'Firma adresi', Null, Null)"));
    connection.execute(address + QStringLiteral("5000, 1, 6, Null, 'Müşteri adresi', Null, Null)"));
    const QString bank = QStringLiteral(
        "INSERT INTO BANKA(MUSTERI_ID, IL_ID, ILCE_ID, BANKA_ID, SUBE_ADI, SUBE_KODU,\r\nHESAP_NO, IBAN, "
        "HESAP_SAHIP_ID, BANKA_YET_ADI, BANKA_YET_TLF, BANKA_YET_DAHILI,\r\nBANKA_YET_GSM, BANKA_YET_EMAIL)VALUES (");
    connection.execute(bank + QStringLiteral("-1, 34, Null, 1, 'Merkez', '001', '1', 'TR00', Null, Null, Null, Null, Null, Null)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ADRES WHERE MUSTERI_ID = 5000")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BANKA WHERE MUSTERI_ID = 5000")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ADRES where (musteri_id=-1) AND ADRES_AD = 'Firma adresi'")).toInt(), 1);
    // The customer's address also gets AKTIF=1 without naming the column.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AKTIF FROM ADRES WHERE MUSTERI_ID = 5000")).toInt(), 1);
}

TEST_P(Schema, AssignmentAndSurveyDatesDefaultToToday)
{
    connection.execute(QStringLiteral("INSERT INTO ZIMMET(AD, PERSONEL_ID, ZIMMET_TUR_ID, URUN_ID, ARAC_ID,\r\nACIKLAMA) "
                                      "VALUES ('Matkap', 1, 1, Null, Null, Null)"));
    connection.execute(QStringLiteral("INSERT INTO ANKET(ANKET_SORU_ID, PERSONEL_ID, MUSTERI_ID, MUSTERI_KISI_ID,"
                                      "AKTIVITE_ID, TARIH, CEVAP, PUAN, OLUSTURAN_ID)VALUES (1, 1, 1, 1, 1, "
                                      "'01.02.2015', 1, -5, 1)"));
    // The expected date comes from the server's CURRENT_DATE, not the client clock, so a
    // difference between the two machines cannot fail the test.
    const QDate today = scalar(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).toDate();
    EXPECT_EQ(scalar(QStringLiteral("SELECT TARIH FROM ZIMMET WHERE AD = 'Matkap'")).toDate(), today);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OLUSTURMA_TAR FROM ANKET WHERE PUAN = -5")).toDate(), today);
    // IADE was not supplied and gets no default; the helper is expected to return an invalid
    // QVariant for it.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT IADE FROM ZIMMET WHERE AD = 'Matkap'")).isValid());
}

TEST_P(Schema, TheStartUpUserIsFoundByItsCapitalisedName)
{
    // The login compares the lower-cased stored name with the name as typed.
    SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT PERSONEL.AD_SOYAD AS ADI_SOYADI, PERSONEL.SIFRE, "
                                     "PERSONEL.YONETICI_YETKI FROM PERSONEL WHERE lower(KULLANICI_ADI)=:KULLANICI_ADI"));
    statement.bind(QStringLiteral("KULLANICI_ADI"), QStringLiteral("Vey"));
    statement.execute();
    // The bound "Vey" has a capital letter, yet exactly one row must match, with a one-character
    // password and YONETICI_YETKI 1.
    ASSERT_TRUE(statement.next());
    EXPECT_EQ(statement.value(1).toString().size(), 1) << "the built-in password is one character";
    EXPECT_EQ(statement.value(2).toInt(), 1);
    EXPECT_FALSE(statement.next());
}

TEST_P(Schema, SeedHoldsWhatAFirmNeedsOnDayOne)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_IL_ILCE where Parent_id=-1")).toInt(), 81);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_IL_ILCE WHERE PARENT_ID <> -1")).toInt(), 973);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD FROM KOD_IL_ILCE WHERE ID = 34")).toString(), QStringLiteral("İstanbul"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_IL_ILCE D JOIN KOD_IL_ILCE P ON P.ID = D.PARENT_ID "
                                    "WHERE P.AD = 'Ankara' AND D.AD = 'Çankaya'")).toInt(), 1);
    // The unquoted name KOD_ay is upper-cased by the engine and resolves to the table KOD_AY.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_ay")).toInt(), 12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD FROM KOD_AY WHERE ID = 2")).toString(), QStringLiteral("Şubat"));
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_BANKA WHERE (AKTIF=1)")).toInt(), 20);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU WHERE AD = 'Kamera Güvenlik Sistemi'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AYARLAR")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FIRMA")).toInt(), 1);
    // Each of these code tables needs at least one seeded row; the table name streamed on failure
    // shows which one is empty.
    for (const char *table : {"KOD_ADRES_TURU", "KOD_MUSTERI_GRUBU", "KOD_SEKTOR", "KOD_POTANSIYEL", "KOD_DEPARTMAN",
                              "KOD_UNVAN", "KOD_GOREV", "KOD_FATURA_ISLEM_TURU", "KOD_ANKET_CEVAP", "KOD_PUAN_TURU",
                              "KOD_CAGRI_DURUM", "KOD_KARGO", "KOD_SISTEM"}) {
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
    }
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_ZIMMET_TURU")).toInt(), 2);
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_SEKTOR WHERE PARENT_ID <> -1")).toInt(), 0);
}

// Every Schema test runs twice, once through each Access value.
INSTANTIATE_TEST_SUITE_P(BothWays, Schema, ::testing::Values(Access::Embedded, Access::Server), accessName);

TEST(SchemaCreation, ThroughTheServerAndThePhotoDatabase)
{
    ConnectionParams params;
    params.server = TestDatabase::serverAddress();
    if (params.server.isEmpty())
        GTEST_SKIP() << "no Firebird test server (run through ctest)";
    params.database = TestDatabase::freshPath(QStringLiteral("sunucu"));
    // Builds a new database on the test server under a fresh path; it is dropped at the end so
    // later runs start clean.
    DatabaseSetup::createMainDatabase(params, false);
    SqlConnection connection;
    connection.setParams(params);
    connection.connect();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_IL_ILCE")).toInt(), 81 + 973);
    connection.dropDatabase();

    ConnectionParams photo;
    // No server is set, so the photo database is created and opened by the embedded engine.
    photo.database = TestDatabase::freshPath(QStringLiteral("foto"));
    DatabaseSetup::createPhotoDatabase(photo);
    connection.setParams(photo);
    connection.connect();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'P_DOSYA'")).toInt(), 1);
    // Calls P_DOSYA with six arguments, one of them a four-byte blob; the test only needs the call
    // to succeed and reads nothing back.
    connection.execute(QStringLiteral("EXECUTE PROCEDURE P_DOSYA(?, ?, ?, ?, ?, ?)"),
                       {1, QByteArray("\x89PNG", 4), QStringLiteral("logo.png"), 4, QStringLiteral("png"), 7});
    connection.dropDatabase();
}

TEST(SchemaCreation, DemoDataShowsAWorkingFirm)
{
    // Built with the Demo content, not the plain seed that the Schema fixture uses.
    TestDatabase database(TestDatabase::Content::Demo);
    SqlConnection connection;
    connection.setParams(database.params());
    connection.connect();
    EXPECT_GE(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI Where Aktif=1")).toInt(), 5);
    EXPECT_GT(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ADRES WHERE MUSTERI_ID > 0")).toInt(), 0);
    EXPECT_GT(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM BANKA WHERE MUSTERI_ID > 0")).toInt(), 0);
    EXPECT_GT(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 0);
    EXPECT_GT(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM")).toInt(), 0);
    EXPECT_GT(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK")).toInt(), 0);
    // A nonzero count needs at least one system linked at once to a company, an invoice, a
    // system-kind row and a warranty.
    EXPECT_GT(connection.scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM SISTEM INNER JOIN KURUM ON (SISTEM.KURUM_ID = KURUM.ID) "
                  "INNER JOIN FATURA ON (SISTEM.ID = FATURA.SISTEM_ID) INNER JOIN SISTEMLER ON "
                  "(SISTEM.ID = SISTEMLER.SISTEM_ID) INNER JOIN KOD_SISTEM ON (SISTEMLER.KOD_SISTEM_ID = "
                  "KOD_SISTEM.ID) INNER JOIN GARANTI ON (SISTEM.ID = GARANTI.SISTEM_ID)")).toInt(), 0);
}

} // namespace
