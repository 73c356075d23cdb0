// The service calls where the firm's own definitions meet them: a call state defined in
// the code tables as "Çağrıyı Kapatır" ends calls, and a customer, staff member or call
// state that calls refer to cannot be deleted, the refusal naming the calls.
#include "ServisTest.h"

#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uKodTablolari.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/DbEditors.h"
#include "servis/uCagri.h"
#include "servis/uServisAyarlari.h"
#include "servis/veri/ServisIs.h"
#include "servis/uServisModulu.h"
#include "staff/uPersonel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Checks how the firm's own call definitions act on service calls, through the code-table screen,
// the settings page and each delete button, and checks the demo database's call data.
// CagriTanimlari starts the program and seeds the service rows. Its sayi helper reads one scalar
// as an int, and sonMesaj returns the content of the last TaskDialog record, which is where
// refusals are read. CagriSilmeEngeli opens a call that refers to a customer, a technician, an
// opener and a state, then tries one deletion per Engel row. CagriDemo starts no program and reads
// a demo-content database through its own connection.
const QDateTime Simdi(QDate(2026, 4, 6), QTime(8, 30));

class CagriTanimlari : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        veri.kur(con());
    }
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        ana().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    SqlConnection &con() { return program.dmGenel->con; }
    int sayi(const QString &sql, const QVariantList &params = {}) { return con().scalar(sql, params).toInt(); }
    // Returns an empty string when no dialog has been recorded, so a test that expects a message
    // fails on the text rather than on an empty list.
    QString sonMesaj() const
    {
        const QList<TaskDialogRecord> kayitlar = TaskDialog::history();
        return kayitlar.isEmpty() ? QString() : kayitlar.last().content;
    }

    TestSeams seams;
    TestProgram program;
    ServisVerisi veri;
    SabitSaat saat{Simdi};
};

TEST_F(CagriTanimlari, AStateDefinedAsClosingEndsCallsOnTheCallPage)
{
    ana().show();
    ana().FrameGoster(TFrameModul::fmKodTablolari);
    TfrmKodTablolari &kod = *ana().frmKodTablolari;
    // nbeCagriDurumu switches to the call states table; the name and the Çağrıyı Kapatır box are
    // read when btnKaydetCagriDurum saves a new row.
    kod.nbeCagriDurumu->click();
    kod.edtCagriDurum->setText(QStringLiteral("Cihaz Teslim Edildi"));
    kod.cbCagriKapatir->setChecked(true);
    kod.btnKaydetCagriDurum->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE AD = 'Cihaz Teslim Edildi' AND "
                                  "KAPATIR = 1")),
              1);
    kod.edtCagriDurum->setText(QStringLiteral("Sahada Bekliyor"));
    kod.cbCagriKapatir->setChecked(false);
    kod.btnKaydetCagriDurum->click();
    // COALESCE turns an unset KAPATIR into 0, so the check holds whether an unchecked box is saved
    // as 0 or as NULL.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COALESCE(KAPATIR, 0) FROM KOD_CAGRI_DURUM WHERE AD = 'Sahada Bekliyor'")),
              0);

    // The setting is changed in the table directly, so closing from the call page below asks for
    // no form number.
    con().execute(QStringLiteral("UPDATE AYARLAR SET SF_NO_ISTEGE_BAGLI = 1")); // no form number asked
    const int id = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    ServisGorunumu()->cagriGoster(id);
    TfrmCagri *f = ServisGorunumu()->frmCagri;
    // The closing state is offered only among the closing states and not as a state to move to,
    // while the non-closing state is offered for moving to.
    EXPECT_GE(f->cbKapanisDurumu->findText(QStringLiteral("Cihaz Teslim Edildi")), 0);
    EXPECT_EQ(f->cbYeniDurum->findText(QStringLiteral("Cihaz Teslim Edildi")), -1) << "not a state to move to";
    EXPECT_GE(f->cbYeniDurum->findText(QStringLiteral("Sahada Bekliyor")), 0);
    f->cbKapanisDurumu->setCurrentIndex(f->cbKapanisDurumu->findText(QStringLiteral("Cihaz Teslim Edildi")));
    f->edtYapilanIslem->setPlainText(QStringLiteral("Onarılan kayıt cihazı teslim edildi."));
    f->btnKapat->click();
    const Servis::Cagri c = Servis::cagriOku(con(), id);
    // On failure the last dialog text is printed, so a refused close shows its reason.
    EXPECT_TRUE(c.kapali()) << sonMesaj().toStdString();
    EXPECT_EQ(c.durumAdi, QStringLiteral("Cihaz Teslim Edildi"));
}

// The settings page's service box: the labour rate prices labour on calls, and the
// form number may be made optional at closing; both saved with the page's button.
TEST_F(CagriTanimlari, TheSettingsPagePricesLabourAndMakesTheFormNumberOptional)
{
    ana().ribbonAnaMenu->setCurrentTab(ana().tabSAyarlar);
    TServisAyarlari *kutu = ana().findChild<TServisAyarlari *>();
    ASSERT_NE(kutu, nullptr);
    EXPECT_TRUE(Servis::kapanistaFormZorunlu(con()));
    kutu->edtIscilikSaatUcreti->setFocus();
    // Ctrl+A selects the editor's text so the typed value replaces it; the comma is the decimal
    // separator, so the typed value is 750.50.
    QTest::keyClick(kutu->edtIscilikSaatUcreti, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kutu->edtIscilikSaatUcreti, QStringLiteral("750,50"));
    kutu->cbSfNoIstegeBagli->click();
    ana().btnKayitPer->click();
    // Multiplying by 100 and casting keeps the comparison on integers: 750.50 becomes 75050.
    EXPECT_EQ(sayi(QStringLiteral("SELECT CAST(ISCILIK_SAAT_UCRETI * 100 AS INTEGER) FROM AYARLAR")), 75050)
        << sonMesaj().toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT SF_NO_ISTEGE_BAGLI FROM AYARLAR")), 1);
    EXPECT_FALSE(Servis::kapanistaFormZorunlu(con()));
    // With the saved rate, the item for 2 comes to 2 × 750.50 = 1501.
    const Servis::Kalem iscilik = Servis::iscilikKalemi(con(), 2);
    EXPECT_DOUBLE_EQ(iscilik.tutar(), 1501);
    // The amount is shown with a dot for thousands and a comma for decimals, giving 1.501,00
    // followed by the currency.
    EXPECT_EQ(Servis::tutarMetni(iscilik.tutar(), iscilik.paraBirimi), QStringLiteral("1.501,00 TL"));
}

// What holds each record, and how the user deletes it.
struct Engel
{
    // Names the test through the INSTANTIATE lambda and is what PrintTo prints.
    const char *ad;
    // Carries out the deletion through the screens, with the row to delete made current before the
    // button is clicked.
    std::function<void(CagriTanimlari &, TestProgram &, const ServisVerisi &)> sil;
    // The text the refusal must start with.
    const char16_t *baslangic;
    // The text the refusal must contain, giving the count of referring calls.
    const char16_t *neden;
    const char *kalanSql; // the record is still there
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const Engel &e, std::ostream *os)
{
    *os << e.ad;
}

// Takes CagriTanimlari's SetUp and TearDown and runs once for each Engel row.
class CagriSilmeEngeli : public CagriTanimlari, public ::testing::WithParamInterface<Engel>
{
};

TEST_P(CagriSilmeEngeli, ARecordCallsReferToIsNotDeletedAndTheReasonIsGiven)
{
    const Engel &e = GetParam();
    // The call refers to the seeded customer, to teknisyen1 as technician and to kullanici as
    // opener, and after durumDegistir it refers to the İşlemde state; each Engel row targets one
    // of these references.
    Servis::YeniCagri yeni = veri.cagri();
    yeni.teknisyenId = veri.teknisyen1;
    const int id = Servis::cagriAc(con(), yeni, veri.kullanici).id;
    Servis::durumDegistir(con(), Servis::cagriOku(con(), id), durum::Islemde, QString(), veri.kullanici);

    e.sil(*this, program, veri);
    const QString mesaj = sonMesaj();
    EXPECT_TRUE(mesaj.startsWith(QString::fromUtf16(e.baslangic))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QString::fromUtf16(e.neden))) << mesaj.toStdString();
    // The count is 1 only while the targeted record still exists.
    EXPECT_EQ(sayi(QString::fromUtf8(e.kalanSql)), 1);
    // An alert whose title contains Silme would mean a deletion was reported, so any such alert
    // fails the test.
    for (const auto &uyari : ana().VeyMsg->history())
        EXPECT_FALSE(uyari.first.contains(QStringLiteral("Silme"))) << "no deletion notice: " << uyari.second.toStdString();
}

// Each row's ad becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Kayitlar, CagriSilmeEngeli,
    ::testing::Values(
        Engel{"Customer",
              [](CagriTanimlari &, TestProgram &p, const ServisVerisi &v) {
                  p.ana->show();
                  p.ana->dxBarSubItem5Click();
                  p.ana->dxBarButton25Click();
                  DataSet &musteri = p.dmGenel->qryMusteri;
                  // refresh rereads the customer query so the rows written in SetUp can be
                  // located.
                  musteri.refresh();
                  ASSERT_TRUE(musteri.locate(QStringLiteral("ID"), v.musteri));
                  p.ana->frmMusteri->btnMusteriSil->click();
              },
              u"Bu müşteri silinemez", u"1 servis çağrısı", "SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD = "
                                                            "'Deniz Lojistik A.Ş.'"},
        Engel{"Technician",
              [](CagriTanimlari &, TestProgram &p, const ServisVerisi &v) {
                  DataSet &personel = p.dmGenel->qryPersonel;
                  // The staff query is opened before locate; the delete button then acts on the
                  // current row.
                  SetSorguAc(&personel, true);
                  ASSERT_TRUE(personel.locate(QStringLiteral("ID"), v.teknisyen1));
                  p.personel->btnSil->click();
              },
              u"Bu personel silinemez", u"teknisyeni olduğu 1 servis çağrısı",
              "SELECT COUNT(*) FROM PERSONEL WHERE ADI = 'Kemal'"},
        Engel{"Opener",
              [](CagriTanimlari &, TestProgram &p, const ServisVerisi &v) {
                  DataSet &personel = p.dmGenel->qryPersonel;
                  SetSorguAc(&personel, true);
                  ASSERT_TRUE(personel.locate(QStringLiteral("ID"), v.kullanici));
                  p.personel->btnSil->click();
              },
              u"Bu personel silinemez", u"açtığı 1 servis çağrısı",
              "SELECT COUNT(*) FROM PERSONEL WHERE ADI = 'Zeynep'"},
        Engel{"CallState",
              [](CagriTanimlari &, TestProgram &p, const ServisVerisi &) {
                  p.ana->show();
                  p.ana->FrameGoster(TFrameModul::fmKodTablolari);
                  p.ana->frmKodTablolari->nbeCagriDurumu->click();
                  // The İşlemde row is made current in the code-table query before the delete
                  // button is clicked.
                  ASSERT_TRUE(p.dmKod->qryKodCagriDurum.locate(QStringLiteral("AD"), QStringLiteral("İşlemde")));
                  p.ana->frmKodTablolari->AdvGlowButton5->click();
              },
              u"Bu çağrı durumu silinemez", u"1 servis çağrısı",
              "SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE AD = 'İşlemde'"}),
    [](const ::testing::TestParamInfo<Engel> &info) { return std::string(info.param.ad); });

} // namespace

namespace {

// The demo firm's calls carry the work: a new user sees it on first start.
TEST(CagriDemo, CompletedCallsCarryFormsPartsLabourAndShipments)
{
    // A database with demo content, reached through a plain connection with no program started.
    TestDatabase db(TestDatabase::Content::Demo);
    SqlConnection con;
    con.setParams(db.params());
    con.connect();
    const auto sayi = [&con](const char *sql) { return con.scalar(QString::fromUtf8(sql)).toInt(); };
    // The checks that follow compare their counts with the number of SERVIS rows at DURUM_ID 6.
    const int tamamlanan = sayi("SELECT COUNT(*) FROM SERVIS WHERE DURUM_ID = 6");
    ASSERT_GT(tamamlanan, 0);
    // Each has one form, from a book of its own technician, within the book's range.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SERVIS S WHERE S.DURUM_ID = 6 AND (SELECT COUNT(*) FROM SF_DEFTER_HAREKET H "
                   "JOIN SF_DEFTERI D ON D.ID = H.DEFTER_ID WHERE H.SERVIS_ID = S.ID AND D.PERSONEL_ID = S.PERSONEL_ID "
                   "AND H.SF_NO BETWEEN D.BAS_SAY AND D.BIT_SAY) = 1"),
              tamamlanan);
    // Each form book's FORM_SAY must equal the size of its range: BAS_SAY 1 and BIT_SAY 50 need
    // FORM_SAY 50.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SF_DEFTERI WHERE FORM_SAY <> BIT_SAY - BAS_SAY + 1"), 0);
    // DISTINCT SERVIS_ID counts a call once however many items of that TUR it carries.
    EXPECT_EQ(sayi("SELECT COUNT(DISTINCT SERVIS_ID) FROM SERVIS_KALEM WHERE TUR = 1"), tamamlanan);
    EXPECT_EQ(sayi("SELECT COUNT(DISTINCT SERVIS_ID) FROM SERVIS_KALEM WHERE TUR = 2"), tamamlanan);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SERVIS_KALEM WHERE TUR = 2 AND BIRIM_FIYAT = 750"), tamamlanan);
    // Out and back; one late on the way, one on the way in time.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SERVIS_KARGO WHERE TESLIM_TARIHI IS NOT NULL"), 2);
    EXPECT_EQ(sayi("SELECT COUNT(DISTINCT YON) FROM SERVIS_KARGO WHERE TESLIM_TARIHI IS NOT NULL"), 2);
    // These compare against the server's CURRENT_DATE, since this test sets no SabitSaat.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SERVIS_KARGO WHERE TESLIM_TARIHI IS NULL AND TAHMINI_VARIS < CURRENT_DATE"), 1);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SERVIS WHERE KARGO_VARIS < CURRENT_DATE AND KAPANIS_TARIHI IS NULL"), 1);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM SERVIS WHERE KARGO_VARIS >= CURRENT_DATE"), 1);
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM AYARLAR WHERE ISCILIK_SAAT_UCRETI = 750"), 1);

    // A closed demo call prints with its form number and parts.
    const int servis = sayi("SELECT MIN(H.SERVIS_ID) FROM SF_DEFTER_HAREKET H JOIN SERVIS S ON S.ID = H.SERVIS_ID");
    const QList<Servis::Kalem> kalemler = Servis::kalemler(con, servis);
    EXPECT_GE(kalemler.size(), 2);
    EXPECT_EQ(Servis::servisFormlari(con, servis).size(), 1);
}

} // namespace
