// The number checks behind the customer and staff screens: IBAN, tax number,
// identity number. Every valid number below is worked out by hand in its comment.
// Then the road of an identity number on the staff form: a wrong one is warned
// about, "Düzelt" keeps it for correcting, "Yine de Kaydet" stores it.
#include "common/uDogrulama.h"

#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/uPersonel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct NumaraCase
{
    const char *name;
    const char *numara;
    // Empty when the number is valid, else the reason shown to the user.
    const char *neden;
};

void PrintTo(const NumaraCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<NumaraCase> &info)
{
    return info.param.name;
}

void denetle(const std::function<DogrulamaSonucu(const QString &)> &dogrula, const NumaraCase &c)
{
    const DogrulamaSonucu sonuc = dogrula(QString::fromUtf8(c.numara));
    const QString beklenen = QString::fromUtf8(c.neden);
    EXPECT_EQ(sonuc.gecerli, beklenen.isEmpty()) << c.numara;
    EXPECT_EQ(static_cast<bool>(sonuc), sonuc.gecerli);
    EXPECT_EQ(sonuc.neden, beklenen) << c.numara;
}

// --- IBAN ----------------------------------------------------------------------------
// TR33 0006 1005 1978 6457 8413 26 moved and read as digits (T=29, R=27):
//   0006100519786457841326 292733; mod 97 in pieces: 000610051 -> 18,
//   18|9786457 -> 40, 40|8413262 -> 0, 00|92733 -> 1. Valid.
// TR85 0001 0000 0000 0012 3456 78: 0001000000000012345678 292785;
//   000100000 -> 90, 90|0000012 -> 62, 62|3456782 -> 49, 49|92785 -> 1. Valid.
// TR32 0001 2000 0940 0012 3456 01: check digits 32 = 98 - (0001200009400012345601292700 mod 97).

class Iban : public ::testing::TestWithParam<NumaraCase>
{
};

TEST_P(Iban, IsCheckedByLengthCountryAndMod97)
{
    denetle(IbanDogrula, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Numaralar, Iban,
    ::testing::Values(
        NumaraCase{"Valid", "TR330006100519786457841326", ""},
        NumaraCase{"ValidInGroupsOfFour", "TR33 0006 1005 1978 6457 8413 26", ""},
        NumaraCase{"ValidSmallCountryLetters", "tr85 0001 0000 0000 0012 3456 78", ""},
        NumaraCase{"ValidThird", "TR320001200009400012345601", ""},
        NumaraCase{"OneDigitWrong", "TR330006100519786457841327", "IBAN kontrol basamakları tutmuyor."},
        NumaraCase{"TwoDigitsSwapped", "TR330006100519786457843126", "IBAN kontrol basamakları tutmuyor."},
        NumaraCase{"CheckDigitsWrong", "TR340006100519786457841326", "IBAN kontrol basamakları tutmuyor."},
        NumaraCase{"OneDigitShort", "TR33000610051978645784132", "IBAN 26 karakter olmalıdır."},
        NumaraCase{"OneDigitLong", "TR3300061005197864578413260", "IBAN 26 karakter olmalıdır."},
        // A valid German IBAN: right by mod 97, but not a Turkish account.
        NumaraCase{"Foreign", "DE89370400440532013000", "IBAN \"TR\" ile başlamalıdır."},
        NumaraCase{"LetterInside", "TR33000610051978645784132A",
                   "IBAN'da \"TR\" dışında yalnızca rakam olmalıdır."},
        NumaraCase{"DashesInside", "TR33-0006-1005-1978-6457-8413-26",
                   "IBAN'da \"TR\" dışında yalnızca rakam olmalıdır."},
        NumaraCase{"Empty", "  ", "IBAN girilmedi."}),
    caseName);

TEST(IbanSade, DropsSpacesAndUpperCasesTheCountry)
{
    EXPECT_EQ(IbanSade(QStringLiteral(" tr33 0006 1005 1978 6457 8413 26 ")),
              QStringLiteral("TR330006100519786457841326"));
}

// --- Vergi No ------------------------------------------------------------------------
// For each of the first nine digits d (position i = 1..9): t = (d + 10 - i) mod 10,
// x = t * 2^(10 - i) mod 9, x = 9 when t != 0 and x == 0; check = (10 - sum mod 10) mod 10.
// 123456789: every t = (i + 10 - i) mod 10 = 0, sum 0, check 0 -> 1234567890.
// 987654321: t = 8,6,4,2,0,8,6,4,2; x = 4096%9=1, 1536%9=6, 512%9=8, 128%9=2, 0,
//   128%9=2, 48%9=3, 16%9=7, 4; sum 33, check 7 -> 9876543217.
// 000000000: t = 9,8,7,6,5,4,3,2,1; x = 9*512%9=0 -> 9 (the nine rule), 2048%9=5,
//   896%9=5, 384%9=6, 160%9=7, 64%9=1, 24%9=6, 8, 2; sum 49, check 1 -> 0000000001
//   (without the nine rule the sum would be 40 and 0000000000 would pass).

class VergiNo : public ::testing::TestWithParam<NumaraCase>
{
};

TEST_P(VergiNo, IsCheckedByItsLastDigit)
{
    denetle(VergiNoDogrula, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Numaralar, VergiNo,
    ::testing::Values(
        NumaraCase{"Ascending", "1234567890", ""},
        NumaraCase{"Descending", "9876543217", ""},
        NumaraCase{"NineRule", "0000000001", ""},
        NumaraCase{"WithSurroundingSpaces", " 1234567890 ", ""},
        NumaraCase{"NineRuleIgnored", "0000000000", "Vergi numarasının kontrol basamağı tutmuyor."},
        NumaraCase{"LastDigitWrong", "9876543218", "Vergi numarasının kontrol basamağı tutmuyor."},
        NumaraCase{"DigitsSwapped", "9786543217", "Vergi numarasının kontrol basamağı tutmuyor."},
        NumaraCase{"Short", "123456789", "Vergi numarası 10 haneli olmalıdır."},
        NumaraCase{"IdentityNumberLength", "12345678950", "Vergi numarası 10 haneli olmalıdır."},
        NumaraCase{"Letter", "12345678A0", "Vergi numarası yalnızca rakamlardan oluşmalıdır."},
        NumaraCase{"Empty", "", "Vergi numarası girilmedi."}),
    caseName);

// --- T.C. Kimlik No ------------------------------------------------------------------
// 10th = ((d1+d3+d5+d7+d9)*7 - (d2+d4+d6+d8)) mod 10, 11th = (d1+...+d10) mod 10.
// 10000000146: (1+0+0+0+1)*7 - 0 = 14 -> 4; 1+1+4 = 6 -> 6.
// 12345678950: (1+3+5+7+9)*7 - (2+4+6+8) = 175 - 20 = 155 -> 5; 45+5 = 50 -> 0.
// 59876543210: (5+8+6+4+2)*7 - (9+7+5+3) = 175 - 24 = 151 -> 1; 49+1 = 50 -> 0.
// 19090800018 has a negative difference: (1+0+0+0+0)*7 - (9+9+8+0) = -19, whose remainder
//   mod 10 is 1 (C++'s % would give -9 and refuse it); 1+9+9+8+0+1 = 28 -> 8.

class TcKimlikNo : public ::testing::TestWithParam<NumaraCase>
{
};

TEST_P(TcKimlikNo, IsCheckedByItsTwoLastDigits)
{
    denetle(TcKimlikNoDogrula, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Numaralar, TcKimlikNo,
    ::testing::Values(
        NumaraCase{"WellKnownTestNumber", "10000000146", ""},
        NumaraCase{"Ascending", "12345678950", ""},
        NumaraCase{"Descending", "59876543210", ""},
        NumaraCase{"NegativeDifference", "19090800018", ""},
        NumaraCase{"NegativeDifferenceWrong", "19090800008", "T.C. Kimlik No kontrol basamakları tutmuyor."},
        NumaraCase{"TenthDigitWrong", "10000000156", "T.C. Kimlik No kontrol basamakları tutmuyor."},
        NumaraCase{"EleventhDigitWrong", "10000000147", "T.C. Kimlik No kontrol basamakları tutmuyor."},
        NumaraCase{"StartsWithZero", "01234567890", "T.C. Kimlik No 0 ile başlayamaz."},
        NumaraCase{"Short", "1000000014", "T.C. Kimlik No 11 haneli olmalıdır."},
        NumaraCase{"Letter", "1000000014X", "T.C. Kimlik No yalnızca rakamlardan oluşmalıdır."},
        NumaraCase{"Empty", " ", "T.C. Kimlik No girilmedi."}),
    caseName);

TEST(GirildiyseDogrula, LetsAnEmptyNumberPassAndChecksATypedOne)
{
    EXPECT_TRUE(GirildiyseDogrula(QStringLiteral("  "), TcKimlikNoDogrula));
    EXPECT_TRUE(GirildiyseDogrula(QString(), VergiNoDogrula));
    EXPECT_EQ(GirildiyseDogrula(QStringLiteral("123456789"), TcKimlikNoDogrula).neden,
              QStringLiteral("T.C. Kimlik No 11 haneli olmalıdır."));
    EXPECT_TRUE(GirildiyseDogrula(QStringLiteral("10000000146"), TcKimlikNoDogrula));
}

// --- The staff member's T.C. Kimlik No, saved from the staff form -------------------

const int YineDeKaydet = 100;
const int Duzelt = 101;
// Emre Çelik's number in the demo database: 26090881374, a valid one.
const qint64 EmreninNumarasi = 26090881374;

struct KimlikCase
{
    const char *name;
    const char *yazilan;
    // The warning's reason; empty when the number passes without one.
    const char *uyari;
};

void PrintTo(const KimlikCase &c, std::ostream *os)
{
    *os << c.name;
}

class PersonelKimlikNo : public ::testing::TestWithParam<KimlikCase>
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        // What the firm form's detail command prepares before it shows the staff form.
        SetSorguAc(&program.dmKod->qryDepartman, false);
        SetSorguAc(&program.dmKod->qryUnvan, false);
        SetSorguAc(&program.dmKod->qryAy, false);
        ASSERT_TRUE(personel().locate(QStringLiteral("AD_SOYAD"), QStringLiteral("Emre Çelik")));
        program.ana->show();
        f().show();
    }
    void TearDown() override
    {
        program.ana->VeyMsg->closeAll();
        if (personel().isEditing())
            personel().cancel();
        f().hide();
        program.ana->hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmPersonel &f() { return *program.personel; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    QVariant saklanan()
    {
        return program.dmGenel->con.scalar(QStringLiteral("SELECT TC_KIMLIK_NO FROM PERSONEL WHERE ID = ?"),
                                           {personel().fieldByName(QStringLiteral("ID")).asInteger()});
    }
    void yaz(const QString &text)
    {
        QLineEdit *editor = f().edtTCKimlikNo;
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        for (const QChar c : text)
            QTest::keyClick(editor, char(c.unicode()));
    }

    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

TEST_P(PersonelKimlikNo, AWrongNumberIsWarnedAboutAndStoredOnlyWhenTheUserInsists)
{
    const KimlikCase &c = GetParam();
    const QString yazilan = QString::fromUtf8(c.yazilan);
    ASSERT_EQ(saklanan().toLongLong(), EmreninNumarasi);
    f().btnDuzenle->click();
    yaz(yazilan);
    ASSERT_EQ(f().edtTCKimlikNo->text(), yazilan);

    if (*c.uyari) {
        TaskDialog::queueAnswer(Duzelt);
        f().btnKaydet->click();
        ASSERT_EQ(TaskDialog::history().size(), 1);
        EXPECT_EQ(TaskDialog::history().first().instruction, QString::fromUtf8(c.uyari));
        EXPECT_EQ(TaskDialog::history().first().buttons,
                  (QStringList{QStringLiteral("Yine de Kaydet"), QStringLiteral("Düzelt")}));
        EXPECT_EQ(saklanan().toLongLong(), EmreninNumarasi) << "nothing stored";
        EXPECT_EQ(personel().state(), DataSetState::Edit);
        EXPECT_EQ(f().edtTCKimlikNo->text(), yazilan) << "the entry stays for correcting";
        EXPECT_TRUE(program.ana->VeyMsg->history().isEmpty());
        TaskDialog::queueAnswer(YineDeKaydet);
    }
    f().btnKaydet->click();

    EXPECT_EQ(TaskDialog::history().size(), *c.uyari ? 2 : 0);
    EXPECT_EQ(personel().state(), DataSetState::Browse);
    if (yazilan.isEmpty())
        EXPECT_TRUE(saklanan().isNull());
    else
        EXPECT_EQ(saklanan().toString(), yazilan);
    ASSERT_EQ(program.ana->VeyMsg->history().size(), 1);
    EXPECT_EQ(program.ana->VeyMsg->history().first().second, QStringLiteral("\"Emre Çelik\" Kaydedildi"));
}

INSTANTIATE_TEST_SUITE_P(
    Numaralar, PersonelKimlikNo,
    ::testing::Values(KimlikCase{"NineDigits", "123456789", "T.C. Kimlik No 11 haneli olmalıdır."},
                      KimlikCase{"CheckDigitsWrong", "26090881375",
                                 "T.C. Kimlik No kontrol basamakları tutmuyor."},
                      KimlikCase{"Valid", "10000000146", ""},
                      KimlikCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<KimlikCase> &info) { return std::string(info.param.name); });

} // namespace
