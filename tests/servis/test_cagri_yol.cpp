// A call's work on its own page in the running program, as a technician's day goes: the
// call is given to a technician, the paper form's number comes from his book (refusals
// keep what was typed), parts and labour are entered and saved, the device goes to the
// workshop by cargo and comes back, the call is closed, the service form is printed to
// PDF and read back, and the customer's text tells only what they may see. Then the
// staff form's book page shows the form with its call.
#include "ServisTest.h"

#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "servis/uCagri.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"
#include "staff/uPersonel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Every clock-based result in this file follows from this fixed time, which SabitSaat starts at:
// the form's day, the print time, how late a shipment is and which call is due first.
const QDateTime Simdi(QDate(2026, 5, 18), QTime(9, 0));
using Alert = QPair<QString, QString>;

// Runs pdftotext with layout kept and returns what it writes to standard output. If it does not
// finish within 30 seconds, or cannot be started, waitForFinished returns false and the marker
// string comes back instead. The contains checks then fail and print that marker rather than an
// empty text.
QString pdfMetni(const QString &dosya)
{
    QProcess p;
    // "-" as the output file sends the text to standard output, which is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dosya, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The running program on a stored connection with the service data loaded, plus company details, a
// labour rate, one form book for each of two technicians, and two products. The path test below
// reads all of these back from the page and the printed form.
class CagriYolu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        veri.kur(con());
        // The printed form must show this name, phone and e-mail.
        con().execute(QStringLiteral("UPDATE FIRMA SET AD = 'Işıklı Güvenlik Sistemleri Ltd. Şti.', "
                                     "TEL = '0216 555 10 20', EMAIL = 'servis@isikli.com.tr'"));
        // With an hourly rate of 600, a 1.5 hour labour row shows 600,00 as its unit price and
        // adds 900 to the TL total.
        con().execute(QStringLiteral("UPDATE AYARLAR SET ISCILIK_SAAT_UCRETI = 600"));
        // The first technician's book runs from 101 to 150, so 50 forms. The page offers 101 as
        // the next free form, and the count drops to 49 once 104 is used.
        con().execute(QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, TESLIM_TAR) "
                                     "VALUES (?, 101, 150, 50, '02.01.2026')"),
                      {veri.teknisyen1});
        // The second technician's book; typing 205 on a call of the first technician is refused,
        // naming this book's owner.
        con().execute(QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, TESLIM_TAR) "
                                     "VALUES (?, 201, 250, 50, '02.01.2026')"),
                      {veri.teknisyen2});
        // Sale price 350 in currency 1; adding this product puts 350,00 in the unit price column.
        con().execute(QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, FIYAT_SATIS, PARA_BIRIMI) "
                                     "VALUES (9101, 'Güç Kaynağı 12V 5A', 350, 1)"));
        // Currency 2 shows as USD in the items table, and its amounts are totalled apart from TL.
        con().execute(QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, FIYAT_SATIS, PARA_BIRIMI) "
                                     "VALUES (9102, 'Dome Kamera 4MP', 85, 2)"));
    }
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        ana().hide();
        // A dialog or window still open after a test makes it fail here.
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    SqlConnection &con() { return program.dmGenel->con; }
    // First value of the query as an int; a value that is not a number gives 0 from toInt.
    int sayi(const QString &sql, const QVariantList &params = {}) { return con().scalar(sql, params).toInt(); }
    // The content of the last TaskDialog recorded, which is where a refused save puts its reason.
    // Returns empty when no dialog has been shown.
    QString sonMesaj() const
    {
        const QList<TaskDialogRecord> kayitlar = TaskDialog::history();
        return kayitlar.isEmpty() ? QString() : kayitlar.last().content;
    }
    // Picks the first item whose text starts with the given text. A missing item fails the ASSERT,
    // which returns only from this helper, so the calling test goes on.
    static void sec(QComboBox *cb, const QString &metin)
    {
        const int i = cb->findText(metin, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << metin.toStdString();
        cb->setCurrentIndex(i);
    }
    // An empty string for a cell with no item, so a check on such a cell fails by value instead of
    // crashing.
    static QString hucre(QTableWidget *t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
    // Opens the call list through its toolbar action, then the call's page. The view keeps one
    // TfrmCagri: later cagriGoster calls show other calls on the same page, as the path test does
    // with its second call.
    TfrmCagri *cagriSayfasi(int id)
    {
        ana().findChild<QAction *>(QStringLiteral("btnBarCagriListesi"))->trigger();
        ServisGorunumu()->cagriGoster(id);
        return ServisGorunumu()->frmCagri;
    }

    TestSeams seams;
    TestProgram program;
    ServisVerisi veri;
    SabitSaat saat{Simdi};
    // The PDFs printed by the tests go here and are removed with the fixture.
    QTemporaryDir klasor;
};

TEST_F(CagriYolu, AssignFormPartsCargoCloseAndPrint)
{
    Servis::YeniCagri yeni = veri.cagri();
    yeni.kurumId = veri.kurum;
    // Its guarantee ends before the fixed day, so the printed form states the guarantee as ended.
    yeni.sistemId = veri.sistem(con(), QDate(2025, 12, 31)); // out of guarantee
    const int id = Servis::cagriAc(con(), yeni, veri.kullanici).id;
    TfrmCagri *f = cagriSayfasi(id);
    ASSERT_EQ(f->cagri().id, id);
    // Before a technician is assigned, the label shows this text in place of a range of forms.
    EXPECT_EQ(f->lblKalanFormlar->text(), QStringLiteral("Çağrıya teknisyen atanmadı"));

    // Given to Kemal: the call moves on and his book is offered.
    saat.ilerlet(5);
    // Assigning moves the call on; the label then shows his book's range and count, and the field
    // offers the lowest free number.
    sec(f->cbTeknisyen, QStringLiteral("Kemal Işık"));
    f->btnTeknisyenAta->click();
    EXPECT_EQ(f->cagri().durumAdi, QStringLiteral("Teknisyen Atandı"));
    EXPECT_EQ(f->lblKalanFormlar->text(), QStringLiteral("101–150 (50 form)"));
    EXPECT_EQ(f->edtSfNo->placeholderText(), QStringLiteral("Sıradaki boş form: 101"));

    // Numbers that cannot be his are refused with the reason; what was typed stays.
    struct Ret
    {
        const char *sfNo;
        QString neden;
    };
    // Three refusals: a number from another technician's book, a number in no book, and a text
    // with a letter in it. Each one shows the refusal heading and the reason, and leaves the field
    // as typed.
    for (const Ret &r : {Ret{"205", QStringLiteral("205 numaralı form Ayşe Öztürk adlı personelin defterinde; "
                                                    "çağrının teknisyeni Kemal Işık.")},
                         Ret{"175", QStringLiteral("175 numaralı form hiçbir servis form defterinde yok.")},
                         Ret{"1O5", QStringLiteral("Servis Formu No bir sayı olmalıdır.")}}) {
        f->edtSfNo->setText(QLatin1String(r.sfNo));
        f->btnServisFormu->click();
        EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n") + r.neden);
        EXPECT_EQ(f->edtSfNo->text(), QLatin1String(r.sfNo));
    }
    // None of the refused numbers was recorded as used.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTER_HAREKET")), 0);
    f->edtSfNo->setText(QStringLiteral("104"));
    f->btnServisFormu->click();
    // An accepted number clears the field and lists the form with the day it was used. The book
    // then has one form fewer.
    EXPECT_TRUE(f->edtSfNo->text().isEmpty());
    EXPECT_TRUE(f->lblFormlar->text().startsWith(QStringLiteral("104 (18.05.2026)"))) << f->lblFormlar->text().toStdString();
    EXPECT_EQ(f->lblKalanFormlar->text(), QStringLiteral("101–150 (49 form)"));
    // The same number on another call is refused.
    const int ikinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    // The second call is given to the same technician, so only the earlier use of 104 can cause
    // this refusal.
    Servis::teknisyenAta(con(), Servis::cagriOku(con(), ikinci), veri.teknisyen1, QString(), veri.kullanici);
    ServisGorunumu()->cagriGoster(ikinci);
    f->edtSfNo->setText(QStringLiteral("104"));
    f->btnServisFormu->click();
    // The refusal names the call that already holds the form, by its number.
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n104 numaralı form daha önce \"2026-000001\" "
                                         "numaralı çağrıda kullanıldı."));
    ServisGorunumu()->cagriGoster(id);
    f->edtSfNo->clear();

    // Parts and labour: the sale price comes in, is changed, and the list is saved at once.
    saat.ilerlet(60);
    // The state is changed through Servis, and yenile makes the page read it. This internal state
    // and its note must later stay out of the customer's text.
    Servis::durumDegistir(con(), f->cagri(), durum::ParcaBekleniyor, QStringLiteral("Depoda yok, tedarikçiye sorulacak"),
                          veri.teknisyen1);
    f->yenile();
    sec(f->cbUrun, QStringLiteral("Güç Kaynağı 12V 5A"));
    f->edtMiktar->setValue(2);
    f->btnMalzemeEkle->click();
    sec(f->cbUrun, QStringLiteral("Dome Kamera 4MP"));
    f->edtMiktar->setValue(1);
    f->btnMalzemeEkle->click();
    f->edtIscilikSaat->setValue(1.5);
    // Three rows: 2 × the power supply at 350, 1 × the camera at 85 USD, and 1.5 hours of labour
    // at 600.
    f->btnIscilikEkle->click();
    ASSERT_EQ(f->twKalemler->rowCount(), 3);
    EXPECT_EQ(hucre(f->twKalemler, 0, 2), QStringLiteral("350,00"));
    EXPECT_EQ(hucre(f->twKalemler, 1, 3), QStringLiteral("USD"));
    EXPECT_EQ(hucre(f->twKalemler, 2, 2), QStringLiteral("600,00"));
    // Editing a unit price updates its row at once: 2 × 325 = 650,00 TL. The total is 650 + 900 =
    // 1.550,00 TL plus 85 USD, each currency on its own.
    f->twKalemler->item(0, 2)->setText(QStringLiteral("325"));
    EXPECT_EQ(hucre(f->twKalemler, 0, 4), QStringLiteral("650,00 TL"));
    EXPECT_EQ(f->lblToplam->text(), QStringLiteral("Toplam: 1.550,00 TL + 85,00 USD"));
    // The rows stay only in the table until btnKalemKaydet is clicked.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_KALEM")), 0) << "nothing before the save";
    // A price that is no number: refused, the table as typed.
    f->twKalemler->item(1, 2)->setText(QStringLiteral("seksen"));
    // The refusal names the second row and its product. Nothing is written, not even the valid
    // first row, and the typed text stays.
    f->btnKalemKaydet->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n2. satır (Dome Kamera 4MP): Birim fiyat bir "
                                         "sayı olmalıdır."));
    EXPECT_EQ(hucre(f->twKalemler, 1, 2), QStringLiteral("seksen"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_KALEM")), 0);
    // A comma decimal is accepted; 80,5 saves as 80.5 and the USD part of the total becomes 80,50.
    f->twKalemler->item(1, 2)->setText(QStringLiteral("80,5"));
    f->btnKalemKaydet->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_KALEM WHERE SERVIS_ID = ?"), {id}), 3);
    // The price is read as hundredths so it compares as a whole number: 325 × 100 = 32500. This is
    // the edited price, not the product's 350.
    EXPECT_EQ(sayi(QStringLiteral("SELECT CAST(BIRIM_FIYAT * 100 AS INTEGER) FROM SERVIS_KALEM "
                                  "WHERE SERVIS_ID = ? AND URUN_ID = 9101"),
                   {id}),
              32500);
    EXPECT_EQ(f->lblToplam->text(), QStringLiteral("Toplam: 1.550,00 TL + 80,50 USD"));

    // The recorder goes to the workshop by PTT (3 days) and is not back at closing time.
    sec(f->cbKargoFirmasi, QStringLiteral("PTT Kargo"));
    f->edtTakipNo->setText(QStringLiteral("KP1234567890"));
    sec(f->cbYon, QStringLiteral("Giden"));
    f->edtGonderim->setDate(Simdi.date());
    // The estimated arrival is shown before the shipment is added: the sending day plus three days
    // for the chosen firm.
    EXPECT_EQ(f->lblTahminiVaris->text(), QStringLiteral("21.05.2026"));
    f->btnKargoEkle->click();
    ASSERT_EQ(f->twKargo->rowCount(), 1);
    EXPECT_EQ(hucre(f->twKargo, 0, 1), QStringLiteral("KP1234567890"));
    EXPECT_EQ(hucre(f->twKargo, 0, 4), QStringLiteral("21.05.2026"));
    EXPECT_EQ(hucre(f->twKargo, 0, 5), QStringLiteral("Yolda"));

    // Four days on it is late, in the list too.
    saat.ayarla(Simdi.addDays(4));
    // Four days after sending is one day past the estimate; after a reload the row reads as one
    // day late.
    f->yenile();
    EXPECT_EQ(hucre(f->twKargo, 0, 5), QStringLiteral("Gecikti (1 gün)"));
    TCagriListesi *liste = ServisGorunumu()->frmCagriListesi;
    liste->yenile();
    // The call's row in the list's query; the test uses the same row number for the grid's model
    // index and its cell text.
    const int satir = liste->qryCagri.find(QStringLiteral("ID"), id);
    ASSERT_GE(satir, 0);
    QAbstractItemModel *model = liste->grCagri->view()->model();
    EXPECT_TRUE(TCagriListesi::kargoGecikmisSatir(model->index(satir, 0)));
    // Column 10 of the list carries the late shipment's note.
    EXPECT_EQ(liste->grCagri->cellText(satir, 10), QStringLiteral("Kargo gecikti (1 gün)"));
    EXPECT_TRUE(liste->lblBilgi->text().contains(QStringLiteral("1 kargosu gecikmiş")))
        << liste->lblBilgi->text().toStdString();

    // Closing asks about the shipment; given up, nothing changes and the entries stay.
    sec(f->cbKapanisDurumu, QStringLiteral("Tamamlandı"));
    f->edtYapilanIslem->setPlainText(QStringLiteral("Güç kaynağı değiştirildi, kayıt cihazı onarıldı."));
    // The answer is queued before the click so the close's question takes it.
    TaskDialog::queueAnswer(101); // "Vazgeç"
    f->btnKapat->click();
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_EQ(TaskDialog::history().last().instruction,
              QStringLiteral("Çağrının teslim alınmamış 1 kargo gönderimi var."));
    // Giving up leaves the call open and the typed work text in place.
    EXPECT_FALSE(Servis::cagriOku(con(), id).kapali());
    EXPECT_EQ(f->edtYapilanIslem->toPlainText(), QStringLiteral("Güç kaynağı değiştirildi, kayıt cihazı onarıldı."));

    // It arrives, the repaired device comes back with Yurtiçi and arrives.
    f->twKargo->setCurrentCell(0, 0);
    f->edtTeslim->setDate(Simdi.date().addDays(4));
    // Delivery is recorded on the selected row; its status column then shows the delivery day,
    // four days after the fixed day.
    f->btnTeslimAl->click();
    EXPECT_EQ(hucre(f->twKargo, 0, 5), QStringLiteral("22.05.2026"));
    sec(f->cbKargoFirmasi, QStringLiteral("Yurtiçi Kargo"));
    sec(f->cbYon, QStringLiteral("Gelen"));
    f->edtTakipNo->setText(QStringLiteral("YK998877"));
    f->edtGonderim->setDate(Simdi.date().addDays(4));
    f->btnKargoEkle->click();
    ASSERT_EQ(f->twKargo->rowCount(), 2);
    f->twKargo->setCurrentCell(1, 0);
    f->edtTeslim->setDate(Simdi.date().addDays(4));
    // Both shipments are delivered, so none is left for the close to ask about.
    f->btnTeslimAl->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_KARGO WHERE SERVIS_ID = ? AND TESLIM_TARIHI IS NOT NULL"),
                   {id}),
              2);

    // Now it closes without a question: its form number is on it.
    const int soruOnce = int(TaskDialog::history().size());
    f->btnKapat->click();
    EXPECT_EQ(TaskDialog::history().size(), soruOnce) << sonMesaj().toStdString();
    EXPECT_TRUE(Servis::cagriOku(con(), id).kapali());

    // The printed form, read back.
    const QString pdf = klasor.filePath(QStringLiteral("form.pdf"));
    // The file dialog takes this name without showing, so the print goes straight to this path.
    FileDialog::setNextFileName(pdf);
    f->btnYazdir->click();
    // The form's text must hold the company details, title, call and form numbers, opening time,
    // customer, contact and site, guarantee state, fault, work done, items and totals, tracking
    // number, both signature captions and the technician.
    const QString metin = pdfMetni(pdf);
    for (const QString &beklenen :
         {QStringLiteral("Işıklı Güvenlik Sistemleri Ltd. Şti."), QStringLiteral("0216 555 10 20"),
          QStringLiteral("servis@isikli.com.tr"), QStringLiteral("SERVİS FORMU"), QStringLiteral("2026-000001"),
          QStringLiteral("104"), QStringLiteral("18.05.2026 09:00"), QStringLiteral("Deniz Lojistik A.Ş."),
          QStringLiteral("Selin Aydın"), QStringLiteral("Deniz Depo Tuzla"),
          QStringLiteral("Garanti Dışı (31.12.2025 tarihinde bitti)"), QStringLiteral("Görüntü Gelmiyor"),
          QStringLiteral("Güç kaynağı değiştirildi, kayıt cihazı onarıldı."), QStringLiteral("Güç Kaynağı 12V 5A"),
          QStringLiteral("650,00 TL"), QStringLiteral("İşçilik"), QStringLiteral("Toplam: 1.550,00 TL + 80,50 USD"),
          QStringLiteral("KP1234567890"), QStringLiteral("Teknisyen İmza"), QStringLiteral("Müşteri İmza"),
          QStringLiteral("Kemal Işık")})
        EXPECT_TRUE(metin.contains(beklenen)) << beklenen.toStdString() << "\n" << metin.toStdString();
    // The save is also announced as an alert in VeyMsg, naming the call.
    EXPECT_TRUE(ana().VeyMsg->history().contains(
        Alert(QStringLiteral("Servis Formu Yazdır"),
              QStringLiteral("\"2026-000001\" Numaralı Çağrının Servis Formu Kaydedildi"))));

    // The customer's text: the states they may see, not the internal one or its note.
    const QString bilgi = f->edtMusteriBilgi->toPlainText();
    // The customer sees the final state and the earlier assignment. The waiting-for-parts state,
    // its note, the technician's name and the work text are kept out.
    EXPECT_TRUE(bilgi.contains(QStringLiteral("2026-000001 numaralı servis çağrınızın durumu: Tamamlandı")))
        << bilgi.toStdString();
    EXPECT_TRUE(bilgi.contains(QStringLiteral("Teknisyen Atandı")));
    for (const char *gizli : {"Parça Bekleniyor", "tedarikçi", "Kemal", "onarıldı"})
        EXPECT_FALSE(bilgi.contains(QString::fromUtf8(gizli))) << gizli;
    f->btnBilgiKopyala->click();
    // Copy puts exactly the shown text on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), bilgi);
    const QString bilgiPdf = klasor.filePath(QStringLiteral("bilgi.pdf"));
    FileDialog::setNextFileName(bilgiPdf);
    f->btnBilgiPdf->click();
    const QString bilgiMetni = pdfMetni(bilgiPdf);
    // The customer PDF carries its heading and the same filtering of states.
    EXPECT_TRUE(bilgiMetni.contains(QStringLiteral("Müşteri Bilgilendirme"))) << bilgiMetni.toStdString();
    EXPECT_TRUE(bilgiMetni.contains(QStringLiteral("Tamamlandı")));
    EXPECT_FALSE(bilgiMetni.contains(QStringLiteral("Parça Bekleniyor")));

    // The staff form's book page: the form with its call, and what is left in the book.
    ana().show();
    TfrmPersonel &p = *program.personel;
    DataSet &personel = program.dmGenel->qryPersonel;
    SetSorguAc(&personel, true);
    // The staff form opens on the first technician's record; qrySFD then holds his one book.
    ASSERT_TRUE(personel.locate(QStringLiteral("ID"), veri.teknisyen1));
    p.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(program.dmGenel->qrySFD.recordCount(), 1);
    // The remaining-forms column is the last column in vSFD.
    const int kalanSutun = int(p.vSFD->columns().size()) - 1;
    EXPECT_EQ(p.vSFD->cellText(0, kalanSutun), QStringLiteral("49 form kaldı"));
    ASSERT_EQ(program.dmGenel->qrySFDHareket.recordCount(), 1);
    // The form's use row shows the call number with its customer, and the form number in column 4.
    EXPECT_EQ(p.vSF->cellText(0, 2), QStringLiteral("2026-000001 — Deniz Lojistik A.Ş."));
    EXPECT_EQ(p.vSF->cellText(0, 4), QStringLiteral("104"));
    p.hide();
}

// A technician's day: his open calls by due time, the most late first, and the forms
// left in his books under the list.
TEST_F(CagriYolu, ATechniciansDayListsHisOpenCallsByDueTimeWithTheFormsLeft)
{
    Servis::YeniCagri yeni = veri.cagri();
    yeni.teknisyenId = veri.teknisyen1;
    const int sonra = Servis::cagriAc(con(), yeni, veri.kullanici).id; // due 10:00
    // With the clock three hours back, the next call is due earlier and is late at the fixed time.
    saat.ayarla(Simdi.addSecs(-3 * 3600));
    const int gec = Servis::cagriAc(con(), yeni, veri.kullanici).id; // due 07:00, late
    Servis::YeniCagri baskasi = veri.cagri();
    baskasi.teknisyenId = veri.teknisyen2;
    // A call for the other technician; the filter leaves it out.
    Servis::cagriAc(con(), baskasi, veri.kullanici);
    // A closed call of his, holding form 101. Closed calls are left out of the list, and using the
    // form leaves 49 in the book.
    const int kapali = Servis::cagriAc(con(), yeni, veri.kullanici).id;
    Servis::Kapanis k;
    k.sfNo = 101;
    // Closed through Servis with a Kapanis that carries the form number.
    Servis::kapat(con(), Servis::cagriOku(con(), kapali), durum::Tamamlandi, QStringLiteral("Tamam."), veri.kullanici,
                  k);
    saat.ayarla(Simdi);

    ana().findChild<QAction *>(QStringLiteral("btnBarCagriListesi"))->trigger();
    TCagriListesi *l = ServisGorunumu()->frmCagriListesi;
    const int satir = l->lcTeknisyen->findText(QStringLiteral("Kemal Işık"));
    ASSERT_GE(satir, 0);
    // The lookup is set by the record's ID, read from its list source at the row of the shown
    // name; setting it filters the list at once.
    l->lcTeknisyen->setEditValue(
        l->lcTeknisyen->listSource()->valueAt(satir, l->lcTeknisyen->listSource()->fieldIndex(QStringLiteral("ID"))));
    // Only his two open calls remain, ordered by due time, so the late one comes first.
    ASSERT_EQ(l->qryCagri.recordCount(), 2);
    const int idSutunu = l->qryCagri.fieldIndex(QStringLiteral("ID"));
    EXPECT_EQ(l->qryCagri.valueAt(0, idSutunu).toInt(), gec);
    EXPECT_EQ(l->qryCagri.valueAt(1, idSutunu).toInt(), sonra);
    // The info line counts the calls, the late ones, and the forms left in his books.
    EXPECT_EQ(l->lblBilgi->text(), QStringLiteral("2 çağrı, 1 gecikmiş — Kalan Servis Formları: 101–150 (49 form)"));
}

} // namespace

namespace {

// The pictures of the README: a demo call's work and its printed form. Run on purpose:
//   EKRAN_GORUNTUSU=docs/screenshots ./tests/test_servis --gtest_also_run_disabled_tests
//       --gtest_filter='*EkranGoruntusu*'
TEST(CagriEkranGoruntusu, DISABLED_TheCallsWorkAndItsPrintedForm)
{
    // Without the folder in the environment the test skips, even when disabled tests are run.
    const QString klasor = qEnvironmentVariable("EKRAN_GORUNTUSU");
    if (klasor.isEmpty())
        GTEST_SKIP() << "EKRAN_GORUNTUSU names the folder";
    TestSeams seams;
    // The demo content database, not the fixture's service data.
    TestProgram program(TestDatabase::Content::Demo);
    program.storeConnection();
    program.start();
    SqlConnection &con = program.dmGenel->con;
    // The lowest call number with a delivered shipment, so the pictures show a call with a cargo
    // history. If there is none, NULL turns into 0 and the ASSERT fails.
    const int id = con.scalar(QStringLiteral("SELECT MIN(SERVIS_ID) FROM SERVIS_KARGO WHERE TESLIM_TARIHI IS NOT NULL"))
                       .toInt();
    ASSERT_GT(id, 0);
    program.ana->show();
    program.ana->findChild<QAction *>(QStringLiteral("btnBarCagriListesi"))->trigger();
    ServisGorunumu()->cagriGoster(id);
    TfrmCagri *f = ServisGorunumu()->frmCagri;
    // The call's page on its own, at a desktop's size.
    TfrmCagri ayri;
    ayri.resize(1180, 700);
    ASSERT_TRUE(ayri.goster(id));
    // Tab index 2 is the one the picture is taken of.
    ayri.sayfalar->setCurrentIndex(2);
    ayri.show();
    QCoreApplication::processEvents();
    // Taken after processEvents so the layout and paint have run.
    EXPECT_TRUE(ayri.grab().save(klasor + QStringLiteral("/cagri-malzeme.png")));
    ayri.hide();
    const QString pdf = klasor + QStringLiteral("/servis-formu.pdf");
    FileDialog::setNextFileName(pdf);
    f->btnYazdir->click();
    // pdftoppm renders the form at 70 dpi as a PNG named from the given prefix. With -singlefile
    // only the first page is made and no page number is added to the name; an exit code of 0 means
    // it worked.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                 QStringLiteral("-singlefile"), pdf, klasor + QStringLiteral("/servis-formu")}),
              0);
    // Only the PNG is kept in the folder.
    QFile::remove(pdf);
    program.ana->VeyMsg->closeAll();
    program.ana->hide();
}

} // namespace
