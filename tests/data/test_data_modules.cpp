// The two shared data modules over real databases: their query catalogue, the
// customer and service-book master/detail links, the save-button rules and the
// statement executor every built statement goes through.
#include "controls/sql/SqlError.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "support/CaseText.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Both modules on a fresh copy of a database, connected as the start-up does.
struct Modules
{
    // Tests the two data modules against a fresh test database. They check the components each
    // module holds and the exact SQL of part of the query catalogue. They check that every query
    // opens and that the customer and service-book details follow their master, both in opening
    // and closing order and in the rows they show. They also check the save-button signals that
    // follow each query's state, and the statement executor's rows-affected results, named
    // parameters and server errors. Modules builds the database first, then TDmGenel, connects its
    // connection, then builds TDmKod on top of it. Each test gets its own copy.
    explicit Modules(TestDatabase::Content content = TestDatabase::Content::Seed) : db(content)
    {
        dm.con.setParams(db.params());
        dm.con.connect();
    }

    // Returns the first column of the first row as an int. Parameters bind positionally to the '?'
    // marks.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return dm.con.scalar(sql, params).toInt();
    }
    // GEN_ID with a step of 0 reads the generator's current value without advancing it, so reading
    // it changes nothing that later checks depend on.
    qint64 generatorValue(const QString &generator)
    {
        return dm.con.scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator))
            .toLongLong();
    }

    // Members are built in declaration order. db must exist before the constructor reads its
    // parameters, and dm must exist before kod receives its address.
    TestDatabase db;
    TDmGenel dm;
    TDmKod kod{&dm};
};

// QObject::children keeps creation order, so the list also checks the order in which components
// are declared.
QStringList componentNames(const QObject &module)
{
    QStringList names;
    for (const QObject *child : module.children())
        names << child->objectName();
    return names;
}

QList<DataSet *> allQueries(const Modules &m)
{
    // Only direct children of the two modules are included; together they come to 25 + 32 queries.
    return m.dm.findChildren<DataSet *>(Qt::FindDirectChildrenOnly) +
           m.kod.findChildren<DataSet *>(Qt::FindDirectChildrenOnly);
}

// The detail shows exactly the rows of `table` whose `column` holds `key`.
void expectRowsOf(Modules &m, DataSet &detail, const QString &table, const QString &column,
                  const QVariant &key)
{
    // A closed detail would report no rows and pass the comparison without checking anything, so
    // the detail must be active.
    ASSERT_TRUE(detail.isActive()) << detail.objectName().toStdString();
    // The row count must equal the table's count for the key, and every row's column must hold the
    // key. Together this gives "exactly these rows".
    EXPECT_EQ(detail.recordCount(),
              m.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {key}))
        << detail.objectName().toStdString() << " for " << key.toString().toStdString();
    for (int row = 0; row < detail.recordCount(); ++row)
        EXPECT_EQ(detail.valueAt(row, detail.fieldIndex(column)).toLongLong(), key.toLongLong());
}

TEST(DataModules, HoldTheirComponentsInTheirOrderAndSetTheGlobals)
{
    TDmGenel dm;
    TDmKod kod{&dm};
    // Constructing the modules sets the global pointers DmGenel and DmKod to them.
    EXPECT_EQ(DmGenel, &dm);
    EXPECT_EQ(DmKod, &kod);
    // sqlCalistir and pDosya are no QObjects and mon is left out, so they are not listed.
    EXPECT_EQ(componentNames(dm), QStringList({"con",
                                               "qrySistemler",
                                               "dsSistemler",
                                               "qryUrunStokta",
                                               "dsUrunStokta",
                                               "qryUrunOzellik",
                                               "dsUrunOzellik",
                                               "qryMusteriKisi",
                                               "dsMusteriKisi",
                                               "qryMusteri",
                                               "dsMusteri",
                                               "qryMusteriRef",
                                               "dsMusteriRef",
                                               "qryMusteriAdres",
                                               "dsMusteriAdres",
                                               "qryMusteriBanka",
                                               "dsMusteriBanka",
                                               "qryFirma",
                                               "dsFirma",
                                               "conFoto",
                                               "qryPerMusteriSor",
                                               "dsPerMusteriSor",
                                               "qryPersonel",
                                               "dsPersonel",
                                               "qryFirmaAdres",
                                               "dsFirmaAdres",
                                               "qryFirmaBanka",
                                               "dsFirmaBanka",
                                               "qryAyarlar",
                                               "dsAyarlar",
                                               "qryAnket",
                                               "dsAnket",
                                               "qryAnketSoru",
                                               "dsAnketSoru",
                                               "qryAktivite",
                                               "dsAktivite",
                                               "qryAnketCevap",
                                               "dsAnketCevap",
                                               "qrySFD",
                                               "dsSFD",
                                               "qrySFDHareket",
                                               "dsSFDHareket",
                                               "qryZimmet",
                                               "dsZimmet",
                                               "qryArac",
                                               "dsArac",
                                               "qryUrunDemirbas",
                                               "dsUrunDemirbas",
                                               "qryAracBakim",
                                               "dsAracBakim",
                                               "qryAracBakPlaka",
                                               "dsAracBakPlaka"}));
    EXPECT_EQ(componentNames(kod), QStringList({"qryUrunGrubu",
                                                "dsUrunGrubu",
                                                "qrySayi",
                                                "qryUrunGrubuAlt",
                                                "dsUrunGrubuAlt",
                                                "qryMarkaModel",
                                                "dsMarkaModel",
                                                "qryMarka",
                                                "dsMarka",
                                                "qryTedarikciFirma",
                                                "dsTedarikciFirma",
                                                "qryKurumAltKurum",
                                                "dsKurumAltKurum",
                                                "qryKurum",
                                                "dsKurum",
                                                "qrySistem",
                                                "dsSistem",
                                                "qryililce",
                                                "dsililce",
                                                "qryKodSistem",
                                                "dsKodSistem",
                                                "qryKodArızaTuru",
                                                "dsKodArızaTuru",
                                                "qryKodCagriDurum",
                                                "dsKodCagriDurum",
                                                "qryKodKargo",
                                                "dsKodKargo",
                                                "qryKodOzellik",
                                                "dsKodOzellik",
                                                "qryUnvan",
                                                "dsUnvan",
                                                "qryKodFatIslemTuru",
                                                "dsKodFatIslemTuru",
                                                "qryMusteriGrubu",
                                                "dsMusteriGrubu",
                                                "qrySektor",
                                                "dsSektor",
                                                "qrySektorAlt",
                                                "dsSektorAlt",
                                                "qryDepartman",
                                                "dsDepartman",
                                                "qryPotansiyel",
                                                "dsPotansiyel",
                                                "qryAdresTuru",
                                                "dsAdresTuru",
                                                "qryIl",
                                                "dsIl",
                                                "qryIlce",
                                                "dsIlce",
                                                "qryBanka",
                                                "dsBanka",
                                                "qryAy",
                                                "dsAy",
                                                "qryZimmetTuru",
                                                "dsZimmetTuru",
                                                "qryPuanTuruGr",
                                                "dsPuanTuruGr",
                                                "qryUrunGrubuTum",
                                                "dsUrunGrubuTum",
                                                "qryPuanTuru",
                                                "dsPuanTuru",
                                                "qryModel",
                                                "dsModel"}));
    // Every DataSource must point at the query with the same suffix. For example,
    // "dsMusteri".mid(2) is "Musteri", so it must point at "qryMusteri".
    for (const QObject *module : {static_cast<QObject *>(&dm), static_cast<QObject *>(&kod)}) {
        for (const DataSource *source : module->findChildren<DataSource *>()) {
            ASSERT_NE(source->dataSet(), nullptr);
            EXPECT_EQ(source->dataSet()->objectName(), QLatin1String("qry") + source->objectName().mid(2));
        }
    }
    // The object name contains a non-ASCII 'ı', and findChild must still resolve it to the same
    // member.
    EXPECT_EQ(&kod.qryKodArızaTuru, kod.findChild<DataSet *>(QStringLiteral("qryKodArızaTuru")));
    EXPECT_EQ(&kod.dsKodArızaTuru, kod.findChild<DataSource *>(QStringLiteral("dsKodArızaTuru")));
}

struct SqlCase
{
    const char *query;
    const char *sql;
};

void PrintTo(const SqlCase &c, std::ostream *os)
{
    *os << c.query;
}

class QuerySql : public ::testing::TestWithParam<SqlCase>
{
};

TEST_P(QuerySql, IsTheCatalogueTextLetterForLetter)
{
    TDmGenel dm;
    TDmKod kod{&dm};
    const QString name = QString::fromUtf8(GetParam().query);
    // The name is looked up in dm first and then in kod, so a query can be listed without naming
    // its module.
    const DataSet *query = dm.findChild<DataSet *>(name);
    if (!query)
        query = kod.findChild<DataSet *>(name);
    ASSERT_NE(query, nullptr) << GetParam().query;
    // The comparison is exact, including the CRLF line breaks and doubled spaces in the catalogue
    // text.
    EXPECT_EQ(query->sql(), QString::fromUtf8(GetParam().sql));
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, QuerySql,
    ::testing::Values(
        SqlCase{
            "qrySistemler",
            "SELECT \r\n  KURUM.AD,\r\n  SISTEM.TESLIM_ALAN_ID,\r\n  SISTEM.TESLIM_EDEN_ID,\r\n"
            "  SISTEM.BAS_TARIH,\r\n  SISTEM.BIT_TARIH,\r\n  SISTEM.FATURA_VAR,\r\n  SISTEM.SURE,\r\n"
            "  SISTEM.CAGRI_SAYISI,\r\n  SISTEM.ACIKLAMA,\r\n  SISTEM.ID,\r\n  FATURA.FATURA_NO,\r\n"
            "  FATURA.FATURA_TARIHI,\r\n  FATURA.FATURA_BEDELI,\r\n  FATURA.ACIKLAMA,\r\n  KOD_SISTEM.AD,\r\n"
            "  GARANTI.GARANTI_BAS_TARIH,\r\n  GARANTI.GARANTI_BIT_TARIH,\r\n  GARANTI.GARANTI_SURESI,\r\n"
            "  GARANTI.ACIKLAMA\r\nFROM\r\n  SISTEM\r\n"
            "  INNER JOIN KURUM ON (SISTEM.KURUM_ID = KURUM.ID)\r\n"
            "  INNER JOIN FATURA ON (SISTEM.ID = FATURA.SISTEM_ID)\r\n"
            "  INNER JOIN SISTEMLER ON (SISTEM.ID = SISTEMLER.SISTEM_ID)\r\n"
            "  INNER JOIN KOD_SISTEM ON (SISTEMLER.KOD_SISTEM_ID = KOD_SISTEM.ID)\r\n"
            "  INNER JOIN GARANTI ON (SISTEM.ID = GARANTI.SISTEM_ID)"},
        SqlCase{"qryililce", "SELECT ID,\r\n       PARENT_ID,\r\n       AD\r\nFROM KOD_IL_ILCE"},
        SqlCase{"qryIlce", "SELECT * FROM KOD_IL_ILCE\r\nWHERE (PARENT_ID<>-1)  and (PARENT_ID=:ID)"},
        SqlCase{"qryKodArızaTuru", "SELECT * FROM KOD_ARIZA_TURU\r\nWHERE (AKTIF=1)"},
        SqlCase{"qrySektorAlt", "SELECT * FROM KOD_SEKTOR\r\nWHERE (AKTIF=1)  AND (PARENT_ID=:PARENT_ID)"},
        SqlCase{"qrySFDHareket", "SELECT \r\n *\r\nFROM \r\n  SF_DEFTER_HAREKET"},
        SqlCase{"qryPerMusteriSor", "SELECT id,Ad_Soyad FROM PERSONEL\r\nWHERE AKTIF=1"},
        SqlCase{"qryPuanTuru", "SELECT \r\n*\r\nFROM \r\n  KOD_PUAN_TURU\r\nwhere parent_id=:Parent_id"}));

TEST(DataModules, EveryQueryOpensOnTheSeededDatabase)
{
    Modules m;
    const QList<DataSet *> queries = allQueries(m);
    // The component lists above name 25 queries in TDmGenel and 32 in TDmKod. A query added or
    // removed without updating those lists fails here.
    ASSERT_EQ(queries.size(), 25 + 32);
    for (DataSet *query : queries) {
        // Every parameter is set to 1, so parameterised queries such as qryIlce can open as well.
        for (const QString &param : query->paramNames())
            query->setParam(param, 1);
        EXPECT_NO_THROW(query->open()) << query->objectName().toStdString();
        EXPECT_TRUE(query->isActive()) << query->objectName().toStdString();
    }
    // qryililce reads the whole KOD_IL_ILCE table, so it must have more rows than qryIl's exact
    // 81.
    EXPECT_GT(m.kod.qryililce.recordCount(), 81);
    EXPECT_EQ(m.kod.qryIl.recordCount(), 81);
}

TEST(DataModules, ZimmetOpensEmptyWithTheConnectionAndFillsOnceAStaffMemberIsSet)
{
    TestDatabase db(TestDatabase::Content::Demo);
    TDmGenel dm;
    // No connection yet, so the query is closed.
    EXPECT_FALSE(dm.qryZimmet.isActive());
    dm.con.setParams(db.params());
    dm.con.connect();
    // Connecting alone opens qryZimmet. With no staff member set, it opens with zero rows.
    ASSERT_TRUE(dm.qryZimmet.isActive());
    EXPECT_EQ(dm.qryZimmet.recordCount(), 0);

    // The staff member is taken from an existing ZIMMET row, so a non-empty result is guaranteed;
    // the assertion at 749 depends on that.
    const QVariant personel = dm.con.scalar(QStringLiteral("SELECT FIRST 1 PERSONEL_ID FROM ZIMMET"));
    // The query is closed before its parameter changes and then reopened, so the new parameter is
    // what gets used.
    dm.qryZimmet.close();
    dm.qryZimmet.setParam(QStringLiteral("PERSONEL_ID"), personel);
    dm.qryZimmet.open();
    EXPECT_EQ(dm.qryZimmet.recordCount(),
              dm.con.scalar(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE PERSONEL_ID = ?"), {personel})
                  .toInt());
    EXPECT_GT(dm.qryZimmet.recordCount(), 0);
}

TEST(DataModules, PhotoConnectionAndProcedureAreDeclaredNeverOpened)
{
    Modules m;
    // conFoto is configured but never connected, even after dm.con has connected.
    EXPECT_FALSE(m.dm.conFoto.isConnected());
    EXPECT_EQ(m.dm.conFoto.server(), QStringLiteral("localhost"));
    EXPECT_EQ(m.dm.conFoto.userName(), QStringLiteral("sysdba"));
    EXPECT_FALSE(m.dm.conFoto.database().isEmpty());
    EXPECT_EQ(m.dm.pDosya.connection, &m.dm.conFoto);
    EXPECT_EQ(m.dm.pDosya.storedProcName, QStringLiteral("P_DOSYA"));
    QStringList declared;
    for (const ProcedureParam &param : m.dm.pDosya.params)
        declared << QStringLiteral("%1:%2:%3").arg(param.name).arg(int(param.type)).arg(param.size);
    EXPECT_EQ(declared, QStringList({QStringLiteral("PDOSYA_TUR_ID:%1:0").arg(int(SqlType::BigInt)),
                                     QStringLiteral("PDOSYA:%1:0").arg(int(SqlType::Binary)),
                                     QStringLiteral("PAD:%1:60").arg(int(SqlType::Text)),
                                     QStringLiteral("PBOYUT:%1:0").arg(int(SqlType::Integer)),
                                     QStringLiteral("PUZANTI:%1:10").arg(int(SqlType::Text)),
                                     QStringLiteral("PISLEM_ID:%1:0").arg(int(SqlType::Integer))}));
}

TEST(CustomerQueries, OpenTheirDetailsAfterTheCustomerAndCloseThemFirst)
{
    Modules m(TestDatabase::Content::Demo);
    TDmGenel &dm = m.dm;
    QStringList events;
    // Each query logs its own opening and closing. Each lambda uses the query as its context
    // object, so the connection lives only as long as that query.
    for (DataSet *query : {&dm.qryMusteri, &dm.qryMusteriKisi, &dm.qryMusteriAdres, &dm.qryMusteriBanka}) {
        QObject::connect(query, &DataSet::afterOpen, query,
                         [&events, query] { events << query->objectName() + " açıldı"; });
        QObject::connect(query, &DataSet::afterClose, query,
                         [&events, query] { events << query->objectName() + " kapandı"; });
    }
    QSignalSpy closing(&dm.qryMusteri, &DataSet::beforeClose);

    dm.qryMusteri.open();
    // All three details report open before the customer query's own afterOpen. Code run on the
    // master's afterOpen can therefore rely on the detail rows being there.
    EXPECT_EQ(events, QStringList({"qryMusteriKisi açıldı", "qryMusteriAdres açıldı",
                                   "qryMusteriBanka açıldı", "qryMusteri açıldı"}));
    events.clear();
    dm.qryMusteri.close();
    // beforeClose fires exactly once. The next check shows that the details close before the
    // master's afterClose.
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(events, QStringList({"qryMusteriKisi kapandı", "qryMusteriAdres kapandı",
                                   "qryMusteriBanka kapandı", "qryMusteri kapandı"}));
    EXPECT_FALSE(dm.qryMusteriKisi.isActive());
    EXPECT_FALSE(dm.qryMusteriAdres.isActive());
    EXPECT_FALSE(dm.qryMusteriBanka.isActive());
}

TEST(CustomerQueries, EachDetailShowsExactlyTheRowsOfTheCurrentCustomer)
{
    Modules m(TestDatabase::Content::Demo);
    TDmGenel &dm = m.dm;
    // Firm rows (MUSTERI_ID = -1) next to the customers' own.
    dm.con.execute(QStringLiteral("INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (-1, 'Firma ek adres')"));
    dm.con.execute(QStringLiteral("INSERT INTO BANKA (MUSTERI_ID, SUBE_ADI) VALUES (-1, 'Firma ek şube')"));
    dm.qryMusteri.open();
    ASSERT_GT(dm.qryMusteri.recordCount(), 1);
    const QVariant firstId = dm.qryMusteri.value(QStringLiteral("ID"));
    // The first customer gets an extra address and bank row. The master is then reopened so that
    // the details read these new rows.
    dm.con.execute(QStringLiteral("INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (?, 'Müşteri ek adres')"),
                   {firstId});
    dm.con.execute(QStringLiteral("INSERT INTO BANKA (MUSTERI_ID, SUBE_ADI) VALUES (?, 'Müşteri ek şube')"),
                   {firstId});
    dm.qryMusteri.close();
    dm.qryMusteri.open();

    int withPersons = 0;
    for (int row = 0; row < dm.qryMusteri.recordCount(); ++row) {
        dm.qryMusteri.moveTo(row);
        const QVariant id = dm.qryMusteri.value(QStringLiteral("ID"));
        // Every customer's ID is positive, so the -1 firm rows must never show up in the details.
        ASSERT_GT(id.toInt(), 0);
        expectRowsOf(m, dm.qryMusteriKisi, QStringLiteral("KISI"), QStringLiteral("MUSTERI_ID"), id);
        expectRowsOf(m, dm.qryMusteriAdres, QStringLiteral("ADRES"), QStringLiteral("MUSTERI_ID"), id);
        expectRowsOf(m, dm.qryMusteriBanka, QStringLiteral("BANKA"), QStringLiteral("MUSTERI_ID"), id);
        withPersons += dm.qryMusteriKisi.recordCount() > 0 ? 1 : 0;
    }
    // More than one customer having persons shows that the person check covered real rows, not
    // only empty lists.
    EXPECT_GT(withPersons, 1);

    dm.qryFirmaAdres.open();
    dm.qryFirmaBanka.open();
    expectRowsOf(m, dm.qryFirmaAdres, QStringLiteral("ADRES"), QStringLiteral("MUSTERI_ID"), -1);
    expectRowsOf(m, dm.qryFirmaBanka, QStringLiteral("BANKA"), QStringLiteral("MUSTERI_ID"), -1);
    // At least the seeded firm row plus the one inserted above, so "more than 1" is expected.
    EXPECT_GT(dm.qryFirmaAdres.recordCount(), 1);
    EXPECT_GT(dm.qryFirmaBanka.recordCount(), 1);
}

TEST(CustomerQueries, APostedCustomerTakesItsIdFromTheGeneratorAndHasNoDetailRows)
{
    Modules m(TestDatabase::Content::Demo);
    TDmGenel &dm = m.dm;
    dm.qryMusteri.open();
    // The current value is read without advancing the generator, so the posted customer is
    // expected to take exactly the next value.
    const qint64 before = m.generatorValue(QStringLiteral("MUSTERI_ID_GEN"));

    dm.qryMusteri.append();
    dm.qryMusteri.setValue(QStringLiteral("MUSTERI_AD"), QStringLiteral("Işık Çelik Ürünleri"));
    dm.qryMusteri.post();

    const qint64 id = dm.qryMusteri.value(QStringLiteral("ID")).toLongLong();
    EXPECT_EQ(id, before + 1);
    EXPECT_EQ(m.generatorValue(QStringLiteral("MUSTERI_ID_GEN")), before + 1);
    EXPECT_EQ(dm.con.scalar(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERI WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Işık Çelik Ürünleri"));
    // A new customer has no detail rows, yet each detail must stay active and show zero rows for
    // it.
    for (DataSet *detail : {&dm.qryMusteriKisi, &dm.qryMusteriAdres, &dm.qryMusteriBanka}) {
        EXPECT_TRUE(detail->isActive()) << detail->objectName().toStdString();
        EXPECT_EQ(detail->recordCount(), 0) << detail->objectName().toStdString();
    }
}

TEST(ServiceBooks, ChangingTheCurrentBookReReadsItsMovements)
{
    Modules m;
    TDmGenel &dm = m.dm;
    // The first two books belong to staff member 1. The third belongs to member 2 and must not
    // appear in qrySFD.
    const int personel = 1;
    const qint64 book1 = dm.con.nextGeneratorValue(QStringLiteral("SF_DEFTERI_ID_GEN"));
    const qint64 book2 = dm.con.nextGeneratorValue(QStringLiteral("SF_DEFTERI_ID_GEN"));
    const QString addBook =
        QStringLiteral("INSERT INTO SF_DEFTERI (ID, PERSONEL_ID, BAS_SAY) VALUES (?, ?, ?)");
    dm.con.execute(addBook, {book1, personel, 100});
    dm.con.execute(addBook, {book2, personel, 200});
    dm.con.execute(addBook,
                   {dm.con.nextGeneratorValue(QStringLiteral("SF_DEFTERI_ID_GEN")), personel + 1, 300});
    const QString addMovement =
        QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SF_NO) VALUES (?, ?)");
    // Book 1 gets two movements and book 2 gets one, so each move of the master changes the
    // expected count.
    dm.con.execute(addMovement, {book1, 101});
    dm.con.execute(addMovement, {book1, 102});
    dm.con.execute(addMovement, {book2, 201});

    dm.qrySFD.setParam(QStringLiteral("PERSONEL_ID"), personel);
    dm.qrySFD.open();
    ASSERT_EQ(dm.qrySFD.recordCount(), 2);
    const QVariant first = dm.qrySFD.value(QStringLiteral("ID"));
    expectRowsOf(m, dm.qrySFDHareket, QStringLiteral("SF_DEFTER_HAREKET"), QStringLiteral("DEFTER_ID"),
                 first);
    const int firstCount = dm.qrySFDHareket.recordCount();

    // rowsReset on the detail shows that moving the master reread the movements.
    QSignalSpy reread(&dm.qrySFDHareket, &DataSet::rowsReset);
    dm.qrySFD.next();
    const QVariant second = dm.qrySFD.value(QStringLiteral("ID"));
    EXPECT_NE(second, first);
    EXPECT_GE(reread.count(), 1);
    expectRowsOf(m, dm.qrySFDHareket, QStringLiteral("SF_DEFTER_HAREKET"), QStringLiteral("DEFTER_ID"),
                 second);

    // A movement written meanwhile shows up on coming back: the rows come from the server.
    dm.con.execute(addMovement, {first, 999});
    dm.qrySFD.prior();
    expectRowsOf(m, dm.qrySFDHareket, QStringLiteral("SF_DEFTER_HAREKET"), QStringLiteral("DEFTER_ID"),
                 first);
    EXPECT_EQ(dm.qrySFDHareket.recordCount(), firstCount + 1);

    // Closing the master also closes its detail.
    dm.qrySFD.close();
    EXPECT_FALSE(dm.qrySFDHareket.isActive());
}

struct SaveButtonCase
{
    const char *name;
    // Pointer to the module's query whose state drives the button.
    DataSet TDmGenel::*query;
    // The change signal the spy records.
    void (TDmGenel::*changed)(bool);
    // Getter for the button's current state.
    bool (TDmGenel::*enabled)() const;
    const char *field;
    const char *value;
    // Whether appending alone enables saving. It is false only for Firma.
    bool enabledWhileInserting;
};

void PrintTo(const SaveButtonCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveButton : public ::testing::TestWithParam<SaveButtonCase>
{
};

TEST_P(SaveButton, FollowsTheQueryState)
{
    const SaveButtonCase &c = GetParam();
    Modules m(TestDatabase::Content::Demo);
    DataSet &query = m.dm.*c.query;
    query.open();
    ASSERT_GT(query.recordCount(), 0);
    // The spy records each change signal with its bool argument.
    QSignalSpy spy(&m.dm, c.changed);
    auto enabled = [&] { return (m.dm.*c.enabled)(); };
    EXPECT_FALSE(enabled());

    // The state sequence is append, cancel, edit, post. When appending enables the button, the
    // signals are true, false, true, false. When it does not, append and cancel emit nothing,
    // leaving true, false from edit and post. A repeated value in the list would show a signal
    // sent without any change of state.
    query.append();
    EXPECT_EQ(enabled(), c.enabledWhileInserting);
    query.cancel();
    EXPECT_FALSE(enabled());
    query.edit();
    EXPECT_TRUE(enabled());
    query.setValue(QString::fromUtf8(c.field), QString::fromUtf8(c.value));
    query.post();
    EXPECT_FALSE(enabled());

    QList<bool> emitted;
    for (const QList<QVariant> &arguments : spy)
        emitted << arguments.at(0).toBool();
    EXPECT_EQ(emitted,
              c.enabledWhileInserting ? QList<bool>({true, false, true, false}) : QList<bool>({true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SaveButton,
    ::testing::Values(
        SaveButtonCase{"Musteri", &TDmGenel::qryMusteri, &TDmGenel::btnMusteriKaydetEnabledChanged,
                       &TDmGenel::btnMusteriKaydetEnabled, "MUSTERI_AD", "Değişen Müşteri", true},
        SaveButtonCase{"Firma", &TDmGenel::qryFirma, &TDmGenel::btnFirmaKaydetEnabledChanged,
                       &TDmGenel::btnFirmaKaydetEnabled, "AD", "Değişen Firma", false},
        SaveButtonCase{"Personel", &TDmGenel::qryPersonel, &TDmGenel::btnPersonelKaydetEnabledChanged,
                       &TDmGenel::btnPersonelKaydetEnabled, "ADI", "İsmail", true},
        SaveButtonCase{"Arac", &TDmGenel::qryArac, &TDmGenel::btnAracKaydetEnabledChanged,
                       &TDmGenel::btnAracKaydetEnabled, "PLAKA", "34 ABC 123", true},
        SaveButtonCase{"AracBakim", &TDmGenel::qryAracBakim, &TDmGenel::btnAracBakimKaydet2EnabledChanged,
                       &TDmGenel::btnAracBakimKaydet2Enabled, "ACIKLAMA", "Yağ değişimi", true}),
    [](const ::testing::TestParamInfo<SaveButtonCase> &info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char *sql;
    const char *serverText;
};

// Both texts are printed quoted, so the failing case is readable in gtest output.
void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.sql) << " -> " << casetext::quoted(c.serverText);
}

class RefusedStatement : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedStatement, ThrowsTheServersTextAndNeverReportsRows)
{
    Modules m;
    // The KOD_AY row count is taken first, so the check at the end proves the refused statement
    // changed nothing.
    const int months = m.count(QStringLiteral("SELECT COUNT(*) FROM KOD_AY"));
    m.dm.sqlCalistir.setSql(QString::fromUtf8(GetParam().sql));
    try {
        m.dm.sqlCalistir.execute();
        // Reached only when execute returns normally.
        ADD_FAILURE() << "accepted: " << GetParam().sql;
    } catch (const SqlError &error) {
        // The server's text must reach the exception message. The match ignores case.
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().serverText), Qt::CaseInsensitive))
            << error.message().toStdString();
    }
    // After a refusal the count is -1, so callers cannot mistake a failed statement for one that
    // matched zero rows.
    EXPECT_EQ(m.dm.sqlCalistir.rowsAffected(), -1);
    EXPECT_EQ(m.count(QStringLiteral("SELECT COUNT(*) FROM KOD_AY")), months);
}

INSTANTIATE_TEST_SUITE_P(
    Server, RefusedStatement,
    ::testing::Values(RefusedCase{"UPDATE YOK_BOYLE_TABLO SET AD = 'x'", "YOK_BOYLE_TABLO"},
                      RefusedCase{"INSERT INTO KOD_AY (ID, AD) VALUES (1, 'İkinci Ocak')", "PRIMARY"},
                      RefusedCase{"INSERT INTO KOD_AY (ID, AD) VALUES ('abc', 'Onüçüncü')", "conversion"},
                      RefusedCase{"INSERT INTO KOD_AY (AD) VALUE ('Eksik')", "Token unknown"}));

TEST(StatementExecutor, ReportsTheRowsAffectedAndTakesParametersByName)
{
    TestDatabase db(TestDatabase::Content::Demo);
    TDmGenel dm;
    dm.sqlCalistir.setSql(QStringLiteral("UPDATE MUSTERI SET AKTIF = 1 WHERE ID = -5"));
    // The module is not connected yet, so execute must throw SqlError rather than fail quietly.
    EXPECT_THROW(dm.sqlCalistir.execute(), SqlError); // before the connection is made
    dm.con.setParams(db.params());
    dm.con.connect();

    const int active = dm.con.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE AKTIF = 1")).toInt();
    // More than one active customer, so the update count below must be greater than 1.
    ASSERT_GT(active, 1);
    // The statement is given as a list of lines, and the two lines must join into one valid
    // statement.
    dm.sqlCalistir.setSql(QStringList{QStringLiteral("UPDATE MUSTERI SET MUSTERI_AD_KISA = :KISA"),
                                      QStringLiteral("WHERE AKTIF = 1")});
    // The parameter is named in lower case while the statement writes :KISA; the expected count
    // shows the name matches regardless of case.
    dm.sqlCalistir.setParam(QStringLiteral("kisa"), QStringLiteral("Kısa Ad"));
    // execute returns the affected row count, and rowsAffected keeps the same number afterwards.
    EXPECT_EQ(dm.sqlCalistir.execute(), active);
    EXPECT_EQ(dm.sqlCalistir.rowsAffected(), active);
    EXPECT_EQ(dm.con.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD_KISA = 'Kısa Ad'"))
                  .toInt(),
              active);
    // Setting a parameter the statement does not have throws instead of being ignored.
    EXPECT_THROW(dm.sqlCalistir.setParam(QStringLiteral("YOK"), 1), SqlError);

    // The assignment commands give the key as text and count on exactly one row.
    const QString zimmet = dm.con.scalar(QStringLiteral("SELECT FIRST 1 ID FROM ZIMMET")).toString();
    dm.sqlCalistir.setSql(QStringLiteral("UPDATE ZIMMET SET IADE = 1 WHERE ID = :ID"));
    // The key is passed as text, and execute returns 1 for exactly one updated row.
    dm.sqlCalistir.setParam(QStringLiteral("ID"), zimmet);
    EXPECT_EQ(dm.sqlCalistir.execute(), 1);
    // A key that matches no row gives 0, not an error.
    dm.sqlCalistir.setParam(QStringLiteral("ID"), QStringLiteral("-7"));
    EXPECT_EQ(dm.sqlCalistir.execute(), 0);
}

TEST(StatementExecutor, StoresThePhotoParameterByteForByte)
{
    Modules m;
    // 150000 bytes. Because 7 is odd, i * 7 runs through all 256 byte values, and i / 256 shifts
    // the pattern, so any shortened, altered or text-converted copy compares unequal.
    QByteArray photo(150000, '\0');
    for (int i = 0; i < photo.size(); ++i)
        photo[i] = char((i * 7 + i / 256) & 0xFF);
    m.dm.sqlCalistir.setSql(
        QStringLiteral("INSERT INTO KISI (MUSTERI_ID, ADI, FOTO) VALUES (3, 'Fotoğraflı', :FOTO)"));
    m.dm.sqlCalistir.setParam(QStringLiteral("FOTO"), photo);
    EXPECT_EQ(m.dm.sqlCalistir.execute(), 1);
    EXPECT_EQ(m.dm.con.scalar(QStringLiteral("SELECT FOTO FROM KISI WHERE ADI = 'Fotoğraflı'")).toByteArray(),
              photo);
}

} // namespace
