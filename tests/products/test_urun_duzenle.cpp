// A product's whole road: saved on the registration view, read back column by column,
// found in the product search under its group and its sub-group, opened again, changed,
// saved and deleted (or refused); lists growing through the "+" buttons; a database of
// the earlier version taking the product's new columns.
#include "UrunKayitFixture.h"

#include "common/uOrtakIslemler.h"
#include "controls/sql/SqlConnection.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/LookupComboBox.h"
#include "data/DatabaseSetup.h"
#include "products/uFrmUrunAra.h"
#include "products/uKodTablolari.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Template for reading one column of one product: %1 takes the column name and %2 the key as text,
// both filled by QString::arg in sutun.
const QString SutunSql = QStringLiteral("SELECT %1 FROM URUN WHERE ID = %2");

// Adds helpers to the UrunKayit fixture for the product search view, so each test can go from the
// registration view to the search and back.
class UrunYolu : public UrunKayit
{
protected:
    TfrmUrunAra &ara() { return *program.ana->frmUrunAra; }
    // The data set behind the search grid. aramaHucresi and aramadaAc use a row number found in it
    // directly as a grid row, so both expect the grid to list the rows in the data set's order.
    DataSet &stoktakiler() { return program.dmGenel->qryUrunStokta; }

    // Reads one stored column of one product through deger. The tests call isNull on the result
    // for columns they expect to be cleared.
    QVariant sutun(const char *alan, const QVariant &id)
    {
        return deger(SutunSql.arg(QLatin1String(alan), id.toString()));
    }
    // What the product search shows of a product, by column caption.
    QString aramaHucresi(const QString &urunAdi, const QString &baslik)
    {
        // A negative row means the product is not in the current list. The cell then reads
        // "<yok>", so a failing comparison shows that the product was missing rather than an empty
        // cell.
        const int satir = stoktakiler().find(QStringLiteral("URUN_ADI"), urunAdi);
        // Columns are looked up by caption, not by position, so the checks still hold if the
        // grid's column order changes.
        const QList<DataSetModel::Column> sutunlar = ara().grUrunAra->columns();
        for (int i = 0; i < sutunlar.size(); ++i) {
            if (sutunlar.at(i).caption == baslik)
                return satir < 0 ? QStringLiteral("<yok>") : ara().grUrunAra->cellText(satir, i);
        }
        // A caption that is not found records a failure without stopping the test. The empty
        // string returned makes the caller's comparison fail as well.
        ADD_FAILURE() << "no column " << baslik.toStdString();
        return {};
    }
    // Names of every row the search currently holds. They are sorted so that comparisons do not
    // depend on the grid's order.
    QStringList aramadakiler()
    {
        QStringList adlar;
        const int ad = stoktakiler().fieldIndex(QStringLiteral("URUN_ADI"));
        for (int satir = 0; satir < stoktakiler().recordCount(); ++satir)
            adlar << stoktakiler().valueAt(satir, ad).toString();
        adlar.sort();
        return adlar;
    }
    // Picking a node in the group tree filters the search. The first test shows that a group node
    // lists the products of all its sub-groups, and a sub-group node lists only its own.
    void aramadaGrupSec(const QString &grup) { sec(ara().tvUrunGrubu, grup); }
    // Double-clicks the product's row in the search, as the user opens it.
    void aramadaAc(const QString &urunAdi)
    {
        const int satir = stoktakiler().find(QStringLiteral("URUN_ADI"), urunAdi);
        // An ASSERT inside a void helper leaves only this helper, so each caller checks FrameModul
        // afterwards to stop the test.
        ASSERT_GE(satir, 0) << urunAdi.toStdString();
        QTableView *view = ara().grUrunAra->view();
        // The click point is the centre of the row's first cell, found through the view's model.
        const QPoint at = view->visualRect(view->model()->index(satir, 0)).center();
        // The single click makes the row current before the double-click opens it, as a user's
        // first click would.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // A product with every entry filled, saved; its key.
    QVariant tamUrunKaydet(const QString &ad)
    {
        // The entries the tests later read back but do not set here (brand, model, supplier,
        // serial and barcode numbers, currency, purchase price, features) come from urunGir.
        urunGir(ad);
        sec(v().edtUrunGrubuAlt, QStringLiteral("IP Kamera"));
        QTest::keyClicks(v().cxTextEdit2, QStringLiteral("KMR-01"));
        QTest::keyClicks(v().edtTedFirmaKodu, QStringLiteral("T-77"));
        v().edtAlisTarihi->setDate(QDate(2024, 2, 1));
        // The guarantee box is checked before its date and length are set. The first test later
        // unchecks it to see those columns cleared.
        v().gbGaranti->setChecked(true);
        v().edtGarantiTarihi->setDate(QDate(2024, 2, 15));
        v().edtGarantiSuresi->setValue(3);
        v().edtFiyatBakim->setValue(150);
        v().cbMuadil->setChecked(true);
        v().edtAciklama->setText(QStringLiteral("Tavan montajı"));
        v().btnKaydetUrun->click();
        // The key is looked up by name. Callers assert that it is valid, and that is where a
        // refused save shows up.
        return deger(QStringLiteral("SELECT ID FROM URUN WHERE URUN_ADI = ") + SqlMetni(ad));
    }
    // Opens a product from the search when nothing unsaved is pending, so no question comes up on
    // the way. The view must be left clean, as it is straight after a save.
    void sorulmadanAc(const QString &urunAdi)
    {
        ana().btnBarUrunListeleClick();
        aramadaAc(urunAdi);
        ASSERT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit);
        // On failure the collected messages are printed joined by "|", to show why no product was
        // opened.
        ASSERT_TRUE(v().acikUrunId().isValid()) << mesajlar().join(u'|').toStdString();
    }
};

TEST_F(UrunYolu, ASavedProductIsShownInTheSearchFoundUnderGroupAndSubGroupOpenedChangedAndSaved)
{
    const QVariant id = tamUrunKaydet(QStringLiteral("Dome Kamera"));
    ASSERT_TRUE(id.isValid()) << mesajlar().join(u'|').toStdString();

    // The search shows what was stored, the sub-group by name.
    ana().btnBarUrunListeleClick();
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmUrunAra);
    // Pairs of a column caption and the text expected in it. Dates show as dd.MM.yyyy, so 1
    // February 2024 reads "01.02.2024".
    const QList<QPair<QString, QString>> gosterilen = {
        {QStringLiteral("Ürün Grubu"), QStringLiteral("Kamera Güvenlik Sistemi")},
        {QStringLiteral("Ürün Alt Grubu"), QStringLiteral("IP Kamera")},
        {QStringLiteral("Ürün Kodu"), QStringLiteral("KMR-01")},
        {QStringLiteral("Tedarikçi Firma Kodu"), QStringLiteral("T-77")},
        {QStringLiteral("Alış Tarihi"), QStringLiteral("01.02.2024")},
        {QStringLiteral("Garanti Başlangıç Tarihi"), QStringLiteral("15.02.2024")},
        {QStringLiteral("Garanti Süresi (Yıl)"), QStringLiteral("3")},
        {QStringLiteral("Açıklama"), QStringLiteral("Tavan montajı")}};
    for (const auto &[baslik, metin] : gosterilen)
        EXPECT_EQ(aramaHucresi(QStringLiteral("Dome Kamera"), baslik), metin) << baslik.toStdString();

    // Found under its group and under its sub-group, not under the other sub-group.
    aramadaGrupSec(QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_EQ(aramadakiler(), QStringList{QStringLiteral("Dome Kamera")});
    aramadaGrupSec(QStringLiteral("IP Kamera"));
    EXPECT_EQ(aramadakiler(), QStringList{QStringLiteral("Dome Kamera")});
    aramadaGrupSec(QStringLiteral("Analog Kamera"));
    EXPECT_TRUE(aramadakiler().isEmpty());
    // Choosing its sub-group again puts the product back in the grid, so aramadaAc can find its
    // row.
    aramadaGrupSec(QStringLiteral("IP Kamera"));

    // Opened again: every entry as stored.
    aramadaAc(QStringLiteral("Dome Kamera"));
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit);
    EXPECT_EQ(v().acikUrunId(), id);
    EXPECT_EQ(v().edtUrunAdi->text(), QStringLiteral("Dome Kamera"));
    EXPECT_EQ(v().edtUrunGrubu->text(), QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_EQ(v().edtUrunGrubuAlt->text(), QStringLiteral("IP Kamera"));
    EXPECT_EQ(v().edtMarka->text(), QStringLiteral("Hikvision"));
    EXPECT_EQ(v().cxLookupComboBox1->text(), QStringLiteral("DS-2CD2143G2-I"));
    EXPECT_EQ(v().edtTedFirmaAdi->text(), QStringLiteral("Marmara Elektronik"));
    EXPECT_EQ(v().cxTextEdit2->text(), QStringLiteral("KMR-01"));
    EXPECT_EQ(v().edtTedFirmaKodu->text(), QStringLiteral("T-77"));
    EXPECT_EQ(v().edtSeriNo->text(), QStringLiteral("SN-1"));
    EXPECT_EQ(v().edtBarkodNo->text(), QStringLiteral("0869123"));
    EXPECT_EQ(v().edtAlisTarihi->date(), QDate(2024, 2, 1));
    EXPECT_TRUE(v().gbGaranti->isChecked());
    EXPECT_EQ(v().edtGarantiTarihi->date(), QDate(2024, 2, 15));
    // The guarantee length is read as an optional count of years; an empty field would give an
    // empty optional.
    EXPECT_EQ(v().edtGarantiSuresi->value(), std::optional<qint64>(3));
    EXPECT_EQ(v().cmbParaBirimi->currentText(), QStringLiteral("USD"));
    // Prices are formatted with a dot grouping thousands, a comma before the decimals and the
    // currency code after the amount.
    EXPECT_EQ(v().edtFiyatAlis->text(), QStringLiteral("1.234,50 USD"));
    EXPECT_EQ(v().edtFiyatBakim->text(), QStringLiteral("150,00 USD"));
    EXPECT_TRUE(v().cbMuadil->isChecked());
    EXPECT_EQ(v().edtAciklama->toPlainText(), QStringLiteral("Tavan montajı"));
    // The features come back in the order shown, which is the order used when the second one is
    // removed below.
    EXPECT_EQ(secilenOzellikler(), (QStringList{QStringLiteral("4 MP"), QStringLiteral("2.8 mm Sabit")}));
    EXPECT_TRUE(v().lblUrunDurumu->text().contains(QStringLiteral("Dome Kamera")));
    EXPECT_TRUE(v().btnSilUrun->isEnabled());
    // A product just opened counts as having no unsaved entries. The edits below are what turn
    // this flag on.
    EXPECT_FALSE(v().kaydedilmemisGirisVar());

    // Changed and saved: the same row, nothing else added.
    v().edtUrunAdi->clear();
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Dome Kamera 4MP"));
    sec(v().edtUrunGrubuAlt, QStringLiteral("Analog Kamera"));
    // Row 1 is the second feature, "2.8 mm Sabit", so only "4 MP" should remain stored.
    v().lbOzellik->setCurrentRow(1);
    v().btnSilOzellik->click();
    v().cbMuadil->setChecked(false);
    v().gbGaranti->setChecked(false);
    EXPECT_TRUE(v().kaydedilmemisGirisVar());
    v().btnKaydetUrun->click();
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Ürün Kayıt İşlemi"),
                                     QStringLiteral("\"Dome Kamera 4MP\" Ürünü Kaydedildi")));
    // Saving an opened product updates its row. One row in URUN shows that no second product was
    // created.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1);
    EXPECT_EQ(sutun("URUN_ADI", id).toString(), QStringLiteral("Dome Kamera 4MP"));
    // The stored sub-group key follows the choice of "Analog Kamera" made above.
    EXPECT_EQ(sutun("URUN_ALT_GRUP_ID", id).toInt(), 122);
    EXPECT_EQ(sutun("URUN_KODU", id).toString(), QStringLiteral("KMR-01"));
    // After these edits the maintenance fee reads 0, the guarantee flag is 0 and its start date is
    // NULL, not a leftover value.
    EXPECT_EQ(sutun("BAKIM_BEDELI", id).toInt(), 0);
    EXPECT_EQ(sutun("GARANTI", id).toInt(), 0);
    EXPECT_TRUE(sutun("GARANTI_BASLANGIC", id).isNull());
    EXPECT_EQ(sutun("STOKTA", id).toInt(), 1);
    // Removing a feature in the view and saving leaves exactly one URUN_OZELLIK row for this
    // product.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK WHERE URUN_ID = ") + id.toString()), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT OZELLIK_ID FROM URUN_OZELLIK WHERE URUN_ID = ") + id.toString()),
              110);
    // The view is ready for a new product, and the search shows the change.
    EXPECT_FALSE(v().acikUrunId().isValid());
    EXPECT_EQ(v().lblUrunDurumu->text(), QStringLiteral("Yeni Ürün"));
    ana().btnBarUrunListeleClick();
    aramadaGrupSec(QStringLiteral("Analog Kamera"));
    EXPECT_EQ(aramadakiler(), QStringList{QStringLiteral("Dome Kamera 4MP")});
    EXPECT_EQ(aramaHucresi(QStringLiteral("Dome Kamera 4MP"), QStringLiteral("Ürün Alt Grubu")),
              QStringLiteral("Analog Kamera"));
}

// Leaving an opened product that was changed asks first, as the other record screens do.
struct BirakmaCase
{
    // Used as the generated test name and as the printed form of the case.
    const char *ad;
    // The answer queued for the question: 100, 101 and 102 stand for "Kaydet", "Kaydetmeden Çık"
    // and "İptal", as the case names show.
    int cevap;
    // Whether the opened product was left, which also leaves the name field empty.
    bool birakildi;
    // URUN_ADI expected in the database afterwards. " 2" is typed after "Bullet", so only the
    // saving answer stores "Bullet 2".
    const char *kayitliAd;
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const BirakmaCase &c, std::ostream *os)
{
    *os << c.ad;
}

class UrunBirakma : public UrunYolu, public ::testing::WithParamInterface<BirakmaCase>
{
};

TEST_P(UrunBirakma, YeniUrunAsksAboutAChangedProduct)
{
    const QVariant id = tamUrunKaydet(QStringLiteral("Bullet"));
    sorulmadanAc(QStringLiteral("Bullet"));
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral(" 2"));
    // The answer has to be queued before the click, because the question is asked and answered
    // inside the click.
    TaskDialog::queueAnswer(GetParam().cevap);
    v().btnYeniUrun->click();
    // Exactly one question is asked, whichever answer is given.
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Kayıt Değişikliği"));
    // The product stays open only under İptal, for example case 102, where birakildi is false.
    EXPECT_EQ(v().acikUrunId().isValid(), !GetParam().birakildi);
    EXPECT_EQ(v().edtUrunAdi->text().isEmpty(), GetParam().birakildi);
    EXPECT_EQ(sutun("URUN_ADI", id).toString(), QString::fromUtf8(GetParam().kayitliAd));
}

INSTANTIATE_TEST_SUITE_P(Cevaplar, UrunBirakma,
                         ::testing::Values(BirakmaCase{"KaydetStoresTheChange", 100, true, "Bullet 2"},
                                           BirakmaCase{"KaydetmedenCikDropsIt", 101, true, "Bullet"},
                                           BirakmaCase{"IptalKeepsTheEntries", 102, false, "Bullet"}),
                         [](const ::testing::TestParamInfo<BirakmaCase> &info) {
                             // gtest builds each test name from this string, so the names may hold
                             // only letters, digits and underscores, which all three do.
                             return std::string(info.param.ad);
                         });

TEST_F(UrunYolu, DeletingIsRefusedWithTheReasonWhileInUseAndOtherwiseAskedFirst)
{
    const QVariant id = tamUrunKaydet(QStringLiteral("Zimmetli Kamera"));
    // An attached file, so the final deletion can be shown to remove the product's DOSYALAR rows
    // too.
    calistir(QStringLiteral("INSERT INTO DOSYALAR (URUN_ID, AD) VALUES (%1, 'urun.png')").arg(id.toString()));
    // An assignment to staff is the first thing that keeps the product from being deleted.
    calistir(QStringLiteral("INSERT INTO ZIMMET (AD, URUN_ID) VALUES ('Teknisyen kamerası', %1)")
                 .arg(id.toString()));
    sorulmadanAc(QStringLiteral("Zimmetli Kamera"));

    // Given to a member of staff: refused, saying why, without a question.
    v().btnSilUrun->click();
    // The only dialog is the refusal itself; no confirmation question is asked before it.
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_TRUE(mesajlar().first().contains(QStringLiteral("Bu ürün silinemez: bağlı 1 zimmet kaydı var.")))
        << mesajlar().first().toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1);
    EXPECT_EQ(v().acikUrunId(), id);

    // Installed in a system (the products an installation used): refused as well.
    calistir(QStringLiteral("DELETE FROM ZIMMET"));
    // This part runs only when the SISTEM_URUN table exists, checked through the Firebird
    // catalogue. That is why the number of dialogs is counted again afterwards.
    if (sayi(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SISTEM_URUN'")) >
        0) {
        // A SISTEM row with key 900 is inserted first, so the SISTEM_URUN row can refer to it.
        calistir(QStringLiteral("INSERT INTO SISTEM (ID) VALUES (900)"));
        calistir(QStringLiteral("INSERT INTO SISTEM_URUN (SISTEM_ID, URUN_ID, MIKTAR) VALUES (900, %1, 2)")
                     .arg(id.toString()));
        v().btnSilUrun->click();
        EXPECT_TRUE(
            mesajlar().last().contains(QStringLiteral("Bu ürün silinemez: bağlı 1 sistem kaydı var.")))
            << mesajlar().last().toStdString();
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1);
        calistir(QStringLiteral("DELETE FROM SISTEM_URUN"));
    }

    // Free again: asked first, and "İptal" keeps it.
    const int sorulan = int(TaskDialog::history().size());
    // In the delete question, 101 is "İptal". It keeps the product, as the unchanged count below
    // shows.
    TaskDialog::queueAnswer(101);
    v().btnSilUrun->click();
    ASSERT_EQ(TaskDialog::history().size(), sorulan + 1);
    EXPECT_EQ(TaskDialog::history().last().instruction,
              QStringLiteral("\"Zimmetli Kamera\" Kaydını Silmek İstediğinizden Emin misiniz?"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1);

    // "Kayıt Sil" deletes it with its features and photo; the view starts a new product.
    TaskDialog::queueAnswer(100);
    v().btnSilUrun->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK")), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM DOSYALAR")), 0);
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Ürün Silme İşlemi"),
                                     QStringLiteral("\"Zimmetli Kamera\" Ürün Silindi!")));
    EXPECT_FALSE(v().acikUrunId().isValid());
    // With no product open there is nothing to delete, so the button is disabled.
    EXPECT_FALSE(v().btnSilUrun->isEnabled());
    EXPECT_TRUE(v().edtUrunAdi->text().isEmpty());
    ana().btnBarUrunListeleClick();
    EXPECT_TRUE(aramadakiler().isEmpty());
}

TEST_F(UrunYolu, AnImpossibleDateIsRefusedNamingTheFieldAndKeepsEveryEntry)
{
    urunGir(QStringLiteral("Tarihli"));
    // The date is typed into the date edit's own line edit, because setDate could not hold a day
    // that does not exist.
    QTest::keyClicks(v().edtAlisTarihi->findChild<QLineEdit *>(), QStringLiteral("31.02.2026"));
    v().btnKaydetUrun->click();
    // The refusal names the field and repeats the text as typed. The message starts with a
    // newline.
    EXPECT_EQ(mesajlar(), QStringList{QStringLiteral("\nAlış Tarihi: 31.02.2026 geçerli bir tarih değil.")});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    EXPECT_EQ(v().edtUrunAdi->text(), QStringLiteral("Tarihli"));
    // No alert means no success message was shown, and the count above shows nothing was stored.
    EXPECT_TRUE(alerts().isEmpty());
}

// Key 121 stands in URUN_GRUP_ID, where older rows kept a sub-group. The search and the view still
// place the product under its sub-group, with the group named by that sub-group's parent.
TEST_F(UrunYolu, OlderProductsKeepTheirDescriptionAndASubGroupStoredAsTheirGroup)
{
    // As the earlier version stored them: a sub-group in the group column, the other
    // entries as labelled lines under the description.
    calistir(QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA, AKTIF, ACIKLAMA) VALUES "
                            "(70, 'Eski Kamera', 121, 1, 1, "
                            "'Not' || ASCII_CHAR(10) || 'Ürün Kodu: E-1')"));
    ana().btnBarUrunListeleClick();
    aramadaGrupSec(QStringLiteral("IP Kamera"));
    EXPECT_EQ(aramadakiler(), QStringList{QStringLiteral("Eski Kamera")});
    aramadaAc(QStringLiteral("Eski Kamera"));
    ASSERT_EQ(v().acikUrunId().toInt(), 70);
    EXPECT_EQ(v().edtUrunGrubu->text(), QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_EQ(v().edtUrunGrubuAlt->text(), QStringLiteral("IP Kamera"));
    // The labelled line is shown as part of the description, not split out into the product-code
    // field.
    EXPECT_EQ(v().edtAciklama->toPlainText(), QStringLiteral("Not\nÜrün Kodu: E-1"));

    // Saved, it is stored the new way; the description is left as the user sees it.
    v().btnKaydetUrun->click();
    // Saving rewrites the row: 121 moves to URUN_ALT_GRUP_ID and URUN_GRUP_ID takes the parent
    // key, 12.
    EXPECT_EQ(deger(QStringLiteral("SELECT URUN_GRUP_ID FROM URUN WHERE ID = 70")).toInt(), 12);
    EXPECT_EQ(deger(QStringLiteral("SELECT URUN_ALT_GRUP_ID FROM URUN WHERE ID = 70")).toInt(), 121);
    EXPECT_EQ(deger(QStringLiteral("SELECT ACIKLAMA FROM URUN WHERE ID = 70")).toString(),
              QStringLiteral("Not\nÜrün Kodu: E-1"));
}

// --- Lists growing through the "+" buttons -----------------------------------------------

TEST_F(UrunYolu, RowsAddedThroughThePlusButtonsAreListedAndChosenBackOnTheView)
{
    TfrmKodTablolari &kod = *ana().frmKodTablolari;

    // A sub-group: the code tables view starts from the group chosen here.
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    // The "+" button opens the code tables view with the group already chosen on the registration
    // view.
    v().btnUrunGrubuEkleAlt->click();
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmKodTablolari);
    EXPECT_EQ(kod.lcUrunGrubu->text(), QStringLiteral("Kamera Güvenlik Sistemi"));
    kod.edtUrunGrubuAlt->setText(QStringLiteral("PTZ Kamera"));
    TaskDialog::queueAnswer(100);
    // button(0) is the add button inside the edit. The answer queued before it confirms adding the
    // row.
    kod.edtUrunGrubuAlt->button(0)->click();
    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU WHERE AD = 'PTZ Kamera'")), 1);
    // On return to the registration view the new sub-group is listed and chosen.
    ana().btnBarUrunKayitClick();
    EXPECT_TRUE(liste(v().edtUrunGrubuAlt).contains(QStringLiteral("PTZ Kamera")));
    EXPECT_EQ(v().edtUrunGrubuAlt->text(), QStringLiteral("PTZ Kamera"));

    // A model: from the brand chosen here.
    sec(v().edtMarka, QStringLiteral("Hikvision"));
    // The model's "+" button opens the code tables with the brand already chosen here.
    v().cxButton1->click();
    EXPECT_EQ(kod.lcMarka->text(), QStringLiteral("Hikvision"));
    kod.edtModel->setText(QStringLiteral("DS-2DE4425IW"));
    TaskDialog::queueAnswer(100);
    kod.edtModel->button(0)->click();
    ana().btnBarUrunKayitClick();
    EXPECT_EQ(v().edtMarka->text(), QStringLiteral("Hikvision"));
    EXPECT_EQ(v().cxLookupComboBox1->text(), QStringLiteral("DS-2DE4425IW"));

    // A group: chosen, with its (empty) sub-group list.
    v().btnUrunGrubuEkle->click();
    kod.edtUrunGrubu->setText(QStringLiteral("Yangın Algılama Sistemi"));
    kod.edtGrupkodu->setText(QStringLiteral("YNG"));
    // No answer is queued here, because adding a group asks no question, as the loop over the
    // dialog history below checks.
    kod.edtUrunGrubu->button(0)->click();
    ana().btnBarUrunKayitClick();
    EXPECT_EQ(v().edtUrunGrubu->text(), QStringLiteral("Yangın Algılama Sistemi"));
    // A new group has no sub-groups, so its sub-group list is empty once it is chosen.
    EXPECT_TRUE(liste(v().edtUrunGrubuAlt).isEmpty());
    // Only the confirmations of the sub-group and the model were asked; nothing failed.
    for (const TaskDialogRecord &kayit : TaskDialog::history())
        EXPECT_EQ(kayit.title, QStringLiteral("Alt Grup Ekleme İşlemi")) << kayit.content.toStdString();

    // Added elsewhere (the ribbon, not "+"): listed on return, the choice left alone.
    sec(v().edtUrunGrubu, QStringLiteral("Hırsız Alarm Sistemi"));
    sec(v().edtUrunGrubuAlt, QStringLiteral("Alarm Paneli"));
    // Opened from the ribbon, the code tables view has no group from this view, so the test sets
    // it by key.
    ana().btnBarUrunAltGrubuTClick();
    kod.lcUrunGrubu->setEditValue(30);
    kod.edtUrunGrubuAlt->setText(QStringLiteral("Kablosuz Panel"));
    TaskDialog::queueAnswer(100);
    kod.edtUrunGrubuAlt->button(0)->click();
    ana().btnBarUrunKayitClick();
    EXPECT_TRUE(liste(v().edtUrunGrubuAlt).contains(QStringLiteral("Kablosuz Panel")));
    // A row added this way is only listed, and the sub-group chosen before leaving stays chosen.
    EXPECT_EQ(v().edtUrunGrubuAlt->text(), QStringLiteral("Alarm Paneli"));
}

TEST_F(UrunYolu, TheBrandListIsInTurkishAlphabeticalOrder)
{
    // Clears brands and models, so the list holds only the ten brands inserted below.
    calistir(QStringLiteral("DELETE FROM KOD_MARKA_MODEL"));
    // Brands are rows with PARENT_ID -1. The names start with letters whose Turkish order differs
    // from code-point order.
    for (const char *marka :
         {"Zebra", "Şafak", "Çelik", "Sony", "İnci", "Işık", "Örnek", "Otto", "Cisco", "Ğ Elektronik"})
        calistir(QStringLiteral("INSERT INTO KOD_MARKA_MODEL (PARENT_ID, AD) VALUES (-1, %1)")
                     .arg(SqlMetni(QString::fromUtf8(marka))));
    ana().btnBarUrunKayitClick();
    EXPECT_EQ(liste(v().edtMarka),
              (QStringList{QStringLiteral("Cisco"), QStringLiteral("Çelik"), QStringLiteral("Ğ Elektronik"),
                           QStringLiteral("Işık"), QStringLiteral("İnci"), QStringLiteral("Otto"),
                           QStringLiteral("Örnek"), QStringLiteral("Sony"), QStringLiteral("Şafak"),
                           QStringLiteral("Zebra")}));
    // The chosen brand is the one picked, whatever its place in the list.
    sec(v().edtMarka, QStringLiteral("İnci"));
    // editValue holds the chosen brand's key, so reading AD back by that key proves the choice
    // matches the name picked.
    EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM KOD_MARKA_MODEL WHERE ID = ") +
                    v().edtMarka->editValue().toString())
                  .toString(),
              QStringLiteral("İnci"));
}

// --- A database of the earlier version ----------------------------------------------------

const char *const YeniUrunSutunlari[] = {"URUN_ALT_GRUP_ID",  "URUN_KODU",     "TEDARIKCI_KODU",
                                         "ALIS_TARIHI",       "BAKIM_BEDELI",  "GARANTI",
                                         "GARANTI_BASLANGIC", "GARANTI_SURESI"};

// Builds the program without the fixture, so the database can be changed before the program
// attaches to it.
TEST(UrunSemasi, AnOlderDatabaseGetsTheProductColumnsAtAttachWithItsRowsUntouched)
{
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Seed};
    {
        // The database as the earlier version made it, with a product it stored.
        SqlConnection eski;
        eski.setParams(program.database().params());
        eski.connect();
        for (const char *sutun : YeniUrunSutunlari)
            eski.execute(QStringLiteral("ALTER TABLE URUN DROP %1").arg(QLatin1String(sutun)));
        eski.execute(
            QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, MUADILLI, STOKTA, ACIKLAMA) "
                           "VALUES (5, 'Eski Ürün', 1, 1, 1, 'Garanti: 2 Yıl')"));
        eski.disconnect();
    }
    // The program attaches only at start(), and that is where the schema is expected to gain the
    // dropped columns.
    program.storeConnection();
    program.start();

    SqlConnection &con = program.dmGenel->con;
    for (const char *sutun : YeniUrunSutunlari) {
        // Each dropped column must exist once more in URUN, looked up in the Firebird catalogue
        // with the name bound as a parameter.
        EXPECT_EQ(con.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                            "RDB$RELATION_NAME = 'URUN' AND RDB$FIELD_NAME = ?"),
                             {QLatin1String(sutun)})
                      .toInt(),
                  1)
            << sutun;
        // The columns added for an existing row are empty.
        EXPECT_TRUE(
            con.scalar(QStringLiteral("SELECT %1 FROM URUN WHERE ID = 5").arg(QLatin1String(sutun))).isNull())
            << sutun;
    }
    // Joining the three old values into one string checks them all in a single query: name,
    // substitute flag and description.
    EXPECT_EQ(con.scalar(QStringLiteral(
                             "SELECT URUN_ADI || '|' || MUADILLI || '|' || ACIKLAMA FROM URUN WHERE ID = 5"))
                  .toString(),
              QStringLiteral("Eski Ürün|1|Garanti: 2 Yıl"));
    // A second attach adds nothing.
    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(con).isEmpty());
    // The main window is hidden before the program is torn down at the end of the test.
    program.ana->hide();
}

} // namespace
