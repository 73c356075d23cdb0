// The customer view coming back: after the customer-find page (given up with Escape or
// "Çıkış", or left with a choice) it shows every customer again, and shown again it
// shows what another desktop saved meanwhile, unless the record is being edited.
#include "MusteriTest.h"

#include "controls/sql/SqlConnection.h"
#include "controls/widgets/DataTree.h"

#include <QApplication>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Yildiz is a customer in the data, while Bulunmayan matches none, so typing it leaves the find
// list empty.
const QString Yildiz = QStringLiteral("Özel Yıldız Hastanesi Sağlık Hizmetleri A.Ş.");
const QString Bulunmayan = QStringLiteral("Böyle bir müşteri yok");

class MusteriGeriDonus : public Musteri
{
protected:
    // Number of active customers: the size the list must return to once no filter is left on it.
    int hepsi() { return sayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE AKTIF = 1")); }

    // "Müşteri Bul": `ara` typed into the find box, then `kapat` closes the page as the user does.
    void musteriBul(const QString &ara, const std::function<void(QWidget *)> &kapat, int *bulunan = nullptr)
    {
        // Runs while the find page is modal. The record count is read after typing, so it shows
        // the list as filtered by the page; bulunan is optional and is skipped when null.
        ModalHelper modal([&](QWidget *dialog) {
            yaz(program.genel->edtBulMusteri, ara);
            if (bulunan)
                *bulunan = musteri().recordCount();
            kapat(dialog);
        });
        v().btnMusteriBul->click();
        ASSERT_TRUE(modal.done());
    }

    // A second desktop on the same database.
    void digerMasaustu(const QString &sql)
    {
        // Opens a separate connection with the program's parameters, runs one statement and closes
        // it, so the program sees the change only if it reads the data again.
        SqlConnection obur;
        obur.setParams(program.database().params());
        obur.connect();
        obur.execute(sql);
        obur.disconnect();
    }

    void gizleVeGoster()
    {
        // Showing the product frame hides the customer view and dxBarButton25Click shows it again;
        // both states are asserted so the re-show really happens.
        ana().FrameGoster(TFrameModul::fmUrunKayit);
        ASSERT_FALSE(v().isVisible());
        ana().dxBarButton25Click();
        ASSERT_TRUE(v().isVisible());
    }
};

// name labels the case in test names and failure output; kapat is how the user leaves the find
// page.
struct KapatmaCase
{
    const char *name;
    std::function<void(QWidget *)> kapat;
};

// Lets gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const KapatmaCase &c, std::ostream *os)
{
    *os << c.name;
}

class MusteriBulVazgecme : public MusteriGeriDonus, public ::testing::WithParamInterface<KapatmaCase>
{
};

TEST_P(MusteriBulVazgecme, AfterATextMatchingNothingGivesTheWholeListAndTheCustomerShownBefore)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    const int tumu = hepsi();
    // Precondition: before the search the view holds every active customer.
    ASSERT_EQ(musteri().recordCount(), tumu);

    int bulunan = -1;
    musteriBul(Bulunmayan, GetParam().kapat, &bulunan);

    // Zero inside the page proves the filter was applied, so the checks below show it was removed
    // on the way out.
    EXPECT_EQ(bulunan, 0) << "the find page filtered the list";
    EXPECT_FALSE(program.genel->isVisible());
    EXPECT_FALSE(musteri().isFiltered());
    EXPECT_EQ(musteri().recordCount(), tumu);
    EXPECT_EQ(musteriId(), id);
    EXPECT_EQ(v().edtAdi->text(), Yildiz);
    // The navigator text is built from the current record's 1-based position and the full count,
    // e.g. record index 6 of 40 gives "7 / 40".
    EXPECT_EQ(v().navMusteri->text(),
              QString::number(musteri().recordIndex() + 1) + QStringLiteral(" / ") + QString::number(tumu));
    // The find box is emptied, so opening the page again does not reapply the old filter.
    EXPECT_TRUE(program.genel->edtBulMusteri->text().isEmpty()) << "the next search starts afresh";
    EXPECT_TRUE(messages().isEmpty());
}

// Two cases, Escape and the "Çıkış" button; the lambda turns each case's name into the test name
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Kapatma, MusteriBulVazgecme,
    ::testing::Values(KapatmaCase{"Escape", [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
                      KapatmaCase{"Cikis", [](QWidget *) { frmGenel->AdvGlowButton2->click(); }}),
    [](const ::testing::TestParamInfo<KapatmaCase> &info) { return std::string(info.param.name); });

TEST_F(MusteriGeriDonus, AChoiceKeepsTheChosenCustomerWithTheWholeList)
{
    musteriyeGit(Yildiz);
    const int tumu = hepsi();
    const QString cinar = QStringLiteral("Çınar Koleji Eğitim Kurumları Ltd. Şti.");
    // Precondition: the customer to be chosen exists in the unfiltered list.
    ASSERT_GE(musteri().find(QStringLiteral("MUSTERI_AD"), cinar), 0);

    int bulunan = -1;
    musteriBul(
        QStringLiteral("Çınar"),
        [&](QWidget *) {
            DataTree *tree = program.genel->tvMusteri;
            // find gives the customer's row in the filtered data set, which the tree's model maps
            // to an index; an invalid index stops the lambda.
            const QModelIndex index =
                tree->model()->indexForRow(musteri().find(QStringLiteral("MUSTERI_AD"), cinar));
            ASSERT_TRUE(index.isValid());
            tree->view()->setCurrentIndex(index);
            program.genel->AdvGlowButton1->click(); // "Seç ve Çık"
        },
        &bulunan);

    // The page's list was truly narrowed: it held more than none and fewer than all customers.
    EXPECT_GT(bulunan, 0);
    EXPECT_LT(bulunan, tumu);
    EXPECT_FALSE(musteri().isFiltered());
    EXPECT_EQ(musteri().recordCount(), tumu);
    EXPECT_EQ(musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString(), cinar);
    EXPECT_EQ(v().edtAdi->text(), cinar);
}

// The main window's other roads to the find page end as the view's own button does.
struct YolCase
{
    const char *name;
    std::function<void(TfrmAna &, TfrmMusteri &)> ac;
};

void PrintTo(const YolCase &c, std::ostream *os)
{
    *os << c.name;
}

class MusteriBulYollari : public MusteriGeriDonus, public ::testing::WithParamInterface<YolCase>
{
protected:
    // `ara` typed on the find page the road opens, then `kapat` as the user closes it.
    void yoldanBul(const QString &ara, const std::function<void(QWidget *)> &kapat, int *bulunan)
    {
        ModalHelper modal([&](QWidget *dialog) {
            // Every road must open the page on the find sheet with focus in the find box;
            // QTRY_COMPARE keeps polling until focus arrives or it times out.
            EXPECT_EQ(program.genel->Sayfa->activeSheet(), program.genel->syfMusteriBul);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(program.genel->edtBulMusteri));
            yaz(program.genel->edtBulMusteri, ara);
            *bulunan = musteri().recordCount();
            kapat(dialog);
        });
        // The case's ac opens the find page by its own road; ModalHelper handles the page once it
        // is shown.
        GetParam().ac(ana(), v());
        ASSERT_TRUE(modal.done());
        EXPECT_FALSE(program.genel->isVisible());
    }
};

TEST_P(MusteriBulYollari, GivenUpGivesTheWholeListAndTheCustomerShownBefore)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    const int tumu = hepsi();

    int bulunan = -1;
    yoldanBul(
        Bulunmayan, [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, &bulunan);

    EXPECT_EQ(bulunan, 0) << "the find page filtered the list";
    EXPECT_FALSE(musteri().isFiltered());
    EXPECT_EQ(musteri().recordCount(), tumu);
    EXPECT_EQ(musteriId(), id);
    EXPECT_EQ(v().edtAdi->text(), Yildiz);
    EXPECT_TRUE(program.genel->edtBulMusteri->text().isEmpty()) << "the next search starts afresh";
}

TEST_P(MusteriBulYollari, AChoiceGoesToThePersonPageAndLeavesTheWholeListOnTheChosenCustomer)
{
    musteriyeGit(Yildiz);
    const int tumu = hepsi();
    const QString cinar = QStringLiteral("Çınar Koleji Eğitim Kurumları Ltd. Şti.");

    int bulunan = -1;
    TabSheet *sonraki = nullptr;
    yoldanBul(
        QStringLiteral("Çınar"),
        [&](QWidget *) {
            DataTree *tree = program.genel->tvMusteri;
            const QModelIndex index =
                tree->model()->indexForRow(musteri().find(QStringLiteral("MUSTERI_AD"), cinar));
            ASSERT_TRUE(index.isValid());
            tree->view()->setCurrentIndex(index);
            program.genel->AdvGlowButton1->click(); // "Seç ve Çık"
            // After "Seç ve Çık" the page stays open on another sheet; that sheet is recorded
            // before "Çıkış" closes the page.
            sonraki = program.genel->Sayfa->activeSheet();
            program.genel->btnCikis->click();
        },
        &bulunan);

    EXPECT_LT(bulunan, tumu);
    EXPECT_EQ(sonraki, program.genel->syfPersonelKayit) << "a person for the chosen customer";
    EXPECT_FALSE(musteri().isFiltered());
    EXPECT_EQ(musteri().recordCount(), tumu);
    EXPECT_EQ(musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString(), cinar);
    EXPECT_EQ(v().edtAdi->text(), cinar);
    EXPECT_TRUE(program.genel->edtBulMusteri->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Yollar, MusteriBulYollari,
    ::testing::Values(YolCase{"KisiKomutu",
                              [](TfrmAna &ana, TfrmMusteri &) {
                                  // Fires the main window's person command by its action name,
                                  // without going through the customer view's buttons.
                                  ana.barAction(QStringLiteral("dxBarButton26"))->trigger();
                              }},
                      YolCase{"MusteriGerekliSorusu",
                              [](TfrmAna &, TfrmMusteri &view) {
                                  // A customer being entered has no persons yet: the prompt
                                  // offers the find page.
                                  view.btnMusteriYeni->click();
                                  // Queued before the click so the prompt raised by adding a
                                  // person to a new customer takes this answer and opens the find
                                  // page.
                                  TaskDialog::queueAnswer(100);
                                  view.btnKayitMusteriKisi->click();
                              }}),
    [](const ::testing::TestParamInfo<YolCase> &info) { return std::string(info.param.name); });

TEST_F(MusteriGeriDonus, ShownAgainItShowsWhatAnotherDesktopSaved)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    const QString eskiTelefon = v().edtTlf1->text();
    const int kisiler = v().grMusteriKisi->model()->rowCount();
    const int tumu = musteri().recordCount();
    // Three separate desktops: one changes the shown customer's phone and short name, one adds a
    // person to it, and one adds a new customer.
    digerMasaustu(
        QStringLiteral("UPDATE MUSTERI SET TEL = '0216 999 88 77', MUSTERI_AD_KISA = 'Yıldız Merkez' "
                       "WHERE ID = ") +
        id);
    digerMasaustu(QStringLiteral("INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI, TEL) VALUES (") + id +
                  QStringLiteral(", 'Selin', 'Aksoy', '0216 999 88 78')"));
    digerMasaustu(
        QStringLiteral("INSERT INTO MUSTERI (MUSTERI_AD, PARENT_ID) VALUES ('Yeni Komşu Ltd.', -1)"));
    // Precondition: while the view stays shown, nothing is read again from the database.
    EXPECT_EQ(v().edtTlf1->text(), eskiTelefon) << "nothing re-read while the view stays";

    gizleVeGoster();

    EXPECT_EQ(musteriId(), id) << "the same customer is shown";
    EXPECT_EQ(v().edtTlf1->text(), QStringLiteral("0216 999 88 77"));
    EXPECT_EQ(v().edtAdiKisa->text(), QStringLiteral("Yıldız Merkez"));
    EXPECT_EQ(v().grMusteriKisi->model()->rowCount(), kisiler + 1);
    // One more row, from the customer inserted by the other desktop.
    EXPECT_EQ(musteri().recordCount(), tumu + 1);
    EXPECT_EQ(musteri().state(), DataSetState::Browse);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MusteriGeriDonus, ShownAgainWhileEditingKeepsWhatTheUserTyped)
{
    musteriyeGit(Yildiz);
    const QString id = musteriId();
    v().btnMusteriDuzenle->click();
    v().edtTlf1->setFocus();
    v().edtTlf1->selectAll();
    yaz(v().edtTlf1, QStringLiteral("0242 111 22 33"));
    // The other desktop changes another column of the same record while this view has the user's
    // unsaved phone number.
    digerMasaustu(QStringLiteral("UPDATE MUSTERI SET EMAIL = 'yeni@yildiz.com.tr' WHERE ID = ") + id);

    gizleVeGoster();

    // Showing the view again did not reload the record: it is still being edited and keeps the
    // typed text.
    EXPECT_EQ(musteri().state(), DataSetState::Edit);
    EXPECT_EQ(musteriId(), id);
    EXPECT_EQ(v().edtTlf1->text(), QStringLiteral("0242 111 22 33"));
    // Cancel and an unchecked edit button leave the view in Browse with the edit toggle off when
    // the test ends.
    v().btnMusteriIptal->click();
    v().btnMusteriDuzenle->setChecked(false);
}

} // namespace
