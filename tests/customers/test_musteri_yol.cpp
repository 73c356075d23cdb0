// The roads between the customer view's handlers that lost or misplaced data:
// a search while a record is open, the navigator leaving a refused record, a
// given-up new customer, deleting (unsaved, with its own rows, held by others,
// gone elsewhere), saves the server refuses, and a search for '%'.
#include "MusteriTest.h"

#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/sql/SqlConnection.h"
#include "controls/widgets/ErrorReport.h"

#include <gtest/gtest.h>

namespace {

// Drives the customer view through the helpers it inherits from Musteri and checks each outcome in
// two places: on the screen, and in the database through direct SQL counts. Confirmation dialogs
// never wait for a user. Each answer is queued with TaskDialog::queueAnswer before the click that
// raises the dialog, and TaskDialog::history() is read afterwards. messages() and alerts() collect
// what the view told the user, so "isEmpty" checks prove that nothing was shown. Most tests start
// from the demo customer named here, which the third test requires to have persons or addresses.
const QString Yildiz = QStringLiteral("Özel Yıldız Hastanesi Sağlık Hizmetleri A.Ş.");

class MusteriYolu : public Musteri
{
protected:
    // The record's first phone, replaced as a user selects it and types over it.
    void telefonuDegistir(const QString &yeni)
    {
        // Focusing and selecting all first makes the typed text replace the old number instead of
        // being appended to it, so the stored phone is exactly the string given.
        v().edtTlf1->setFocus();
        v().edtTlf1->selectAll();
        yaz(v().edtTlf1, yeni);
    }
    // The condition is pasted after WHERE unchanged, so callers quote text values themselves, and
    // "1 = 1" counts every customer.
    int musteriSayisi(const QString &kosul)
    {
        return sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE ") + kosul);
    }
};

TEST_F(MusteriYolu, ASearchWhileEditingNeverSavesTheEditIntoAnotherCustomer)
{
    musteriyeGit(Yildiz);
    // The id is taken before any edit, so the checks below can tell whether the new phone landed
    // on this customer or on the one the search moved to.
    const QString id = musteriId();
    v().btnMusteriDuzenle->click();
    telefonuDegistir(QStringLiteral("0242 777 77 77"));

    // The lambda acts on the dialog that btnMusteriBul opens: it types a different customer's name
    // into the search box and closes the dialog. The assertion after the click requires the dialog
    // to have been handled.
    ModalHelper modal([&](QWidget *dialog) {
        yaz(program.genel->edtBulMusteri, QStringLiteral("Çınar"));
        ModalHelper::closeModal(dialog);
    });
    v().btnMusteriBul->click();
    ASSERT_TRUE(modal.done());
    // Whatever state the search left, a save that is still possible is completed, so the checks
    // see what a user pressing save would store.
    if (v().btnMusteriKaydet->isEnabled())
        v().btnMusteriKaydet->click();

    // Exactly one customer holds the new phone, and the next line requires that customer to be the
    // one that was edited.
    EXPECT_EQ(musteriSayisi(QStringLiteral("TEL = '0242 777 77 77'")), 1);
    EXPECT_EQ(musteriSayisi(QStringLiteral("TEL = '0242 777 77 77' AND ID = ") + id), 1);
}

TEST_F(MusteriYolu, TheNavigatorNeverStoresWhatSaveRefused)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    v().btnMusteriDuzenle->click();
    // The name and all three phones are emptied, so the save below must fail its own check and
    // produce MusteriMesaji.
    for (QLineEdit *editor : {static_cast<QLineEdit *>(v().edtAdi), static_cast<QLineEdit *>(v().edtTlf1),
                              static_cast<QLineEdit *>(v().edtTlf2), static_cast<QLineEdit *>(v().edtTlf3)}) {
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
    }
    v().btnMusteriKaydet->click();
    ASSERT_EQ(messages(), QStringList{MusteriMesaji});

    // Moving away would normally post the edit, so the navigator has to refuse for the same reason
    // the save button did.
    v().navMusteri->trigger(Navigator::Button::Next);

    EXPECT_EQ(messages(), (QStringList{MusteriMesaji, MusteriMesaji})) << "the navigator ran the same check";
    // The stored name is unchanged, which proves that neither the save nor the navigator wrote the
    // emptied record.
    EXPECT_EQ(musteriSayisi(QStringLiteral("ID = ") + id + QStringLiteral(" AND MUSTERI_AD = '") + Yildiz + "'"),
              1);
    EXPECT_EQ(musteri().state(), DataSetState::Edit);
    EXPECT_EQ(musteriId(), id) << "the refused record stays current";
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(MusteriYolu, NewThenCancelShowsTheCustomersListsAgain)
{
    musteriyeGit(Yildiz);
    // Both counts are taken on the saved customer, so cancelling must restore the same numbers,
    // not merely non-empty lists.
    const int kisiler = v().grMusteriKisi->model()->rowCount();
    const int adresler = v().grMusteriAdres->model()->rowCount();
    ASSERT_GT(kisiler + adresler, 0) << "the demo customer has persons or addresses";

    v().btnMusteriYeni->click();
    // A new record has no persons, so the person list must be empty while it is being entered.
    EXPECT_EQ(v().grMusteriKisi->model()->rowCount(), 0);
    v().btnMusteriIptal->click();

    EXPECT_EQ(v().grMusteriKisi->model()->rowCount(), kisiler);
    EXPECT_EQ(v().grMusteriAdres->model()->rowCount(), adresler);
}

TEST_F(MusteriYolu, ASaveOverAnotherDesktopsChangeAsksAndAnnouncesOnlyWhatWasSaved)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    v().btnMusteriDuzenle->click();
    telefonuDegistir(QStringLiteral("0216 111 11 11"));
    // A second connection with the program's own parameters plays the other desktop, changing the
    // same row behind the view.
    SqlConnection obur;
    obur.setParams(program.database().params());
    obur.connect();
    obur.execute(QStringLiteral("UPDATE MUSTERI SET TEL = '0216 222 22 22' WHERE ID = ") + id);

    // The first answer keeps the edit open. The checks that follow require the dialog to name the
    // other value ("0216 222 22 22"), announce nothing, and leave the typed phone in place.
    TaskDialog::queueAnswer(102); // "Vazgeç": think it over
    v().btnMusteriKaydet->click();
    ASSERT_EQ(TaskDialog::history().size(), 1);
    const TaskDialogRecord soru = TaskDialog::history().first();
    EXPECT_TRUE(soru.instruction.contains(QStringLiteral("başka bir kullanıcı"))) << soru.instruction.toStdString();
    EXPECT_TRUE(soru.content.contains(QStringLiteral("0216 222 22 22"))) << soru.content.toStdString();
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(musteri().state(), DataSetState::Edit);
    EXPECT_EQ(v().edtTlf1->text(), QStringLiteral("0216 111 11 11"));

    // The second save is answered with 100, so the user's value overwrites the other desktop's.
    // Exactly one alert and the Browse state follow.
    TaskDialog::queueAnswer(100); // "Benim Değişikliklerimi Kaydet"
    v().btnMusteriKaydet->click();
    EXPECT_EQ(deger(QStringLiteral("SELECT TEL FROM MUSTERI WHERE ID = ") + id).toString(),
              QStringLiteral("0216 111 11 11"));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(musteri().state(), DataSetState::Browse);
}

// --- Deleting ----------------------------------------------------------------------

TEST_F(MusteriYolu, DeletingAnUnsavedNewCustomerGivesItUpAndAnnouncesNothing)
{
    // "1 = 1" counts every customer, so the final check proves that nothing was inserted and
    // nothing was removed.
    const int musteriler = musteriSayisi(QStringLiteral("1 = 1"));
    yeniMusteri(QStringLiteral("Henüz Kaydedilmedi Ltd."));
    // The executor's current statement text is remembered; if deleting had built any statement,
    // the text would differ afterwards.
    const QString onceki = program.dmGenel->sqlCalistir.sql();
    v().btnMusteriSil->click();

    EXPECT_EQ(musteri().state(), DataSetState::Browse);
    EXPECT_EQ(program.dmGenel->sqlCalistir.sql(), onceki) << "no statement was run";
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(musteriSayisi(QStringLiteral("1 = 1")), musteriler);
}

TEST_F(MusteriYolu, ACustomerGoesWithItsPersonsAddressesAndAccounts)
{
    yeniMusteri(QStringLiteral("Silinecek Ticaret A.Ş."));
    v().btnMusteriKaydet->click();
    const QString id = musteriId();
    // The detail rows are written straight to the database, so the deletion has to find them
    // itself rather than rely on what the screen has loaded.
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO KISI (MUSTERI_ID, ADI) VALUES (%1, 'Kâzım')").arg(id));
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (%1, 'Merkez')").arg(id));
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO BANKA (MUSTERI_ID, IBAN) VALUES (%1, 'TR00')").arg(id));
    // The firm's own addresses use MUSTERI_ID -1, and deleting a customer must leave every one of
    // them in place.
    const int firmaAdresleri = sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES WHERE MUSTERI_ID = -1"));

    // Answer 100 confirms the deletion dialog.
    TaskDialog::queueAnswer(100);
    v().btnMusteriSil->click();

    EXPECT_EQ(musteriSayisi(QStringLiteral("ID = ") + id), 0);
    for (const char *tablo : {"KISI", "ADRES", "BANKA"})
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MUSTERI_ID = %2").arg(QLatin1String(tablo), id)),
                  0)
            << tablo;
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES WHERE MUSTERI_ID = -1")), firmaAdresleri);
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().last().second, QStringLiteral("\"Silinecek Ticaret A.Ş.\" Müşteri Silindi!"));
}

TEST_F(MusteriYolu, ACustomerWithABranchIsNotDeletedAndTheUserLearnsWhy)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    // The branch points at the customer through PARENT_ID. subeler may count more branches than
    // this one, and the message must quote that number, for example "1 şubesi" when only this one
    // exists.
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (%1, 'Yıldız Kadıköy Şubesi')").arg(id));
    const int subeler = sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE PARENT_ID = ") + id);

    // No answer is queued. The refusal is expected as a single message, and the customer row must
    // still be there.
    v().btnMusteriSil->click();

    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("%1 şubesi").arg(subeler)))
        << messages().first().toStdString();
    EXPECT_EQ(musteriSayisi(QStringLiteral("ID = ") + id), 1);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(MusteriYolu, ACustomerDeletedOnAnotherDesktopIsNotAnnouncedAsDeleted)
{
    yeniMusteri(QStringLiteral("Başkası Siliyor Ltd."));
    v().btnMusteriKaydet->click();
    const QString id = musteriId();
    program.dmGenel->con.execute(QStringLiteral("DELETE FROM MUSTERI WHERE ID = ") + id);
    alerts(); // the save's alert stays in the history; only new ones count below
    // Only alerts added after this count are compared below.
    const int oncekiUyarilar = alerts().size();

    TaskDialog::queueAnswer(100);
    v().btnMusteriSil->click();

    EXPECT_EQ(alerts().size(), oncekiUyarilar) << "no \"Silindi!\" for nothing deleted";
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains(QStringLiteral("bulunamadı"))) << messages().last().toStdString();
    // A negative find result means the view's list no longer holds the vanished customer.
    EXPECT_LT(musteri().find(QStringLiteral("ID"), id.toInt()), 0) << "the list caught up";
}

// --- A second save after the panel was cleared stores only what was typed ---------------

TEST_F(MusteriYolu, ASecondAddressWithoutCodesStoresNoCodes)
{
    // The test works on whichever customer is current when the fixture starts.
    const QString id = musteriId();
    sayfa(v().syfAdres);
    // Code fields are typed only when a value is given. After the first save, anything the second
    // address stores in those fields can only come from what the panel kept from the first one.
    const auto adresGir = [&](const QString &adres, const QString &postaKodu, const QString &adresKodu) {
        sec(v().lcAdresTuru, QStringLiteral("İş Adresi"));
        sec(v().lcIl, QStringLiteral("Ankara"));
        sec(v().lcIlce, QStringLiteral("Çankaya"));
        yaz(v().edtAdres, adres);
        if (!postaKodu.isEmpty())
            yaz(v().edtPostaKodu, postaKodu);
        if (!adresKodu.isEmpty())
            yaz(v().edtAdresKodu, adresKodu);
        v().btnKaydetMusteriAdr->click();
    };
    adresGir(QStringLiteral("Birinci Adres"), QStringLiteral("6420"), QStringLiteral("1234567"));
    adresGir(QStringLiteral("İkinci Adres"), QString(), QString());

    const QString kosul = QStringLiteral(" FROM ADRES WHERE MUSTERI_ID = ") + id + QStringLiteral(" AND ADRES_AD = ");
    // sayi reads the stored code as a number, so "6420" comes back as 6420.
    EXPECT_EQ(sayi(QStringLiteral("SELECT POSTA_KODU") + kosul + QStringLiteral("'Birinci Adres'")), 6420);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*)") + kosul +
                   QStringLiteral("'İkinci Adres' AND POSTA_KODU IS NULL AND ADRES_KODU IS NULL")),
              1)
        << "the first address's codes were stored again";
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

TEST_F(MusteriYolu, ASecondPersonWithoutAnExtensionStoresNoExtension)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    TfrmGenel &f = *program.genel;
    // Most fields are set with setText. The extension is typed only for the first person, so a
    // stored extension on the second one would have to be carried over from the first.
    const auto kisiGir = [&](const QString &adi, const QString &dahili) {
        f.edtAdi->setText(adi);
        f.edtSoyadi->setText(QStringLiteral("Demir"));
        f.edtTlf->setText(QStringLiteral("0216 345 80 00"));
        f.edtGsm->setText(QStringLiteral("0532 000 00 01"));
        f.edtEMail->setText(QStringLiteral("kisi@ornek.com.tr"));
        sec(f.lcMusteriSorumlusu, QStringLiteral("Zeynep Öztürk"));
        if (!dahili.isEmpty())
            yaz(f.edtDahili, dahili);
        f.btnKayit->click();
    };
    kisiGir(QStringLiteral("Birinci"), QStringLiteral("123456"));
    kisiGir(QStringLiteral("İkinci"), QString());

    const QString kosul = QStringLiteral(" FROM KISI WHERE MUSTERI_ID = ") + id + QStringLiteral(" AND ADI = ");
    EXPECT_EQ(sayi(QStringLiteral("SELECT DAHILI") + kosul + QStringLiteral("'Birinci'")), 123456);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*)") + kosul + QStringLiteral("'İkinci' AND DAHILI IS NULL")), 1)
        << "the first person's extension was stored again";
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

// --- Codes that start with 0 -------------------------------------------------------------

// The tax number and the postal code are kept in number columns, which drop a leading 0:
// what is stored is the number, and the screen shows the zeros again wherever it is read.
TEST_F(MusteriYolu, ATaxNumberAndAPostalCodeStartingWithZeroAreShownWithTheirZeros)
{
    const QString ad = QStringLiteral("Sıfır Başlı Ticaret Ltd.");
    yeniMusteri(ad);
    // Ten digits with a leading zero are typed. The number column stores 150015264, which is
    // checked at the end of this block.
    yaz(v().edtVergiNo, QStringLiteral("0150015264"));
    v().btnMusteriKaydet->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Müşteri Kayıt İşlemi"), "\"" + ad + "\" Kaydedildi"));
    const QString id = musteriId();
    EXPECT_EQ(deger("SELECT VERGI_NO FROM MUSTERI WHERE ID = " + id).toLongLong(), 150015264);

    sayfa(v().syfAdres);
    sec(v().lcAdresTuru, QStringLiteral("İş Adresi"));
    sec(v().lcIl, QStringLiteral("Ankara"));
    sec(v().lcIlce, QStringLiteral("Çankaya"));
    yaz(v().edtAdres, QStringLiteral("Kızılay"));
    // The postal code "06510" is stored as the number 6510.
    yaz(v().edtPostaKodu, QStringLiteral("06510"));
    v().btnKaydetMusteriAdr->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deger("SELECT POSTA_KODU FROM ADRES WHERE MUSTERI_ID = " + id).toInt(), 6510);
    // A person of the customer with a tax number of the same kind, stored elsewhere.
    program.dmGenel->con.execute("INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI, VERGI_NO) VALUES (" + id +
                                 ", 'Ayşe', 'Sıfırcı', 150015264)");

    // Opened again: another customer, then this one, read back from the database.
    musteriyeGit(QStringLiteral("Akdeniz Park Otel Turizm İşletmeleri A.Ş."));
    // The customer list is refreshed while another customer is current, and coming back makes the
    // view read the values from the database, not from the typed text.
    musteri().refresh();
    musteriyeGit(ad);
    // The stored 150015264 has nine digits and is shown padded back to ten, as "0150015264".
    EXPECT_EQ(v().edtVergiNo->text(), QStringLiteral("0150015264"));
    DataGrid *adresler = v().grMusteriAdres;
    const int postaKodu = adresler->model()->columnOfField(QStringLiteral("POSTA_KODU"));
    ASSERT_GE(postaKodu, 0);
    ASSERT_EQ(adresler->dataSet()->recordCount(), 1);
    // The stored 6510 is shown as "06510", five digits again.
    EXPECT_EQ(adresler->cellText(0, postaKodu), QStringLiteral("06510"));
    sayfa(v().syfPersonel);
    // The person row was inserted behind the view, so the person query is refreshed before its
    // grid is read.
    program.dmGenel->qryMusteriKisi.refresh();
    DataGrid *kisiler = v().grMusteriKisi;
    const int vergiNo = kisiler->model()->columnOfField(QStringLiteral("VERGI_NO"));
    ASSERT_GE(vergiNo, 0);
    ASSERT_EQ(kisiler->dataSet()->recordCount(), 1);
    EXPECT_EQ(kisiler->cellText(0, vergiNo), QStringLiteral("0150015264"));

    // Saved again, the ten digits pass the length check without a word; the number stays.
    v().btnMusteriDuzenle->click();
    // Focusing the field must not change its padded text. The save that follows must then pass its
    // length check with the ten digits and store the same number.
    v().edtVergiNo->setFocus();
    EXPECT_EQ(v().edtVergiNo->text(), QStringLiteral("0150015264"));
    yaz(v().edtTlf2, QStringLiteral("0312 555 00 01"));
    v().btnMusteriKaydet->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Müşteri Kayıt İşlemi"), "\"" + ad + "\" Kaydedildi"));
    EXPECT_EQ(deger("SELECT VERGI_NO FROM MUSTERI WHERE ID = " + id).toLongLong(), 150015264);
    EXPECT_EQ(v().edtVergiNo->text(), QStringLiteral("0150015264"));
}

// --- Saves the server refuses say why and keep the entries -----------------------------

TEST_F(MusteriYolu, ARefusedAddressSaysWhyAndKeepsTheEntries)
{
    // A rule of the firm's database the screen does not know about.
    program.dmGenel->con.execute(
        QStringLiteral("ALTER TABLE ADRES ADD CONSTRAINT CK_TEST_POSTA CHECK (POSTA_KODU IS NULL OR POSTA_KODU < 100)"));
    // The address count is taken before the attempt, so the check at the end proves the refused
    // row was not stored.
    const int adresler = sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES"));
    sayfa(v().syfAdres);
    sec(v().lcAdresTuru, QStringLiteral("İş Adresi"));
    sec(v().lcIl, QStringLiteral("Ankara"));
    sec(v().lcIlce, QStringLiteral("Çankaya"));
    yaz(v().edtAdres, QStringLiteral("Kızılay"));
    // 6420 is not below 100, so the server's CHECK rule refuses the insert.
    yaz(v().edtPostaKodu, QStringLiteral("6420"));
    v().btnKaydetMusteriAdr->click();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    const TaskDialogRecord mesaj = TaskDialog::history().first();
    EXPECT_TRUE(mesaj.content.startsWith(QStringLiteral("Kayıt İşlemi Yapılamadı!"))) << mesaj.content.toStdString();
    // The "+ 2" requires more than a separator after the fixed heading, so the server's reason
    // must be part of the visible text.
    EXPECT_GT(mesaj.content.size(), QStringLiteral("Kayıt İşlemi Yapılamadı!").size() + 2) << "and the reason";
    EXPECT_TRUE(mesaj.expandedText.contains(QStringLiteral("CK_TEST_POSTA"))) << "the server's text under details";
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES")), adresler);
    EXPECT_EQ(v().edtAdres->text(), QStringLiteral("Kızılay"));
    // Dots are removed before comparing, so a grouped display of the number still matches "6420".
    EXPECT_EQ(v().edtPostaKodu->text().remove(QLatin1Char('.')), QStringLiteral("6420"));
    EXPECT_TRUE(alerts().isEmpty());
}

// --- A wrong-looking IBAN is a warning the user may pass over -----------------------------

struct IbanUyarisi
{
    // Names the test case; the instantiation below uses it as the test's name suffix.
    const char *ad;
    // The answer queued for the IBAN warning.
    int cevap;   // 100 "Yine de Kaydet", 101 "Düzelt"
    // The number of BANKA rows expected to hold the wrong IBAN after the click.
    int kayit;   // accounts stored
};

// gtest uses this to print the case by name in failure output.
void PrintTo(const IbanUyarisi &c, std::ostream *os)
{
    *os << c.ad;
}

class IbanUyarisiTest : public MusteriYolu, public ::testing::WithParamInterface<IbanUyarisi>
{
};

TEST_P(IbanUyarisiTest, ComesBeforeAnythingIsStored)
{
    const QString hatali = QStringLiteral("TR34 0006 1005 1978 6457 8413 26"); // one check digit off
    musteriyeGit(Yildiz);
    sayfa(v().syfBanka);
    yaz(v().edtIBAN, hatali);
    // The answer is queued before the click, so the warning is answered without a user; "Düzelt"
    // is expected to store nothing.
    TaskDialog::queueAnswer(GetParam().cevap);
    v().btnMusteriBankaKayit->click();

    // The IBAN warning must be the first dialog of the click, before anything else asks or stores.
    ASSERT_GE(TaskDialog::history().size(), 1);
    EXPECT_TRUE(TaskDialog::history().first().instruction.contains(QStringLiteral("IBAN")))
        << TaskDialog::history().first().instruction.toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM BANKA WHERE IBAN = '") + hatali + "'"), GetParam().kayit);
    // When the save was given up, the wrong IBAN must stay in the field so the user can correct
    // it.
    if (GetParam().kayit == 0) {
        EXPECT_EQ(v().edtIBAN->text(), hatali) << "kept for correcting";
    }
}

INSTANTIATE_TEST_SUITE_P(Iban, IbanUyarisiTest,
                         ::testing::Values(IbanUyarisi{"YineDeKaydet", 100, 1}, IbanUyarisi{"Duzelt", 101, 0}),
                         [](const auto &info) { return std::string(info.param.ad); });

// --- Searching ----------------------------------------------------------------------------

TEST_F(MusteriYolu, ThePercentSignIsSearchedForLiterally)
{
    // The name begins with a literal '%', and the searches below must treat the characters typed
    // as plain text.
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, '%100 Yerli Üretim')"));
    SetSorguAc(&musteri(), true);
    program.genel->edtBulMusteri->setText(QStringLiteral("%1"));
    // "%1" matches only the inserted name. If '%' were taken as a wildcard, every name containing
    // a '1' would match as well.
    EXPECT_EQ(musteri().recordCount(), 1);
    program.genel->edtBulMusteri->setText(QStringLiteral("_"));
    // As a wildcard, "_" would match every non-empty name. Taken literally it matches none.
    EXPECT_EQ(musteri().recordCount(), 0);
    program.genel->edtBulMusteri->clear();
}

// --- Look-up lists over customers the view itself adds and deletes ----------------------

QStringList listedekiler(const QComboBox *lookup)
{
    // Item texts are returned in the look-up's own order.
    QStringList texts;
    for (int i = 0; i < lookup->count(); ++i)
        texts << lookup->itemText(i);
    return texts;
}

TEST_F(MusteriYolu, TheReferenceListOffersACustomerSavedSinceAndNoLongerOneDeleted)
{
    const QString kuyumcu = QStringLiteral("Geçici Kuyumculuk Ltd. Şti.");
    // The double quotes in this name must survive both the list and the lookup by bound parameter
    // at the end.
    const QString yeni = QStringLiteral("Öncü \"Referans\" Bilişim A.Ş.");
    // A customer nothing else holds, there before the view read its lists.
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD, AKTIF) VALUES (-1, ?, 1)"), {kuyumcu});
    SetSorguAc(&musteri(), true);
    // The reference list is read once a customer came by a reference.
    musteriyeGit(QStringLiteral("Akdeniz Park Otel Turizm İşletmeleri A.Ş."));
    ASSERT_TRUE(v().lytMusteriRefGorunur());
    ASSERT_TRUE(listedekiler(v().lcMusteriRef).contains(kuyumcu));

    yeniMusteri(yeni);
    v().btnMusteriKaydet->click();
    ASSERT_EQ(musteri().state(), DataSetState::Browse);
    musteriyeGit(kuyumcu);
    TaskDialog::queueAnswer(100);
    v().btnMusteriSil->click();
    ASSERT_EQ(program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD = ?"), {kuyumcu})
                  .toInt(),
              0);

    // The next customer who came by a reference may name the one saved, not the one gone.
    yeniMusteri(QStringLiteral("Tavsiyeli Müşteri Ltd."));
    // The test relies on the choice at index 5 showing the reference list, which the next line
    // asserts.
    v().rgbUlasma->button(5)->click();
    ASSERT_TRUE(v().lytMusteriRefGorunur());
    const QStringList secenekler = listedekiler(v().lcMusteriRef);
    EXPECT_TRUE(secenekler.contains(yeni));
    EXPECT_FALSE(secenekler.contains(kuyumcu));
    sec(v().lcMusteriRef, yeni);
    v().btnMusteriKaydet->click();
    ASSERT_EQ(musteri().state(), DataSetState::Browse);
    // The self-join follows the new customer's REF_MUSTERI_ID to the referred customer, and that
    // customer's name must be the one saved earlier.
    EXPECT_EQ(program.dmGenel->con
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI M JOIN MUSTERI R ON R.ID = M.REF_MUSTERI_ID "
                                         "WHERE M.MUSTERI_AD = 'Tavsiyeli Müşteri Ltd.' AND R.MUSTERI_AD = ?"),
                          {yeni})
                  .toInt(),
              1);
}

// --- No error ends the program ----------------------------------------------------------

class Firlatan : public QObject
{
protected:
    // Only QEvent::User throws; every other event goes to QObject's own handling.
    bool event(QEvent *event) override
    {
        // The message text is what the test expects the user to see.
        if (event->type() == QEvent::User)
            throw SqlError(SqlErrorKind::Other, QStringLiteral("Deneme hatası."));
        return QObject::event(event);
    }
};

TEST_F(MusteriYolu, AnErrorEscapingAnActionIsShownAndTheProgramLivesOn)
{
    // sendEvent delivers the event synchronously, so the exception leaves the handler inside this
    // call. The test expects it to be caught on the way out, shown as exactly one message, and the
    // main window to stay visible.
    Firlatan nesne;
    QEvent olay(QEvent::User);
    QCoreApplication::sendEvent(&nesne, &olay);

    ASSERT_EQ(messages(), QStringList{QStringLiteral("Deneme hatası.")});
    EXPECT_TRUE(ana().isVisible());
}

} // namespace
