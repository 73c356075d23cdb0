// The staff form's "Zimmet Takibi" page and the main window's four "Zimmet Düşüm"
// commands, on the demo database: creating an assignment, and every state an
// assignment can be closed or reopened from, as the grid shows it.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/uPersonel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Alert = QPair<QString, QString>;

const QString Guncellenemedi = QStringLiteral("Bir Hatadan Dolayı, Zimmet güncelleme yapılamadı");
const QString EksikMesaji =
    QStringLiteral("Malzeme Adı, Zimmet Türü ve Malzeme/Araç Alanları Dolu Olmalıdır.");
const QString EmreCelik = QStringLiteral("Emre Çelik");

// Sends each character as its own key click, with Key_unknown and the character as text, so the
// editor's key handling runs as it would for typing rather than through a direct text assignment.
void yaz(QWidget *editor, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Each test gets a new TestProgram on the demo content. SetUp shows the staff form on its
// assignment page and runs SetSorguAc on the three look-up queries behind the type, fixture and
// vehicle combos. TearDown then requires that no visible top-level widget is left.
class Zimmet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        p().show();
        p().SayfaPersonel->setActiveSheet(p().syfZimmet);
        SetSorguAc(&program.dmKod->qryZimmetTuru, false);
        SetSorguAc(&program.dmGenel->qryUrunDemirbas, false);
        SetSorguAc(&program.dmGenel->qryArac, false);
    }
    void TearDown() override
    {
        // The alerts are closed and the form is hidden before the check, because openTopLevels
        // lists every visible top-level widget.
        ana().VeyMsg->closeAll();
        p().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmPersonel &p() { return *program.personel; }
    DataSet &zimmet() { return program.dmGenel->qryZimmet; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    // Each alert is a (caption, text) pair, and tests compare the whole list, so both the count
    // and the order matter.
    QList<Alert> alerts() { return ana().VeyMsg->history(); }
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    // Reads straight from the database through the program's connection, not from the grid.
    QVariant deger(const QString &sql, const QVariantList &params = {})
    {
        return program.dmGenel->con.scalar(sql, params);
    }

    // The staff member as the company form's detail command leaves it: the current
    // staff row and that member's assignments.
    void personeleGit(const QString &adSoyad)
    {
        SetSorguAc(&personel(), false);
        // An ASSERT here ends only this helper, so callers see the failure and go on with the
        // previous staff row.
        ASSERT_TRUE(personel().locate(QStringLiteral("AD_SOYAD"), adSoyad)) << adSoyad.toStdString();
        // The assignment query is closed, given the located member's ID and reopened, so it holds
        // only that member's rows, as the grid expects.
        zimmet().close();
        zimmet().setParam(QStringLiteral("PERSONEL_ID"),
                          personel().fieldByName(QStringLiteral("ID")).value());
        zimmet().open();
    }
    // Reads whichever staff row is current, so it is meaningful only after personeleGit.
    int personelId() { return personel().fieldByName(QStringLiteral("ID")).asInteger(); }

    // Picks the entry through the popup view and a Return key rather than by setting the index
    // directly, so the combo's own selection path runs. A missing text fails the test and returns
    // from this helper only.
    static void sec(LookupComboBox *lookup, const QString &text)
    {
        const int row = lookup->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        lookup->showPopup();
        lookup->view()->setCurrentIndex(lookup->model()->index(row, lookup->modelColumn()));
        QTest::keyClick(lookup->view(), Qt::Key_Return);
        ASSERT_EQ(lookup->text(), text);
    }

    // The grid's text in the named column of the assignment named `ad`.
    QString hucre(const QString &ad, const QString &caption)
    {
        // The row that find returns in the dataset is used as the grid row, so this relies on the
        // grid keeping dataset order. The column caption is checked first: an unknown caption
        // gives "<sütun yok>" even when the row is missing.
        const int row = zimmet().find(QStringLiteral("AD"), ad);
        const QList<DataSetModel::Column> columns = p().vZimmet->columns();
        for (int column = 0; column < columns.size(); ++column) {
            if (columns.at(column).caption == caption)
                return row < 0 ? QStringLiteral("<yok>") : p().vZimmet->cellText(row, column);
        }
        return QStringLiteral("<sütun yok>");
    }

    // Members are built in declaration order, so seams exists before program is constructed and
    // outlives it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

TEST_F(Zimmet, TheTypeSwitchesBetweenFixtureAndVehicleAndTheInsertStoresWhatWasTyped)
{
    personeleGit(EmreCelik);
    EXPECT_FALSE(p().lytConMalzemeVisible());
    EXPECT_FALSE(p().lytConAracVisible());
    // The return button's menu is the main window's menZimmetDusum, the same menu whose four
    // actions the state table triggers.
    EXPECT_EQ(p().btnIade->menu(), ana().menZimmetDusum);

    // Before a type is chosen neither entry is offered: the check refuses.
    yaz(p().edtZmMalzemeAdi, QStringLiteral("Yedek lastik"));
    // With a name but no type, the save shows EksikMesaji as the only task dialog.
    p().btnKaydetPerZimmet->click();
    EXPECT_EQ(messages(), QStringList{EksikMesaji});

    sec(p().edtZmTuru, QStringLiteral("Malzeme"));
    EXPECT_TRUE(p().lytConMalzemeVisible());
    EXPECT_FALSE(p().lytConAracVisible());
    sec(p().edtZmMalzeme, QStringLiteral("Dijital Multimetre"));

    // Switching to vehicles drops the fixture already chosen.
    sec(p().edtZmTuru, QStringLiteral("Araç"));
    EXPECT_FALSE(p().lytConMalzemeVisible());
    EXPECT_TRUE(p().lytConAracVisible());
    EXPECT_TRUE(p().edtZmMalzeme->text().isEmpty());
    // The dropped fixture must leave no usable value behind: the edit value is either invalid or
    // null.
    EXPECT_FALSE(p().edtZmMalzeme->editValue().isValid() && !p().edtZmMalzeme->editValue().isNull());
    // The vehicle is taken as the first entry starting with "Ford", and its id is kept to compare
    // with the stored ARAC_ID.
    const int arac = p().edtZmArac->findText(QStringLiteral("Ford"), Qt::MatchStartsWith);
    ASSERT_GE(arac, 0);
    sec(p().edtZmArac, p().edtZmArac->itemText(arac));
    const QVariant aracId = p().edtZmArac->editValue();
    // "Yedek lastik", typed before the refused save, is still in the field, so it is cleared first
    // or the new name would be appended to it.
    p().edtZmMalzemeAdi->clear();
    // Both the name and the note contain apostrophes, so storing them exercises quoting. The query
    // below doubles the quote to find the row.
    yaz(p().edtZmMalzemeAdi, QStringLiteral("Emre'nin aracı"));
    yaz(p().edtZmNot, QStringLiteral("Anahtar 'yedek' ile"));
    p().btnKaydetPerZimmet->click();

    // On failure, the task dialog texts are printed to show why no alert came.
    ASSERT_EQ(alerts().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(alerts().first(), Alert(QStringLiteral("Zimmet Kayıt İşlemi"),
                                      QStringLiteral("\"Emre Çelik\" için Yeni Zimmet Yapıldı.")));
    const QString sorgu = QStringLiteral("SELECT %1 FROM ZIMMET WHERE AD = 'Emre''nin aracı'");
    EXPECT_EQ(deger(sorgu.arg(QStringLiteral("PERSONEL_ID"))).toInt(), personelId());
    EXPECT_EQ(deger(sorgu.arg(QStringLiteral("ZIMMET_TUR_ID"))).toInt(), 2);
    // URUN_ID must be null because switching to the vehicle type dropped the fixture.
    EXPECT_TRUE(deger(sorgu.arg(QStringLiteral("URUN_ID"))).isNull());
    EXPECT_EQ(deger(sorgu.arg(QStringLiteral("ARAC_ID"))).toInt(), aracId.toInt());
    EXPECT_EQ(deger(sorgu.arg(QStringLiteral("ACIKLAMA"))).toString(), QStringLiteral("Anahtar 'yedek' ile"));
    // The comparison runs in SQL, so TARIH is checked against the database's CURRENT_DATE. The
    // result is 1 for today and 0 otherwise.
    EXPECT_EQ(deger(sorgu.arg(QStringLiteral("IIF(TARIH = CURRENT_DATE, 1, 0)"))).toInt(), 1);

    // The grid shows the new row with its look-up texts; the panel is empty again.
    EXPECT_EQ(zimmet().recordCount(), 2);
    EXPECT_EQ(hucre(QStringLiteral("Emre'nin aracı"), QStringLiteral("Zimmet Türü")), QStringLiteral("Araç"));
    // The vehicle cell is checked by its prefix and an inner fragment, not as a whole text.
    EXPECT_TRUE(
        hucre(QStringLiteral("Emre'nin aracı"), QStringLiteral("Araç")).startsWith(QStringLiteral("Ford")));
    EXPECT_TRUE(
        hucre(QStringLiteral("Emre'nin aracı"), QStringLiteral("Araç")).contains(QStringLiteral(" 34 ")));
    EXPECT_EQ(hucre(QStringLiteral("Emre'nin aracı"), QStringLiteral("İade Edildi")),
              QStringLiteral("Hayır"));
    // The earlier fixture row still shows its look-up text, so both kinds of look-up resolve in
    // the same grid.
    EXPECT_EQ(hucre(QStringLiteral("Fluke 115 multimetre"), QStringLiteral("Zimmetlenen Malzeme")),
              QStringLiteral("Dijital Multimetre"));
    // After a successful save every editor's text property is empty. A failure names the editor.
    for (QWidget *editor :
         std::initializer_list<QWidget *>{p().edtZmTuru, p().edtZmMalzemeAdi, p().edtZmArac, p().edtZmNot})
        EXPECT_TRUE(editor->property("text").toString().isEmpty()) << editor->objectName().toStdString();
}

TEST_F(Zimmet, ASavedStaffMemberIsNeededForAnAssignment)
{
    personeleGit(EmreCelik);
    // Puts the staff dataset on a new, unsaved row, so there is no saved member for the assignment
    // to belong to.
    personel().append();
    sec(p().edtZmTuru, QStringLiteral("Malzeme"));
    sec(p().edtZmMalzeme, QStringLiteral("Dijital Multimetre"));
    yaz(p().edtZmMalzemeAdi, QStringLiteral("Sahipsiz"));
    p().btnKaydetPerZimmet->click();
    // The new staff row is cancelled before the checks. The refusal must already have produced
    // exactly one task dialog, no alert and no ZIMMET row.
    personel().cancel();
    EXPECT_TRUE(alerts().isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE AD = 'Sahipsiz'")).toInt(), 0);
    EXPECT_EQ(p().edtZmMalzemeAdi->text(), QStringLiteral("Sahipsiz")) << "the entries stay";
}

// --- The four commands over the state table --------------------------------------------

enum class Durum
{
    Acik,          // open
    IadeEdildi,    // returned
    Sarf,          // consumed
    SarfIadeIptal, // consumed, return undone
};

// The expected IADE_TARIHI after a command: Bugun means today's date, and Bos means null with an
// empty grid cell.
enum class Tarih
{
    Bugun,
    Bos,
};

// A command's action object name, looked up through barAction, and the caption and trailing text
// of the alert it should raise.
struct Komut
{
    const char *action;
    const char *caption;
    const char *text; // after the quoted name
};

// DusumYap and SarfYap raise the same alert, so the table tells them apart only by the grid
// columns they leave.
const Komut DusumYap{"btnMenDusumYap", "Zimmet Kayıt Güncelleme İşlemi",
                     " için Zimmet güncellemesi yapıldı."};
const Komut SarfYap{"btnMenSarf", "Zimmet Kayıt Güncelleme İşlemi", " için Zimmet güncellemesi yapıldı."};
const Komut DusumIptal{"dxBarButton31", "Zimmet Kayıt Güncelleme İptali",
                       " için Zimmet iade iptali yapıldı."};
const Komut SarfIptal{"dxBarButton32", "Zimmet sarf malzeme iptali", " sarf malzeme kullanımı iptal edildi"};

// One row of the state table: the state written before the command, the command itself, and the
// grid texts and closing date expected afterwards.
struct Gecis
{
    Durum from;
    const Komut *komut;
    const char *iade; // grid texts afterwards
    const char *kullanildi;
    Tarih tarih;
};

// These names become parts of the case names, so they keep to letters, which GoogleTest accepts in
// parameter names.
const char *durumAdi(Durum d)
{
    switch (d) {
    case Durum::Acik:
        return "Open";
    case Durum::IadeEdildi:
        return "Returned";
    case Durum::Sarf:
        return "Consumed";
    case Durum::SarfIadeIptal:
        return "ConsumedReturnUndone";
    }
    return "?";
}

// Identifies the command by address, so each Gecis must point at one of the four Komut objects.
// Any other pointer prints as SarfIptal.
std::string komutAdi(const Komut *k)
{
    if (k == &DusumYap)
        return "DusumYap";
    if (k == &SarfYap)
        return "Sarf";
    if (k == &DusumIptal)
        return "DusumIptal";
    return "SarfIptal";
}

// GoogleTest uses this overload to print the parameter in failure messages instead of a byte dump.
void PrintTo(const Gecis &g, std::ostream *os)
{
    *os << durumAdi(g.from) << " + " << komutAdi(g.komut) << " -> " << g.iade << "/" << g.kullanildi << ", "
        << (g.tarih == Tarih::Bugun ? "dated today" : "no date");
}

// Inherits Zimmet's SetUp and TearDown, so every table case starts from the same demo program.
class ZimmetGecisi : public Zimmet, public ::testing::WithParamInterface<Gecis>
{
};

TEST_P(ZimmetGecisi, WritesItsColumnsWhateverTheRowHeld)
{
    const Gecis &g = GetParam();
    personeleGit(EmreCelik);
    const int id = deger(QStringLiteral("SELECT ID FROM ZIMMET WHERE AD = 'Fluke 115 multimetre'")).toInt();
    // Closed rows carry an old closing date, so "today" is a change the command made.
    const char *durumSql = "";
    switch (g.from) {
    case Durum::Acik:
        // An open row has all three columns null, unlike the closed states, which carry an old
        // date.
        durumSql = "IADE = NULL, KULLANILDI = NULL, IADE_TARIHI = NULL";
        break;
    case Durum::IadeEdildi:
        durumSql = "IADE = 1, KULLANILDI = 0, IADE_TARIHI = '01.02.2020'";
        break;
    case Durum::Sarf:
        durumSql = "IADE = 1, KULLANILDI = 1, IADE_TARIHI = '01.02.2020'";
        break;
    case Durum::SarfIadeIptal:
        durumSql = "IADE = 0, KULLANILDI = 1, IADE_TARIHI = NULL";
        break;
    }
    // The starting state is written directly with SQL, so the command meets exactly this row
    // content whatever the demo data held.
    program.dmGenel->con.execute(
        QStringLiteral("UPDATE ZIMMET SET %1 WHERE ID = ?").arg(QLatin1String(durumSql)), {id});
    // Another row of the same member, so the refreshed grid has more than the row acted on.
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO ZIMMET (AD, PERSONEL_ID, ZIMMET_TUR_ID) "
                                                "VALUES ('Merdiven', ?, 1)"),
                                 {personelId()});
    // The dataset is refreshed to see the SQL writes. Locating the row then makes it the focused
    // assignment the command acts on.
    zimmet().refresh();
    ASSERT_TRUE(zimmet().locate(QStringLiteral("ID"), id));

    QAction *komut = ana().barAction(QLatin1String(g.komut->action));
    ASSERT_TRUE(komut);
    // The action must also sit in menZimmetDusum, the menu reached from the staff form's return
    // button.
    EXPECT_TRUE(ana().menZimmetDusum->actions().contains(komut));
    komut->trigger();

    EXPECT_TRUE(MessageBox::shownTexts().isEmpty())
        << MessageBox::shownTexts().join(QLatin1Char('|')).toStdString();
    // Exactly one alert: the member's name in quotes followed by the command's text.
    EXPECT_EQ(alerts(),
              QList<Alert>{Alert(QString::fromUtf8(g.komut->caption),
                                 QStringLiteral("\"Emre Çelik\"") + QString::fromUtf8(g.komut->text))});
    // Fluke plus Merdiven: the refresh after the command still shows only this member's rows.
    EXPECT_EQ(zimmet().recordCount(), 2) << "the same member's assignments, refreshed";
    EXPECT_EQ(hucre(QStringLiteral("Fluke 115 multimetre"), QStringLiteral("İade Edildi")),
              QString::fromUtf8(g.iade));
    EXPECT_EQ(hucre(QStringLiteral("Fluke 115 multimetre"), QStringLiteral("Sarf Olarak Kullanıldı")),
              QString::fromUtf8(g.kullanildi));
    // Merdiven stays "Hayır", so the command changed only the focused row.
    EXPECT_EQ(hucre(QStringLiteral("Merdiven"), QStringLiteral("İade Edildi")), QStringLiteral("Hayır"));
    // Maps null to -1, today to 1 and any other date to 0. For example, IadeEdildi + DusumIptal
    // expects -1; if the command left '01.02.2020' the result would be 0, matching neither
    // expectation.
    const QVariant bugunMu = deger(QStringLiteral("SELECT IIF(IADE_TARIHI IS NULL, -1, IIF(IADE_TARIHI = "
                                                  "CURRENT_DATE, 1, 0)) FROM ZIMMET WHERE ID = ?"),
                                   {id});
    EXPECT_EQ(bugunMu.toInt(), g.tarih == Tarih::Bugun ? 1 : -1);
    // The grid's date cell is empty exactly in the Bos cases.
    EXPECT_EQ(hucre(QStringLiteral("Fluke 115 multimetre"), QStringLiteral("İade Tarihi")).isEmpty(),
              g.tarih == Tarih::Bos);
}

// Sixteen cases, each of the four states with each of the four commands. DusumYap keeps the
// consumed column as found, so Acik gives Hayır and Sarf gives Evet. SarfYap always gives
// Evet/Evet, and SarfIptal always gives Hayır/Hayır. DusumIptal clears only the return, so Sarf +
// DusumIptal gives Hayır/Evet with no date.
INSTANTIATE_TEST_SUITE_P(
    StateTable, ZimmetGecisi,
    ::testing::Values(Gecis{Durum::Acik, &DusumYap, "Evet", "Hayır", Tarih::Bugun},
                      Gecis{Durum::Acik, &SarfYap, "Evet", "Evet", Tarih::Bugun},
                      Gecis{Durum::Acik, &DusumIptal, "Hayır", "Hayır", Tarih::Bos},
                      Gecis{Durum::Acik, &SarfIptal, "Hayır", "Hayır", Tarih::Bos},
                      Gecis{Durum::IadeEdildi, &DusumYap, "Evet", "Hayır", Tarih::Bugun},
                      Gecis{Durum::IadeEdildi, &SarfYap, "Evet", "Evet", Tarih::Bugun},
                      Gecis{Durum::IadeEdildi, &DusumIptal, "Hayır", "Hayır", Tarih::Bos},
                      Gecis{Durum::IadeEdildi, &SarfIptal, "Hayır", "Hayır", Tarih::Bos},
                      Gecis{Durum::Sarf, &DusumYap, "Evet", "Evet", Tarih::Bugun},
                      Gecis{Durum::Sarf, &SarfYap, "Evet", "Evet", Tarih::Bugun},
                      Gecis{Durum::Sarf, &DusumIptal, "Hayır", "Evet", Tarih::Bos},
                      Gecis{Durum::Sarf, &SarfIptal, "Hayır", "Hayır", Tarih::Bos},
                      Gecis{Durum::SarfIadeIptal, &DusumYap, "Evet", "Evet", Tarih::Bugun},
                      Gecis{Durum::SarfIadeIptal, &SarfYap, "Evet", "Evet", Tarih::Bugun},
                      Gecis{Durum::SarfIadeIptal, &DusumIptal, "Hayır", "Evet", Tarih::Bos},
                      Gecis{Durum::SarfIadeIptal, &SarfIptal, "Hayır", "Hayır", Tarih::Bos}),
    [](const ::testing::TestParamInfo<Gecis> &info) {
        // Case names such as "Sarf_DusumIptal".
        return std::string(durumAdi(info.param.from)) + "_" + komutAdi(info.param.komut);
    });

TEST_F(Zimmet, WithNoFocusedAssignmentEveryCommandSaysItFailedAndChangesNothing)
{
    // This member has no assignments, so no row is focused when the commands run.
    personeleGit(QStringLiteral("Zeynep Öztürk"));
    ASSERT_TRUE(zimmet().isEmpty());
    // Counts rows with IADE = 1 in the whole table, to show afterwards that no command wrote
    // anywhere.
    const int acik = deger(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE IADE = 1")).toInt();
    const QStringList komutlar{QStringLiteral("btnMenDusumYap"), QStringLiteral("btnMenSarf"),
                               QStringLiteral("dxBarButton31"), QStringLiteral("dxBarButton32")};
    for (const QString &name : komutlar)
        ana().barAction(name)->trigger();
    // Each of the four commands shows the same failure box once, and none raises an alert.
    EXPECT_EQ(MessageBox::shownTexts(), QStringList(komutlar.size(), Guncellenemedi));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE IADE = 1")).toInt(), acik);
}

} // namespace
