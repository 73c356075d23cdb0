// The customer view on the demo database: the customer record with its rules and
// states, addresses and bank accounts added to it, deleting, the reference
// customer, the pages below, the user's arrangement of the record and the main
// window's close prompt.
#include "MusteriTest.h"

#include <gtest/gtest.h>

namespace {

// --- The road of one request: an address for the current customer ----------------

TEST_F(Musteri, AnAddressIsInsertedShownAnnouncedAndTheEntriesCleared)
{
    // The ID and the name are read while the first customer is current. The expected statement and
    // the alert text are both built from them.
    const QString id = musteriId();
    const QString ad = musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString();
    const int onceki = v().grMusteriAdres->model()->rowCount();
    sayfa(v().syfAdres);

    sec(v().lcAdresTuru, QStringLiteral("Şube Adresi"));
    sec(v().lcIl, QStringLiteral("İzmir"));
    EXPECT_GE(v().lcIlce->findText(QStringLiteral("Bornova")), 0)
        << "closing the province list loads its districts";
    sec(v().lcIlce, QStringLiteral("Bornova"));
    // The text is typed with outer spaces and a quoted word. The expected statement below shows
    // the value trimmed, with the single quotes doubled, and the postal code and address code sent
    // as Null.
    yaz(v().edtAdres, QStringLiteral("  Kazımdirik Mah. 'Ege' Plaza No: 3  "));
    v().btnKaydetMusteriAdr->click();

    // The code-table IDs are looked up rather than written in, so the expected statement follows
    // whatever IDs the demo content holds. The district is looked up under its province's ID.
    const QString tur =
        deger(QStringLiteral("SELECT ID FROM KOD_ADRES_TURU WHERE AD = 'Şube Adresi'")).toString();
    const QString il =
        deger(QStringLiteral("SELECT ID FROM KOD_IL_ILCE WHERE PARENT_ID = -1 AND AD = 'İzmir'")).toString();
    const QString ilce = deger(QStringLiteral("SELECT ID FROM KOD_IL_ILCE WHERE PARENT_ID = ") + il +
                               QStringLiteral(" AND AD = 'Bornova'"))
                             .toString();
    // sqlCalistir keeps the text of the last statement it ran, so this compares the whole
    // generated INSERT character for character.
    EXPECT_EQ(program.dmGenel->sqlCalistir.sql(), AdresBasi + id + "," + tur + "," + il + "," + ilce +
                                                      ",'Kazımdirik Mah. ''Ege'' Plaza No: 3',Null,Null)");
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES WHERE MUSTERI_ID = ") + id +
             QStringLiteral(" AND ADRES_AD = 'Kazımdirik Mah. ''Ege'' Plaza No: 3' AND POSTA_KODU IS NULL")),
        1);

    DataGrid *grid = v().grMusteriAdres;
    ASSERT_EQ(grid->model()->rowCount(), onceki + 1);
    // The new row is found by its unescaped text, which shows the quotes were stored as typed, not
    // doubled.
    const int satir = program.dmGenel->qryMusteriAdres.find(
        QStringLiteral("ADRES_AD"), QStringLiteral("Kazımdirik Mah. 'Ege' Plaza No: 3"));
    ASSERT_GE(satir, 0);
    // The grid shows the province and district names in the IL_ID and ILCE_ID columns, so the
    // look-up display is checked, not the raw IDs.
    EXPECT_EQ(grid->cellText(satir, grid->model()->columnOfField(QStringLiteral("IL_ID"))),
              QStringLiteral("İzmir"));
    EXPECT_EQ(grid->cellText(satir, grid->model()->columnOfField(QStringLiteral("ILCE_ID"))),
              QStringLiteral("Bornova"));

    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Adres Kayıt İşlemi"),
                                     "\"" + ad + QStringLiteral("\" Adres Bilgisi  Kaydedildi")));
    // After a successful save each entry is cleared, and no task dialog has been shown.
    EXPECT_TRUE(v().lcAdresTuru->text().isEmpty());
    EXPECT_TRUE(v().lcIl->text().isEmpty());
    EXPECT_TRUE(v().lcIlce->text().isEmpty());
    EXPECT_TRUE(v().edtAdres->text().isEmpty());
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

TEST_F(Musteri, AnAddressForAnUnsavedCustomerAsksForACustomerFirst)
{
    const int adresler = sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES"));
    v().btnMusteriYeni->click();
    sayfa(v().syfAdres);
    sec(v().lcAdresTuru, QStringLiteral("İş Adresi"));
    sec(v().lcIl, QStringLiteral("Ankara"));
    sec(v().lcIlce, QStringLiteral("Çankaya"));
    yaz(v().edtAdres, QStringLiteral("Kızılay"));
    // The queued answer is consumed by the customer-find prompt that the save raises when the
    // customer is unsaved.
    TaskDialog::queueAnswer(101);
    v().btnKaydetMusteriAdr->click();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Müşteri Bul"));
    // The prompt leaves AktifMusteriBul set to the address case, and nothing is written. The typed
    // address and the record's Insert state are left as they were.
    EXPECT_EQ(AktifMusteriBul, mbAdres);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES")), adresler);
    EXPECT_EQ(v().edtAdres->text(), QStringLiteral("Kızılay"));
    EXPECT_EQ(musteri().state(), DataSetState::Insert);
}

struct EksikAdres
{
    const char *ad;
    // tur and ilce choose whether the address type and the district are picked. The province is
    // always picked.
    bool tur;
    bool ilce;
    // Text typed into the address editor. A value of only spaces must count as empty.
    const char16_t *adres;
};

void PrintTo(const EksikAdres &c, std::ostream *os)
{
    *os << c.ad;
}

class EksikAdresTest : public Musteri, public ::testing::WithParamInterface<EksikAdres>
{
};

TEST_P(EksikAdresTest, IsRefusedWithTheAddressMessageAndKeepsTheEntries)
{
    const int adresler = sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES"));
    sayfa(v().syfAdres);
    if (GetParam().tur)
        sec(v().lcAdresTuru, QStringLiteral("İş Adresi"));
    sec(v().lcIl, QStringLiteral("Ankara"));
    if (GetParam().ilce)
        sec(v().lcIlce, QStringLiteral("Çankaya"));
    yaz(v().edtAdres, QString::fromUtf16(GetParam().adres));
    v().btnKaydetMusteriAdr->click();

    EXPECT_EQ(messages(), QStringList{AdresMesaji});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES")), adresler);
    // The province stays selected after the refusal, which shows the entries are kept.
    EXPECT_EQ(v().lcIl->text(), QStringLiteral("Ankara"));
}

INSTANTIATE_TEST_SUITE_P(Adres, EksikAdresTest,
                         ::testing::Values(EksikAdres{"TurYok", false, true, u"Kızılay"},
                                           EksikAdres{"IlceYok", true, false, u"Kızılay"},
                                           EksikAdres{"AdresBosluk", true, true, u"   "}),
                         [](const auto &info) { return std::string(info.param.ad); });

// --- Customer save rules ---------------------------------------------------------

struct KayitKurali
{
    const char *ad;
    const char16_t *musteriAdi;
    bool grup;
    bool sorumlu;
    // A value of 3 fills edtTlf3 through the array index telefon - 1.
    int telefon; // which of Telefon 1..3 is filled, 0 for none
    int eposta;  // which of E-Mail 1..3 is filled, 0 for none
    bool kabul;
};

void PrintTo(const KayitKurali &c, std::ostream *os)
{
    *os << c.ad;
}

class KayitKuraliTest : public Musteri, public ::testing::WithParamInterface<KayitKurali>
{
};

TEST_P(KayitKuraliTest, ACustomerIsSavedOnlyWhenComplete)
{
    const KayitKurali &c = GetParam();
    const QString ad = QString::fromUtf16(c.musteriAdi);
    const int musteriler = sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI"));
    v().btnMusteriYeni->click();
    yaz(v().edtAdi, ad);
    if (c.grup)
        sec(v().lcMusteriGrubu, QStringLiteral("Zincir Mağaza"));
    if (c.sorumlu)
        sec(v().lcMusteriSorumlusu, QStringLiteral("Mehmet Kaya"));
    DbTextEdit *telefonlar[] = {v().edtTlf1, v().edtTlf2, v().edtTlf3};
    DbTextEdit *epostalar[] = {v().edtEMail1, v().edtEMail2, v().edtEMail3};
    if (c.telefon > 0)
        yaz(telefonlar[c.telefon - 1], QStringLiteral("0232 000 00 00"));
    if (c.eposta > 0)
        yaz(epostalar[c.eposta - 1], QStringLiteral("iletisim@ornek.com.tr"));
    v().btnMusteriKaydet->click();

    // An accepted customer is stored as top-level, with PARENT_ID -1, and as active. The save
    // button is then disabled, and the save alert quotes the name.
    if (c.kabul) {
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(musteri().state(), DataSetState::Browse);
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD = '") + ad +
                       QStringLiteral("' AND PARENT_ID = -1 AND AKTIF = 1")),
                  1);
        ASSERT_FALSE(alerts().isEmpty());
        EXPECT_EQ(alerts().last(),
                  Alert(QStringLiteral("Müşteri Kayıt İşlemi"), "\"" + ad + "\" Kaydedildi"));
        EXPECT_FALSE(v().btnMusteriKaydet->isEnabled());
    } else {
        // A refused save shows exactly one message, keeps the record in Insert with the typed
        // name, and writes no row and no alert.
        EXPECT_EQ(messages(), QStringList{MusteriMesaji});
        EXPECT_EQ(musteri().state(), DataSetState::Insert);
        EXPECT_EQ(v().edtAdi->text(), ad) << "the entries stay as typed";
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")), musteriler);
        EXPECT_TRUE(alerts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kurallar, KayitKuraliTest,
    ::testing::Values(KayitKurali{"SadeceTelefon3VeEPosta2", u"Körfez Denizcilik", true, true, 3, 2, true},
                      KayitKurali{"AdSadeceBosluk", u"    ", true, true, 1, 1, false},
                      KayitKurali{"GrupYok", u"Körfez Denizcilik", false, true, 1, 1, false},
                      KayitKurali{"SorumluYok", u"Körfez Denizcilik", true, false, 1, 1, false},
                      KayitKurali{"TelefonYok", u"Körfez Denizcilik", true, true, 0, 1, false},
                      KayitKurali{"EPostaYok", u"Körfez Denizcilik", true, true, 1, 0, false}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(Musteri, SavingAnExistingSubCustomerMakesItTopLevel)
{
    const QString ad = QStringLiteral("Şimşek Market Görükle Şubesi");
    musteriyeGit(ad);
    const QString id = musteriId();
    // The located customer must start as a sub-customer, or the test would not exercise the change
    // to top-level.
    ASSERT_NE(deger("SELECT PARENT_ID FROM MUSTERI WHERE ID = " + id).toInt(), -1);

    v().btnMusteriDuzenle->click();
    yaz(v().edtTlf2, QStringLiteral("0224 294 18 19"));
    v().btnMusteriKaydet->click();

    EXPECT_EQ(deger("SELECT PARENT_ID FROM MUSTERI WHERE ID = " + id).toInt(), -1);
    EXPECT_EQ(deger("SELECT TEL2 FROM MUSTERI WHERE ID = " + id).toString(),
              QStringLiteral("0224 294 18 19"));
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Müşteri Kayıt İşlemi"), "\"" + ad + "\" Kaydedildi"));
}

// --- States of the record and its buttons ------------------------------------------

enum class Adim
{
    Yeni,
    // The edit button is a toggle, so two presses in a row are expected to leave edit mode again.
    Duzenle, // presses the toggle, whichever way it is
    Kaydet,
    Iptal
};

struct Durum
{
    const char *ad;
    QList<Adim> adimlar;
    DataSetState durum;
    bool kaydetAcik;
    bool duzenleBasili;
};

void PrintTo(const Durum &c, std::ostream *os)
{
    *os << c.ad;
}

class DurumTest : public Musteri, public ::testing::WithParamInterface<Durum>
{
};

TEST_P(DurumTest, TheRecordAndItsButtonsFollowEachOther)
{
    // The steps are replayed in the listed order from the state SetUp leaves. An empty list checks
    // that starting state.
    for (Adim adim : GetParam().adimlar) {
        switch (adim) {
        case Adim::Yeni:
            v().btnMusteriYeni->click();
            break;
        case Adim::Duzenle:
            v().btnMusteriDuzenle->click();
            break;
        case Adim::Kaydet:
            v().btnMusteriKaydet->click();
            break;
        case Adim::Iptal:
            v().btnMusteriIptal->click();
            break;
        }
    }
    EXPECT_EQ(musteri().state(), GetParam().durum);
    EXPECT_EQ(v().btnMusteriKaydet->isEnabled(), GetParam().kaydetAcik);
    EXPECT_EQ(v().btnMusteriDuzenle->isChecked(), GetParam().duzenleBasili);
    EXPECT_TRUE(messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, DurumTest,
    ::testing::Values(
        Durum{"Baslangic", {}, DataSetState::Browse, false, false},
        Durum{"Yeni", {Adim::Yeni}, DataSetState::Insert, true, false},
        Durum{"DuzenleBasili", {Adim::Duzenle}, DataSetState::Edit, true, true},
        Durum{"DuzenleBirakildi", {Adim::Duzenle, Adim::Duzenle}, DataSetState::Browse, false, false},
        Durum{"KaydetDugmeyiBirakir", {Adim::Duzenle, Adim::Kaydet}, DataSetState::Browse, false, false},
        Durum{"IptalDugmeyiBirakmaz", {Adim::Duzenle, Adim::Iptal}, DataSetState::Browse, false, true},
        Durum{"YeniIptal", {Adim::Yeni, Adim::Iptal}, DataSetState::Browse, false, false}),
    [](const auto &info) { return std::string(info.param.ad); });

// --- Bank accounts -----------------------------------------------------------------

struct BankaKaydi
{
    const char *ad;
    bool banka;
    const char16_t *hesapNo;
    const char16_t *iban;
    bool kabul;
    // The text after the customer's ID in the expected INSERT: the bank ID goes in place of %1, an
    // empty IBAN appears as '', and the remaining columns appear as Null.
    const char16_t *degerler; // the statement after the customer's ID, the bank as %1
};

void PrintTo(const BankaKaydi &c, std::ostream *os)
{
    *os << c.ad;
}

class BankaTest : public Musteri, public ::testing::WithParamInterface<BankaKaydi>
{
};

TEST_P(BankaTest, AnAccountNeedsBankAndNumberOrAnIban)
{
    const BankaKaydi &c = GetParam();
    const QString id = musteriId();
    const QString ad = musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString();
    const int hesaplar = sayi(QStringLiteral("SELECT COUNT(*) FROM BANKA"));
    sayfa(v().syfBanka);
    if (c.banka)
        sec(v().lcBanka, QStringLiteral("Akbank T.A.Ş."));
    yaz(v().edtHesapNo, QString::fromUtf16(c.hesapNo));
    yaz(v().edtIBAN, QString::fromUtf16(c.iban));
    v().btnMusteriBankaKayit->click();

    if (!c.kabul) {
        EXPECT_EQ(messages(), QStringList{BankaMesaji});
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM BANKA")), hesaplar);
        EXPECT_EQ(v().edtHesapNo->text(), QString::fromUtf16(c.hesapNo));
        return;
    }
    // This is the literal ID the statement must carry when the bank is picked, and Null when it is
    // not.
    const QString banka = c.banka ? QStringLiteral("4") : QStringLiteral("Null");
    EXPECT_EQ(program.dmGenel->sqlCalistir.sql(), BankaBasi + id + QString::fromUtf16(c.degerler).arg(banka));
    EXPECT_TRUE(messages().isEmpty());
    // The customer's bank dataset must hold as many rows as the table holds for that customer, so
    // the list is refreshed after the insert.
    EXPECT_EQ(program.dmGenel->qryMusteriBanka.recordCount(),
              sayi("SELECT COUNT(*) FROM BANKA WHERE MUSTERI_ID = " + id));
    // The rows are ordered newest first, so deger's first value comes from the account just added.
    const QString satir = "SELECT %1 FROM BANKA WHERE MUSTERI_ID = " + id + " ORDER BY ID DESC";
    EXPECT_EQ(deger(satir.arg(QStringLiteral("IBAN"))), QVariant(QString::fromUtf16(c.iban)))
        << "an empty IBAN is an empty text, not null";
    // BANKA_ID must be null only when no bank was picked.
    EXPECT_EQ(deger(satir.arg(QStringLiteral("BANKA_ID"))).isNull(), !c.banka);
    EXPECT_EQ(alerts().last(),
              Alert(QStringLiteral("Banka Kayıt İşlemi"), "\"" + ad + "\" Banka Bilgisi Kaydedildi"));
    // After a successful save the IBAN and bank entries are cleared.
    EXPECT_TRUE(v().edtIBAN->text().isEmpty());
    EXPECT_TRUE(v().lcBanka->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Banka, BankaTest,
    ::testing::Values(BankaKaydi{"BankaVeHesapIbanYok", true, u"12345678", u"", true,
                                 u",Null,Null,%1,'',Null,'12345678','',Null,Null,Null,Null,Null,Null)"},
                      // An IBAN may be known before the bank: it is kept, the bank left empty.
                      BankaKaydi{
                          "IbanBankaYok", false, u"", u"TR33 0006 1005 1978 6457 8413 26", true,
                          u",Null,Null,%1,'',Null,'','TR33 0006 1005 1978 6457 8413 26',Null,Null,Null,Null,"
                          u"Null,Null)"},
                      BankaKaydi{"SadeceBanka", true, u"", u"", false, u""},
                      BankaKaydi{"SadeceHesapNo", false, u"12345678", u"", false, u""}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(Musteri, TheAddressAndBankPagesShareOneDistrictList)
{
    sayfa(v().syfBanka);
    // Picking a province on the bank page fills the address page's district list. Both district
    // combos then hold the same number of entries.
    sec(v().lcBankaIl, QStringLiteral("Bursa"));
    EXPECT_GE(v().lcIlce->findText(QStringLiteral("Nilüfer")), 0);
    EXPECT_EQ(v().lcIlce->count(), v().lcBankaIlce->count());
}

// --- Reference customer, way of coming, names ----------------------------------------

TEST_F(Musteri, ReferenceIsShownOnlyForCustomersWhoCameByReference)
{
    // The reference layout starts hidden. It appears for a customer whose record carries a
    // reference, and the reference and sub-sector look-ups then show that record's values.
    EXPECT_FALSE(v().lytMusteriRefGorunur()) << "hidden at start";
    musteriyeGit(QStringLiteral("Akdeniz Park Otel Turizm İşletmeleri A.Ş."));
    EXPECT_TRUE(v().lytMusteriRefGorunur());
    EXPECT_EQ(v().lcMusteriRef->text(), QStringLiteral("Ege Gıda Sanayi ve Ticaret A.Ş."));
    EXPECT_EQ(v().lcSektorAlt->text(), QStringLiteral("Otel")) << "the sector's sub-sectors were loaded";
    EXPECT_EQ(program.genel->lblMusteri->text(), QStringLiteral("Akdeniz Park Otel Turizm İşletmeleri A.Ş."));

    musteriyeGit(QStringLiteral("Çınar Koleji Eğitim Kurumları Ltd. Şti."));
    EXPECT_FALSE(v().lytMusteriRefGorunur());
    // Moving between customers only changes the current row. It must not put the record into edit.
    EXPECT_EQ(musteri().state(), DataSetState::Browse) << "moving through customers changes none";

    // Choosing the option at index 5 shows the reference picker. Choosing index 4 hides it and
    // clears both the stored reference and the look-up text. It also writes 4 to ULASMA_SEKLI.
    v().rgbUlasma->button(5)->click();
    EXPECT_TRUE(v().lytMusteriRefGorunur());
    EXPECT_TRUE(v().lcMusteriRef->isVisibleTo(v().lytMusteri));
    sec(v().lcMusteriRef, QStringLiteral("Mavi Lojistik Depolama Hizmetleri A.Ş."));
    EXPECT_FALSE(musteri().fieldByName(QStringLiteral("REF_MUSTERI_ID")).isNull());

    v().rgbUlasma->button(4)->click();
    EXPECT_FALSE(v().lytMusteriRefGorunur());
    EXPECT_FALSE(v().lcMusteriRef->isVisibleTo(v().lytMusteri));
    EXPECT_TRUE(musteri().fieldByName(QStringLiteral("REF_MUSTERI_ID")).isNull());
    EXPECT_TRUE(v().lcMusteriRef->text().isEmpty());
    EXPECT_EQ(musteri().fieldByName(QStringLiteral("ULASMA_SEKLI")).asInteger(), 4);
}

TEST_F(Musteri, TheTradeNameReachesTheGeneralFormAsItIsTyped)
{
    v().btnMusteriDuzenle->click();
    // The existing name is selected first because yaz does not clear the editor, so the typed text
    // replaces the name. Both labels must follow each keystroke, not only a save.
    v().edtAdi->selectAll();
    yaz(v().edtAdi, QStringLiteral("İğneada Balıkçılık"));
    EXPECT_EQ(v().lblMusteri->text(), QStringLiteral("İğneada Balıkçılık"));
    EXPECT_EQ(program.genel->lblMusteri->text(), QStringLiteral("İğneada Balıkçılık"));
}

// --- Delete ------------------------------------------------------------------------

class SilTest : public Musteri, public ::testing::WithParamInterface<int>
{
};

TEST_P(SilTest, DeletesOnlyAfterConfirmation)
{
    const QString ad = QStringLiteral("Doğa Enerji Üretim A.Ş.");
    musteriyeGit(ad);
    const QString id = musteriId();
    // The test treats answer 100 as confirming. Any other queued answer must leave the row, its
    // place in the dataset, and the alert history unchanged.
    const bool onay = GetParam() == 100;
    TaskDialog::queueAnswer(GetParam());
    v().btnMusteriSil->click();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    // The confirmation names the customer in quotes, and exactly one dialog is shown whether or
    // not the deletion goes ahead.
    EXPECT_EQ(TaskDialog::history().first().instruction,
              "\"" + ad + QStringLiteral("\" Kaydını Silmek İstediğinizden Emin misiniz?"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM MUSTERI WHERE ID = " + id), onay ? 0 : 1);
    EXPECT_EQ(musteri().find(QStringLiteral("ID"), id.toInt()) >= 0, !onay);
    const QList<Alert> beklenen{
        Alert(QStringLiteral("Müşteri Silme İşlemi"), "\"" + ad + "\" Müşteri Silindi!")};
    EXPECT_EQ(alerts(), onay ? beklenen : QList<Alert>());
}

INSTANTIATE_TEST_SUITE_P(Sil, SilTest, ::testing::Values(100, 101),
                         [](const auto &info) { return info.param == 100 ? "Onay" : "Iptal"; });

// --- Pages and the general form --------------------------------------------------------

TEST_F(Musteri, TheToolStripAndTheListsFollowTheCurrentCustomer)
{
    EXPECT_EQ(v().lblMusteri->text(), musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString());
    EXPECT_EQ(v().lblTelefon->text(), musteri().fieldByName(QStringLiteral("TEL")).asString());
    // The navigator shows position / count. The demo content holds 11 customers, and the located
    // one is third.
    EXPECT_EQ(v().navMusteri->text(), QStringLiteral("1 / 11"));
    musteriyeGit(QStringLiteral("Ege Gıda Sanayi ve Ticaret A.Ş."));
    EXPECT_EQ(v().navMusteri->text(), QStringLiteral("3 / 11"));
    EXPECT_EQ(v().grMusteriKisi->model()->rowCount(),
              sayi("SELECT COUNT(*) FROM KISI WHERE MUSTERI_ID = " + musteriId()));
    // Each of the three detail grids uses the main window's shared context menu, shows its
    // navigator and allows incremental search.
    for (DataGrid *grid : {v().grMusteriKisi, v().grMusteriAdres, v().grMusteriBanka}) {
        EXPECT_EQ(grid->contextMenu(), ana().menGenel);
        EXPECT_TRUE(grid->isNavigatorVisible());
        EXPECT_TRUE(grid->incrementalSearch());
    }
}

TEST_F(Musteri, PagesShowThePersonsButtonAndOpenTheirLists)
{
    EXPECT_FALSE(v().btnKayitMusteriKisi->isHidden());
    // The code-table queries stay closed until their page is shown. The address page opens the
    // address-type, province and district queries but not the bank query, which opens only with
    // the bank page.
    EXPECT_FALSE(program.dmKod->qryAdresTuru.isActive());

    sayfa(v().syfAdres);
    EXPECT_TRUE(v().btnKayitMusteriKisi->isHidden());
    EXPECT_TRUE(program.dmKod->qryAdresTuru.isActive());
    EXPECT_TRUE(program.dmKod->qryIl.isActive());
    EXPECT_TRUE(program.dmKod->qryililce.isActive());
    EXPECT_FALSE(program.dmKod->qryBanka.isActive());

    sayfa(v().syfBanka);
    EXPECT_TRUE(v().btnKayitMusteriKisi->isHidden());
    EXPECT_TRUE(program.dmKod->qryBanka.isActive());

    sayfa(v().syfPersonel);
    EXPECT_FALSE(v().btnKayitMusteriKisi->isHidden());
}

TEST_F(Musteri, ThePersonsButtonOpensThePersonPageForASavedCustomer)
{
    program.genel->imgFoto->setImage(QImage(8, 8, QImage::Format_RGB32));
    v().btnMusteriYeni->click();
    // With no saved customer the button raises the customer-find prompt. The queued answer closes
    // it, and AktifMusteriBul records the person case.
    TaskDialog::queueAnswer(101);
    v().btnKayitMusteriKisi->click();
    EXPECT_TRUE(program.genel->imgFoto->isEmpty()) << "the first use blanks the picture";
    EXPECT_EQ(v().btnKayitMusteriKisi->property("tag").toInt(), 1);
    ASSERT_EQ(TaskDialog::history().size(), 1) << "no saved customer: the customer-find prompt";
    EXPECT_EQ(AktifMusteriBul, mbKisi);

    v().btnMusteriIptal->click();
    program.genel->imgFoto->setImage(QImage(8, 8, QImage::Format_RGB32));
    TabSheet *acik = nullptr;
    // The callback runs while the modal is open. It records which sheet is active, then closes the
    // dialog so that click() can return.
    ModalHelper modal([&](QWidget *dialog) {
        acik = program.genel->Sayfa->activeSheet();
        ModalHelper::closeModal(dialog);
    });
    v().btnKayitMusteriKisi->click();
    EXPECT_TRUE(modal.done());
    EXPECT_EQ(acik, program.genel->syfPersonelKayit);
    EXPECT_FALSE(program.genel->imgFoto->isEmpty()) << "only the first use blanks it";
}

TEST_F(Musteri, CustomerFindOpensTheFindPage)
{
    TabSheet *acik = nullptr;
    ModalHelper modal([&](QWidget *dialog) {
        acik = program.genel->Sayfa->activeSheet();
        ModalHelper::closeModal(dialog);
    });
    v().btnMusteriBul->click();
    EXPECT_TRUE(modal.done());
    EXPECT_EQ(acik, program.genel->syfMusteriBul);
    EXPECT_EQ(AktifMusteriBul, mbMusteri);
}

// --- The user's arrangement of the record -----------------------------------------------

TEST_F(Musteri, TheArrangementIsKeptPerUserAndComesBack)
{
    // The callback hides one field and moves edtAdi one place up. It then moves edtTlf1 up out of
    // its tab before accepting, so every change reaches the form through the dialog's accept path.
    ModalHelper modal([](QWidget *dialog) {
        auto *duzen = qobject_cast<LayoutCustomizeDialog *>(dialog);
        ASSERT_NE(duzen, nullptr);
        duzen->setItemShown(QStringLiteral("edtVergiDairesi"), false);
        ASSERT_TRUE(duzen->selectItem(QStringLiteral("edtAdi")));
        duzen->moveUp();
        // From the top of the phone tab into the end of the location group.
        ASSERT_TRUE(duzen->selectItem(QStringLiteral("edtTlf1")));
        duzen->moveUp();
        duzen->accept();
    });
    v().btnMusteriFD->click();
    ASSERT_TRUE(modal.done());

    // Returns the field's row in its parent's form layout, or -1 when that layout is not a
    // QFormLayout.
    auto satir = [](QWidget *field) {
        int row = -1;
        QFormLayout::ItemRole role;
        auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
        if (form)
            form->getWidgetPosition(field, &row, &role);
        return row;
    };
    EXPECT_TRUE(v().edtVergiDairesi->isHidden());
    EXPECT_LT(satir(v().edtAdi), satir(v().edtAdiKisa));
    EXPECT_EQ(v().edtTlf1->parentWidget()->objectName(), QStringLiteral("lytMusteriKonum"));

    // The arrangement is stored per user under the key for user "Vey". The stored text must equal
    // the layout's own text form.
    const QString saklanan =
        RegistryOku(RegistryRoot::CurrentUser, TfrmMusteri::FormDuzeniAnahtari(QStringLiteral("Vey")),
                    TfrmMusteri::FormDuzeniDegeri, QString());
    EXPECT_EQ(saklanan, v().lytMusteriDuzen->text());

    // A second form reads the stored value when its data modules are bound. It must come up with
    // the same arrangement, the same hidden field and edtTlf1 in the same group.
    TfrmMusteri ikinci;
    ikinci.VeriModulleriniBagla();
    EXPECT_EQ(ikinci.lytMusteriDuzen->arrangement(), v().lytMusteriDuzen->arrangement());
    EXPECT_TRUE(ikinci.edtVergiDairesi->isHidden());
    EXPECT_EQ(ikinci.lytMusteriDuzen->groupOf(QStringLiteral("edtTlf1")), QStringLiteral("lytMusteriKonum"));
    EXPECT_EQ(ikinci.lytMusteriDuzen->positionOf(QStringLiteral("edtAdi")), 1);

    // Clearing the stored value and reloading must bring back the default arrangement, with the
    // hidden field shown again.
    RegistryYaz(RegistryRoot::CurrentUser, TfrmMusteri::FormDuzeniAnahtari(QStringLiteral("Vey")),
                TfrmMusteri::FormDuzeniDegeri, QString());
    ikinci.FormDuzeniniYukle();
    EXPECT_EQ(ikinci.lytMusteriDuzen->arrangement(), ikinci.lytMusteriDuzen->defaultArrangement());
    EXPECT_FALSE(ikinci.edtVergiDairesi->isHidden());
}

// --- Closing the main window with an unsaved customer -------------------------------------

struct Kapanis
{
    // The answer queued for the close prompt. The window's visibility afterwards and the record's
    // state follow from this answer.
    int cevap;
    bool kapanir;
    DataSetState durum;
    // The number of rows with the test name that are expected while the window stays open. It is
    // only checked in that case.
    int yeniKayit;
};

void PrintTo(const Kapanis &c, std::ostream *os)
{
    *os << "cevap " << c.cevap;
}

class KapanisTest : public Musteri, public ::testing::WithParamInterface<Kapanis>
{
};

TEST_P(KapanisTest, AnUnsavedCustomerIsAskedAbout)
{
    // The customer passes every save rule, so answering with a save can succeed. It is still
    // unsaved when close is requested.
    yeniMusteri(QStringLiteral("Kapanış Kontrol Ltd."));
    TaskDialog::queueAnswer(GetParam().cevap);
    ana().close();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Kayıt Değişikliği"));
    EXPECT_EQ(ana().isVisible(), !GetParam().kapanir);
    EXPECT_EQ(musteri().state(), GetParam().durum);
    // The table is only queried when the window stays open. For a close, only the record state and
    // the window's visibility are checked.
    if (!GetParam().kapanir) {
        EXPECT_EQ(
            sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD = 'Kapanış Kontrol Ltd.'")),
            GetParam().yeniKayit);
    }
}

INSTANTIATE_TEST_SUITE_P(Cevaplar, KapanisTest,
                         ::testing::Values(Kapanis{100, false, DataSetState::Browse,
                                                   1},                                  // saved, window stays
                                           Kapanis{101, true, DataSetState::Browse, 0}, // discarded, closes
                                           Kapanis{102, false, DataSetState::Insert, 0}), // stays as it was
                         [](const auto &info) { return "Cevap" + std::to_string(info.param.cevap); });

} // namespace
