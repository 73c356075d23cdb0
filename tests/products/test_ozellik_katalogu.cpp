// The feature catalogue kept on the code tables view: headings and features added to a
// product group, renamed, made passive and active again, deleted or refused while in use,
// and what the product registration view then offers.
#include "UrunKayitFixture.h"

#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/PageControl.h"
#include "products/uKodTablolari.h"

#include <QAction>
#include <QMenu>

namespace {

// Fixture for the catalogue tests. After the product fixture's own setup it leaves the code tables
// view on its feature page, with the group "Kamera Güvenlik Sistemi" chosen, so every test starts
// from that group's catalogue. Its helpers read the catalogue's dataset, click tree nodes as a
// user would, and visit the product registration view. Each visit comes back to the catalogue page
// so the next step acts there.
class OzellikKatalogu : public UrunKayit
{
protected:
    void SetUp() override
    {
        // The base setup runs first because ana() and the database it opens are used by every step
        // below. The two assertions stop the test before the group is chosen if the feature page
        // did not come up.
        UrunKayit::SetUp();
        katalogaDon();
        ASSERT_EQ(ana().FrameModul, TFrameModul::fmKodTablolari);
        ASSERT_TRUE(kod().syfOzellikT->isVisible());
        sec(kod().lcOzellikUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    }

    TfrmKodTablolari &kod() { return *ana().frmKodTablolari; }
    // Shows the code tables frame and then clicks the feature tab, which brings the feature page
    // forward inside that frame. SetUp uses it, and urunEkranindakiler uses it to come back after
    // visiting the product view.
    void katalogaDon()
    {
        ana().FrameGoster(TFrameModul::fmKodTablolari);
        kod().nbeOzellikT->click();
    }
    // The dataset behind the catalogue tree; odakla checks that its current record follows the
    // node clicked.
    DataSet &tanim() { return kod().qryOzellikTanim; }

    // Names the code tables tree shows, passive ones marked as the tree marks them.
    QStringList agacMetinleri()
    {
        // Reads the dataset rows rather than the tree widget, appends " (Pasif)" when AKTIF is
        // anything but 1, and sorts the result. QString sorting compares code points, so
        // "Çözünürlük" sorts after every name starting with a digit or an ASCII letter, as the
        // expected list in the heading test shows. A passive "2.8 mm Sabit" appears as "2.8 mm
        // Sabit (Pasif)".
        QStringList adlar;
        const int ad = tanim().fieldIndex(QStringLiteral("AD"));
        const int aktif = tanim().fieldIndex(QStringLiteral("AKTIF"));
        for (int satir = 0; satir < tanim().recordCount(); ++satir)
            adlar << tanim().valueAt(satir, ad).toString() + (tanim().valueAt(satir, aktif).toInt() == 1
                                                                  ? QString()
                                                                  : QStringLiteral(" (Pasif)"));
        adlar.sort();
        return adlar;
    }
    void odakla(const QString &ad)
    {
        QTreeView *view = kod().tvOzellikTanim->view();
        // Searches the whole tree, children included, for a node whose text equals the name; a
        // missing name fails here. The node is scrolled into view before its rectangle is taken,
        // so the click lands inside the viewport.
        const QModelIndexList bulunan = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, ad,
                                                             1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(bulunan.size(), 1) << ad.toStdString();
        view->scrollTo(bulunan.first());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(bulunan.first()).center());
        // The click must move the dataset's current record to this name, because the later button
        // clicks rely on it. An ASSERT in this helper ends only the helper, not the calling test.
        ASSERT_EQ(tanim().value(QStringLiteral("AD")).toString(), ad);
    }
    // What the product registration view offers for the group now.
    QStringList urunEkranindakiler()
    {
        // Opens the product registration view and picks another group before group 12, so the
        // second pick is a change and the feature tree is refilled from the catalogue as it stands
        // now. The names are read before returning to the catalogue page.
        ana().btnBarUrunKayitClick();
        sec(v().edtUrunGrubu, QStringLiteral("Hırsız Alarm Sistemi"));
        sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
        QStringList adlar = agactakiler();
        katalogaDon();
        return adlar;
    }
    QStringList uyarilar()
    {
        QStringList metinler;
        // Counts as warnings only dialogs with at most one button. Questions with several buttons,
        // such as the confirmations answered through queueAnswer, are left out, so the tests
        // compare refusals alone.
        for (const TaskDialogRecord &kayit : TaskDialog::history()) {
            if (kayit.buttons.size() <= 1)
                metinler << kayit.content;
        }
        return metinler;
    }
};

TEST_F(OzellikKatalogu, TheRibbonOffersTheCatalogueBesideTheGroupItemsAndOpensItFromAnotherView)
{
    // The command is looked up by its text among the group submenu's actions. It must be the same
    // action object as the one named btnBarOzellikT, so the menu entry and the named button cannot
    // differ.
    QAction *grupMenusu = ana().barAction(QStringLiteral("dxBarSubItemUrunGrubu"));
    ASSERT_NE(grupMenusu, nullptr);
    ASSERT_NE(grupMenusu->menu(), nullptr);
    QAction *komut = nullptr;
    for (QAction *oge : grupMenusu->menu()->actions()) {
        if (oge->text() == QStringLiteral("Ürün Özelliği Tanımla"))
            komut = oge;
    }
    ASSERT_NE(komut, nullptr) << "under \"Ürün Grubu Tanımlama\" with the group and sub-group items";
    EXPECT_EQ(komut, ana().barAction(QStringLiteral("btnBarOzellikT")));
    EXPECT_TRUE(komut->isEnabled());

    // The product view is opened first, so triggering the command is seen to switch frames rather
    // than merely leave the catalogue shown. An empty dialog history means the switch asks
    // nothing.
    ana().btnBarUrunKayitClick();
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit);
    komut->trigger();

    EXPECT_EQ(ana().FrameModul, TFrameModul::fmKodTablolari);
    EXPECT_TRUE(kod().syfOzellikT->isVisible());
    EXPECT_EQ(kod().syfOzellikT->caption(), QStringLiteral("Ürün Özelliği Tanımla"));
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

TEST_F(OzellikKatalogu, AHeadingAndItsFeatureAreAddedToTheGroupAndOfferedOnTheProductView)
{
    // The group's catalogue opens on its first heading, ready for a feature under it.
    EXPECT_EQ(agacMetinleri(), (QStringList{QStringLiteral("2.8 mm Sabit"), QStringLiteral("4 MP"),
                                            QStringLiteral("8 MP (4K)"), QStringLiteral("Kablo Girişli"),
                                            QStringLiteral("Lens"), QStringLiteral("Çözünürlük")}));
    // The heading lookup and the rename box both start on "Çözünürlük", the first heading; the
    // sorted list above places it last only because of code-point ordering.
    EXPECT_EQ(kod().lcOzellikBaslik->text(), QStringLiteral("Çözünürlük"));
    EXPECT_EQ(kod().edtOzellikYeniAd->text(), QStringLiteral("Çözünürlük"));

    // The heading is typed with spaces around it. The notice quotes the text as typed, while the
    // row is stored trimmed, with PARENT_ID -1 for a heading and URUN_GRUP_ID 12 for the group
    // chosen in SetUp.
    kod().edtOzellikBaslik->setText(QStringLiteral("  Gece Görüşü "));
    kod().edtOzellikBaslik->button(0)->click();
    EXPECT_EQ(alerts().last(),
              Alert(QStringLiteral("Özellik Başlığı Kayıt İşlemi"),
                    QStringLiteral("\"  Gece Görüşü \" Yeni Özellik Başlığı Olarak Kaydedildi")));
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE AD = 'Gece Görüşü' AND PARENT_ID = -1 "
                            "AND URUN_GRUP_ID = 12 AND AKTIF = 1")),
        1);
    // The next feature goes under the heading just added, after asking.
    EXPECT_EQ(kod().lcOzellikBaslik->text(), QStringLiteral("Gece Görüşü"));
    kod().edtOzellikAdi->setText(QStringLiteral("30 m IR"));
    // The answer is queued before the click that asks; 100 is the answer under which the feature
    // is stored, as the checks after it show.
    TaskDialog::queueAnswer(100);
    kod().edtOzellikAdi->button(0)->click();
    EXPECT_EQ(TaskDialog::history().last().instruction,
              QStringLiteral("\"30 m IR\" Özelliği, \"Gece Görüşü\" Başlığına Eklenecektir!"));
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Özellik Kayıt İşlemi"),
                                     QStringLiteral("\"30 m IR\" Yeni Özellik Olarak Kaydedildi")));
    // The new heading's ID is read back so the feature's PARENT_ID is compared with it rather than
    // with a fixed number.
    const int baslik = sayi(QStringLiteral("SELECT ID FROM KOD_OZELLIK WHERE AD = 'Gece Görüşü'"));
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT PARENT_ID FROM KOD_OZELLIK WHERE AD = '30 m IR' AND URUN_GRUP_ID = 12")),
        baslik);
    EXPECT_TRUE(agacMetinleri().contains(QStringLiteral("30 m IR")));

    // The product view offers it under the group, and a product can take it.
    EXPECT_TRUE(urunEkranindakiler().contains(QStringLiteral("30 m IR")));
    // The view is opened again because urunEkranindakiler returned to the catalogue, so the
    // double-click must land on the product view's tree.
    ana().btnBarUrunKayitClick();
    ciftTikla(QStringLiteral("30 m IR"));
    EXPECT_EQ(secilenOzellikler(), QStringList{QStringLiteral("30 m IR")});
}

struct OzellikReddi
{
    // One refused entry: ad names the case and mesaj is the only warning expected. A null ozellik
    // selects the heading path; " " looks blank but is not null, so the OzellikBos case types it
    // as a feature.
    const char *ad;
    QString baslik;  // typed as a new heading; empty: a feature is typed instead
    QString ozellik; // typed as a new feature under "Çözünürlük"
    QString mesaj;
};

// Prints only the case name, so each failure is labelled by it.
void PrintTo(const OzellikReddi &c, std::ostream *os)
{
    *os << c.ad;
}

class OzellikEklemeReddi : public OzellikKatalogu, public ::testing::WithParamInterface<OzellikReddi>
{
};

TEST_P(OzellikEklemeReddi, IsToldWhyAndStoresNothing)
{
    const OzellikReddi &c = GetParam();
    // The row count taken before the attempt must be unchanged afterwards, and no success notice
    // may appear, so a refusal that still stored something fails.
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK"));
    if (c.ozellik.isNull()) {
        kod().edtOzellikBaslik->setText(c.baslik);
        kod().edtOzellikBaslik->button(0)->click();
    } else {
        sec(kod().lcOzellikBaslik, QStringLiteral("Çözünürlük"));
        kod().edtOzellikAdi->setText(c.ozellik);
        // An answer is queued in case a confirmation comes before the refusal. uyarilar ignores
        // multi-button questions, so only the refusal itself is compared.
        TaskDialog::queueAnswer(100);
        kod().edtOzellikAdi->button(0)->click();
    }
    EXPECT_EQ(uyarilar(), QStringList{c.mesaj});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK")), once);
    EXPECT_TRUE(alerts().isEmpty());
}

// Cases: "   " is blank once trimmed; "Lens " equals the existing heading "Lens" once trimmed; "4
// MP" already exists under "Çözünürlük"; " " is a blank feature name. Each case's ad becomes the
// generated test name.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, OzellikEklemeReddi,
    ::testing::Values(
        OzellikReddi{
            "BaslikBos", QStringLiteral("   "), QString(),
            QStringLiteral("Kayıt Yapılamadı! Yeni Özellik Başlığı alanının dolu olması gerekmektedir.")},
        OzellikReddi{"BaslikGruptaVar", QStringLiteral("Lens "), QString(),
                     QStringLiteral("Bu Özellik Başlığı Daha Önceden Eklenmiştir")},
        OzellikReddi{"OzellikBaslikAltindaVar", QString(), QStringLiteral("4 MP"),
                     QStringLiteral("Bu Özellik Daha Önceden Eklenmiştir")},
        OzellikReddi{"OzellikBos", QString(), QStringLiteral(" "),
                     QStringLiteral("Kayıt Yapılamadı! Yeni Özellik alanının dolu olması gerekmektedir.")}),
    [](const ::testing::TestParamInfo<OzellikReddi> &info) { return std::string(info.param.ad); });

TEST_F(OzellikKatalogu, ANameMayRepeatUnderAnotherHeadingOrGroup)
{
    // "Kablolu" is a feature of group 30; under a heading of group 12 it is new.
    sec(kod().lcOzellikBaslik, QStringLiteral("Lens"));
    kod().edtOzellikAdi->setText(QStringLiteral("Kablolu"));
    TaskDialog::queueAnswer(100);
    kod().edtOzellikAdi->button(0)->click();
    // Two rows after the save: the one of group 30 and the new one under "Lens". The duplicate
    // check is therefore per heading and group, not per name.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE AD = 'Kablolu'")), 2);
    EXPECT_TRUE(uyarilar().isEmpty()) << uyarilar().join(u'|').toStdString();
}

TEST_F(OzellikKatalogu, RenamingChangesTheNameEverywhereAndRefusesADuplicate)
{
    // "4 MP" is row 110 in the seeded catalogue. The rename box picks up the focused name, and the
    // heading lookup shows its parent.
    odakla(QStringLiteral("4 MP"));
    EXPECT_EQ(kod().edtOzellikYeniAd->text(), QStringLiteral("4 MP"));
    EXPECT_EQ(kod().lcOzellikBaslik->text(), QStringLiteral("Çözünürlük"));
    // "8 MP (4K)" already exists in the group, so the rename is refused with the same warning as a
    // duplicate add, and row 110 keeps its name.
    kod().edtOzellikYeniAd->setText(QStringLiteral("8 MP (4K)"));
    kod().edtOzellikYeniAd->button(0)->click();
    EXPECT_EQ(uyarilar(), QStringList{QStringLiteral("Bu Özellik Daha Önceden Eklenmiştir")});
    EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM KOD_OZELLIK WHERE ID = 110")).toString(),
              QStringLiteral("4 MP"));

    kod().edtOzellikYeniAd->setText(QStringLiteral("4 MP (2560x1440)"));
    kod().edtOzellikYeniAd->button(0)->click();
    EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM KOD_OZELLIK WHERE ID = 110")).toString(),
              QStringLiteral("4 MP (2560x1440)"));
    EXPECT_EQ(alerts().last(),
              Alert(QStringLiteral("Özellik Değişiklik İşlemi"),
                    QStringLiteral("\"4 MP\" Adı \"4 MP (2560x1440)\" Olarak Değiştirildi")));
    EXPECT_TRUE(agacMetinleri().contains(QStringLiteral("4 MP (2560x1440)")));
    // The product view shows the new name as well, since it lists the same rows.
    EXPECT_TRUE(urunEkranindakiler().contains(QStringLiteral("4 MP (2560x1440)")));
}

TEST_F(OzellikKatalogu, APassiveHeadingTakesItsFeaturesOutOfNewProductsAndComesBack)
{
    // A product that already has a feature of the heading keeps it.
    calistir(
        QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA) VALUES (1, 'Dome', 12, 1)"));
    // Product 1 holds feature 112 under "Lens" before the heading is made passive; that link must
    // survive.
    calistir(QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID) VALUES (1, 112)"));

    odakla(QStringLiteral("Lens"));
    // 101 is the answer that cancels. The question names the heading and counts its 2 features,
    // and no row turns passive.
    TaskDialog::queueAnswer(101);
    kod().btnOzellikPasif->click();
    EXPECT_EQ(TaskDialog::history().last().instruction,
              QStringLiteral("\"Lens\" başlığı ve altındaki 2 özellik pasif yapılacaktır!"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE AKTIF = 0")), 0)
        << "İptal changes nothing";

    TaskDialog::queueAnswer(100);
    kod().btnOzellikPasif->click();
    // Three rows turn passive: the heading and its 2 features.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE AKTIF = 0")), 3);
    EXPECT_EQ(alerts().last(),
              Alert(QStringLiteral("Özellik Durum Değişikliği"), QStringLiteral("\"Lens\" Pasif Yapıldı")));
    // Still in the catalogue's tree, marked; gone from what a new product can take.
    EXPECT_TRUE(agacMetinleri().contains(QStringLiteral("2.8 mm Sabit (Pasif)")));
    EXPECT_EQ(kod().btnOzellikPasif->text(), QStringLiteral("Aktif Yap"));
    // The offered names are fetched once, so the three checks below look at the same list.
    const QStringList sunulan = urunEkranindakiler();
    EXPECT_FALSE(sunulan.contains(QStringLiteral("Lens")));
    EXPECT_FALSE(sunulan.contains(QStringLiteral("2.8 mm Sabit")));
    EXPECT_TRUE(sunulan.contains(QStringLiteral("4 MP")));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK WHERE URUN_ID = 1")), 1);

    // A feature comes back only under an active heading.
    odakla(QStringLiteral("2.8 mm Sabit"));
    // While "Lens" is still passive, activating its feature is refused with a one-button warning
    // naming the heading.
    kod().btnOzellikPasif->click();
    EXPECT_EQ(uyarilar().last(), QStringLiteral("Önce \"Lens\" başlığını aktif yapınız."));
    odakla(QStringLiteral("Lens"));
    kod().btnOzellikPasif->click();
    odakla(QStringLiteral("2.8 mm Sabit"));
    kod().btnOzellikPasif->click();
    // Activating the heading does not bring its features back. The 3 passive rows become 2 once
    // "Lens" is active, then 1 once "2.8 mm Sabit" is active, leaving the heading's other feature
    // passive.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE AKTIF = 0")), 1);
    EXPECT_TRUE(urunEkranindakiler().contains(QStringLiteral("2.8 mm Sabit")));
}

TEST_F(OzellikKatalogu, DeletingIsRefusedWhileAProductOrAFeatureUsesItAndOtherwiseAsked)
{
    calistir(
        QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA) VALUES (1, 'Dome', 12, 1)"));
    calistir(
        QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA) VALUES (2, 'Bullet', 12, 1)"));
    // Both products are linked to feature 110 ("4 MP"), so the refusal must count 2 products.
    calistir(QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID) VALUES (1, 110)"));
    calistir(QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID) VALUES (2, 110)"));

    odakla(QStringLiteral("4 MP"));
    kod().btnSilOzellik->click();
    // Exactly one warning and no question: a used feature is refused before any confirmation is
    // asked.
    ASSERT_EQ(uyarilar().size(), 1);
    EXPECT_TRUE(uyarilar().last().startsWith(QStringLiteral("Bu özellik silinemez: bağlı 2 ürün var.")))
        << uyarilar().last().toStdString();
    EXPECT_TRUE(uyarilar().last().contains(QStringLiteral("pasif yapabilirsiniz")));

    odakla(QStringLiteral("Çözünürlük"));
    // "Çözünürlük" (row 100) still has its 2 features, "4 MP" and "8 MP (4K)". They block its
    // deletion even though no product is linked to the heading itself.
    kod().btnSilOzellik->click();
    EXPECT_TRUE(uyarilar().last().startsWith(QStringLiteral("Bu özellik silinemez: bağlı 2 özelliği var.")))
        << uyarilar().last().toStdString();
    // Both refused rows, 100 and 110, are still in the table.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE ID IN (100, 110)")), 2);

    // Unused: asked first, then gone from here and from the product view.
    odakla(QStringLiteral("8 MP (4K)"));
    TaskDialog::queueAnswer(100);
    kod().btnSilOzellik->click();
    EXPECT_EQ(TaskDialog::history().last().instruction,
              QStringLiteral("\"8 MP (4K)\" Kaydını Silmek İstediğinizden Emin misiniz?"));
    // Row 111 ("8 MP (4K)") is linked to nothing, so after the confirmation it is gone from the
    // table, the tree and the product view.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_OZELLIK WHERE ID = 111")), 0);
    EXPECT_FALSE(agacMetinleri().contains(QStringLiteral("8 MP (4K)")));
    EXPECT_FALSE(urunEkranindakiler().contains(QStringLiteral("8 MP (4K)")));
}

} // namespace
