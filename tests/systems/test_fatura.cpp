// The invoice window: its two commands and kinds, saving each kind, refusals, the
// picture with the full-screen viewer, the clear button and the number's column length.
#include "SistemTest.h"

#include "common/uTamEkran.h"
#include "controls/widgets/EntryEditor.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/OfficePager.h"
#include "controls/widgets/PictureView.h"
#include "systems/uFrmFatura.h"
#include "systems/uFrmSistem.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <functional>
#include <ostream>

namespace {

// Exact text of the warning when any of kind, date, number or amount is empty; tests compare the
// last task dialog's content with it.
const QString FaturaEksik =
    QStringLiteral("Fatura Türü, Fatura Tarihi, Fatura Numarası ve Fatura Bedeli Alanları Dolu Olmalıdır.");
const QString AlisEksik = QStringLiteral("Alış Faturasında Ürün Alınan Firma Alanı Dolu Olmalıdır.");
const QString SatisEksik =
    QStringLiteral("Satış Faturasında Satış Yapılan Müşteri ve Fatura İşlem Türü Alanları Dolu Olmalıdır.");
const QString CinarKoleji = QStringLiteral("Çınar Koleji");
const QString BedelSifir =
    QStringLiteral("Fatura Bedeli Sıfır Olamaz. İade Faturası İçin Eksi Tutar Giriniz.");

// Each value is the kind's button index in rgbFatTuru and also the FATURA_TURU stored for it.
enum Tur
{
    Alis = 0,
    Satis = 1
};

class Fatura : public SistemTest
{
protected:
    // A still visible invoice window is rejected first, so the base check that no top-level window
    // stays open can pass.
    void TearDown() override
    {
        if (fatura().isVisible())
            fatura().reject();
        SistemTest::TearDown();
    }

    // The window is built on first use here, not in SetUp.
    TfrmFatura &fatura() { return *program.fatura; }

    // The first row of a look-up's list, or the one showing `ad`, picked as its key.
    static void sec(LookupComboBox *lookup, DataSet &list, const QString &ad = {})
    {
        // A named row is looked up in the AD column. A missing name fails the assertion, which
        // returns from sec only, so the look-up stays unset.
        const int row = ad.isEmpty() ? 0 : list.find(QStringLiteral("AD"), ad);
        ASSERT_GE(row, 0) << ad.toStdString();
        // The look-up takes the row's ID as its value, as when the user picks that row.
        lookup->setEditValue(list.valueAt(row, list.fieldIndex(QStringLiteral("ID"))));
    }

    // A whole invoice of the kind, as the user fills the window.
    void faturaGir(Tur tur, const QString &no = QStringLiteral("A-2025/17"))
    {
        // The kind is chosen first because it switches the page and loads that kind's lists.
        fatura().rgbFatTuru->button(tur)->click();
        tarihYaz(fatura().edtFatTarihi, QStringLiteral("14.03.2025"));
        yaz(fatura().edtFatNo, no);
        // Comma is the decimal mark under the Turkish locale set in test main, so this is stored
        // as 1234567.89.
        yaz(fatura().edtFatBedeli, QStringLiteral("1234567,89"));
        yaz(fatura().edtFatAciklama, QStringLiteral("KDV dahil, Ali'nin siparişi"));
        if (tur == Alis) {
            // A purchase needs only a supplier, the first in the list; a sale needs the named
            // customer and the Bakım operation type.
            sec(fatura().lcFatFirma, program.dmKod->qryTedarikciFirma);
        } else {
            sec(fatura().lcFatMusteri, program.dmKod->qryKurumAltKurum, CinarKoleji);
            sec(fatura().lcFatIslemTuru, program.dmKod->qryKodFatIslemTuru, QStringLiteral("Bakım"));
        }
    }
    int faturaSayisi() { return sayi(QStringLiteral("SELECT COUNT(*) FROM FATURA")); }
    // The newest invoice is taken to be the one with the highest ID.
    QVariantMap sonFatura() { return satir(QStringLiteral("SELECT FIRST 1 * FROM FATURA ORDER BY ID DESC")); }

    // An installation of the institution with its types and guarantee, as the systems view stores it.
    qint32 kurumaSistemEkle(const QString &kurum)
    {
        SqlConnection &con = program.dmGenel->con;
        // The ID is drawn from the generator so the three inserts can refer to it. FATURA_VAR
        // starts at 0 so a test can see a sale set it.
        const qint32 id = qint32(con.nextGeneratorValue(QStringLiteral("SISTEM_ID_GEN")));
        con.execute(QStringLiteral("INSERT INTO SISTEM (ID, KURUM_ID, BAS_TARIH, FATURA_VAR, AKTIF) "
                                   "VALUES (%1, (SELECT ID FROM KURUM WHERE AD = '%2'), '01.03.2025', 0, 1)")
                        .arg(id)
                        .arg(kurum));
        con.execute(
            QStringLiteral("INSERT INTO SISTEMLER (SISTEM_ID, KOD_SISTEM_ID) VALUES (%1, 4)").arg(id));
        // A two-year guarantee, whose GARANTI_SURESI of 2 a test later reads back through the
        // installed-systems list.
        con.execute(QStringLiteral("INSERT INTO GARANTI (SISTEM_ID, GARANTI_BAS_TARIH, GARANTI_BIT_TARIH, "
                                   "GARANTI_SURESI) VALUES (%1, '01.03.2025', '01.03.2027', 2)")
                        .arg(id));
        return id;
    }

    // Double click with the left button at the widget's centre.
    void ciftTikla(QWidget *widget) { QTest::mouseDClick(widget, Qt::LeftButton); }
};

// --- The two commands ----------------------------------------------------------------

struct Komut
{
    // Test name suffix, also printed by PrintTo.
    const char *ad;
    // Object name of the main window's bar action that opens the window.
    const char *eylem;
    Tur tur;
};
// Lets GoogleTest print a case by its name instead of raw bytes.
void PrintTo(const Komut &c, std::ostream *os)
{
    *os << c.ad;
}

class FaturaKomutu : public Fatura, public ::testing::WithParamInterface<Komut>
{
};

TEST_P(FaturaKomutu, OpensTheWindowOnItsKindsPageOnly)
{
    const Komut &c = GetParam();
    bool goruldu = false;
    // Runs when the window shows modally. It closes the window with btnGeriFat so that the
    // triggering call can return.
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, &fatura());
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Fatura Kayıt"));
        PagerPage *beklenen = c.tur == Alis ? fatura().syfFatAlis : fatura().syfFatSatis;
        PagerPage *diger = c.tur == Alis ? fatura().syfFatSatis : fatura().syfFatAlis;
        EXPECT_EQ(fatura().SayfaFatura->activePage(), beklenen);
        EXPECT_TRUE(beklenen->tabVisible());
        EXPECT_FALSE(diger->tabVisible());
        EXPECT_EQ(fatura().rgbFatTuru->itemIndex(), int(c.tur));
        // Opening for purchases loads the supplier list; opening for sales loads the
        // operation-type list.
        DataSet &liste = c.tur == Alis ? program.dmKod->qryTedarikciFirma : program.dmKod->qryKodFatIslemTuru;
        EXPECT_TRUE(liste.isActive());
        goruldu = true;
        fatura().btnGeriFat->click();
    });
    ana().barAction(QLatin1String(c.eylem))->trigger();
    // done() shows the handler was called, and goruldu shows it ran to its end rather than
    // stopping at a failed ASSERT.
    EXPECT_TRUE(helper.done());
    EXPECT_TRUE(goruldu);
    EXPECT_FALSE(fatura().isVisible());
}

// Each case is named after its ad field, so the test names end in /AlisFaturasi or /SatisFaturasi.
INSTANTIATE_TEST_SUITE_P(Komutlar, FaturaKomutu,
                         ::testing::Values(Komut{"AlisFaturasi", "dxBarButton23", Alis},
                                           Komut{"SatisFaturasi", "dxBarButton24", Satis}),
                         [](const ::testing::TestParamInfo<Komut> &info) {
                             return std::string(info.param.ad);
                         });

TEST_F(Fatura, SwitchingTheKindShowsItsPageAndLoadsItsList)
{
    // Switching to sales opens the operation-type list and closes the supplier list; switching
    // back reopens the supplier list.
    fatura().rgbFatTuru->button(Satis)->click();
    EXPECT_EQ(fatura().SayfaFatura->activePage(), fatura().syfFatSatis);
    EXPECT_TRUE(program.dmKod->qryKodFatIslemTuru.isActive());
    EXPECT_FALSE(program.dmKod->qryTedarikciFirma.isActive());

    fatura().rgbFatTuru->button(Alis)->click();
    EXPECT_EQ(fatura().SayfaFatura->activePage(), fatura().syfFatAlis);
    EXPECT_TRUE(fatura().syfFatAlis->tabVisible());
    EXPECT_FALSE(fatura().syfFatSatis->tabVisible());
    EXPECT_TRUE(program.dmKod->qryTedarikciFirma.isActive());
}

// --- Saving each kind ---------------------------------------------------------------

class FaturaKaydi : public Fatura, public ::testing::WithParamInterface<Tur>
{
};

TEST_P(FaturaKaydi, IsStoredWithItsExactAmountAndReadBack)
{
    const Tur tur = GetParam();
    const int once = faturaSayisi();
    faturaGir(tur);
    fatura().btnKayitFatura->click();
    // If nothing was stored, the last message shown is printed to explain why.
    ASSERT_EQ(faturaSayisi(), once + 1) << sonMesaj().toStdString();

    const QVariantMap kayit = sonFatura();
    const int id = kayit.value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(kayit.value(QStringLiteral("FATURA_NO")).toString(), QStringLiteral("A-2025/17"));
    // 14.03.2025, typed as day.month.year, reads back as 14 March 2025.
    EXPECT_EQ(kayit.value(QStringLiteral("FATURA_TARIHI")).toDate(), QDate(2025, 3, 14));
    EXPECT_EQ(kayit.value(QStringLiteral("ACIKLAMA")).toString(),
              QStringLiteral("KDV dahil, Ali'nin siparişi"));
    // The amount is compared in SQL against the decimal literal, so it must equal 1234567.89
    // exactly.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE ID = %1 AND FATURA_BEDELI = 1234567.89")
                       .arg(id)),
              1)
        << "the amount is stored to the kuruş";
    // No system was chosen, so SISTEM_ID stays null.
    EXPECT_TRUE(kayit.value(QStringLiteral("SISTEM_ID")).isNull());
    // The kind and the party it was chosen with are stored, the other kind's columns stay empty.
    EXPECT_EQ(kayit.value(QStringLiteral("FATURA_TURU")).toInt(), int(tur));
    // Returns the ID from the first row of a query, or 0 when the query returns no rows.
    const auto kimlik = [&](const QString &sql) { return satir(sql).value(QStringLiteral("ID")).toInt(); };
    if (tur == Alis) {
        DataSet &firmalar = program.dmKod->qryTedarikciFirma;
        // faturaGir picked row 0 of the supplier list, so that row's ID is expected.
        EXPECT_EQ(kayit.value(QStringLiteral("FIRMA_TEDARIKCI_ID")).toInt(),
                  firmalar.valueAt(0, firmalar.fieldIndex(QStringLiteral("ID"))).toInt());
        EXPECT_TRUE(kayit.value(QStringLiteral("KURUM_ID")).isNull());
        EXPECT_TRUE(kayit.value(QStringLiteral("FATURA_ISLEM_TURU_ID")).isNull());
    } else {
        EXPECT_TRUE(kayit.value(QStringLiteral("FIRMA_TEDARIKCI_ID")).isNull());
        EXPECT_EQ(kayit.value(QStringLiteral("KURUM_ID")).toInt(),
                  kimlik(QStringLiteral("SELECT ID FROM KURUM WHERE AD = '%1'").arg(CinarKoleji)));
        EXPECT_EQ(kayit.value(QStringLiteral("FATURA_ISLEM_TURU_ID")).toInt(),
                  kimlik(QStringLiteral("SELECT ID FROM KOD_FATURA_ISLEM_TURU WHERE AD = 'Bakım'")));
    }
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM DOSYALAR WHERE FATURA_ID = %1").arg(id)), 0)
        << "no picture, no file row";
    // The newest notice, as title and text, names the invoice number.
    EXPECT_EQ(uyarilar().last(), qMakePair(QStringLiteral("Fatura Kayıt İşlemi"),
                                           QStringLiteral("\"A-2025/17\" Numaralı Fatura Kaydedildi")));

    // Ready for the next invoice of the same kind; a second press stores nothing twice.
    EXPECT_TRUE(fatura().edtFatNo->text().isEmpty());
    EXPECT_TRUE(fatura().edtFatBedeli->text().isEmpty());
    EXPECT_TRUE(fatura().edtFatTarihi->isEmpty());
    EXPECT_TRUE(fatura().edtFatAciklama->toPlainText().isEmpty());
    EXPECT_TRUE(fatura().lcFatFirma->text().isEmpty());
    EXPECT_TRUE(fatura().lcFatMusteri->text().isEmpty());
    EXPECT_EQ(fatura().rgbFatTuru->itemIndex(), int(tur));
    // A second press on the emptied window is refused with FaturaEksik and stores nothing more.
    fatura().btnKayitFatura->click();
    EXPECT_EQ(sonMesaj(), FaturaEksik);
    EXPECT_EQ(faturaSayisi(), once + 1);
}

INSTANTIATE_TEST_SUITE_P(Turler, FaturaKaydi, ::testing::Values(Alis, Satis),
                         [](const ::testing::TestParamInfo<Tur> &info) {
                             // The parameter names Alis and Satis label the cases.
                             return std::string(info.param == Alis ? "Alis" : "Satis");
                         });

TEST_F(Fatura, ASalesInvoiceForAnInstalledSystemListsTheSystem)
{
    const qint32 sistemId = kurumaSistemEkle(CinarKoleji);
    program.dmGenel->qrySistemler.open();
    // The row count before the save, to check that saving adds exactly one row.
    const int listede = program.dmGenel->qrySistemler.recordCount();

    faturaGir(Satis, QStringLiteral("S-2025/3"));
    // Choosing the customer in faturaGir opened the institution's system list.
    ASSERT_TRUE(fatura().qryKurumSistem()->isActive()) << "the chosen institution's systems are offered";
    ASSERT_EQ(fatura().qryKurumSistem()->recordCount(), 1);
    fatura().lcFatSistem->setEditValue(sistemId);
    fatura().btnKayitFatura->click();

    EXPECT_EQ(sonFatura().value(QStringLiteral("SISTEM_ID")).toInt(), sistemId);
    // Saving a sale for a system also sets FATURA_VAR on that system from 0 to 1.
    EXPECT_EQ(sayi(QStringLiteral("SELECT FATURA_VAR FROM SISTEM WHERE ID = %1").arg(sistemId)), 1);
    DataSet &sistemler = program.dmGenel->qrySistemler;
    ASSERT_EQ(sistemler.recordCount(), listede + 1) << "the installed-systems list is re-read";
    // The new row is found by invoice number and must belong to the chosen system, with its
    // guarantee.
    const int satirNo = sistemler.find(QStringLiteral("FATURA_NO"), QStringLiteral("S-2025/3"));
    ASSERT_GE(satirNo, 0);
    sistemler.moveTo(satirNo);
    EXPECT_EQ(sistemler.fieldByName(QStringLiteral("ID")).asInteger(), sistemId);
    EXPECT_EQ(sistemler.fieldByName(QStringLiteral("GARANTI_SURESI")).asInteger(), 2);

    // Another institution's systems are not offered, and the system chosen for the first one goes.
    sec(fatura().lcFatMusteri, program.dmKod->qryKurumAltKurum, QStringLiteral("Ataşehir Tıp Merkezi"));
    EXPECT_TRUE(fatura().lcFatSistem->text().isEmpty());
    EXPECT_EQ(fatura().qryKurumSistem()->find(QStringLiteral("ID"), sistemId), -1);
}

TEST_F(Fatura, ASalesInvoiceForASystemMarksItInTheSystemsViewBehind)
{
    const qint32 sistemId = kurumaSistemEkle(CinarKoleji);
    // Opens the systems view. Selecting Çınar Koleji's row in its tree, mapped from the list row
    // to a model index, fills that institution's system list.
    ana().barAction(QStringLiteral("dxBarLargeButton2"))->trigger();
    TfrmSistem &view = *ana().frmSistemKayit;
    DataSet &kurumlar = program.dmKod->qryKurumAltKurum;
    view.tvSisKurumAltKurum->view()->setCurrentIndex(
        view.tvSisKurumAltKurum->model()->indexForRow(kurumlar.find(QStringLiteral("AD"), CinarKoleji)));
    DataSet &liste = *view.qryKurumSistem();
    // The system starts unmarked in the list the view already holds.
    ASSERT_TRUE(liste.locate(QStringLiteral("ID"), sistemId));
    ASSERT_EQ(liste.fieldByName(QStringLiteral("FATURA_VAR")).asInteger(), 0);

    faturaGir(Satis, QStringLiteral("S-2025/9"));
    fatura().lcFatSistem->setEditValue(sistemId);
    fatura().btnKayitFatura->click();
    ASSERT_EQ(sonFatura().value(QStringLiteral("SISTEM_ID")).toInt(), sistemId);

    // The same DataSet now shows the mark without the view being reopened.
    ASSERT_TRUE(liste.locate(QStringLiteral("ID"), sistemId));
    EXPECT_EQ(liste.fieldByName(QStringLiteral("FATURA_VAR")).asInteger(), 1)
        << "the list the user returns to shows the system's invoice";
}

TEST_F(Fatura, OpenedAgainTheWindowOffersTheInstitutionsSystemsAsTheyAreNow)
{
    const qint32 ilk = kurumaSistemEkle(CinarKoleji);
    faturaGir(Satis, QStringLiteral("S-2025/11"));
    // The first system is chosen while the window stays hidden.
    fatura().lcFatSistem->setEditValue(ilk);
    DataSet &sistemler = *fatura().qryKurumSistem();
    const int once = sistemler.recordCount();

    // Saved while the window was closed: offered, and the chosen system stays chosen.
    const qint32 yeni = kurumaSistemEkle(CinarKoleji);
    // Showing the window again re-reads the list: the new system appears and the earlier choice is
    // kept.
    fatura().show();
    EXPECT_EQ(sistemler.recordCount(), once + 1);
    EXPECT_GE(sistemler.find(QStringLiteral("ID"), yeni), 0);
    EXPECT_EQ(fatura().lcFatSistem->editValue().toInt(), ilk);
    fatura().hide();

    // The chosen system deleted meanwhile: no longer offered nor kept, and the invoice is stored without it.
    SqlConnection &con = program.dmGenel->con;
    // Rows in GARANTI and SISTEMLER that name the system are removed before its SISTEM row.
    for (const char *tablo : {"GARANTI", "SISTEMLER"})
        con.execute(QStringLiteral("DELETE FROM %1 WHERE SISTEM_ID = %2").arg(QLatin1String(tablo)).arg(ilk));
    con.execute(QStringLiteral("DELETE FROM SISTEM WHERE ID = %1").arg(ilk));
    // Shown again, the list drops the deleted system and the look-up loses it, so the save stores
    // a null SISTEM_ID.
    fatura().show();
    EXPECT_EQ(sistemler.find(QStringLiteral("ID"), ilk), -1);
    EXPECT_TRUE(fatura().lcFatSistem->text().isEmpty());
    const int faturalar = faturaSayisi();
    fatura().btnKayitFatura->click();
    EXPECT_EQ(faturaSayisi(), faturalar + 1);
    EXPECT_TRUE(sonFatura().value(QStringLiteral("SISTEM_ID")).isNull());
    fatura().hide();
}

// --- Refusals ----------------------------------------------------------------------

struct FaturaRed
{
    const char *ad;
    Tur tur;
    // Spoils one entry of an otherwise complete invoice, so each case tests a single rule.
    std::function<void(TfrmFatura &)> boz;
    // The exact text the refusal must show.
    QString mesaj;
};
void PrintTo(const FaturaRed &c, std::ostream *os)
{
    *os << c.ad;
}

class FaturaReddi : public Fatura, public ::testing::WithParamInterface<FaturaRed>
{
};

TEST_P(FaturaReddi, IsToldInTurkishStoresNothingAndTheEntriesOutliveClosing)
{
    const FaturaRed &c = GetParam();
    faturaGir(c.tur);
    c.boz(fatura());
    const int once = faturaSayisi();
    const int uyariSayisi = uyarilar().size();
    fatura().btnKayitFatura->click();
    EXPECT_EQ(sonMesaj(), c.mesaj);
    EXPECT_EQ(faturaSayisi(), once);
    EXPECT_EQ(uyarilar().size(), uyariSayisi) << "no success notice for a refused save";

    // Closed and opened again through its command: what was typed is still there.
    const QString no = fatura().edtFatNo->text();
    // The number is read before reopening because some cases empty it. The handler checks that
    // both entries survived and then closes the window.
    ModalHelper helper([&](QWidget *) {
        EXPECT_EQ(fatura().edtFatNo->text(), no);
        EXPECT_EQ(fatura().edtFatAciklama->toPlainText(), QStringLiteral("KDV dahil, Ali'nin siparişi"));
        fatura().btnGeriFat->click();
    });
    // Reopened through the command of the case's kind.
    ana().barAction(QLatin1String(c.tur == Alis ? "dxBarButton23" : "dxBarButton24"))->trigger();
    EXPECT_TRUE(helper.done());
}

// Each case spoils one entry. The cases include no kind at index -1, only spaces as the number,
// and the impossible date 32.01.2025 with its own message. They also include zero amounts, among
// them -0,00, which are refused with BedelSifir.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, FaturaReddi,
    ::testing::Values(
        FaturaRed{"TurSecilmedi", Alis, [](TfrmFatura &f) { f.rgbFatTuru->setItemIndex(-1); }, FaturaEksik},
        FaturaRed{"NumaraYok", Alis, [](TfrmFatura &f) { f.edtFatNo->clear(); }, FaturaEksik},
        FaturaRed{"NumaraBosluk", Satis,
                  [](TfrmFatura &f) {
                      f.edtFatNo->clear();
                      // A number made only of spaces counts as no number.
                      yaz(f.edtFatNo, QStringLiteral("   "));
                  },
                  FaturaEksik},
        FaturaRed{"TarihYok", Satis, [](TfrmFatura &f) { f.edtFatTarihi->clear(); }, FaturaEksik},
        FaturaRed{"GecersizTarih", Alis,
                  [](TfrmFatura &f) { tarihYaz(f.edtFatTarihi, QStringLiteral("32.01.2025")); },
                  QStringLiteral("Geçerli Bir Fatura Tarihi Giriniz.")},
        FaturaRed{"BedelYok", Alis, [](TfrmFatura &f) { f.edtFatBedeli->clear(); }, FaturaEksik},
        FaturaRed{"BedelSifir", Satis,
                  [](TfrmFatura &f) {
                      f.edtFatBedeli->clear();
                      // A zero amount is refused with a hint to enter credit notes as negative
                      // amounts.
                      yaz(f.edtFatBedeli, QStringLiteral("0"));
                  },
                  BedelSifir},
        FaturaRed{"BedelEksiSifir", Alis,
                  [](TfrmFatura &f) {
                      f.edtFatBedeli->clear();
                      // Minus zero with decimals is zero as well.
                      yaz(f.edtFatBedeli, QStringLiteral("-0,00"));
                  },
                  BedelSifir},
        FaturaRed{"AlisFirmaYok", Alis, [](TfrmFatura &f) { f.lcFatFirma->clear(); }, AlisEksik},
        FaturaRed{"SatisMusteriYok", Satis, [](TfrmFatura &f) { f.lcFatMusteri->clear(); }, SatisEksik},
        FaturaRed{"SatisIslemTuruYok", Satis, [](TfrmFatura &f) { f.lcFatIslemTuru->clear(); }, SatisEksik}),
    [](const ::testing::TestParamInfo<FaturaRed> &info) { return std::string(info.param.ad); });

// --- Credit notes ---------------------------------------------------------------------

// A negative amount is a credit note ("İade Faturası"): stored once the user confirms it.
TEST_F(Fatura, ANegativeAmountIsStoredAsACreditNoteWhenConfirmed)
{
    // The purchase is filled in whole, then only its amount is made negative.
    faturaGir(Alis, QStringLiteral("IADE-7"));
    fatura().edtFatBedeli->clear();
    yaz(fatura().edtFatBedeli, QStringLiteral("-1250,5"));
    const int once = faturaSayisi();
    // The dialog count before the press; exactly one question must follow.
    const int sorular = TaskDialog::history().size();
    // Queues the answer the next task dialog returns; the checks below show it leads to storing
    // the credit note.
    TaskDialog::queueAnswer(100);
    fatura().btnKayitFatura->click();

    ASSERT_EQ(TaskDialog::history().size(), sorular + 1);
    const TaskDialogRecord soru = TaskDialog::history().last();
    EXPECT_EQ(soru.title, QStringLiteral("İade Faturası"));
    // The amount is shown in Turkish format, with a dot between thousands and a comma before two
    // decimals, so -1250,5 reads -1.250,50.
    EXPECT_EQ(
        soru.instruction,
        QStringLiteral("Fatura Bedeli eksi (-1.250,50 TL): fatura İade Faturası olarak kaydedilsin mi?"));
    EXPECT_EQ(soru.buttons,
              (QStringList{QStringLiteral("İade Faturası Olarak Kaydet"), QStringLiteral("Düzelt")}));
    ASSERT_EQ(faturaSayisi(), once + 1);
    const int id = sonFatura().value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(sonFatura().value(QStringLiteral("FATURA_NO")).toString(), QStringLiteral("IADE-7"));
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE ID = %1 AND FATURA_BEDELI = -1250.5").arg(id)),
        1);
    EXPECT_EQ(uyarilar().last(), qMakePair(QStringLiteral("Fatura Kayıt İşlemi"),
                                           QStringLiteral("\"IADE-7\" Numaralı İade Faturası Kaydedildi")));
    EXPECT_TRUE(fatura().edtFatNo->text().isEmpty()) << "cleared for the next invoice";
}

TEST_F(Fatura, ADeclinedCreditNoteStoresNothingAndKeepsTheEntries)
{
    faturaGir(Satis, QStringLiteral("IADE-8"));
    fatura().edtFatBedeli->clear();
    yaz(fatura().edtFatBedeli, QStringLiteral("-300"));
    // Counts taken before the press, to show that the declined question changes nothing.
    const int once = faturaSayisi();
    const int uyariSayisi = uyarilar().size();
    const int sorular = TaskDialog::history().size();
    // This queued answer leads to no saving, as the following checks show.
    TaskDialog::queueAnswer(101);
    fatura().btnKayitFatura->click();
    EXPECT_EQ(TaskDialog::history().size(), sorular + 1) << "asked, and nothing more said";
    EXPECT_EQ(faturaSayisi(), once);
    EXPECT_EQ(uyarilar().size(), uyariSayisi);
    EXPECT_EQ(fatura().edtFatNo->text(), QStringLiteral("IADE-8"));
    // The amount is kept as -300 whole units of currency.
    EXPECT_EQ(fatura().edtFatBedeli->currency(), Currency::fromUnits(-300 * Currency::UnitsPerOne));
    EXPECT_FALSE(fatura().lcFatMusteri->text().isEmpty());

    // Corrected to a positive amount: stored without a question.
    fatura().edtFatBedeli->clear();
    yaz(fatura().edtFatBedeli, QStringLiteral("300"));
    // A positive amount saves straight away, and no new question joins the history.
    fatura().btnKayitFatura->click();
    EXPECT_EQ(TaskDialog::history().size(), sorular + 1);
    EXPECT_EQ(faturaSayisi(), once + 1);
    EXPECT_EQ(uyarilar().last().second, QStringLiteral("\"IADE-8\" Numaralı Fatura Kaydedildi"));
}

// --- The picture ---------------------------------------------------------------------

TEST_F(Fatura, ThePictureIsShownFullScreenAndStoredByteForByteWithTheInvoice)
{
    const QString yol = pngYaz(QStringLiteral("tarama.png"), Qt::darkGreen);
    // The next file dialog returns this path, as if the user had chosen it.
    FileDialog::setNextFileName(yol);
    fatura().btnFotoEkle->click();
    ASSERT_FALSE(fatura().imgFatura->isEmpty());
    const QImage resim = fatura().imgFatura->image();

    // A cancelled dialog keeps the picture.
    FileDialog::setNextFileName(QString());
    fatura().btnFotoEkle->click();
    EXPECT_EQ(fatura().imgFatura->image(), resim);

    // The double click opens the full-screen viewer modally with the same picture; a double click
    // inside the viewer closes it.
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, program.tamEkran);
        EXPECT_EQ(program.tamEkran->ImageEnView1->image(), resim);
        ciftTikla(program.tamEkran->ImageEnView1);
    });
    ciftTikla(fatura().imgFatura);
    EXPECT_TRUE(helper.done());
    EXPECT_FALSE(program.tamEkran->isVisible());
    EXPECT_EQ(fatura().imgFatura->image(), resim);

    faturaGir(Alis);
    fatura().btnKayitFatura->click();
    const int id = sonFatura().value(QStringLiteral("ID")).toInt();
    // Its file row is found by the new invoice's ID.
    const QVariantMap dosya = satir(QStringLiteral("SELECT * FROM DOSYALAR WHERE FATURA_ID = %1").arg(id));
    ASSERT_FALSE(dosya.isEmpty());
    QFile dosyaIcerigi(yol);
    ASSERT_TRUE(dosyaIcerigi.open(QIODevice::ReadOnly));
    const QByteArray bayt = dosyaIcerigi.readAll();
    // The stored bytes must equal the file's own bytes, not a re-encoded image; the name and size
    // are checked too.
    EXPECT_EQ(dosya.value(QStringLiteral("DOSYA")).toByteArray(), bayt);
    EXPECT_EQ(dosya.value(QStringLiteral("AD")).toString(), QStringLiteral("tarama.png"));
    EXPECT_EQ(dosya.value(QStringLiteral("BOYUT")).toInt(), bayt.size());
    EXPECT_TRUE(fatura().imgFatura->isEmpty()) << "the saved invoice's picture is cleared with it";
}

TEST_F(Fatura, APictureTheServerRefusesLeavesNoInvoiceAndKeepsTheEntries)
{
    // The trigger makes every picture insert fail, so the whole save must be refused.
    tabloyuReddet(QStringLiteral("DOSYALAR"));
    FileDialog::setNextFileName(pngYaz(QStringLiteral("red.png"), Qt::yellow));
    fatura().btnFotoEkle->click();
    faturaGir(Satis);
    const int once = faturaSayisi();
    const int uyariSayisi = uyarilar().size();
    fatura().btnKayitFatura->click();
    // Only the fixed first line with its CRLF is compared.
    EXPECT_TRUE(sonMesaj().startsWith(QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n")))
        << sonMesaj().toStdString();
    EXPECT_EQ(faturaSayisi(), once) << "no invoice without its picture";
    EXPECT_EQ(uyarilar().size(), uyariSayisi);
    EXPECT_EQ(fatura().edtFatNo->text(), QStringLiteral("A-2025/17"));
    EXPECT_FALSE(fatura().lcFatMusteri->text().isEmpty());
    // The picture stays as well, ready for another try.
    EXPECT_FALSE(fatura().imgFatura->isEmpty());
}

TEST_F(Fatura, AnEmptyPictureOpensAnEmptyViewerAndRemovingEmptiesTheView)
{
    FileDialog::setNextFileName(pngYaz(QStringLiteral("sil.png"), Qt::red));
    fatura().btnFotoEkle->click();
    ASSERT_FALSE(fatura().imgFatura->isEmpty());
    fatura().btnFotoSil->click();
    EXPECT_TRUE(fatura().imgFatura->isEmpty());

    // The viewer, opened on an empty view, shows nothing and closes on a double click as before.
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, program.tamEkran);
        EXPECT_TRUE(program.tamEkran->ImageEnView1->isEmpty());
        ciftTikla(program.tamEkran->ImageEnView1);
    });
    ciftTikla(fatura().imgFatura);
    EXPECT_TRUE(helper.done());
}

// --- Clearing and column length ------------------------------------------------------

TEST_F(Fatura, TheClearButtonEmptiesEveryEntryButKeepsTheKind)
{
    FileDialog::setNextFileName(pngYaz(QStringLiteral("temizle.png"), Qt::blue));
    fatura().btnFotoEkle->click();
    faturaGir(Satis);
    // Clear empties the entries, the look-ups and the picture, but keeps Satış as the kind along
    // with its page.
    fatura().BtnTemFatura->click();
    EXPECT_TRUE(fatura().edtFatNo->text().isEmpty());
    EXPECT_TRUE(fatura().edtFatTarihi->isEmpty());
    EXPECT_TRUE(fatura().edtFatBedeli->text().isEmpty());
    EXPECT_TRUE(fatura().edtFatAciklama->toPlainText().isEmpty());
    EXPECT_TRUE(fatura().lcFatMusteri->text().isEmpty());
    EXPECT_TRUE(fatura().lcFatIslemTuru->text().isEmpty());
    EXPECT_TRUE(fatura().lcFatSistem->text().isEmpty());
    EXPECT_TRUE(fatura().imgFatura->isEmpty());
    EXPECT_EQ(fatura().rgbFatTuru->itemIndex(), int(Satis));
    EXPECT_EQ(fatura().SayfaFatura->activePage(), fatura().syfFatSatis);
}

TEST_F(Fatura, ANumberLongerThanItsColumnIsCutSaysSoAndIsStoredAsShown)
{
    // Longer than the 30 characters the number field takes, Turkish letters included.
    const QString uzun = QStringLiteral("FTR-2025-ÇĞİÖŞÜ-0000000000000000000000");
    ASSERT_GT(uzun.size(), 30);
    // Pasting happens while the window is shown modally, as a user would paste. The pasted text is
    // cut to 30 characters and a notice is left on the field.
    ModalHelper helper([&](QWidget *) {
        fatura().edtFatNo->clear();
        fatura().edtFatNo->setFocus();
        QApplication::clipboard()->setText(uzun);
        QTest::keySequence(fatura().edtFatNo, QKeySequence::Paste);
        EXPECT_EQ(fatura().edtFatNo->text(), uzun.left(30));
        EXPECT_EQ(InputNotice::last(fatura().edtFatNo), QStringLiteral("En fazla 30 karakter girilebilir."));
        fatura().btnGeriFat->click();
    });
    // Opened through the purchase command, so the kind is already Alış.
    ana().barAction(QStringLiteral("dxBarButton23"))->trigger();
    ASSERT_TRUE(helper.done());

    // The cut number is saved with the fewest other entries a purchase needs.
    const QString kesik = fatura().edtFatNo->text();
    tarihYaz(fatura().edtFatTarihi, QStringLiteral("14.03.2025"));
    yaz(fatura().edtFatBedeli, QStringLiteral("10"));
    sec(fatura().lcFatFirma, program.dmKod->qryTedarikciFirma);
    fatura().btnKayitFatura->click();
    EXPECT_EQ(sonFatura().value(QStringLiteral("FATURA_NO")).toString(), kesik);
}

} // namespace
