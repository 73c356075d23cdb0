// The product registration view as a user meets it: the group and brand cascades, the
// feature catalogue's filter and picker, the currency switch, the photo and the save.
#include "UrunKayitFixture.h"

namespace {

// Group 12's catalogue has 6 rows. Choosing the group sets the same filter text on the catalogue
// dataset and in FOzellikFilitreKriteri, so filtering by typed text starts from "URUN_GRUP_ID =
// 12".
TEST_F(UrunKayit, ChoosingAGroupLoadsItsSubGroupsAndNarrowsTheCatalogueToIt)
{
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_EQ(liste(v().edtUrunGrubuAlt),
              (QStringList{QStringLiteral("IP Kamera"), QStringLiteral("Analog Kamera")}));
    EXPECT_EQ(katalog().filter(), QStringLiteral("URUN_GRUP_ID = 12"));
    EXPECT_EQ(v().FOzellikFilitreKriteri, QStringLiteral("URUN_GRUP_ID = 12"));
    EXPECT_EQ(agactakiGruplar(), QSet<int>{12});
    EXPECT_EQ(katalog().recordCount(), 6);
    // A sub-group is picked here so that the next group change has a value to clear.
    sec(v().edtUrunGrubuAlt, QStringLiteral("IP Kamera"));

    // Another group replaces both: its active sub-groups only, its features only.
    sec(v().edtUrunGrubu, QStringLiteral("Hırsız Alarm Sistemi"));
    // The alarm group lists a single sub-group. The sub-group chosen under the camera group is
    // emptied rather than kept under a group it does not belong to.
    EXPECT_EQ(liste(v().edtUrunGrubuAlt), QStringList{QStringLiteral("Alarm Paneli")});
    EXPECT_TRUE(v().edtUrunGrubuAlt->editValue().isNull());
    EXPECT_EQ(agactakiler(), (QStringList{QStringLiteral("Bağlantı Tipi"), QStringLiteral("Kablolu"),
                                          QStringLiteral("Kablosuz")}));
    // The first root node is expanded, so the group's features are visible without a click.
    EXPECT_TRUE(v().tvOzellik->view()->isExpanded(v().tvOzellik->view()->model()->index(0, 0)));
}

TEST_F(UrunKayit, ChoosingABrandLoadsItsModels)
{
    // A model is chosen and then another brand. The model's value must be null once "Paradox" is
    // chosen, and only that brand's model is listed.
    sec(v().edtMarka, QStringLiteral("Hikvision"));
    EXPECT_EQ(liste(v().cxLookupComboBox1),
              (QStringList{QStringLiteral("DS-2CD2143G2-I"), QStringLiteral("DS-7608NI-K2")}));
    sec(v().cxLookupComboBox1, QStringLiteral("DS-7608NI-K2"));
    sec(v().edtMarka, QStringLiteral("Paradox"));
    EXPECT_EQ(liste(v().cxLookupComboBox1), QStringList{QStringLiteral("SP6000")});
    EXPECT_TRUE(v().cxLookupComboBox1->editValue().isNull());
}

struct OzellikFiltresi
{
    // One typing case. yazilan is typed into the filter box after group 12 is chosen, filtre is
    // the filter text expected verbatim on the catalogue dataset, and kalanlar lists the names the
    // tree must then show.
    const char *ad;
    QString yazilan;
    QString filtre;
    QStringList kalanlar;
};

// Prints the case name with the typed text in quotes, so a failing case shows what was typed.
void PrintTo(const OzellikFiltresi &c, std::ostream *os)
{
    *os << c.ad << " \"" << c.yazilan.toStdString() << '"';
}

class UrunOzellikFiltresi : public UrunKayit, public ::testing::WithParamInterface<OzellikFiltresi>
{
};

TEST_P(UrunOzellikFiltresi, TypingAfterGroup12KeepsOnlyThatGroupsMatchingNamesInAnyCase)
{
    const OzellikFiltresi &c = GetParam();
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    // keyClicks types character by character, so the filter is rebuilt just as a user's typing
    // would rebuild it.
    QTest::keyClicks(v().edtOzellik, c.yazilan);
    EXPECT_EQ(katalog().filter(), c.filtre);
    EXPECT_TRUE(katalog().isFiltered());
    EXPECT_EQ(agactakiler(), c.kalanlar);
    // The group check is skipped when nothing remains, because an empty tree has no groups to
    // compare.
    if (!c.kalanlar.isEmpty()) {
        EXPECT_EQ(agactakiGruplar(), QSet<int>{12});
    }
}

// The typed text stays in the filter as typed: "mp" keeps its lower case, yet "4 MP" and "8 MP
// (4K)" remain, so the match ignores case. "ÇÖZ" finds "Çözünürlük" the same way. A typed %
// becomes \% with backslash declared as the escape, so it matches only a literal percent sign and
// no name does. A quote is doubled, "o'l" becoming "o''l", so it stays inside the string literal.
// The C++ literal "'\\'" is one backslash in the filter.
INSTANTIATE_TEST_SUITE_P(
    Yazilanlar, UrunOzellikFiltresi,
    ::testing::Values(OzellikFiltresi{"BuyukHarf",
                                      QStringLiteral("KABLO"),
                                      QStringLiteral("URUN_GRUP_ID = 12and AD LIKE '%KABLO%' ESCAPE '\\'"),
                                      {QStringLiteral("Kablo Girişli")}},
                      OzellikFiltresi{"KucukHarf",
                                      QStringLiteral("mp"),
                                      QStringLiteral("URUN_GRUP_ID = 12and AD LIKE '%mp%' ESCAPE '\\'"),
                                      {QStringLiteral("4 MP"), QStringLiteral("8 MP (4K)")}},
                      OzellikFiltresi{"TurkceHarf",
                                      QStringLiteral("ÇÖZ"),
                                      QStringLiteral("URUN_GRUP_ID = 12and AD LIKE '%ÇÖZ%' ESCAPE '\\'"),
                                      {QStringLiteral("Çözünürlük")}},
                      OzellikFiltresi{"YuzdeHarfiDuzMetin",
                                      QStringLiteral("%"),
                                      QStringLiteral("URUN_GRUP_ID = 12and AD LIKE '%\\%%' ESCAPE '\\'"),
                                      {}},
                      OzellikFiltresi{"Tirnak",
                                      QStringLiteral("o'l"),
                                      QStringLiteral("URUN_GRUP_ID = 12and AD LIKE '%o''l%' ESCAPE '\\'"),
                                      {}}),
    [](const ::testing::TestParamInfo<OzellikFiltresi> &info) { return std::string(info.param.ad); });

TEST_F(UrunKayit, FilterButtonsClearOrSearchEveryGroup)
{
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    QTest::keyClicks(v().edtOzellik, QStringLiteral("kablo"));
    EXPECT_EQ(agactakiler(), QStringList{QStringLiteral("Kablo Girişli")});

    // "Ara" searches every group's features.
    v().edtOzellik->button(1)->click();
    // Button 1 drops the group condition, so the alarm group's "Kablolu" and "Kablosuz" appear
    // beside the camera group's match.
    EXPECT_EQ(agactakiler(), (QStringList{QStringLiteral("Kablo Girişli"), QStringLiteral("Kablolu"),
                                          QStringLiteral("Kablosuz")}));

    // "Sil" empties the box: the group's whole catalogue again.
    v().edtOzellik->button(0)->click();
    // Button 0 empties the box, and the filter returns to group 12 alone with 6 rows, as right
    // after choosing the group.
    EXPECT_TRUE(v().edtOzellik->text().isEmpty());
    EXPECT_EQ(agactakiGruplar(), QSet<int>{12});
    EXPECT_EQ(katalog().recordCount(), 6);
}

TEST_F(UrunKayit, AFeatureIsPickedOnceAndAHeadingNever)
{
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    // Double-clicking a heading adds nothing and shows no notice; only features can be picked.
    ciftTikla(QStringLiteral("Çözünürlük"));
    EXPECT_TRUE(secilenOzellikler().isEmpty());
    EXPECT_TRUE(alerts().isEmpty());

    ciftTikla(QStringLiteral("4 MP"));
    EXPECT_EQ(secilenOzellikler(), QStringList{QStringLiteral("4 MP")});
    // A second double-click on the same feature leaves one entry and shows exactly one notice, the
    // duplicate notice.
    ciftTikla(QStringLiteral("4 MP"));
    EXPECT_EQ(secilenOzellikler(), QStringList{QStringLiteral("4 MP")});
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Özellik Ekleme"),
                                     QStringLiteral("Seçmiş olduğunuz özellik daha önceden eklenmiştir!")));

    // The add button does what the double-click does.
    v().tvOzellik->view()->setCurrentIndex(v().tvOzellik->view()
                                               ->model()
                                               ->match(v().tvOzellik->view()->model()->index(0, 0),
                                                       Qt::DisplayRole, QStringLiteral("8 MP (4K)"), 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive)
                                               .first());
    // The add button takes the tree's current index, set directly here to the "8 MP (4K)" node,
    // and appends that feature after "4 MP".
    v().btnKaydetOzellik->click();
    EXPECT_EQ(secilenOzellikler(), (QStringList{QStringLiteral("4 MP"), QStringLiteral("8 MP (4K)")}));

    // Removing names the removed feature, whatever the tree shows.
    v().lbOzellik->setCurrentRow(0);
    // Row 0 of the picked list is "4 MP". The notice names it from the list even though the tree's
    // current node is "8 MP (4K)".
    v().btnSilOzellik->click();
    EXPECT_EQ(alerts().last(),
              Alert(QStringLiteral("Ürün Özellik Çıkarma"), QStringLiteral("\"4 MP\" özelliği çıkarıldı!")));
    EXPECT_EQ(secilenOzellikler(), QStringList{QStringLiteral("8 MP (4K)")});
    v().lbOzellik->clearSelection();
    v().lbOzellik->setCurrentItem(nullptr);
    // With no current row in the list, the remove button removes nothing.
    v().btnSilOzellik->click();
    EXPECT_EQ(secilenOzellikler(), QStringList{QStringLiteral("8 MP (4K)")});
}

struct ParaBirimi
{
    // One currency case: the currency chosen and the texts expected for the sale and maintenance
    // prices.
    QString secilen;
    QString satis;
    QString bakim;
};

void PrintTo(const ParaBirimi &c, std::ostream *os)
{
    *os << c.secilen.toStdString();
}

class UrunParaBirimi : public UrunKayit, public ::testing::WithParamInterface<ParaBirimi>
{
};

TEST_P(UrunParaBirimi, TheCurrencyChangesHowEveryPriceIsShownNotItsValue)
{
    const ParaBirimi &c = GetParam();
    // The sale price is set as the string "1234,5", with a comma as the decimal separator. For USD
    // it is shown as "1.234,50 USD": a dot for thousands, a comma and two decimals, then the
    // currency code. The maintenance price -3 shows as "-3,00 USD".
    v().edtFiyatSatis->setValue(QStringLiteral("1234,5"));
    v().edtFiyatBakim->setValue(-3);
    sec(v().cmbParaBirimi, c.secilen);
    EXPECT_EQ(v().edtFiyatSatis->text(), c.satis);
    EXPECT_EQ(v().edtFiyatBakim->text(), c.bakim);
    // The purchase price takes the same display format as the sale price. The stored value stays
    // 1234.5 whatever the currency.
    EXPECT_EQ(v().edtFiyatAlis->displayFormat(), v().edtFiyatSatis->displayFormat());
    EXPECT_EQ(v().edtFiyatSatis->value().toDouble(), 1234.5);

    // Switching back to TL changes only the suffix shown.
    sec(v().cmbParaBirimi, QStringLiteral("TL"));
    EXPECT_EQ(v().edtFiyatSatis->text(), QStringLiteral("1.234,50 TL"));
}

INSTANTIATE_TEST_SUITE_P(
    Secimler, UrunParaBirimi,
    ::testing::Values(
        ParaBirimi{QStringLiteral("USD"), QStringLiteral("1.234,50 USD"), QStringLiteral("-3,00 USD")},
        ParaBirimi{QStringLiteral("EUR"), QStringLiteral("1.234,50 EUR"), QStringLiteral("-3,00 EUR")},
        ParaBirimi{QStringLiteral("TL"), QStringLiteral("1.234,50 TL"), QStringLiteral("-3,00 TL")}),
    [](const ::testing::TestParamInfo<ParaBirimi> &info) { return info.param.secilen.toStdString(); });

TEST_F(UrunKayit, ASavedProductIsReadBackWithItsFeaturesAndTheViewIsReadyForTheNext)
{
    urunGir(QStringLiteral("4 MP Dome Kamera"));
    v().btnKaydetUrun->click();
    // The values read back below are what the entries held after urunGir. Exactly one notice means
    // the save raised no warning; on failure, the messages are printed joined by '|'.
    ASSERT_EQ(alerts().size(), 1) << mesajlar().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Ürün Kayıt İşlemi"),
                                     QStringLiteral("\"4 MP Dome Kamera\" Ürünü Kaydedildi")));

    // A dataset of the test's own on the program's connection reads the row back, independent of
    // the view's query.
    DataSet urun;
    urun.setConnection(&program.dmGenel->con);
    urun.setSql(QStringLiteral("SELECT * FROM URUN WHERE URUN_ADI = '4 MP Dome Kamera'"));
    urun.open();
    ASSERT_EQ(urun.recordCount(), 1);
    EXPECT_EQ(urun.value(QStringLiteral("URUN_GRUP_ID")).toInt(), 12);
    EXPECT_EQ(urun.value(QStringLiteral("MARKA_ID")).toInt(), 1);
    EXPECT_EQ(urun.value(QStringLiteral("MODEL_ID")).toInt(), 11);
    EXPECT_EQ(urun.value(QStringLiteral("BAYI_ID")).toInt(), 1);
    EXPECT_EQ(urun.value(QStringLiteral("SERI_NO")).toString(), QStringLiteral("SN-1"));
    EXPECT_EQ(urun.value(QStringLiteral("BARKOD")).toString(), QStringLiteral("0869123"));
    EXPECT_EQ(urun.fieldByName(QStringLiteral("FIYAT_ALIS")).asCurrency(), Currency::fromDouble(1234.5));
    EXPECT_EQ(urun.fieldByName(QStringLiteral("FIYAT_SATIS")).asCurrency(), Currency::fromDouble(2000));
    // An empty maintenance price is stored as NULL, not as zero.
    EXPECT_TRUE(urun.fieldByName(QStringLiteral("FIYAT_BAKIM")).isNull());
    // The view shows USD after urunGir (the refused-save test sees "1.234,50 USD"), and it is
    // stored as 2.
    EXPECT_EQ(urun.value(QStringLiteral("PARA_BIRIMI")).toInt(), 2);
    EXPECT_EQ(urun.value(QStringLiteral("STOKTA")).toInt(), 1);
    EXPECT_EQ(urun.value(QStringLiteral("AKTIF")).toInt(), 1);
    const QString id = urun.value(QStringLiteral("ID")).toString();
    // Exactly two link rows, both among features 110 and 112, so no other feature was linked.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK WHERE URUN_ID = ") + id), 2);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK WHERE URUN_ID = ") + id +
                   QStringLiteral(" AND OZELLIK_ID IN (110, 112)")),
              2);

    // The product's own entries are cleared; group, brand and currency stay for the next one.
    EXPECT_TRUE(v().edtUrunAdi->text().isEmpty());
    // The name, the price and the picked features are cleared, while the group is kept.
    EXPECT_TRUE(v().edtFiyatAlis->isEmpty());
    EXPECT_TRUE(secilenOzellikler().isEmpty());
    EXPECT_EQ(v().edtUrunGrubu->text(), QStringLiteral("Kamera Güvenlik Sistemi"));

    // A second product after the first: a row of its own, without the first one's features.
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Bullet Kamera"));
    // Only a name is typed for the second product. Two URUN rows with still only two link rows
    // show it took none of the first product's features. MODEL_ID 11 shows the model stayed
    // chosen.
    v().btnKaydetUrun->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 2);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK")), 2);
    EXPECT_EQ(deger(QStringLiteral("SELECT MODEL_ID FROM URUN WHERE URUN_ADI = 'Bullet Kamera'")).toInt(),
              11);
}

TEST_F(UrunKayit, EveryEntryIsStoredInAColumnOfItsOwnAndThePhotoToo)
{
    // Sub-group 121 is flagged in the table before the entries are made.
    calistir(QStringLiteral("UPDATE KOD_URUN_GRUBU SET MUADILDIR = 1 WHERE ID = 121"));
    urunGir(QStringLiteral("Tavan Kamera"));
    sec(v().edtUrunGrubuAlt, QStringLiteral("IP Kamera"));
    v().cbMuadil->setChecked(true);
    v().edtAciklama->setText(QStringLiteral("Tavan montajı"));
    QTest::keyClicks(v().cxTextEdit2, QStringLiteral("KMR-01"));
    QTest::keyClicks(v().edtTedFirmaKodu, QStringLiteral("T-77"));
    v().edtAlisTarihi->setDate(QDate(2024, 2, 1));
    v().gbGaranti->setChecked(true);
    v().edtGarantiTarihi->setDate(QDate(2024, 2, 15));
    // The photo is written into a temporary directory that is removed when the test ends. The file
    // dialog is preset to return its path, so the load button reads the file without a real
    // dialog.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tavan.png"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(QImageWriter(path, "png").write(image));
    FileDialog::setNextFileName(path);
    v().btnKaydetFoto->click();
    ASSERT_FALSE(v().imgUrun->isEmpty());

    v().btnKaydetUrun->click();
    ASSERT_EQ(alerts().size(), 1) << mesajlar().join(QLatin1Char('|')).toStdString();
    const QString id =
        deger(QStringLiteral("SELECT ID FROM URUN WHERE URUN_ADI = 'Tavan Kamera'")).toString();
    // The row is found by its name; each column is then read with the same query, its name filled
    // into %1.
    ASSERT_FALSE(id.isEmpty());
    // Each entry in its own column, the description alone in its own.
    const QString sutun = QStringLiteral("SELECT %1 FROM URUN WHERE ID = ") + id;
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("ACIKLAMA"))).toString(), QStringLiteral("Tavan montajı"));
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("URUN_GRUP_ID"))).toInt(), 12);
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("URUN_ALT_GRUP_ID"))).toInt(), 121);
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("URUN_KODU"))).toString(), QStringLiteral("KMR-01"));
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("TEDARIKCI_KODU"))).toString(), QStringLiteral("T-77"));
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("ALIS_TARIHI"))).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("GARANTI"))).toInt(), 1);
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("GARANTI_BASLANGIC"))).toDate(), QDate(2024, 2, 15));
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("GARANTI_SURESI"))).toInt(), 2);
    // The maintenance-fee tick is that, and no "may be replaced" flag: that one is the sub-group's.
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("BAKIM_BEDELI"))).toInt(), 1);
    EXPECT_EQ(deger(sutun.arg(QStringLiteral("MUADILLI"))).toInt(), 1);
    // The photo is stored as a DOSYALAR row for this product, with the file's name and its size in
    // bytes as read from disk. The picture box is emptied after the save.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM DOSYALAR WHERE URUN_ID = ") + id +
                   QStringLiteral(" AND AD = 'tavan.png' AND BOYUT = ") +
                   QString::number(QFileInfo(path).size())),
              1);
    EXPECT_TRUE(v().imgUrun->isEmpty());

    // The next product brings none of it along.
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Dome"));
    sec(v().edtUrunGrubuAlt, QStringLiteral("Analog Kamera"));
    v().btnKaydetUrun->click();
    // "Dome" is saved with only a name and a different sub-group. Its description and optional
    // columns are NULL, not carried over from the previous product.
    EXPECT_TRUE(deger(QStringLiteral("SELECT ACIKLAMA FROM URUN WHERE URUN_ADI = 'Dome'")).isNull());
    for (const char *bos :
         {"URUN_KODU", "TEDARIKCI_KODU", "ALIS_TARIHI", "GARANTI_BASLANGIC", "GARANTI_SURESI"}) {
        EXPECT_TRUE(
            deger(QStringLiteral("SELECT %1 FROM URUN WHERE URUN_ADI = 'Dome'").arg(QLatin1String(bos)))
                .isNull())
            << bos;
    }
    // One query checks the three flags together; each is expected to be 0, so the sum is 0.
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT BAKIM_BEDELI + GARANTI + MUADILLI FROM URUN WHERE URUN_ADI = 'Dome'")),
        0);
    // There is still only one file row, so no photo went with the second product.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM DOSYALAR")), 1);
}

TEST_F(UrunKayit, ARefusedSaveStoresNothingAndKeepsEveryEntry)
{
    urunGir(QStringLiteral("X"));
    // The name is cleared and replaced with spaces, so the name box holds only blanks while every
    // other entry stays filled.
    v().edtUrunAdi->clear();
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("   "));
    v().btnKaydetUrun->click();
    // Exactly one message, the missing-entry message after a newline, and no success notice.
    EXPECT_EQ(mesajlar(), QStringList{QLatin1Char('\n') + EksikMesaji});
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    // The product query is not left in edit mode, so the refused save leaves no pending record.
    EXPECT_FALSE(v().qryUrun.isEditing());
    EXPECT_EQ(v().edtUrunGrubu->text(), QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_EQ(v().edtFiyatAlis->text(), QStringLiteral("1.234,50 USD"));
    EXPECT_EQ(secilenOzellikler().size(), 2);

    // Corrected, the same entries are stored once.
    v().edtUrunAdi->clear();
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Dome"));
    v().btnKaydetUrun->click();
    // Once corrected, one row and two link rows: the refused attempt left nothing behind to double
    // up.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN WHERE URUN_ADI = 'Dome'")), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK")), 2);
}

TEST_F(UrunKayit, AProductWithoutGroupIsRefused)
{
    // Only a name is typed. With no group, the save is refused with the same missing-entry message
    // and the name stays.
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Grupsuz"));
    v().btnKaydetUrun->click();
    EXPECT_EQ(mesajlar(), QStringList{QLatin1Char('\n') + EksikMesaji});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    EXPECT_EQ(v().edtUrunAdi->text(), QStringLiteral("Grupsuz"));
}

TEST_F(UrunKayit, AFreshViewOffersNoBrandOrModelAndStoresNoneThatWasNotChosen)
{
    // The brand and model lists are in Turkish order; nothing is chosen until the user chooses.
    EXPECT_EQ(v().edtMarka->currentIndex(), -1);
    // A fresh view has no brand chosen: index -1, empty text and a null value. The model box is
    // empty too.
    EXPECT_TRUE(v().edtMarka->currentText().isEmpty()) << v().edtMarka->currentText().toStdString();
    EXPECT_TRUE(v().edtMarka->editValue().isNull());
    EXPECT_TRUE(v().cxLookupComboBox1->currentText().isEmpty());

    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Markasiz Kamera"));
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    // The product is saved with a group but no brand or model, and both columns are stored as
    // NULL.
    v().btnKaydetUrun->click();

    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1)
        << mesajlar().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(deger(QStringLiteral("SELECT MARKA_ID FROM URUN")).isNull());
    EXPECT_TRUE(deger(QStringLiteral("SELECT MODEL_ID FROM URUN")).isNull());
}

// Closing the program with a product typed but not saved asks, as unsaved records do.
struct KapanisCase
{
    // One answer to the closing question. answer is queued for it, closes is what FormCloseQuery
    // must return, and storedProducts is the row count expected afterwards.
    const char *name;
    int answer;
    bool closes;
    int storedProducts;
};

void PrintTo(const KapanisCase &c, std::ostream *os)
{
    *os << c.name;
}

class UrunKapanis : public UrunKayit, public ::testing::WithParamInterface<KapanisCase>
{
};

TEST_P(UrunKapanis, AnUnsavedProductIsAskedAboutWhenTheProgramCloses)
{
    urunGir(QStringLiteral("Kapanista Kamera"));
    TaskDialog::queueAnswer(GetParam().answer);
    EXPECT_EQ(ana().FormCloseQuery(), GetParam().closes);
    // Exactly one question, titled "Kayıt Değişikliği", whatever answer is given.
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Kayıt Değişikliği"));
    if (GetParam().closes)
        return; // the connection is closed with the program
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN WHERE URUN_ADI = 'Kapanista Kamera'")),
              GetParam().storedProducts);
    // The program stays on the product view. The name is empty only when the product was saved,
    // and unsaved entries remain only when it was not.
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit);
    // Saved entries are cleared; kept ones are still there to finish.
    EXPECT_EQ(v().edtUrunAdi->text().isEmpty(), GetParam().storedProducts == 1);
    EXPECT_EQ(v().kaydedilmemisGirisVar(), GetParam().storedProducts == 0);
}

// As the case names say: 100 saves and stays open, 101 closes without saving, and 102 cancels and
// keeps everything.
INSTANTIATE_TEST_SUITE_P(Cevaplar, UrunKapanis,
                         ::testing::Values(KapanisCase{"KaydetSavesAndStays", 100, false, 1},
                                           KapanisCase{"KaydetmedenCikCloses", 101, true, 0},
                                           KapanisCase{"IptalKeepsEverything", 102, false, 0}),
                         [](const ::testing::TestParamInfo<KapanisCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(UrunKayit, OnlyTheProductsOwnEntriesAreAskedAboutAtClose)
{
    // Group, brand and currency stay from one product to the next: nothing to lose.
    sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    sec(v().edtMarka, QStringLiteral("Hikvision"));
    sec(v().cmbParaBirimi, QStringLiteral("USD"));
    // Group, brand and currency alone do not count as unsaved entries.
    EXPECT_FALSE(v().kaydedilmemisGirisVar());

    // One picked feature is an entry, and so is a price alone.
    ciftTikla(QStringLiteral("4 MP"));
    EXPECT_TRUE(v().kaydedilmemisGirisVar());
    // The picked list is emptied before the price is set, so only the price makes the next check
    // true.
    v().lbOzellik->clear();
    v().edtFiyatBakim->setValue(10);
    EXPECT_TRUE(v().kaydedilmemisGirisVar());

    // After a save the view is ready for the next product and closing asks nothing.
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Kayitli"));
    v().btnKaydetUrun->click();
    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1);
    EXPECT_FALSE(v().kaydedilmemisGirisVar());
    // After the save, FormCloseQuery returns true without opening any dialog.
    EXPECT_TRUE(ana().FormCloseQuery());
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

TEST_F(UrunKayit, SavingAtCloseAnIncompleteProductSaysWhatIsMissingAndKeepsIt)
{
    QTest::keyClicks(v().edtUrunAdi, QStringLiteral("Grupsuz"));
    // The code tables view is shown before closing. Answering 100 tries to save, and the save is
    // refused because the group is missing. Closing is then cancelled, and the product view comes
    // back with the entry.
    ana().FrameGoster(TFrameModul::fmKodTablolari);
    TaskDialog::queueAnswer(100);
    EXPECT_FALSE(ana().FormCloseQuery());
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit) << "the refusal is shown beside the entries";
    EXPECT_TRUE(mesajlar().contains(QLatin1Char('\n') + EksikMesaji)) << mesajlar().join(u'|').toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    EXPECT_EQ(v().edtUrunAdi->text(), QStringLiteral("Grupsuz"));
}

TEST_F(UrunKayit, FeaturesTheServerRefusesTakeTheProductBackAndKeepTheEntries)
{
    calistir(QStringLiteral("CREATE EXCEPTION E_OZELLIK_RED 'ozellik reddedildi'"));
    // The trigger raises an exception only for feature 112, so the product row itself is valid but
    // one of its features is refused.
    calistir(QStringLiteral("CREATE TRIGGER T_OZELLIK_RED FOR URUN_OZELLIK BEFORE INSERT AS BEGIN "
                            "IF (NEW.OZELLIK_ID = 112) THEN EXCEPTION E_OZELLIK_RED; END"));
    urunGir(QStringLiteral("Reddedilen"));
    v().btnKaydetUrun->click();
    EXPECT_TRUE(alerts().isEmpty());
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_TRUE(mesajlar().first().contains(KayitYapilamadi)) << mesajlar().first().toStdString();
    // Neither the product nor feature 110's link is stored, so the product and its features go in
    // together or not at all. There is a single dialog, the refusal, and no success notice.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK")), 0);
    EXPECT_EQ(v().edtUrunAdi->text(), QStringLiteral("Reddedilen"));
    EXPECT_EQ(secilenOzellikler().size(), 2);

    // Without the refused feature the product goes in with the other one.
    v().lbOzellik->setCurrentRow(1);
    // Row 1 of the picked list is the refused feature. Once it is removed, the same entries are
    // saved with feature 110 alone.
    v().btnSilOzellik->click();
    v().btnKaydetUrun->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK WHERE OZELLIK_ID = 110")), 1);
}

TEST_F(UrunKayit, AProductTheServerRefusesIsNotStoredAndKeepsTheEntries)
{
    calistir(QStringLiteral("CREATE EXCEPTION E_URUN_RED 'urun reddedildi'"));
    // This trigger refuses the product row itself, matched by its name.
    calistir(QStringLiteral("CREATE TRIGGER T_URUN_RED FOR URUN BEFORE INSERT AS BEGIN "
                            "IF (NEW.URUN_ADI = 'Reddedilen') THEN EXCEPTION E_URUN_RED; END"));
    urunGir(QStringLiteral("Reddedilen"));
    v().btnKaydetUrun->click();
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_TRUE(mesajlar().first().contains(KayitYapilamadi)) << mesajlar().first().toStdString();
    EXPECT_TRUE(alerts().isEmpty());
    // After the server's refusal, the product query is not left in edit mode, nothing is stored
    // and the entries remain.
    EXPECT_FALSE(v().qryUrun.isEditing());
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN")), 0);
    EXPECT_EQ(v().edtUrunAdi->text(), QStringLiteral("Reddedilen"));
    EXPECT_EQ(secilenOzellikler().size(), 2);
}

TEST_F(UrunKayit, APastedNameLongerThanTheColumnIsCutWithANotice)
{
    v().edtUrunAdi->setFocus();
    // 200 characters are pasted from the clipboard. The box keeps 150 and records a notice for
    // this box.
    QApplication::clipboard()->setText(QString(200, QLatin1Char('a')));
    v().edtUrunAdi->paste();
    EXPECT_EQ(v().edtUrunAdi->text().size(), 150);
    EXPECT_FALSE(InputNotice::last(v().edtUrunAdi).isEmpty());
}

TEST_F(UrunKayit, ThePhotoIsLoadedShownFullScreenAndCleared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("urun.png"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(QImageWriter(path, "png").write(image));
    FileDialog::setNextFileName(path);
    v().btnKaydetFoto->click();
    ASSERT_FALSE(v().imgUrun->isEmpty());
    const QImage kaynak = v().imgUrun->image();

    // The callback runs on the modal window that the double-click opens. It must be the
    // full-screen window showing the same image, and double-clicking that image closes it so the
    // test can go on.
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, program.tamEkran);
        EXPECT_EQ(program.tamEkran->ImageEnView1->image(), kaynak);
        program.tamEkran->ImageEnView1DblClick();
    });
    QTest::mouseDClick(v().imgUrun, Qt::LeftButton);
    // done() confirms the callback ran, and the view's picture is unchanged afterwards.
    EXPECT_TRUE(helper.done());
    EXPECT_EQ(v().imgUrun->image(), kaynak);

    // A cancelled dialog leaves the picture; the clear button empties it.
    FileDialog::setNextFileName(QString());
    // A null file name makes the dialog return without a file, and the picture stays as it was.
    v().btnKaydetFoto->click();
    EXPECT_EQ(v().imgUrun->image(), kaynak);
    v().btnSilFoto->click();
    EXPECT_TRUE(v().imgUrun->isEmpty());
}

class UrunKodTablosuDugmesi : public UrunKayit, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(UrunKodTablosuDugmesi, OpensTheCodeTablesViewWhereTheListIsDefined)
{
    // The button is found by its object name inside the view. It must exist and be enabled before
    // it is clicked.
    auto *button = v().findChild<QPushButton *>(QLatin1String(GetParam()));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // The code tables frame is shown, the product view is hidden, and no question is asked.
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmKodTablolari);
    EXPECT_TRUE(ana().frame(TFrameModul::fmKodTablolari)->isVisible());
    EXPECT_FALSE(v().isVisible());
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dugmeler, UrunKodTablosuDugmesi,
                         ::testing::Values("btnUrunGrubuEkle", "btnUrunGrubuEkleAlt", "cxButton1"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

TEST_F(UrunKayit, TheCommandOffersAGroupDefinedSinceTheViewWasOpened)
{
    calistir(QStringLiteral(
        "INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (40, -1, 'Yangın Algılama Sistemi')"));
    // The group is inserted straight into the table after the view was filled, so the combo does
    // not list it until the command runs again and reloads the lists.
    EXPECT_EQ(v().edtUrunGrubu->findText(QStringLiteral("Yangın Algılama Sistemi")), -1);
    ana().btnBarUrunKayitClick();
    EXPECT_GE(v().edtUrunGrubu->findText(QStringLiteral("Yangın Algılama Sistemi")), 0);
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit);
    EXPECT_TRUE(v().isVisible());
}

// --- Every product screen on a low office screen ------------------------------------------

struct Ekran
{
    const char *ad;
    // ad names the case. komut is a TfrmAna member function, called on the main window through .*
    // to show the view.
    void (TfrmAna::*komut)();
};

void PrintTo(const Ekran &ekran, std::ostream *os)
{
    *os << ekran.ad;
}

class UrunEkraniYerlesimi : public UrunKayit, public ::testing::WithParamInterface<Ekran>
{
};

// A 1366x768 screen, less the title bar and the task bar.
constexpr QSize AlcakEkran(1366, 700);

TEST_P(UrunEkraniYerlesimi, TheMainWindowFitsALowScreenWithTheViewShown)
{
    (ana().*GetParam().komut)();
    ASSERT_TRUE(TaskDialog::history().isEmpty());
    // expandedTo takes the larger of the size hint and the set minimum in each dimension, so
    // either one can push the window past the low screen. Both dimensions are printed on failure.
    const QSize enAz = ana().minimumSizeHint().expandedTo(ana().minimumSize());
    EXPECT_LE(enAz.height(), AlcakEkran.height()) << enAz.width() << "x" << enAz.height();
    EXPECT_LE(enAz.width(), AlcakEkran.width()) << enAz.width() << "x" << enAz.height();
}

INSTANTIATE_TEST_SUITE_P(Gorunumler, UrunEkraniYerlesimi,
                         ::testing::Values(Ekran{"UrunKayit", &TfrmAna::btnBarUrunKayitClick},
                                           Ekran{"UrunListele", &TfrmAna::btnBarUrunListeleClick},
                                           Ekran{"UrunGrubu", &TfrmAna::btnBarUrunGrubuTClick},
                                           Ekran{"Tedarikci", &TfrmAna::btnBarTedFirTClick}),
                         [](const ::testing::TestParamInfo<Ekran> &info) {
                             return std::string(info.param.ad);
                         });

} // namespace
