// Every date editor bound to a record, on its own screen over the demo database: a date
// that does not exist ("31.02.2026") stops that screen's "Kaydet", the message names the
// field, the text stays as typed and nothing in the table changes; an empty date is
// stored as Null where the column and the screen allow it.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uFrmUrun.h"
#include "products/uFrmUrunAra.h"
#include "products/uKodTablolari.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "staff/ufrmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"
#include "systems/uFrmFatura.h"
#include "systems/uFrmSistem.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Shaped like a real date, but February has no 31st, so only a calendar check refuses it; the
// expected message in ADateThatDoesNotExistStopsTheSave spells it out literally, so the two must
// change together.
const QString OlmayanTarih = QStringLiteral("31.02.2026");

// Declared ahead so TarihAlani's function members can take the fixture by reference; the fixture
// in turn takes TarihAlani in kaydinSorgusu.
class TarihAlanlari;

// One bound date editor: how its screen is brought to a record being edited (every other
// rule of the screen met), the editor, the screen's save button and the table it writes.
struct TarihAlani
{
    // Becomes the test name suffix and the printed parameter, so each entry needs its own value
    // made only of letters, digits and underscores, as gtest requires.
    const char *ad;
    QString etiket; // the caption the message names
    // Read whole by tabloIcerigi before and after a save, and used by kaydinSorgusu to pick the
    // DataSet; it is pasted into SQL, so it must be a bare table name.
    QString tablo;
    // When false, AnEmptyDateIsNullWhereTheRecordAllowsIt expects the screen's own message and no
    // write instead of a stored Null.
    bool bosKabul; // an empty date is stored (the column and the screen allow Null)
    // Brings the screen to a record in Edit or Insert state and returns the editor; the tests call
    // it after taking the table snapshot.
    std::function<DbDateEdit *(TarihAlanlari &)> ac;
    // Called for each press, so both the refused and the corrected save go through it.
    std::function<QAbstractButton *(TarihAlanlari &)> kaydet;
};

// Lets gtest print a parameter by its name in failure output instead of dumping the struct's
// bytes.
void PrintTo(const TarihAlani &alan, std::ostream *os)
{
    *os << alan.ad;
}

// Public accessors because the free screen helpers below reach the fixture only through a
// reference.
class TarihAlanlari : public ::testing::Test
{
public:
    TfrmAna &ana() { return *program.ana; }
    TfrmFirma &firma() { return *program.firma; }
    TfrmPersonel &personel() { return *program.personel; }
    TfrmGenel &genel() { return *program.genel; }
    TDmGenel &dm() { return *program.dmGenel; }
    TDmKod &kod() { return *program.dmKod; }

    // Waits until the window is active so the key clicks sent by yaz reach a focused editor; a
    // failed ASSERT here only leaves this helper, the test goes on.
    void goster(QWidget *pencere)
    {
        pencere->show();
        pencere->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pencere));
    }

    // Replaces an editor's text as a user does: select all, delete, type.
    static void yaz(QLineEdit *editor, const QString &text)
    {
        // Focus comes first so the selection and key events land in this editor; with an empty
        // text the Backspace alone leaves the editor empty.
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    // Every row of the table as text, in key order: what a refused save must leave.
    QStringList tabloIcerigi(const QString &tablo)
    {
        // A query of its own on the program's connection, so reading the table never goes through
        // a screen's DataSet.
        DataSet sorgu;
        sorgu.setConnection(&dm().con);
        // ORDER BY ID makes two snapshots comparable row by row.
        sorgu.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(tablo));
        sorgu.open();
        QStringList satirlar;
        for (int satir = 0; satir < sorgu.recordCount(); ++satir) {
            QStringList hucreler;
            for (int sutun = 0; sutun < sorgu.fieldCount(); ++sutun)
                hucreler << sorgu.valueAt(satir, sutun).toString();
            // Each row is its cells' text joined by '|', so rows compare as plain strings.
            satirlar << hucreler.join(QLatin1Char('|'));
        }
        return satirlar;
    }

    // Finds the DataSet behind the entry's screen to check whether its record is still open; any
    // table other than the first three falls to the maintenance query, so a new table needs its
    // own branch here.
    DataSet *kaydinSorgusu(const TarihAlani &alan)
    {
        if (alan.tablo == QLatin1String("FIRMA"))
            return &dm().qryFirma;
        if (alan.tablo == QLatin1String("PERSONEL"))
            return &dm().qryPersonel;
        if (alan.tablo == QLatin1String("ARAC"))
            return &dm().qryArac;
        return &dm().qryAracBakim;
    }

protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
    }

    // Closes the messages, cancels any record still being edited, hides the screens that were
    // built, then checks that no top-level window is left open.
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        for (DataSet *sorgu : {&dm().qryFirma, &dm().qryPersonel, &dm().qryArac, &dm().qryAracBakim}) {
            if (sorgu->isEditing())
                sorgu->cancel();
        }
        // kurulan() can be null for a screen this test never built, hence the check before hiding.
        for (QWidget *pencere : std::initializer_list<QWidget *>{
                 program.firma.kurulan(), program.personel.kurulan(), program.genel.kurulan()}) {
            if (pencere)
                pencere->hide();
        }
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

// --- The screens -----------------------------------------------------------------------

// The firm card as "Firma Kartı" prepares it, then "Düzenle".
DbDateEdit *firmaKarti(TarihAlanlari &t, DbDateEdit *TfrmFirma::*editor)
{
    // ASSERT_ cannot be used in a function that returns a value, so these helpers check state with
    // EXPECT_ and still hand back the editor.
    t.dm().qryFirma.open();
    SetSorguAc(&t.kod().qryDepartman, false);
    SetSorguAc(&t.kod().qryUnvan, false);
    t.goster(&t.firma());
    t.firma().btnDuzenle->click();
    EXPECT_EQ(t.dm().qryFirma.state(), DataSetState::Edit);
    // The member pointer picks which editor of the card to return, so one helper serves every firm
    // entry.
    return t.firma().*editor;
}

// A demo staff member's form as "Personel Detay" shows it, then "Düzenle".
DbDateEdit *personelFormu(TarihAlanlari &t, DbDateEdit *TfrmPersonel::*editor)
{
    SetSorguAc(&t.kod().qryDepartman, false);
    SetSorguAc(&t.kod().qryUnvan, false);
    SetSorguAc(&t.kod().qryAy, false);
    SetSorguAc(&t.dm().qryPersonel, false);
    // Moves to the named demo staff member before the form is shown, so Düzenle edits that row;
    // the demo database must hold her.
    EXPECT_TRUE(t.dm().qryPersonel.locate(QStringLiteral("AD_SOYAD"), QStringLiteral("Emre Çelik")));
    t.goster(&t.personel());
    t.personel().btnDuzenle->click();
    EXPECT_EQ(t.dm().qryPersonel.state(), DataSetState::Edit);
    return t.personel().*editor;
}

// A stored vehicle whose model the user changes on the vehicle page.
DbDateEdit *kayitliArac(TarihAlanlari &t, DbDateEdit *TfrmGenel::*editor)
{
    SetSorguAc(&t.dm().qryArac, false);
    // The stored vehicle is found by plate; the demo database must hold it.
    EXPECT_TRUE(t.dm().qryArac.locate(QStringLiteral("PLAKA"), QStringLiteral("34 TKS 101")));
    SetSayfaGoster(t.genel().syfArac);
    t.goster(&t.genel());
    // There is no Düzenle here: typing a new model is what puts the vehicle into Edit, as the next
    // check confirms.
    TarihAlanlari::yaz(t.genel().edtModel, QStringLiteral("Transit Custom"));
    EXPECT_EQ(t.dm().qryArac.state(), DataSetState::Edit);
    return t.genel().*editor;
}

// A new vehicle with plate, brand and model, as "Yeni Kayıt" starts it.
DbDateEdit *yeniArac(TarihAlanlari &t, DbDateEdit *TfrmGenel::*editor)
{
    SetSayfaGoster(t.genel().syfArac);
    t.goster(&t.genel());
    // Plate, brand and model are filled after Insert starts so the vehicle page's other rules are
    // met and only the date decides the save.
    t.genel().btnYeniClick();
    EXPECT_EQ(t.dm().qryArac.state(), DataSetState::Insert);
    TarihAlanlari::yaz(t.genel().edtAracPlaka, QStringLiteral("35 TR 2026"));
    TarihAlanlari::yaz(t.genel().edtMarka, QStringLiteral("Fiat"));
    TarihAlanlari::yaz(t.genel().edtModel, QStringLiteral("Doblo"));
    return t.genel().*editor;
}

// A new maintenance record of a demo vehicle with its kilometres and amount.
DbDateEdit *yeniBakim(TarihAlanlari &t)
{
    SetSorguAc(&t.dm().qryAracBakPlaka, false);
    SetSayfaGoster(t.genel().syfAracBakim);
    t.goster(&t.genel());
    t.genel().btnYeni2Click();
    EXPECT_EQ(t.dm().qryAracBakim.state(), DataSetState::Insert);
    LookupComboBox *arac = t.genel().edtAracBakPlaka;
    // Chooses the first vehicle in the lookup the way a user does, through the popup and Return;
    // the lookup must list at least one vehicle.
    arac->showPopup();
    arac->view()->setCurrentIndex(arac->model()->index(0, arac->modelColumn()));
    QTest::keyClick(arac->view(), Qt::Key_Return);
    EXPECT_FALSE(arac->text().isEmpty());
    TarihAlanlari::yaz(t.genel().edtBakimKm, QStringLiteral("12500"));
    TarihAlanlari::yaz(t.genel().edtBakimTutari, QStringLiteral("850"));
    return t.genel().edtBakimTarihi;
}

// The vehicle and maintenance pages share TfrmGenel but each has its own save button.
QAbstractButton *firmaKaydet(TarihAlanlari &t)
{
    return t.firma().btnKaydet;
}
QAbstractButton *personelKaydet(TarihAlanlari &t)
{
    return t.personel().btnKaydet;
}
QAbstractButton *aracKaydet(TarihAlanlari &t)
{
    return t.genel().btnKaydet;
}
QAbstractButton *bakimKaydet(TarihAlanlari &t)
{
    return t.genel().btnKaydet2;
}

// Two ARAC entries share a caption, so the message alone cannot tell them apart; only ad differs.
const TarihAlani Alanlar[] = {
    {"FirmaKurulusTarihi", QStringLiteral("Kuruluş Tarihi"), QStringLiteral("FIRMA"), true,
     [](TarihAlanlari &t) { return firmaKarti(t, &TfrmFirma::edtKurulus); }, firmaKaydet},
    {"PersonelDogumTarihi", QStringLiteral("Doğum Tarihi"), QStringLiteral("PERSONEL"), true,
     [](TarihAlanlari &t) { return personelFormu(t, &TfrmPersonel::edtDogumTarihi); }, personelKaydet},
    {"PersonelIseBaslama", QStringLiteral("İşe Başlama Tarihi"), QStringLiteral("PERSONEL"), false,
     [](TarihAlanlari &t) { return personelFormu(t, &TfrmPersonel::edtIseBaslama); }, personelKaydet},
    {"PersonelIstenAyrilis", QStringLiteral("İşten Ayrılış Tarihi"), QStringLiteral("PERSONEL"), true,
     [](TarihAlanlari &t) { return personelFormu(t, &TfrmPersonel::edtIstenAyrilis); }, personelKaydet},
    {"KayitliAracGarantiBaslangici", QStringLiteral("Başlangıç Tarihi"), QStringLiteral("ARAC"), true,
     [](TarihAlanlari &t) { return kayitliArac(t, &TfrmGenel::cxDBDateEdit1); }, aracKaydet},
    {"KayitliAracGarantiBitisi", QStringLiteral("Bitiş Tarihi"), QStringLiteral("ARAC"), true,
     [](TarihAlanlari &t) { return kayitliArac(t, &TfrmGenel::cxDBDateEdit2); }, aracKaydet},
    {"YeniAracGarantiBaslangici", QStringLiteral("Başlangıç Tarihi"), QStringLiteral("ARAC"), true,
     [](TarihAlanlari &t) { return yeniArac(t, &TfrmGenel::cxDBDateEdit1); }, aracKaydet},
    {"YeniAracBakimTarihi", QStringLiteral("Bakım Tarihi"), QStringLiteral("ARAC_BAKIM"), false,
     [](TarihAlanlari &t) { return yeniBakim(t); }, bakimKaydet},
};

// Deriving from the fixture gives ac and kaydet the same object the test body uses.
class TarihAlaniKaydi : public TarihAlanlari, public ::testing::WithParamInterface<TarihAlani>
{
};

TEST_P(TarihAlaniKaydi, ADateThatDoesNotExistStopsTheSave)
{
    const TarihAlani &alan = GetParam();
    // Taken before ac, so it is the table as the database held it before the screen opened its
    // record.
    const QStringList once = tabloIcerigi(alan.tablo);
    DbDateEdit *tarih = alan.ac(*this);
    ASSERT_TRUE(tarih);
    // Counted after ac, so messages raised while preparing the screen are not counted.
    const qsizetype mesajOnce = TaskDialog::history().size();

    yaz(tarih->lineEdit(), OlmayanTarih);
    QTest::mouseClick(alan.kaydet(*this), Qt::LeftButton);

    ASSERT_EQ(TaskDialog::history().size(), mesajOnce + 1);
    // The message is a heading, CR LF, the field's caption, then the text as typed.
    EXPECT_EQ(TaskDialog::history().last().content,
              QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n") + alan.etiket +
                  QStringLiteral(": 31.02.2026 geçerli bir tarih değil."));
    // VeyMsg holds the success announcements; after the corrected save it must hold exactly one.
    EXPECT_TRUE(ana().VeyMsg->history().isEmpty()) << "no success is announced";
    EXPECT_EQ(tabloIcerigi(alan.tablo), once) << "nothing is written";
    EXPECT_EQ(tarih->text(), OlmayanTarih) << "the entry stays as typed";
    EXPECT_TRUE(kaydinSorgusu(alan)->isEditing()) << "the record stays open for correcting";
    EXPECT_TRUE(tarih->lineEdit()->hasFocus());

    // Corrected, the same press saves it.
    yaz(tarih->lineEdit(), QStringLiteral("28.02.2026"));
    QTest::mouseClick(alan.kaydet(*this), Qt::LeftButton);
    // Still one message more than before: the corrected save adds no dialog.
    EXPECT_EQ(TaskDialog::history().size(), mesajOnce + 1);
    EXPECT_FALSE(kaydinSorgusu(alan)->isEditing());
    EXPECT_EQ(ana().VeyMsg->history().size(), 1);
    EXPECT_EQ(tarih->text(), QStringLiteral("28.02.2026"));
}

TEST_P(TarihAlaniKaydi, AnEmptyDateIsNullWhereTheRecordAllowsIt)
{
    const TarihAlani &alan = GetParam();
    const QStringList once = tabloIcerigi(alan.tablo);
    DbDateEdit *tarih = alan.ac(*this);
    ASSERT_TRUE(tarih);
    const qsizetype mesajOnce = TaskDialog::history().size();

    // The impossible date is typed and then cleared, so the empty value is checked after a bad
    // entry rather than only from the stored value.
    yaz(tarih->lineEdit(), OlmayanTarih);
    yaz(tarih->lineEdit(), QString());
    QTest::mouseClick(alan.kaydet(*this), Qt::LeftButton);

    // Where Null is not allowed, exactly one message comes from the screen's required-field rule,
    // and it must not be the invalid-date text.
    if (!alan.bosKabul) {
        // The screen's own rule asks for the date; the date editor adds nothing.
        ASSERT_EQ(TaskDialog::history().size(), mesajOnce + 1);
        EXPECT_FALSE(TaskDialog::history().last().content.contains(QStringLiteral("geçerli bir tarih")));
        EXPECT_EQ(tabloIcerigi(alan.tablo), once);
        EXPECT_TRUE(kaydinSorgusu(alan)->isEditing());
        return;
    }
    // Where Null is allowed, the save raises no dialog at all.
    EXPECT_EQ(TaskDialog::history().size(), mesajOnce);
    EXPECT_FALSE(kaydinSorgusu(alan)->isEditing());
    EXPECT_EQ(ana().VeyMsg->history().size(), 1);
    DataSet *sorgu = kaydinSorgusu(alan);
    // The column comes from the editor's own binding and is read straight from the table; the ID
    // is the DataSet's current record after the save, including a new record's.
    const QString sutun = tarih->dataField();
    EXPECT_TRUE(dm().con
                    .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(sutun, alan.tablo),
                            {sorgu->value(QStringLiteral("ID"))})
                    .isNull());
}

// Tests are named after each entry's ad, as in
// Ekranlar/TarihAlaniKaydi.ADateThatDoesNotExistStopsTheSave/FirmaKurulusTarihi.
INSTANTIATE_TEST_SUITE_P(Ekranlar, TarihAlaniKaydi, ::testing::ValuesIn(Alanlar),
                         [](const ::testing::TestParamInfo<TarihAlani> &info) {
                             return std::string(info.param.ad);
                         });

// The table above holds every date editor bound to a record in the program's screens: a
// new one must be added to it.
TEST_F(TarihAlanlari, EveryBoundDateEditorOfTheScreensIsInTheTable)
{
    // Screens with no table entry are searched too, so they must hold no bound date editor.
    const QList<QWidget *> ekranlar{&firma(),
                                    &personel(),
                                    &genel(),
                                    &*program.fatura,
                                    ana().frmMusteri.get(),
                                    ana().frmUrunKayit.get(),
                                    ana().frmUrunAra.get(),
                                    ana().frmKodTablolari.get(),
                                    ana().frmSistemKayit.get(),
                                    &ana()};
    // Names go into a set, so a name used on two screens counts once.
    std::set<QString> bulunan;
    for (QWidget *ekran : ekranlar) {
        for (const DbDateEdit *tarih : ekran->findChildren<DbDateEdit *>())
            bulunan.insert(tarih->objectName());
    }
    const std::set<QString> tabloda{QStringLiteral("edtKurulus"),    QStringLiteral("edtDogumTarihi"),
                                    QStringLiteral("edtIseBaslama"), QStringLiteral("edtIstenAyrilis"),
                                    QStringLiteral("cxDBDateEdit1"), QStringLiteral("cxDBDateEdit2"),
                                    QStringLiteral("edtBakimTarihi")};
    // Compared both ways: an editor missing from the table fails, and so does a table name no
    // screen still has.
    EXPECT_EQ(bulunan, tabloda);
}

} // namespace
