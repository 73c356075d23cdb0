// The bonus calculator of the general form: lines added into the in-memory list, the
// totals over it and the reset, with point types of its own and the settings row.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/data/MemoryTable.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MemoryGrid.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/ufrmGenel.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

namespace {

// Texts compared with MessageBox::shownTexts() when a line is refused; the comparison is exact, so
// a change to the dialog's wording must be mirrored here.
const QString AlanlarDoluOlmali = QStringLiteral("Hesaplama için Bütün Alanlar Dolu Olmalıdır.");
const QString PuanTuruBulunamadi = QStringLiteral("Puan Türü bulunamadığından hesaplama yapılamıyor");

// Point types of the tests, in groups of their own (the seed's are left alone).
enum PuanTuru
{
    // Each value is the ID of a KOD_PUAN_TURU row inserted in SetUp. The two groups have PARENT_ID
    // -1, and every other value is a child of one of them.
    Grup = 901,        // the group of the first three
    IsHedefli = 911,   // PUAN 5, HEDEF_SAYI 40, HEDEF_TUTAR 20000, GRUP 1
    KarHedefli = 912,  // PUAN 3, HEDEF_TUTAR 50000, GRUP 1
    Kesinti = 913,     // PUAN 4, GRUP -1
    Binlik = 914,      // PUAN 1000, HEDEF_TUTAR 99999, GRUP 1
    Kesirli = 915,     // PUAN 2.5, HEDEF_SAYI 1000, GRUP 1
    GrupsuzSifir = 916, // PUAN 5, GRUP 0
    GrupsuzBos = 917,  // PUAN 5, GRUP null
    BaskaGrup = 902,   // a second group with one point type
    // sec() picks the group by comparing against this value: IDs from BaskaTur upward go to
    // BaskaGrup and lower ones to Grup. A new point type must take an ID on the side of its group.
    BaskaTur = 921,
};

// Values are item indexes of rgbHedefTuru. The tests use index -1 for "no kind chosen".
enum Tur
{
    IsSayisi = 0,
    KarTutari = 1
};

// One line as the user would enter it. gir() copies the last five fields into the page's editors
// in this order.
struct Satir
{
    int puanTuru;
    Tur tur;
    qint64 isSayisi;
    double gelir;
    double anket;
    qint64 kota;
};

// The fixture builds a fresh TestProgram for each test, seeds the point types and settings, and
// drives the bonus page of TfrmGenel through its widgets.
class Pirim : public ::testing::Test
{
protected:
    // Test mode is set once for the suite, so the texts of message boxes can be read back through
    // shownTexts() instead of blocking a test.
    static void SetUpTestSuite()
    {
        MessageBox::setTestMode(true);
    }
    static void TearDownTestSuite()
    {
        MessageBox::setTestMode(false);
    }

    // The order matters. Message state is cleared before the program starts, and the rows are
    // inserted after start() so that a connection exists. The queries are opened only after the
    // inserts and the UPDATE, so they read the seeded data.
    void SetUp() override
    {
        MessageBox::resetTestState();
        program.storeConnection();
        program.start();
        calistir(QStringLiteral(
            "INSERT INTO KOD_PUAN_TURU (ID, PARENT_ID, AD, PUAN, HEDEF_SAYI, HEDEF_TUTAR, GRUP) VALUES "
            "(901, -1, 'Deneme Pirimi', NULL, NULL, NULL, 1)"));
        calistir(QStringLiteral("INSERT INTO KOD_PUAN_TURU (ID, PARENT_ID, AD, PUAN, HEDEF_SAYI, HEDEF_TUTAR, "
                                "GRUP) VALUES (902, -1, 'Başka Pirim', NULL, NULL, NULL, 1)"));
        tur(IsHedefli, Grup, "İş Hedefli", "5", "40", "20000", "1");
        tur(KarHedefli, Grup, "Kâr Hedefli", "3", "0", "50000", "1");
        tur(Kesinti, Grup, "Kesinti", "4", "0", "0", "-1");
        tur(Binlik, Grup, "Binlik", "1000", "0", "99999", "1");
        tur(Kesirli, Grup, "Kesirli", "2.5", "1000", "0", "1");
        tur(GrupsuzSifir, Grup, "Grupsuz Sıfır", "5", "10", "0", "0");
        tur(GrupsuzBos, Grup, "Grupsuz Boş", "5", "10", "0", "NULL");
        tur(BaskaTur, BaskaGrup, "Başka Tür", "1", "1", "1", "1");
        // The settings the worked examples assume.
        calistir(QStringLiteral("UPDATE AYARLAR SET HEDEF_PUAN = 100, KATSAYI_IS = 2.5, KATSAYI_GELIR = 1.2"));
        // Opened after the UPDATE, so the settings row holds HEDEF_PUAN 100, KATSAYI_IS 2.5 and
        // KATSAYI_GELIR 1.2.
        SetSorguAc(&program.dmGenel->qryAyarlar, true);
        // Opened after groups 901 and 902 are inserted, so both appear in the group list.
        SetSorguAc(&program.dmKod->qryPuanTuruGr, true);
        SetSayfaGoster(genel().syfPirim);
    }
    // Closes the form if a test showed it and drops any unposted settings edit. It then checks
    // that no top-level window was left open.
    void TearDown() override
    {
        if (genel().isVisible())
            genel().reject();
        // SettingsAreReadAsTypedBeforeTheyAreSaved edits this row without posting; cancelling here
        // keeps such an edit from outliving the test.
        program.dmGenel->qryAyarlar.cancel();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    // ASSERT_TRUE inside a void helper ends only the helper, not the test. The failure is still
    // recorded, with the SQL text attached.
    void calistir(const QString &sql) { ASSERT_TRUE(GetSqlCalistir(sql)) << sql.toStdString(); }
    // The arguments are pasted into the SQL as written, so "NULL" becomes an SQL NULL and "2.5" a
    // decimal. The name is quoted, so it must not contain a single quote. The last argument is
    // stored in GRUP.
    void tur(int id, int grup, const char *ad, const char *puan, const char *sayi, const char *tutar,
             const char *carpan)
    {
        calistir(QStringLiteral("INSERT INTO KOD_PUAN_TURU (ID, PARENT_ID, AD, PUAN, HEDEF_SAYI, HEDEF_TUTAR, GRUP) "
                                "VALUES (%1, %2, '%3', %4, %5, %6, %7)")
                     .arg(id)
                     .arg(grup)
                     .arg(QString::fromUtf8(ad), QLatin1String(puan), QLatin1String(sayi), QLatin1String(tutar),
                          QLatin1String(carpan)));
    }

    TfrmGenel &genel() { return *program.genel; }

    // The group chosen as the user closes its list, then the point type.
    void sec(int puanTuru)
    {
        // Example: sec(IsHedefli) gives 911 < 921, so Grup; sec(BaskaTur) gives BaskaGrup.
        const int grup = puanTuru >= BaskaTur ? BaskaGrup : Grup;
        genel().edtPirimTuru->setEditValue(grup);
        // The close-up handler is what reloads qryPuanTuru with the chosen group's types (see
        // ChoosingAGroupLoadsItsPointTypes). It must run before the point type is set, or the type
        // would not be found in the list.
        genel().edtPirimTuruPropertiesCloseUp();
        genel().edtPuanTuru1->setEditValue(puanTuru);
    }
    // Fills the page without adding a line. The kind is set before the quantities because the kind
    // decides which quantity input is shown.
    void gir(const Satir &s)
    {
        sec(s.puanTuru);
        genel().rgbHedefTuru->setItemIndex(s.tur);
        genel().edtIsSayisi->setValue(s.isSayisi);
        genel().edtGelirTutari->setValue(s.gelir);
        genel().edtAnketPuani->setValue(s.anket);
        genel().edtKota->setValue(s.kota);
    }
    void ekle(const Satir &s)
    {
        gir(s);
        genel().btnEkle->click();
    }

    // Keys are the labels' objectName() values, so the keys in Ornek::etiketler must match the
    // widgets' object names exactly.
    std::map<std::string, std::string> etiketler()
    {
        std::map<std::string, std::string> texts;
        for (QLabel *label : {genel().lblPuan, genel().lblHedefIs, genel().lblKatsayi, genel().lblHedefGelir,
                              genel().lblKota, genel().lblHedef, genel().lblHedefTutturma, genel().lblKazanilan,
                              genel().lblOdenecek})
            texts[label->objectName().toStdString()] = label->text().toStdString();
        return texts;
    }
    MemoryTable &liste() { return *genel().vtPirim; }
    QVariant alan(int row, const char *field) { return liste().value(row, QLatin1String(field)); }
    // Currency columns are read through Currency; alan() returns the raw variant for the other
    // fields.
    double para(int row, const char *field) { return alan(row, field).value<Currency>().toDouble(); }

    // A member of the fixture, so each test gets its own program instance and seeded database.
    TestProgram program;
};

// The worked examples: every label after the line, and the stored row where they give it.
struct Ornek
{
    const char *name;
    std::vector<Satir> satirlar;
    bool toplamlar; // "Tüm Pirimleri Hesapla" after the lines
    // Only the labels listed here are compared; any label left out goes unchecked.
    std::map<std::string, std::string> etiketler;
    std::map<std::string, double> satir; // fields of the last added row
};

// gtest prints a parameter through this overload, so failure messages show the example's name
// rather than its bytes.
void PrintTo(const Ornek &o, std::ostream *os)
{
    *os << o.name;
}

class PirimOrnekleri : public Pirim, public ::testing::WithParamInterface<Ornek>
{
};

TEST_P(PirimOrnekleri, LabelsAndStoredRowAsWorkedOut)
{
    const Ornek &ornek = GetParam();
    for (const Satir &s : ornek.satirlar)
        ekle(s);
    if (ornek.toplamlar)
        genel().btnHesapla->click();
    // Any refusal shows a message, so an empty list proves each line was accepted. On failure, the
    // texts are joined and printed.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << MessageBox::shownTexts().join(u'|').toStdString();

    const auto shown = etiketler();
    for (const auto &[label, text] : ornek.etiketler)
        EXPECT_EQ(shown.at(label), text) << label;

    // One row is expected for each line, so the last row's index must equal the number of lines
    // minus one before its fields are read.
    const int last = liste().recordCount() - 1;
    ASSERT_EQ(last, int(ornek.satirlar.size()) - 1);
    for (const auto &[field, expected] : ornek.satir) {
        const QVariant value = alan(last, field.c_str());
        // Money fields are stored as Currency, while counts and flags are plain numbers. The
        // comparison reads each through the matching type.
        const double actual =
            value.typeId() == qMetaTypeId<Currency>() ? value.value<Currency>().toDouble() : value.toDouble();
        EXPECT_DOUBLE_EQ(actual, expected) << field;
    }
}

// Ornek1 reaches its target because 50 ≥ HEDEF_SAYI 40. Earned is 100 + 30 + 5 × 50 × 2.5 = 755,
// and the paid amount is capped by the quota at 600. Ornek2 misses because 42500 < 50000. Earned
// is 0 + 20 + 3 × 42.5 × 1.2 = 173, which is below the quota of 300.
const Satir Ornek1{IsHedefli, IsSayisi, 50, 0, 30, 600};
const Satir Ornek2{KarHedefli, KarTutari, 0, 42500, 20, 300};

// In the totals case, earned 928 is 755 + 173, and paid is 300 because the last row's quota is
// lower. lblPuan 127.900 is 50 survey + 100 target + 5 × 50 + 3 × 42500, so the totals multiply
// the stored profit without the division by 1000. "1/2" means one of the two rows reached its
// target.
INSTANTIATE_TEST_SUITE_P(
    Ornekler, PirimOrnekleri,
    ::testing::Values(
        Ornek{"WorkCountTargetReached",
              {Ornek1},
              false,
              {{"lblPuan", "5"},
               {"lblHedefIs", "40"},
               {"lblKatsayi", "2,5"},
               {"lblHedefGelir", "20.000,00 TL"},
               {"lblKota", "600,00 TL"},
               {"lblHedef", "Evet"},
               {"lblHedefTutturma", "100"},
               {"lblKazanilan", "755,00 TL"},
               {"lblOdenecek", "600,00 TL"}},
              {{"Puan_Tur_Id", 0},
               {"Puan", 5},
               {"is_Sayisi", 50},
               {"Gelir_Tutari", 0},
               {"Hedef_Tutturma", 1},
               {"Hedef_Puani", 100},
               {"Tutar_Kazanilan", 755},
               {"Tutar_Odenecek", 600}}},
        Ornek{"ProfitTargetMissed",
              {Ornek2},
              false,
              {{"lblPuan", "3"},
               {"lblKatsayi", "1,2"},
               {"lblHedefGelir", "50.000,00 TL"},
               {"lblKota", "300,00 TL"},
               {"lblHedef", "Hayır"},
               {"lblHedefTutturma", "0"},
               {"lblKazanilan", "173,00 TL"},
               {"lblOdenecek", "173,00 TL"}},
              {{"Puan_Tur_Id", 1},
               {"Puan", 3},
               {"is_Sayisi", 0},
               {"Gelir_Tutari", 42500},
               {"Hedef_Tutturma", 0},
               {"Hedef_Puani", 0},
               {"Tutar_Kazanilan", 173},
               {"Tutar_Odenecek", 173}}},
        // 12345.67 / 1000 is taken as 12.3457: 1 + 1000 × 12.3457 × 1.2, not 1 + 14814.804.
        Ornek{"ProfitQuantityRoundedToFourDecimals",
              {{Binlik, KarTutari, 0, 12345.67, 1, 50000}},
              false,
              {{"lblHedef", "Hayır"}, {"lblKazanilan", "14.815,84 TL"}, {"lblOdenecek", "14.815,84 TL"}},
              {{"Gelir_Tutari", 12345.67}, {"Tutar_Kazanilan", 14815.84}, {"Tutar_Odenecek", 14815.84}}},
        Ornek{"NegativePointTypePaysNothing",
              {{Kesinti, IsSayisi, 12, 0, 10, 500}},
              false,
              {{"lblHedef", ""}, {"lblHedefTutturma", "0"}, {"lblKazanilan", "-10,00 TL"}, {"lblOdenecek", "0,00 TL"}},
              {{"Hedef_Tutturma", 0}, {"Tutar_Kazanilan", -10}, {"Tutar_Odenecek", 0}, {"Grup", -1}}},
        Ornek{"TotalsOverTheFirstTwo",
              {Ornek1, Ornek2},
              true,
              {{"lblPuan", "127.900"},
               {"lblHedefIs", ""},
               {"lblKatsayi", ""},
               {"lblHedefGelir", ""},
               {"lblHedef", "1/2"},
               {"lblHedefTutturma", "100"},
               {"lblKazanilan", "928,00 TL"},
               {"lblKota", "300,00 TL"},
               {"lblOdenecek", "300,00 TL"}},
              {}}),
    [](const ::testing::TestParamInfo<Ornek> &info) { return std::string(info.param.name); });

// Target thresholds, the quota, the fraction of a point value and the multiplier rules.
struct Kenar
{
    // Also used as the gtest test name, so it may hold only letters, digits and underscores.
    const char *name;
    Satir satir;
    const char *hedef;     // lblHedef
    double kazanilan;      // Tutar_Kazanilan
    double odenecek;       // Tutar_Odenecek
    int hedefTutturma;     // Hedef_Tutturma as stored
    const char *hedefHucre; // the grid's "Hedef Yakalandı mı?" text
};

void PrintTo(const Kenar &k, std::ostream *os)
{
    *os << k.name;
}

class PirimKenarlari : public Pirim, public ::testing::WithParamInterface<Kenar>
{
};

TEST_P(PirimKenarlari, LineAsComputed)
{
    const Kenar &k = GetParam();
    ekle(k.satir);
    // Exactly one row means the line was accepted. Otherwise, the message texts explain the
    // refusal.
    ASSERT_EQ(liste().recordCount(), 1) << MessageBox::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(genel().lblHedef->text(), QString::fromUtf8(k.hedef));
    EXPECT_DOUBLE_EQ(para(0, "Tutar_Kazanilan"), k.kazanilan);
    EXPECT_DOUBLE_EQ(para(0, "Tutar_Odenecek"), k.odenecek);
    EXPECT_EQ(alan(0, "Hedef_Tutturma").toInt(), k.hedefTutturma);
    // Column 7 of the grid is the target cell described at hedefHucre.
    EXPECT_EQ(genel().vPirim->cellText(0, 7), QString::fromUtf8(k.hedefHucre));
}

// The one-below case misses the target, so it gets no target points: 30 + 5 × 39 × 2.5 = 517.5.
// The hidden-profit case computes with quantity 0, leaving the survey points 30. The fractional
// case gives 1 + 62.5 = 63.5. In the quota case, earned equals the quota of 755, so 755 is paid.
INSTANTIATE_TEST_SUITE_P(
    Kenarlar, PirimKenarlari,
    ::testing::Values(
        // 100 + 30 + 5 × 40 × 2.5
        Kenar{"WorkCountEqualToTargetReachesIt", {IsHedefli, IsSayisi, 40, 0, 30, 10000}, "Evet", 630, 630, 1, "Evet"},
        Kenar{"WorkCountOneBelowMissesIt", {IsHedefli, IsSayisi, 39, 0, 30, 10000}, "Hayır", 517.5, 517.5, 0, "Hayır"},
        // 100 + 10 + 3 × 50 × 1.2
        Kenar{"ProfitEqualToTargetReachesIt", {KarHedefli, KarTutari, 0, 50000, 10, 10000}, "Evet", 290, 290, 1,
              "Evet"},
        // Work count chosen, none entered, the hidden profit filled in: accepted, quantity 0.
        Kenar{"HiddenProfitLetsAZeroWorkCountThrough", {IsHedefli, IsSayisi, 0, 5000, 30, 10000}, "Hayır", 30, 30, 0,
              "Hayır"},
        Kenar{"EarnedEqualToQuotaPaysTheQuota", {IsHedefli, IsSayisi, 50, 0, 30, 755}, "Evet", 755, 755, 1, "Evet"},
        // 2.5 × 10 × 2.5 computed with its fraction; the row keeps 2 (below).
        Kenar{"FractionalPointValueComputedWhole", {Kesirli, IsSayisi, 10, 0, 1, 10000}, "Hayır", 63.5, 63.5, 0,
              "Hayır"},
        // Neither 1 nor -1: no target evaluation (the label keeps its "0"), 0 earned and paid.
        Kenar{"GroupZeroPaysNothing", {GrupsuzSifir, IsSayisi, 50, 0, 30, 600}, "0", 0, 0, 0, "Hayır"},
        Kenar{"GroupEmptyPaysNothing", {GrupsuzBos, IsSayisi, 50, 0, 30, 600}, "0", 0, 0, 0, "Hayır"}),
    [](const ::testing::TestParamInfo<Kenar> &info) { return std::string(info.param.name); });

// After a line the working values are reset: a type that is neither 1 nor -1 stores the
// reset's -1, which the grid shows as "Evet", and the target labels keep the last line's text.
TEST_F(Pirim, LineWithoutTargetRuleKeepsTheResetValues)
{
    ekle(Ornek1);
    ekle({GrupsuzSifir, IsSayisi, 50, 0, 30, 600});
    ASSERT_EQ(liste().recordCount(), 2);
    // The second type's GRUP is 0, so the reset's -1 reaches the stored row unchanged.
    EXPECT_EQ(alan(1, "Hedef_Tutturma").toInt(), -1);
    EXPECT_EQ(genel().vPirim->cellText(1, 7), QStringLiteral("Evet"));
    // Both labels still show the first line's result; the second line set neither.
    EXPECT_EQ(genel().lblHedef->text(), QStringLiteral("Evet"));
    EXPECT_EQ(genel().lblHedefTutturma->text(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(para(1, "Tutar_Kazanilan"), 0);
    genel().btnHesapla->click();
    // "1/2" shows that the totals count the -1 row as not reached, even though the grid cell reads
    // "Evet".
    EXPECT_EQ(genel().lblHedef->text(), QStringLiteral("1/2"));
}

TEST_F(Pirim, MissingInputsAreRefusedAndChangeNothing)
{
    const struct
    {
        const char *name;
        Satir satir;
        // Set after gir(), overriding the kind in satir; -1 leaves no kind chosen.
        int hedefTuru;
    } cases[] = {
        {"no kind chosen", {IsHedefli, IsSayisi, 50, 0, 30, 600}, -1},
        {"no survey points", {IsHedefli, IsSayisi, 50, 0, 0, 600}, IsSayisi},
        {"no quota", {IsHedefli, IsSayisi, 50, 0, 30, 0}, IsSayisi},
        {"neither count nor profit", {IsHedefli, KarTutari, 0, 0, 30, 600}, KarTutari},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that only that case's message is compared.
        MessageBox::resetTestState();
        gir(c.satir);
        genel().rgbHedefTuru->setItemIndex(c.hedefTuru);
        genel().btnEkle->click();
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{AlanlarDoluOlmali});
        EXPECT_EQ(liste().recordCount(), 0);
        // lblKazanilan keeps the "0" it had before any line was added, which shows that no
        // calculation ran.
        EXPECT_EQ(genel().lblKazanilan->text(), QStringLiteral("0"));
    }

    // No point type chosen.
    MessageBox::resetTestState();
    gir(Ornek1);
    // Clears the point type that gir() just selected, leaving every other field valid.
    genel().edtPuanTuru1->setEditValue(QVariant());
    genel().btnEkle->click();
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{AlanlarDoluOlmali});
    EXPECT_EQ(liste().recordCount(), 0);
}

TEST_F(Pirim, PointTypeGoneFromTheListIsNotComputed)
{
    gir(Ornek1);
    // Another group's types are loaded under the chosen one.
    DataSet &puanTuru = program.dmKod->qryPuanTuru;
    // The types are reloaded through the parameter directly, without the close-up handler, so the
    // group field still names Grup while the list holds BaskaGrup's single type.
    puanTuru.close();
    puanTuru.setParam(QStringLiteral("Parent_id"), QString::number(BaskaGrup));
    puanTuru.open();
    genel().edtPuanTuru1->setEditValue(BaskaTur);
    // After the delete and refresh, the chosen ID is no longer in qryPuanTuru, so the lookup for
    // the line finds nothing.
    calistir(QStringLiteral("DELETE FROM KOD_PUAN_TURU WHERE ID = %1").arg(BaskaTur));
    puanTuru.refresh();
    genel().btnEkle->click();
    EXPECT_EQ(liste().recordCount(), 0);
    // Only the presence of a message is checked here, not its text.
    EXPECT_FALSE(MessageBox::shownTexts().isEmpty());
}

TEST_F(Pirim, GridShowsTheLinesAsStored)
{
    ekle(Ornek1);
    ekle(Ornek2);
    // The second row in grid order. Profit appears in full as 42.500,00 TL, while the earned 173
    // was computed from 42.5.
    const QStringList expected = {QStringLiteral("Kâr Hedefli"), QStringLiteral("Kâr Tutarı"), QStringLiteral("3"),
                                  QStringLiteral("0"), QStringLiteral("42.500,00 TL"), QStringLiteral("20"),
                                  QStringLiteral("300,00 TL"), QStringLiteral("Hayır"), QStringLiteral("0"),
                                  QStringLiteral("0"), QStringLiteral("50.000,00 TL"), QStringLiteral("1,2"),
                                  QStringLiteral("173,00 TL"), QStringLiteral("173,00 TL")};
    QStringList shown;
    for (int column = 0; column < expected.size(); ++column)
        shown << genel().vPirim->cellText(1, column);
    EXPECT_EQ(shown, expected);
    // Column 12 holds the earned amount; for the first row it is 755.
    EXPECT_EQ(genel().vPirim->cellText(0, 12), QStringLiteral("755,00 TL"));
    // Footer: the survey points, target points and earned sums; the payable cell stays empty.
    EXPECT_EQ(genel().vPirim->footerText(0), QStringLiteral("50"));
    EXPECT_EQ(genel().vPirim->footerText(1), QStringLiteral("100"));
    EXPECT_EQ(genel().vPirim->footerText(2), QStringLiteral("928,00"));
    EXPECT_EQ(genel().vPirim->footerText(3), QString());
}

TEST_F(Pirim, StoredPointValueIsWholeAndTotalsUseIt)
{
    ekle({Kesirli, IsSayisi, 10, 0, 1, 10000});
    // The line was computed with 2.5 (63.5 earned in the Kenar case), but the row stores the whole
    // part, 2.
    EXPECT_EQ(alan(0, "Puan").toInt(), 2);
    EXPECT_EQ(genel().vPirim->cellText(0, 2), QStringLiteral("2"));
    genel().btnHesapla->click();
    // 1 (survey) + 0 (target) + 2 × 10
    EXPECT_EQ(genel().lblPuan->text(), QStringLiteral("21"));
}

TEST_F(Pirim, TotalsOfAnEmptyListSayThereIsNothingToTotal)
{
    gir(Ornek1);
    // The label is set explicitly so that the state before the totals is fixed.
    genel().lblKazanilan->setText(QStringLiteral("0"));
    genel().btnHesapla->click();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("Toplanacak pirim yok")));
    // Nothing on the page changed: the entries are still there.
    EXPECT_EQ(genel().rgbHedefTuru->itemIndex(), int(IsSayisi));
    // The refusal leaves the entered kind and quantity in place.
    EXPECT_EQ(genel().edtIsSayisi->value(), 50);
    EXPECT_EQ(genel().lblPuan->text(), QStringLiteral("0"));

    // After "Yeni Pirim Hesapla" too (the list is closed then).
    ekle(Ornek1);
    // AdvGlowButton3 is the new-calculation command; after it, the list is closed, not merely
    // empty.
    genel().AdvGlowButton3->click();
    MessageBox::resetTestState();
    genel().btnHesapla->click();
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
}

TEST_F(Pirim, TotalsKeepTheListAndCountALaterLine)
{
    ekle(Ornek1);
    ekle(Ornek2);
    genel().btnHesapla->click();
    // The totals leave the rows in place, so a later line is added to them.
    EXPECT_EQ(liste().recordCount(), 2);
    // The totals cleared the entries and the kind: both quantity inputs hide with it.
    EXPECT_EQ(genel().rgbHedefTuru->itemIndex(), -1);
    EXPECT_TRUE(genel().edtIsSayisi->isHidden());
    EXPECT_TRUE(genel().edtGelirTutari->isHidden());
    EXPECT_TRUE(genel().edtAnketPuani->isEmpty());

    ekle({Kesinti, IsSayisi, 12, 0, 10, 500});
    genel().btnHesapla->click();
    EXPECT_EQ(liste().recordCount(), 3);
    // The totals count all three rows; only Ornek1 reached its target.
    EXPECT_EQ(genel().lblHedef->text(), QStringLiteral("1/3"));
    // 928 - 10; the last row's quota 500 is less.
    EXPECT_EQ(genel().lblKazanilan->text(), QStringLiteral("918,00 TL"));
    EXPECT_EQ(genel().lblOdenecek->text(), QStringLiteral("500,00 TL"));
    // The footer's earned sum includes the negative row, giving 918.
    EXPECT_EQ(genel().vPirim->footerText(2), QStringLiteral("918,00"));
    EXPECT_EQ(genel().vPirim->footerText(3), QString());
}

TEST_F(Pirim, NewCalculationEmptiesListAndPage)
{
    ekle(Ornek1);
    genel().AdvGlowButton3->click();
    // The command closes the list as well as emptying it.
    EXPECT_FALSE(liste().isActive());
    EXPECT_EQ(liste().recordCount(), 0);
    for (const auto &[label, text] : etiketler())
        EXPECT_EQ(text, label == "lblHedef" ? "" : "0") << label;
    EXPECT_EQ(genel().rgbHedefTuru->itemIndex(), -1);
    EXPECT_FALSE(genel().edtPuanTuru1->editValue().isValid());
    // The working values return to -1, the same reset value that
    // LineWithoutTargetRuleKeepsTheResetValues sees stored.
    EXPECT_EQ(genel().pirimDegerleri().HedefTutturma, -1);
    EXPECT_EQ(genel().pirimDegerleri().HedefTuru, -1);
}

TEST_F(Pirim, KindShowsItsQuantityInput)
{
    // isVisible() is true only once the window itself is shown, so the form is shown before any
    // visibility is checked.
    genel().show();
    // With no kind chosen, both quantity inputs are visible.
    EXPECT_TRUE(genel().edtIsSayisi->isVisible());
    EXPECT_TRUE(genel().edtGelirTutari->isVisible());
    genel().rgbHedefTuru->setItemIndex(KarTutari);
    EXPECT_FALSE(genel().edtIsSayisi->isVisible());
    EXPECT_TRUE(genel().edtGelirTutari->isVisible());
    genel().edtIsSayisi->setValue(7);
    genel().rgbHedefTuru->setItemIndex(IsSayisi);
    EXPECT_TRUE(genel().edtIsSayisi->isVisible());
    EXPECT_FALSE(genel().edtGelirTutari->isVisible());
    // Hiding an input keeps its value: the 7 entered earlier is still there when it reappears.
    EXPECT_EQ(genel().edtIsSayisi->value(), 7);
    genel().reject();
}

TEST_F(Pirim, ChoosingAGroupLoadsItsPointTypes)
{
    sec(IsHedefli);
    // Seven types are children of Grup, IDs 911 to 917.
    EXPECT_EQ(program.dmKod->qryPuanTuru.recordCount(), 7);
    genel().edtPirimTuru->setEditValue(BaskaGrup);
    genel().edtPirimTuruPropertiesCloseUp();
    // The same close-up replaces the list, and BaskaGrup has only one type.
    EXPECT_EQ(program.dmKod->qryPuanTuru.recordCount(), 1);
    EXPECT_EQ(program.dmKod->qryPuanTuru.value(QStringLiteral("AD")).toString(), QStringLiteral("Başka Tür"));
}

TEST_F(Pirim, SettingsAreReadAsTypedBeforeTheyAreSaved)
{
    DataSet &ayarlar = program.dmGenel->qryAyarlar;
    // The row is put in edit mode and never posted. The calculation reads the unsaved values
    // through the dataset, as the labels and the 780 show.
    ayarlar.edit();
    ayarlar.setValue(QStringLiteral("HEDEF_PUAN"), 250);
    ayarlar.setValue(QStringLiteral("KATSAYI_IS"), 2);
    ekle(Ornek1);
    EXPECT_EQ(genel().lblHedefTutturma->text(), QStringLiteral("250"));
    EXPECT_EQ(genel().lblKatsayi->text(), QStringLiteral("2"));
    // 250 + 30 + 5 × 50 × 2
    EXPECT_DOUBLE_EQ(para(0, "Tutar_Kazanilan"), 780);

    // Cancelling drops the typed values, so the next line reads the stored 100 and 2.5 again,
    // giving 755 as in Ornek1.
    ayarlar.cancel();
    ekle(Ornek1);
    EXPECT_EQ(genel().lblHedefTutturma->text(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(para(1, "Tutar_Kazanilan"), 755);
}

TEST_F(Pirim, RibbonCommandShowsOnlyTheBonusPage)
{
    // The group query is closed first, so the later isActive() check proves that the command
    // reopens it.
    program.dmKod->qryPuanTuruGr.close();
    bool shown = false;
    // The callback runs while the form is modal. It checks the page and closes the form, so the
    // triggering call can return.
    ModalHelper helper([&](QWidget *modal) {
        shown = modal == &genel();
        EXPECT_EQ(genel().Sayfa->activeSheet(), genel().syfPirim);
        EXPECT_FALSE(genel().Sayfa->tabsVisible());
        EXPECT_EQ(genel().windowTitle(), QStringLiteral("Örnek Pirim Hesaplama"));
        EXPECT_TRUE(program.dmKod->qryPuanTuruGr.isActive());
        ModalHelper::closeModal(modal);
    });
    program.ana->barAction(QStringLiteral("btnPersonelPirim"))->trigger();
    // The flag proves the callback ran and that the modal window was the bonus form.
    EXPECT_TRUE(shown);
}

} // namespace
