// The code tables view on the demo database, driven the way a user drives it: the navigation
// bar and the ribbon commands, the name editors' save buttons, the confirmation of a child row,
// the duplicate checks, deletions through the shared confirmation, and the supplier firms.
#include "app/uAna.h"
#include "controls/data/DataSet.h"
#include "controls/data/DataSetTreeModel.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uKodTablolari.h"
#include "support/CaseText.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

// Readable failures for texts.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Alert = QPair<QString, QString>;

// The text MessageBox shows when the product group's name or code is empty; UrunGrubuFormTest
// expects it, and no task dialog, in every such case.
const QString UrunGrubuMesaji =
    QStringLiteral("Kayıt Yapılamadı! Ürün Grubu ve Ürün Grup kodu alanlarının dolu olması gerekmektedir.");

// The pages where a name is added, each with its own editor and save command.
enum class Sayfa
{
    // UrunGrubu pairs with UrunAltGrubu, Marka with Model and ArizaGrubu with ArizaTuru, each pair
    // on one table (see tablo); the second of each pair chooses a parent in ekle.
    UrunGrubu,
    UrunAltGrubu,
    Marka,
    Model,
    ArizaGrubu,
    ArizaTuru,
    // CagriDurum and Kargo have their own save buttons and no parent list, so ekle handles them
    // apart.
    CagriDurum,
    Kargo
};

// Gives the fragment used in parameterised test names and printed cases; "?" is reached only for a
// value outside the enum.
const char *sayfaAdi(Sayfa sayfa)
{
    switch (sayfa) {
    case Sayfa::UrunGrubu:
        return "UrunGrubu";
    case Sayfa::UrunAltGrubu:
        return "UrunAltGrubu";
    case Sayfa::Marka:
        return "Marka";
    case Sayfa::Model:
        return "Model";
    case Sayfa::ArizaGrubu:
        return "ArizaGrubu";
    case Sayfa::ArizaTuru:
        return "ArizaTuru";
    case Sayfa::CagriDurum:
        return "CagriDurum";
    case Sayfa::Kargo:
        return "Kargo";
    }
    return "?";
}

// Both pages of a pair map to one table, so a count by name covers groups and sub-groups together;
// for example "IP Kamera", a sub-group, is found when the group page is checked.
QString tablo(Sayfa sayfa)
{
    switch (sayfa) {
    case Sayfa::UrunGrubu:
    case Sayfa::UrunAltGrubu:
        return QStringLiteral("KOD_URUN_GRUBU");
    case Sayfa::Marka:
    case Sayfa::Model:
        return QStringLiteral("KOD_MARKA_MODEL");
    case Sayfa::ArizaGrubu:
    case Sayfa::ArizaTuru:
        return QStringLiteral("KOD_ARIZA_TURU");
    case Sayfa::CagriDurum:
        return QStringLiteral("KOD_CAGRI_DURUM");
    case Sayfa::Kargo:
        return QStringLiteral("KOD_KARGO");
    }
    return {};
}

// Per-test fixture on the demo database: the program is started, the main form shown and the code
// tables frame displayed; each test then reaches its page through a navigation item or a ribbon
// command.
class KodTablolari : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        ana().show();
        ana().FrameGoster(TFrameModul::fmKodTablolari);
    }

    void TearDown() override
    {
        // Alerts are closed first; the check fails a test that left a modal or other top-level
        // window open.
        ana().VeyMsg->closeAll();
        ana().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmKodTablolari &v() { return *program.ana->frmKodTablolari; }
    TDmKod &kod() { return *program.dmKod; }
    QList<Alert> alerts() { return ana().VeyMsg->history(); }
    // Dialogs with more than one button and the sub-group confirmation are dropped, and only
    // content is kept, so what remains is the list of notices a test compares; asked questions are
    // read through questions().
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            if (record.title != QStringLiteral("Alt Grup Ekleme İşlemi") && record.buttons.size() <= 1)
                texts << record.content;
        return texts;
    }
    // What the confirmation dialogs asked, in order.
    QStringList questions(const QString &title)
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            if (record.title == title)
                texts << record.instruction;
        return texts;
    }

    // A fresh query on the program's connection; gives the first column of the first row, or an
    // invalid QVariant, which sayi turns into 0, when there is no row.
    QVariant deger(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    int sayi(const QString &sql) { return deger(sql).toInt(); }
    void calistir(const QString &sql)
    {
        program.dmGenel->sqlCalistir.setSql(sql);
        program.dmGenel->sqlCalistir.execute();
    }
    int adSayisi(const QString &table, const QString &ad)
    {
        // Quotes are doubled on a copy of the name, so A'B is matched as 'A''B'; the match is
        // exact, with no trimming or case folding.
        return sayi(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AD = '%2'")
                        .arg(table, QString(ad).replace('\'', "''")));
    }
    // The text last set on the shared executor: after a view's save, the statement it ran, unless
    // something used the executor after it.
    QString calisan() { return program.dmGenel->sqlCalistir.sql(); }

    // Picks the row shown as `text` in the look-up's list, as the user does.
    static void sec(LookupComboBox *lookup, const QString &text)
    {
        // An ASSERT here ends only this helper; the pick goes through the opened list and Return,
        // and the final check catches a look-up that did not take the row.
        const int row = lookup->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        lookup->showPopup();
        lookup->view()->setCurrentIndex(lookup->model()->index(row, lookup->modelColumn()));
        QTest::keyClick(lookup->view(), Qt::Key_Return);
        ASSERT_EQ(lookup->text(), text);
    }
    // Replaces the editor's text as a user selecting all and typing would.
    static void yaz(QLineEdit *editor, const QString &text)
    {
        // Select-all followed by insert replaces the whole text in one edit; an empty text clears
        // the editor.
        editor->selectAll();
        editor->insert(text);
    }
    // Focuses the row named `ad` in a tree, as a click on its node does.
    static void odakla(DataTree *tree, const QString &ad)
    {
        // The row is found in the tree's dataset, mapped to its node and clicked at its centre;
        // the last check proves the click moved the dataset's cursor, which the tests then read
        // the ID from.
        DataSet *liste = tree->dataSet();
        const int row = liste->find(QStringLiteral("AD"), ad);
        ASSERT_GE(row, 0) << ad.toStdString();
        const QModelIndex index = tree->model()->indexForRow(row);
        tree->view()->scrollTo(index);
        QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {},
                          tree->view()->visualRect(index).center());
        ASSERT_EQ(liste->fieldByName(QStringLiteral("AD")).asString(), ad);
    }

    // Opens the page through its navigation item, fills it and presses its save command.
    // Child rows are confirmed with `cevap` when the confirmation comes.
    void ekle(Sayfa sayfa, const QString &ad, const QString &ust = {}, int cevap = 100)
    {
        // ustListe stays null for pages without a parent; only child pages set it to their parent
        // look-up.
        ButtonEdit *editor = nullptr;
        LookupComboBox *ustListe = nullptr;
        switch (sayfa) {
        case Sayfa::UrunGrubu:
            v().nbeUrunGT->click();
            editor = v().edtUrunGrubu;
            // Without a code the group page refuses before any duplicate check (see
            // UrunGrubuFormTest), so a fixed code lets the duplicate cases reach that check.
            yaz(v().edtGrupkodu, QStringLiteral("TST"));
            break;
        case Sayfa::UrunAltGrubu:
            v().nbeUrunAGT->click();
            editor = v().edtUrunGrubuAlt;
            ustListe = v().lcUrunGrubu;
            break;
        case Sayfa::Marka:
            v().nbeMarkaT->click();
            editor = v().edtMarka;
            break;
        case Sayfa::Model:
            v().nbeModelT->click();
            editor = v().edtModel;
            ustListe = v().lcMarka;
            break;
        case Sayfa::ArizaGrubu:
            v().nbeArizaG->click();
            editor = v().edtArizaGrubu;
            break;
        case Sayfa::ArizaTuru:
            v().nbeArizaAG->click();
            editor = v().edtArizaTuru;
            ustListe = v().lcArizaGrubu;
            break;
        case Sayfa::CagriDurum:
            v().nbeCagriDurumu->click();
            // Call states and carriers have a plain editor, their own save button and no
            // confirmation, so they return here.
            yaz(v().edtCagriDurum, ad);
            v().btnKaydetCagriDurum->click();
            return;
        case Sayfa::Kargo:
            v().nbeKargo->click();
            yaz(v().edtKargoAdi, ad);
            v().btnKaydetKargo->click();
            return;
        }
        // An empty ust leaves the parent unchosen, which EksikAdTest uses to bring on the
        // missing-parent refusal.
        if (ustListe && !ust.isEmpty())
            sec(ustListe, ust);
        yaz(editor, ad);
        // An answer is queued for every child page, even when a refusal means no confirmation
        // comes; 100 confirms, as AltGrupOnayTest shows against 101.
        if (ustListe)
            TaskDialog::queueAnswer(cevap);
        // button(0) of the name editor is its save command.
        editor->button(0)->click();
    }

    // Constructed before program and destroyed after it.
    TestSeams seams;
    // Demo content: the names, counts and ids the tests expect, such as group 1, fault type 5 and
    // two fault sub-types, come from it.
    TestProgram program{TestDatabase::Content::Demo};
};

// --- Duplicate checks -----------------------------------------------------------------

struct Mukerrer
{
    Sayfa sayfa;
    const char16_t *ad;
    const char16_t *ust;   // the parent chosen for a child row
    const char16_t *mesaj; // null: the name is new and is stored trimmed
};

// Prints the page and the quoted name, so leading and trailing spaces show in a failure.
void PrintTo(const Mukerrer &c, std::ostream *os)
{
    *os << sayfaAdi(c.sayfa) << ' ' << casetext::quoted(c.ad);
}

class MukerrerTest : public KodTablolari, public ::testing::WithParamInterface<Mukerrer>
{
};

TEST_P(MukerrerTest, NamesAreComparedTrimmedExactlyAndCaseSignificant)
{
    const Mukerrer &c = GetParam();
    const QString ad = QString::fromUtf16(c.ad);
    // Names are stored trimmed, so the counts before and after are taken on the trimmed form.
    const QString saklanan = ad.trimmed();
    const int once = adSayisi(tablo(c.sayfa), saklanan);

    // A parent is passed only for child pages; the default answer of 100 confirms their question.
    ekle(c.sayfa, ad, c.ust ? QString::fromUtf16(c.ust) : QString());

    // A refusal shows exactly one notice, stores nothing and raises no alert.
    if (c.mesaj) {
        EXPECT_EQ(messages(), QStringList{QString::fromUtf16(c.mesaj)});
        EXPECT_EQ(adSayisi(tablo(c.sayfa), saklanan), once);
        EXPECT_TRUE(alerts().isEmpty());
    } else {
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        EXPECT_EQ(adSayisi(tablo(c.sayfa), saklanan), once + 1);
        ASSERT_EQ(alerts().size(), 1);
        // The alert quotes the name as typed: " DS-2CD2347G2-LU " is counted as DS-2CD2347G2-LU
        // but alerted as "\" DS-2CD2347G2-LU \" Yeni…".
        EXPECT_TRUE(alerts().first().second.startsWith("\"" + ad + "\" Yeni"));
    }
}

// Rows pair a stored name with variants: padded with spaces, which is still refused, or in another
// letter case, which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Adlar, MukerrerTest,
    ::testing::Values(
        // A brand may not repeat a model's name, of whatever brand; other letter case is another name.
        Mukerrer{Sayfa::Marka, u"SkyHawk 4 TB", nullptr, u"Bu Marka Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::Marka, u"SKYHAWK 4 TB", nullptr, nullptr},
        Mukerrer{Sayfa::Marka, u"  Hikvision  ", nullptr, u"Bu Marka Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::Model, u"Axis", u"Dahua", u"Bu Model Grubu Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::Model, u" DS-2CD2347G2-LU ", u"Hikvision", nullptr},
        // Groups and sub-groups share one list of names.
        Mukerrer{Sayfa::UrunGrubu, u"IP Kamera", nullptr, u"Bu Ürün Grubu Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::UrunAltGrubu, u"Network Ürünleri ", u"Kamera Güvenlik Sistemi",
                 u"Bu Ürün Alt Grubu Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::UrunAltGrubu, u"network ürünleri", u"Kamera Güvenlik Sistemi", nullptr},
        Mukerrer{Sayfa::ArizaGrubu, u"Kayıt Yapmıyor", nullptr, u"Bu Arıza Grubu Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::ArizaTuru, u"Alarm Sistemleri", u"Kamera Sistemleri",
                 u"Bu Arıza Türü Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::CagriDurum, u" İşlemde", nullptr, u"Bu Çağrı Durumu Daha Önceden Eklenmiştir"},
        // Turkish casing: dotted capital İ and dotless ı are other letters than I and i.
        Mukerrer{Sayfa::CagriDurum, u"IŞLEMDE", nullptr, nullptr},
        Mukerrer{Sayfa::Kargo, u"Aras Kargo   ", nullptr, u"Bu Kargo Daha Önceden Eklenmiştir"},
        Mukerrer{Sayfa::Kargo, u"aras kargo", nullptr, nullptr}),
    [](const auto &info) {
        // Page, outcome and index, e.g. MarkaReddedilir0 for the first row; the index keeps names
        // unique, since several rows share a page and an outcome.
        return std::string(sayfaAdi(info.param.sayfa)) + (info.param.mesaj ? "Reddedilir" : "Eklenir") +
               std::to_string(info.index);
    });

// --- A child row's confirmation ---------------------------------------------------------

struct Onay
{
    const char *ad;
    // The queued answer: 100 confirms and the sub-group is stored; any other value, here 101,
    // leaves the table as it was.
    int cevap;
};

void PrintTo(const Onay &c, std::ostream *os)
{
    *os << c.ad;
}

class AltGrupOnayTest : public KodTablolari, public ::testing::WithParamInterface<Onay>
{
};

TEST_P(AltGrupOnayTest, TheSubGroupIsAddedOnlyWhenConfirmed)
{
    // Only 100 counts as confirming.
    const bool ekle = GetParam().cevap == 100;
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU"));
    v().nbeUrunAGT->click();
    sec(v().lcUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
    yaz(v().edtUrunGrubuAlt, QStringLiteral(" Termal Kamera "));
    // Ticked so the stored row can be checked for MUADILDIR = 1.
    v().cbMuadilAlt->setChecked(true);
    TaskDialog::queueAnswer(GetParam().cevap);
    v().edtUrunGrubuAlt->button(0)->click();

    // The question quotes the name as typed, spaces included, and the chosen group by its name.
    EXPECT_EQ(questions(QStringLiteral("Alt Grup Ekleme İşlemi")),
              QStringList{QStringLiteral("\" Termal Kamera \" Alt Grubu, \"Kamera Güvenlik Sistemi\" Grubuna "
                                         "Eklenecektir!")});
    // The confirmation is filtered out of messages(), so this checks that no other notice came
    // with it.
    EXPECT_TRUE(messages().isEmpty());
    // The entries stay either way.
    EXPECT_EQ(v().edtUrunGrubuAlt->text(), QStringLiteral(" Termal Kamera "));
    EXPECT_EQ(v().lcUrunGrubu->text(), QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_TRUE(v().cbMuadilAlt->isChecked());
    if (!ekle) {
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU")), once);
        EXPECT_TRUE(alerts().isEmpty());
        return;
    }
    // The stored name is trimmed, the parent is the group's demo id 1, the code is null for a
    // sub-group, and MUADILDIR follows the box.
    EXPECT_EQ(calisan(),
              QStringLiteral("INSERT INTO KOD_URUN_GRUBU (PARENT_ID,AD,GRUP_KODU,MUADILDIR) VALUES "
                             "(1,'Termal Kamera',null,1)"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU WHERE PARENT_ID = 1 AND AD = 'Termal "
                                  "Kamera' AND GRUP_KODU IS NULL AND MUADILDIR = 1 AND AKTIF = 1")),
              1);
    // The alert, like the question, quotes the untrimmed name.
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first(),
              Alert(QStringLiteral("Ürün Alt Grup Kayıt İşlemi"),
                    QStringLiteral("\" Termal Kamera \" Yeni Ürün Alt Grubuna Olarak Kaydedildi")));
    // The tree shows the new sub-group under its group.
    const int row = kod().qryUrunGrubuTum.find(QStringLiteral("AD"), QStringLiteral("Termal Kamera"));
    ASSERT_GE(row, 0);
    const QModelIndex node = v().tvUrunGrubu->model()->indexForRow(row);
    EXPECT_EQ(node.parent().data().toString(), QStringLiteral("Kamera Güvenlik Sistemi"));
}

INSTANTIATE_TEST_SUITE_P(Cevap, AltGrupOnayTest, ::testing::Values(Onay{"Ekle", 100}, Onay{"Iptal", 101}),
                         [](const auto &info) { return std::string(info.param.ad); });

TEST_F(KodTablolari, AFaultTypeUnderAFaultTypeIsStoredOneLevelDeeper)
{
    // The ribbon command both switches to the code tables frame and opens the fault sub-type page.
    ana().dxBarButton2Click(); // "Arıza Alt Türü Tanımla"
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmKodTablolari);
    EXPECT_EQ(v().SayfaArizaGrubu->activeSheet(), v().syfArizaAltGrubu);
    // The parent list holds groups and types alike.
    sec(v().lcArizaGrubu, QStringLiteral("Görüntü Gelmiyor"));
    yaz(v().edtArizaTuru, QStringLiteral("Kablo Kopuk"));
    TaskDialog::queueAnswer(100);
    v().edtArizaTuru->button(0)->click();

    // Unlike the product sub-group's question, this one has no "Alt Grubu" after the name.
    EXPECT_EQ(questions(QStringLiteral("Alt Grup Ekleme İşlemi")),
              QStringList{QStringLiteral("\"Kablo Kopuk\" , \"Görüntü Gelmiyor\" Grubuna Eklenecektir!")});
    // The stored parent is the chosen type, id 5 in the demo, not its group, so the row sits three
    // levels deep.
    EXPECT_EQ(sayi(QStringLiteral("SELECT PARENT_ID FROM KOD_ARIZA_TURU WHERE AD = 'Kablo Kopuk'")), 5);
    const int row = kod().qryKodArızaTuru.find(QStringLiteral("AD"), QStringLiteral("Kablo Kopuk"));
    ASSERT_GE(row, 0);
    const QModelIndex node = v().tvArizaTuru->model()->indexForRow(row);
    EXPECT_EQ(node.parent().data().toString(), QStringLiteral("Görüntü Gelmiyor"));
    EXPECT_EQ(node.parent().parent().data().toString(), QStringLiteral("Kamera Sistemleri"));
    // The parent is expanded, so the new node is visible without a click.
    EXPECT_TRUE(v().tvArizaTuru->view()->isExpanded(node.parent()));
    EXPECT_EQ(alerts().value(0), Alert(QStringLiteral("Arıza Türü Kayıt İşlemi"),
                                       QStringLiteral("\"Kablo Kopuk\" Yeni Arıza Türü Olarak Kaydedildi")));
}

// --- The product group's form check --------------------------------------------------

struct GrupFormu
{
    const char *ad;
    const char16_t *grup;
    const char16_t *kod;
};

// Both texts are quoted, so empty and blank fields can be told apart in the output.
void PrintTo(const GrupFormu &c, std::ostream *os)
{
    *os << c.ad << ' ' << casetext::quoted(c.grup) << ' ' << casetext::quoted(c.kod);
}

class UrunGrubuFormTest : public KodTablolari, public ::testing::WithParamInterface<GrupFormu>
{
};

TEST_P(UrunGrubuFormTest, IsRefusedInAMessageBoxBeforeAnythingElse)
{
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU"));
    ana().btnBarUrunGrubuTClick();
    yaz(v().edtUrunGrubu, QString::fromUtf16(GetParam().grup));
    yaz(v().edtGrupkodu, QString::fromUtf16(GetParam().kod));
    // Saved through the name editor's button, whether or not the code editor is filled.
    v().edtUrunGrubu->button(0)->click();

    // The refusal is a MessageBox and comes first: neither a duplicate notice nor a confirmation
    // is shown.
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{UrunGrubuMesaji});
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU")), once);
    // Both editors keep what was typed, so the user can correct it.
    EXPECT_EQ(v().edtUrunGrubu->text(), QString::fromUtf16(GetParam().grup));
    EXPECT_EQ(v().edtGrupkodu->text(), QString::fromUtf16(GetParam().kod));
}

// "   " counts as empty; "IP Kamera" is a duplicate, but with no code the form refusal comes
// instead.
INSTANTIATE_TEST_SUITE_P(Eksik, UrunGrubuFormTest,
                         ::testing::Values(GrupFormu{"GrupYok", u"", u"KGS"},
                                           GrupFormu{"KodYok", u"Yeni Ürün", u""},
                                           GrupFormu{"GrupBosluk", u"   ", u"X1"},
                                           // The form check comes first: a duplicate name is not reported.
                                           GrupFormu{"MukerrerKodsuz", u"IP Kamera", u""}),
                         [](const auto &info) { return std::string(info.param.ad); });

TEST_F(KodTablolari, AProductGroupKeepsItsCodeAsTypedAndJoinsTheSubGroupList)
{
    ana().btnBarUrunGrubuTClick();
    yaz(v().edtUrunGrubu, QStringLiteral("  Akıllı Ev  "));
    yaz(v().edtGrupkodu, QStringLiteral(" AEV "));
    v().edtUrunGrubu->button(0)->click();

    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    // The name is trimmed, the code is kept with its spaces, the parent is -1 for a top-level
    // group and MUADILDIR is 0 since the box was left unticked.
    EXPECT_EQ(calisan(),
              QStringLiteral("INSERT INTO KOD_URUN_GRUBU (PARENT_ID,AD,GRUP_KODU,MUADILDIR) VALUES "
                             "(-1,'Akıllı Ev',' AEV ',0)"));
    // The alert quotes the untrimmed name.
    EXPECT_EQ(alerts().value(0),
              Alert(QStringLiteral("Ürün Grubu Kayıt İşlemi"),
                    QStringLiteral("\"  Akıllı Ev  \" Yeni Ürün Grubu Olarak Kaydedildi")));
    // The tree shows the code after the name; the sub-group page can choose the new group at once.
    const int row = kod().qryUrunGrubuTum.find(QStringLiteral("AD"), QStringLiteral("Akıllı Ev"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(v().tvUrunGrubu->model()->indexForRow(row).parent(), QModelIndex()) << "a top-level group";
    // The node text puts the code after the name, keeping the code's own spaces.
    EXPECT_EQ(v().urunGrubuDugumMetni(row), QStringLiteral("Akıllı Ev      AEV "));
    v().nbeUrunAGT->click();
    // sec asserts that the group is in the sub-group page's look-up right after the save.
    sec(v().lcUrunGrubu, QStringLiteral("Akıllı Ev"));

    // Saving again is refused as a duplicate; the entries stay.
    v().nbeUrunGT->click();
    // The editors still hold the entries after the save, so pressing save again repeats the same
    // name, now refused as a duplicate.
    v().edtUrunGrubu->button(0)->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Bu Ürün Grubu Daha Önceden Eklenmiştir")});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_URUN_GRUBU WHERE AD = 'Akıllı Ev'")), 1);
    EXPECT_EQ(v().edtGrupkodu->text(), QStringLiteral(" AEV "));
}

// --- Deletions --------------------------------------------------------------------------

enum class Liste
{
    // One value per delete button, each acting on the focused row of its list.
    UrunGrubu,
    MarkaModel,
    Ariza,
    CagriDurum,
    Kargo
};

struct Silme
{
    const char *ad;
    Liste liste;
    // The row to focus and delete, by its shown name.
    const char16_t *kayit;
    // 100 confirms the deletion, 101 cancels it.
    int cevap;
};

void PrintTo(const Silme &c, std::ostream *os)
{
    *os << c.ad << ' ' << casetext::quoted(c.kayit) << ' ' << c.cevap;
}

class SilmeTest : public KodTablolari, public ::testing::WithParamInterface<Silme>
{
};

TEST_P(SilmeTest, TheFocusedRowGoesOnlyWhenConfirmed)
{
    const Silme &c = GetParam();
    const QString kayit = QString::fromUtf16(c.kayit);
    QString table, aciklama;
    QPushButton *sil = nullptr;
    DataSet *liste = nullptr;
    // Each case opens the page, focuses the row, and records the table, the alert's wording, the
    // delete button and the dataset whose cursor moved.
    switch (c.liste) {
    case Liste::UrunGrubu:
        v().nbeUrunGT->click();
        odakla(v().tvUrunGrubu, kayit);
        table = QStringLiteral("KOD_URUN_GRUBU"), aciklama = QStringLiteral("Ürün Grup/Alt Grup");
        sil = v().btnSilUrunGrubu, liste = &kod().qryUrunGrubuTum;
        break;
    case Liste::MarkaModel:
        v().nbeModelT->click();
        odakla(v().tvMarkaModel, kayit);
        table = QStringLiteral("KOD_MARKA_MODEL"), aciklama = QStringLiteral("Marka Model");
        sil = v().btnSilMarkaModel, liste = &kod().qryMarkaModel;
        break;
    case Liste::Ariza:
        v().nbeArizaG->click();
        odakla(v().tvArizaTuru, kayit);
        table = QStringLiteral("KOD_ARIZA_TURU"), aciklama = QStringLiteral("Arıza Grubu/Türü");
        sil = v().ntnSilArizaTuru, liste = &kod().qryKodArızaTuru;
        break;
    case Liste::CagriDurum:
        v().nbeCagriDurumu->click();
        odakla(v().tvCagriDurum, kayit);
        table = QStringLiteral("KOD_CAGRI_DURUM"), aciklama = QStringLiteral("Çağrı Durumu");
        sil = v().AdvGlowButton5, liste = &kod().qryKodCagriDurum;
        // The demo's calls pass through every state; this one is made a state no call has been in.
        calistir(QStringLiteral("DELETE FROM SERVIS_DURUM_GECMIS WHERE DURUM_ID = %1")
                     .arg(liste->fieldByName(QStringLiteral("ID")).asInteger()));
        calistir(QStringLiteral("DELETE FROM SERVIS WHERE DURUM_ID = %1")
                     .arg(liste->fieldByName(QStringLiteral("ID")).asInteger()));
        break;
    // Carriers are shown in a grid, not a tree: clicking the row's first cell moves the dataset's
    // cursor.
    case Liste::Kargo: {
        v().nbeKargo->click();
        DataGrid *grid = v().grKargo;
        const int row = kod().qryKodKargo.find(QStringLiteral("AD"), kayit);
        ASSERT_GE(row, 0);
        const QModelIndex cell = grid->model()->index(row, 0);
        grid->view()->scrollTo(cell);
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {},
                          grid->view()->visualRect(cell).center());
        table = QStringLiteral("KOD_KARGO"), aciklama = QStringLiteral("Kargo");
        sil = v().btnSilKargo, liste = &kod().qryKodKargo;
        break;
    }
    }
    // Whatever the page, the dataset's current row must now be the named one.
    ASSERT_EQ(liste->fieldByName(QStringLiteral("AD")).asString(), kayit);
    const int id = liste->fieldByName(QStringLiteral("ID")).asInteger();
    // Taken before the click, to compare the list's length after it.
    const int once = liste->recordCount();

    // Queued before the click that brings up the confirmation.
    TaskDialog::queueAnswer(c.cevap);
    sil->click();

    // The question quotes the row's name; value(0) gives an empty string if no question came,
    // which fails the comparison.
    EXPECT_EQ(questions(QStringLiteral("Kayıt Silme Onayı")).value(0),
              "\"" + kayit + QStringLiteral("\" Kaydını Silmek İstediğinizden Emin misiniz?"));
    const int kalan = sayi(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2").arg(table).arg(id));
    // Confirmed: the row is gone from the table and the list, and the alert names the list, e.g.
    // ("Kargo Silme İşlemi", "\"Kolay Gelsin\" Kargo Silindi!").
    if (c.cevap == 100) {
        EXPECT_EQ(kalan, 0);
        EXPECT_EQ(liste->recordCount(), once - 1);
        EXPECT_EQ(alerts().value(0), Alert(aciklama + QStringLiteral(" Silme İşlemi"),
                                           "\"" + kayit + "\" " + aciklama + QStringLiteral(" Silindi!")));
    } else {
        EXPECT_EQ(kalan, 1);
        EXPECT_EQ(liste->recordCount(), once);
        EXPECT_TRUE(alerts().isEmpty());
    }
    // Either way, no single-button notice is shown.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// The call state has both a cancel and a confirm case, each on a fresh program.
INSTANTIATE_TEST_SUITE_P(Sil, SilmeTest,
                         ::testing::Values(Silme{"AltGrupOnay", Liste::UrunGrubu, u"Turnike", 100},
                                           Silme{"AltGrupIptal", Liste::UrunGrubu, u"Turnike", 101},
                                           Silme{"ModelOnay", Liste::MarkaModel, u"P3245-LVE", 100},
                                           Silme{"ArizaTuruOnay", Liste::Ariza, u"Kapı Açılmıyor", 100},
                                           Silme{"CagriDurumuIptal", Liste::CagriDurum, u"İptal Edildi", 101},
                                           Silme{"CagriDurumuOnay", Liste::CagriDurum, u"İptal Edildi", 100},
                                           Silme{"KargoOnay", Liste::Kargo, u"Kolay Gelsin", 100}),
                         [](const auto &info) { return std::string(info.param.ad); });

// A fault group with sub-types is refused before any confirmation, and the notice gives their
// count, 2 for "Yangın Sistemleri" in the demo.
TEST_F(KodTablolari, ARowOthersStillUseIsNotDeletedAndTheUserIsToldWhy)
{
    v().nbeArizaG->click();
    odakla(v().tvArizaTuru, QStringLiteral("Yangın Sistemleri"));
    v().ntnSilArizaTuru->click();

    EXPECT_TRUE(questions(QStringLiteral("Kayıt Silme Onayı")).isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(
        messages().first().startsWith(QStringLiteral("Bu arıza grubu/türü silinemez: bağlı 2 alt türü var.")))
        << messages().first().toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_ARIZA_TURU WHERE AD = 'Yangın Sistemleri'")), 1);
}

TEST_F(KodTablolari, ACallStateClosedCallsStillNameIsNotDeleted)
{
    v().nbeCagriDurumu->click();
    odakla(v().tvCagriDurum, QStringLiteral("İptal Edildi"));
    const int id = kod().qryKodCagriDurum.fieldByName(QStringLiteral("ID")).asInteger();
    // Only closed calls and their history name it: deleting it would leave them a state that is gone.
    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS WHERE DURUM_ID = %1 AND KAPANIS_TARIHI IS NULL")
                       .arg(id)),
              0);
    // The refusal must quote this count of calls, open or closed alike.
    const int cagri = sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS WHERE DURUM_ID = %1").arg(id));
    ASSERT_GT(cagri, 0);
    v().AdvGlowButton5->click();

    EXPECT_TRUE(questions(QStringLiteral("Kayıt Silme Onayı")).isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(
        QStringLiteral("Bu çağrı durumu silinemez: bağlı %1 servis çağrısı, ").arg(cagri)))
        << messages().first().toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE ID = %1").arg(id)), 1);
}

// --- Refused additions keep the entries ------------------------------------------------

TEST_F(KodTablolari, AnInsertTheServerRefusesSaysWhyAndKeepsTheEntries)
{
    // A rule of the database this program does not know about refuses the row.
    program.dmGenel->sqlCalistir.setSql(
        QStringLiteral("ALTER TABLE KOD_KARGO ADD CONSTRAINT CHK_KARGO_DENEME CHECK (AD <> 'Yasak Kargo')"));
    // The check is added straight through the executor before the page opens, so only the
    // database, not the view, refuses "Yasak Kargo".
    program.dmGenel->sqlCalistir.execute();

    ana().dxBarButton5Click(); // "Kargo Tanımlama"
    // Row count before the save, to show that a refused insert adds nothing to the grid.
    const int satirlar = v().grKargo->model()->rowCount();
    yaz(v().edtKargoAdi, QStringLiteral("Yasak Kargo"));
    yaz(v().edtKargoTlf, QStringLiteral("0212 000 00 00"));
    v().edtKargoAciklama->setPlainText(QStringLiteral("Gece teslimat"));
    v().btnKaydetKargo->click();

    ASSERT_EQ(messages().size(), 1);
    // The notice is the failure text, a CRLF, then the server's reason; only that a reason is
    // present is checked, not its wording.
    const QStringList satir = messages().first().split(QStringLiteral("\r\n"));
    EXPECT_EQ(satir.value(0), QStringLiteral("Kayıt İşlemi Yapılamadı!"));
    EXPECT_FALSE(satir.value(1).trimmed().isEmpty()) << "the reason follows the failure text";
    EXPECT_EQ(adSayisi(QStringLiteral("KOD_KARGO"), QStringLiteral("Yasak Kargo")), 0);
    EXPECT_TRUE(alerts().isEmpty());
    // Every entry, the note and the untouched arrival time included, stays for correcting.
    EXPECT_EQ(v().edtKargoAdi->text(), QStringLiteral("Yasak Kargo"));
    EXPECT_EQ(v().edtKargoTlf->text(), QStringLiteral("0212 000 00 00"));
    EXPECT_EQ(v().edtKargoAciklama->text(), QStringLiteral("Gece teslimat"));
    EXPECT_EQ(v().edtKargoVarisSuresi->value(), 3);
    EXPECT_EQ(v().grKargo->model()->rowCount(), satirlar);

    // Corrected, the same entries are stored with the carrier's details.
    yaz(v().edtKargoAdi, QStringLiteral("Gece Kargo"));
    // Only the name changed; the phone and the arrival time typed or kept before are stored with
    // it.
    v().btnKaydetKargo->click();
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_KARGO WHERE AD = 'Gece Kargo' AND TELEFONU = '0212 000 "
                            "00 00' AND VARIS_SURESI = 3")),
        1);
    EXPECT_EQ(v().grKargo->model()->rowCount(), satirlar + 1);
    EXPECT_EQ(alerts().value(0), Alert(QStringLiteral("Kargo Kayıt İşlemi"),
                                       QStringLiteral("\"Gece Kargo\" Yeni Kargo Olarak Kaydedildi")));
}

TEST_F(KodTablolari, ANameLongerThanItsColumnIsCutWhereItIsPastedWithAWordWhy)
{
    v().nbeMarkaT->click();
    v().edtMarka->setFocus();
    v().edtMarka->selectAll();
    // 150 characters offered to a name limited to 100.
    QApplication::clipboard()->setText(QString(150, QLatin1Char('M')));
    v().edtMarka->paste();
    // The paste keeps the first 100 and leaves a too-long notice on the editor rather than
    // blocking the save.
    EXPECT_EQ(v().edtMarka->text(), QString(100, QLatin1Char('M')));
    EXPECT_EQ(InputNotice::last(v().edtMarka), InputNotice::tooLong(100));

    v().edtMarka->button(0)->click();
    // The save stores the cut name as it stands.
    EXPECT_EQ(adSayisi(QStringLiteral("KOD_MARKA_MODEL"), QString(100, QLatin1Char('M'))), 1);
}

struct EksikAd
{
    const char *ad;
    Sayfa sayfa;
    // The name typed: blank for pages without a parent, a real name for child pages whose parent
    // is left empty.
    const char16_t *metin;
    // The single notice expected.
    const char16_t *mesaj;
};

void PrintTo(const EksikAd &c, std::ostream *os)
{
    *os << c.ad;
}

class EksikAdTest : public KodTablolari, public ::testing::WithParamInterface<EksikAd>
{
};

TEST_P(EksikAdTest, ABlankNameOrAMissingParentIsRefusedWithoutAsking)
{
    const int once = sayi("SELECT COUNT(*) FROM " + tablo(GetParam().sayfa));
    // ekle is given no parent, so child pages keep their look-up empty; for them it also queues an
    // answer that no question takes.
    ekle(GetParam().sayfa, QString::fromUtf16(GetParam().metin));
    EXPECT_EQ(messages(), QStringList{QString::fromUtf16(GetParam().mesaj)});
    // The refusal comes before the confirmation, so nothing is asked.
    EXPECT_TRUE(questions(QStringLiteral("Alt Grup Ekleme İşlemi")).isEmpty());
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM " + tablo(GetParam().sayfa)), once);
    TaskDialog::resetTestState(); // the queued confirmation was not used
}

INSTANTIATE_TEST_SUITE_P(
    Eksik, EksikAdTest,
    ::testing::Values(EksikAd{"ModelMarkasiz", Sayfa::Model, u"X100",
                              u"Kayıt Yapılamadı! Marka alanının dolu olması gerekmektedir."},
                      EksikAd{"AltGrupGrupsuz", Sayfa::UrunAltGrubu, u"Dome",
                              u"Kayıt Yapılamadı! Ürün Grubu alanının dolu olması gerekmektedir."},
                      EksikAd{"ArizaTuruGrupsuz", Sayfa::ArizaTuru, u"Ses Yok",
                              u"Kayıt Yapılamadı! Arıza Grubu alanının dolu olması gerekmektedir."},
                      EksikAd{"MarkaBos", Sayfa::Marka, u"  ",
                              u"Kayıt Yapılamadı! Marka alanının dolu olması gerekmektedir."},
                      EksikAd{"KargoBos", Sayfa::Kargo, u"",
                              u"Kayıt Yapılamadı! Kargo Adı alanının dolu olması gerekmektedir."}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(KodTablolari, ACallStateIsAlwaysTopLevelWithItsVisibilityAndDuration)
{
    // The ribbon command that opens the call state page.
    ana().dxBarButton4Click();
    yaz(v().edtCagriDurum, QStringLiteral("Onay Bekliyor"));
    // The ticked box is stored as ISLEM_GRUBU 1.
    v().cbCagriGorulebilir->setChecked(true);
    v().edtCagriSure->setValue(12);
    v().edtCagriAciklama->setPlainText(QStringLiteral("  Müşterinin 'onay' vermesi bekleniyor  "));
    v().btnKaydetCagriDurum->click();

    // PARENT_ID is -1 for a call state; the description is trimmed and its quotes doubled, so
    // 'onay' becomes ''onay'' in the statement.
    EXPECT_EQ(calisan(),
              QStringLiteral("INSERT INTO KOD_CAGRI_DURUM(ISLEM_GRUBU, PARENT_ID, AD, SURE, ACIKLAMA) "
                             "VALUES (1,-1,'Onay Bekliyor',12,'Müşterinin ''onay'' vermesi bekleniyor')"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE AD = 'Onay Bekliyor' AND "
                                  "ISLEM_GRUBU = 1 AND PARENT_ID = -1 AND SURE = 12")),
              1);
    EXPECT_GE(kod().qryKodCagriDurum.find(QStringLiteral("AD"), QStringLiteral("Onay Bekliyor")), 0);
    EXPECT_EQ(alerts().value(0),
              Alert(QStringLiteral("Çağrı Durumu Kayıt İşlemi"),
                    QStringLiteral("\"Onay Bekliyor\" Yeni Çağrı Durumu Olarak Kaydedildi")));
    // An empty duration is unknown, not a broken statement.
    yaz(v().edtCagriDurum, QStringLiteral("Beklemede"));
    // A cleared duration is stored as NULL rather than spliced into the statement as an empty
    // value.
    v().edtCagriSure->clear();
    v().btnKaydetCagriDurum->click();
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE AD = 'Beklemede' AND SURE IS NULL")),
        1);
    EXPECT_TRUE(messages().isEmpty());
}

// --- Navigation -------------------------------------------------------------------------

TEST_F(KodTablolari, EveryPageOpensTheListsItUsesAndIsTitledAfterItsItem)
{
    // The first page opened is the model page: its brand list is there, and a brand check works.
    ana().FrameGoster(TFrameModul::fmMusteri);
    // Started from another frame, the model command switches the frame, the outer page and the
    // inner page together.
    ana().barAction(QStringLiteral("btnBarModelT"))->trigger();
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmKodTablolari);
    EXPECT_FALSE(v().isHidden());
    EXPECT_EQ(v().SayfaTanimlamalar->activeSheet(), v().syfMarkaModelT);
    EXPECT_EQ(v().SayfaMarkaModel->activeSheet(), v().syfModel);
    EXPECT_EQ(v().syfMarkaModelT->caption(), QStringLiteral("Model Tanımla"));
    EXPECT_GE(v().lcMarka->findText(QStringLiteral("Hikvision")), 0);
    // The brand list holds top-level rows only, so a model's name is not offered.
    EXPECT_EQ(v().lcMarka->findText(QStringLiteral("DS-2CD2143G2-I")), -1) << "brands only";

    // "Marka Tanımla" while the view shows: only the page changes.
    ana().barAction(QStringLiteral("btnBarMarkaT"))->trigger();
    // With the frame already shown, the brand command changes only the inner page and the caption.
    EXPECT_EQ(v().SayfaMarkaModel->activeSheet(), v().syfMarka);
    EXPECT_EQ(v().syfMarkaModelT->caption(), QStringLiteral("Marka Tanımla"));

    // A brand added here is offered on the model page at once.
    yaz(v().edtMarka, QStringLiteral("Uniview"));
    // Saved through the brand editor's button; the model page's look-up lists it without the view
    // being reopened.
    v().edtMarka->button(0)->click();
    v().nbeModelT->click();
    EXPECT_GE(v().lcMarka->findText(QStringLiteral("Uniview")), 0);

    // The sub-group page checks against every group and sub-group, so its item opens both lists.
    v().nbeUrunAGT->click();
    // Opening the sub-group page activates the full group list that its duplicate check uses.
    EXPECT_TRUE(kod().qryUrunGrubuTum.isActive());
    EXPECT_EQ(v().SayfaTanimlamalar->activeSheet(), v().syfUrunGrubuT);
    EXPECT_EQ(v().syfUrunGrubuT->caption(), QStringLiteral("Ürün Alt Grubu Tanımla"));

    // Each item's page must bear the item's own text as its caption and have its tab shown.
    for (QToolButton *oge : {v().nbeCagriDurumu, v().nbeKargo, v().nbeTedarikci, v().nbeArizaG}) {
        oge->click();
        EXPECT_EQ(v().SayfaTanimlamalar->activeSheet()->caption(), oge->text());
        EXPECT_TRUE(v().SayfaTanimlamalar->activeSheet()->tabVisible());
    }
    // Each of these pages' datasets is open after the visits.
    EXPECT_TRUE(kod().qryKodCagriDurum.isActive());
    EXPECT_TRUE(kod().qryKodKargo.isActive());
    EXPECT_TRUE(kod().qryTedarikciFirma.isActive());
    EXPECT_TRUE(messages().isEmpty());
}

// --- Supplier firms ---------------------------------------------------------------------

TEST_F(KodTablolari, SupplierFirmsAreAddedEditedAndDeletedWithTheirChecks)
{
    ana().btnBarTedFirTClick();
    EXPECT_EQ(v().SayfaTanimlamalar->activeSheet(), v().syfTedarikci);
    DataSet &firma = kod().qryTedarikciFirma;
    const int once = firma.recordCount();
    // Save stays disabled until New puts the dataset into Insert.
    EXPECT_FALSE(v().btnTedKaydet->isEnabled());

    // A new firm with a name already in the list is refused; the entries stay for correcting.
    v().btnTedYeni->click();
    EXPECT_TRUE(v().btnTedKaydet->isEnabled());
    // The leading space does not get past the duplicate check: names are compared trimmed.
    yaz(v().edtTedAdi, QStringLiteral(" Anka Yangın Ekipmanları San. Tic. A.Ş."));
    yaz(v().edtTedTlf, QStringLiteral("0312 111 22 33"));
    v().btnTedKaydet->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Bu Tedarikçi Firma Daha Önceden Eklenmiştir")});
    // A refused save leaves the dataset in Insert with the typed entries.
    EXPECT_EQ(firma.state(), DataSetState::Insert);
    EXPECT_EQ(v().edtTedTlf->text(), QStringLiteral("0312 111 22 33"));

    yaz(v().edtTedAdi, QStringLiteral("  Ege Güvenlik Ltd. Şti.  "));
    v().btnTedKaydet->click();
    // A stored firm returns the dataset to Browse; the name is saved trimmed and AKTIF is 1,
    // though nothing here set it.
    EXPECT_EQ(firma.state(), DataSetState::Browse);
    EXPECT_EQ(firma.recordCount(), once + 1);
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TEDARIKCI WHERE AD = 'Ege Güvenlik Ltd. Şti.' AND "
                            "TELEFONU = '0312 111 22 33' AND AKTIF = 1")),
        1);
    EXPECT_EQ(alerts().value(0),
              Alert(QStringLiteral("Tedarikçi Firma Kayıt İşlemi"),
                    QStringLiteral("\"Ege Güvenlik Ltd. Şti.\" Yeni Tedarikçi Firma Olarak Kaydedildi")));

    // Editing keeps the name unique too, the row's own name aside.
    ASSERT_TRUE(firma.locate(QStringLiteral("AD"), QStringLiteral("Ege Güvenlik Ltd. Şti.")));
    yaz(v().edtTedTlf2, QStringLiteral("0232 444 55 66"));
    // Changing only the second phone passes: the row's own name is not counted as a duplicate.
    v().btnTedKaydet->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TEDARIKCI WHERE TELEFONU2 = '0232 444 55 66'")),
              1);
    yaz(v().edtTedAdi, QStringLiteral("Bilgi Network Teknoloji Ltd. Şti."));
    v().btnTedKaydet->click();
    // Two notices so far: the first duplicate refusal and this one.
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().last(), QStringLiteral("Bu Tedarikçi Firma Daha Önceden Eklenmiştir"));
    // Cancel puts the stored name back into the editor.
    v().btnTedIptal->click();
    EXPECT_EQ(v().edtTedAdi->text(), QStringLiteral("Ege Güvenlik Ltd. Şti."));

    // A firm whose products still name it stays, and the user learns why.
    ASSERT_TRUE(firma.locate(QStringLiteral("AD"), QStringLiteral("Bilgi Network Teknoloji Ltd. Şti.")));
    // Deleting a firm named by one product is refused with a notice quoting the count, and no
    // question is asked.
    v().btnTedSil->click();
    EXPECT_TRUE(
        messages().last().startsWith(QStringLiteral("Bu tedarikçi firma silinemez: bağlı 1 ürünü var.")))
        << messages().last().toStdString();
    EXPECT_TRUE(questions(QStringLiteral("Kayıt Silme Onayı")).isEmpty());

    ASSERT_TRUE(firma.locate(QStringLiteral("AD"), QStringLiteral("Ege Güvenlik Ltd. Şti.")));
    // Queued so the question is confirmed and the firm, which no product names, is deleted.
    TaskDialog::queueAnswer(100);
    v().btnTedSil->click();
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TEDARIKCI WHERE AD = 'Ege Güvenlik Ltd. Şti.'")), 0);
    EXPECT_EQ(firma.recordCount(), once);
}

TEST_F(KodTablolari, ASupplierTaxNumberKeepsItsLeadingZero)
{
    ana().btnBarTedFirTClick();
    DataSet &firma = kod().qryTedarikciFirma;
    v().btnTedYeni->click();
    yaz(v().edtTedAdi, QStringLiteral("Sıfır Vergi Güvenlik A.Ş."));
    v().edtTedVergiNo->setFocus();
    // Typed with a leading zero, after the tax number editor has been given focus.
    yaz(v().edtTedVergiNo, QStringLiteral("0150015264"));
    v().btnTedKaydet->click();
    // On failure, every notice shown is printed.
    ASSERT_EQ(firma.state(), DataSetState::Browse) << messages().join(QLatin1Char('\n')).toStdString();
    // The column is a number: the zero is the display's to give back.
    EXPECT_EQ(deger(QStringLiteral("SELECT VERGI_NO FROM FIRMA_TEDARIKCI WHERE AD = 'Sıfır Vergi Güvenlik A.Ş.'"))
                  .toLongLong(),
              150015264);
    // Relocating loads the editors from the stored number, and they must show the zero again, as
    // must the grid cell.
    ASSERT_TRUE(firma.locate(QStringLiteral("AD"), QStringLiteral("Sıfır Vergi Güvenlik A.Ş.")));
    EXPECT_EQ(v().edtTedVergiNo->text(), QStringLiteral("0150015264"));
    const int sutun = v().grTedarikci->model()->columnOfField(QStringLiteral("VERGI_NO"));
    ASSERT_GE(sutun, 0);
    EXPECT_EQ(v().grTedarikci->cellText(firma.recordIndex(), sutun), QStringLiteral("0150015264"));
}

// --- Leaving a firm half-entered ------------------------------------------------------------

struct Cikis
{
    const char *ad;
    // The name typed for the new firm; empty or all spaces, it cannot pass the firm's check.
    QString firmaAdi;
    bool seritten; // by the ribbon's command rather than the view's own item
};

void PrintTo(const Cikis &cikis, std::ostream *os)
{
    *os << cikis.ad;
}

class TedarikciCikisTest : public KodTablolari, public ::testing::WithParamInterface<Cikis>
{
};

TEST_P(TedarikciCikisTest, AnotherPageIsShownOnlyOnceTheFirmPassedItsCheck)
{
    const Cikis &cikis = GetParam();
    DataSet &firma = kod().qryTedarikciFirma;
    ana().btnBarTedFirTClick();
    const int once = firma.recordCount();
    // A new firm is left half-entered, then another page is asked for.
    v().btnTedYeni->click();
    yaz(v().edtTedAdi, cikis.firmaAdi);
    yaz(v().edtTedTlf, QStringLiteral("0232 444 55 66"));

    // Either way of leaving must save the firm first, or keep the user on its page.
    if (cikis.seritten)
        ana().dxBarButton5Click(); // "Kargo Tanımlama"
    else
        v().nbeKargo->click();

    // Counted by phone, since the name may be blank.
    const int kayitli = sayi(QStringLiteral("SELECT COUNT(*) FROM FIRMA_TEDARIKCI WHERE TELEFONU = '0232 444 55 66'"));
    // Blank after trimming: the refusal notice comes, the supplier page stays, and the row stays
    // in Insert with its entries.
    if (cikis.firmaAdi.trimmed().isEmpty()) {
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("Kayıt Yapılamadı! Firma Adı alanının dolu olması gerekmektedir.")});
        EXPECT_EQ(v().SayfaTanimlamalar->activeSheet(), v().syfTedarikci);
        EXPECT_EQ(firma.state(), DataSetState::Insert);
        EXPECT_EQ(v().edtTedTlf->text(), QStringLiteral("0232 444 55 66"));
        EXPECT_EQ(kayitli, 0);
        EXPECT_TRUE(alerts().isEmpty());

        // Coming back to the firm's page asks nothing again; the entries are still there.
        v().nbeTedarikci->click();
        // Going back to the same page brings no second notice.
        EXPECT_EQ(messages().size(), 1);
        EXPECT_EQ(firma.state(), DataSetState::Insert);
        // Cancel drops the unsaved row, so the count is as it was before.
        v().btnTedIptal->click();
        EXPECT_EQ(firma.recordCount(), once);
    } else {
        // With a name, the firm is saved on the way out and the cargo page is shown.
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(v().SayfaTanimlamalar->activeSheet(), v().syfKargoT);
        EXPECT_EQ(firma.state(), DataSetState::Browse);
        EXPECT_EQ(kayitli, 1);
        EXPECT_EQ(alerts().value(0),
                  Alert(QStringLiteral("Tedarikçi Firma Kayıt İşlemi"),
                        QStringLiteral("\"Ege Güvenlik Ltd. Şti.\" Yeni Tedarikçi Firma Olarak Kaydedildi")));
    }
}

// An empty name is tried through both routes and a name of spaces through the item only; a named
// firm goes through both.
INSTANTIATE_TEST_SUITE_P(
    Firma, TedarikciCikisTest,
    ::testing::Values(Cikis{"AdsizKargoya", QString(), false}, Cikis{"BoslukluKargoya", QStringLiteral("   "), false},
                      Cikis{"AdsizSerittenKargoya", QString(), true},
                      Cikis{"AdliKargoya", QStringLiteral("Ege Güvenlik Ltd. Şti."), false},
                      Cikis{"AdliSerittenKargoya", QStringLiteral("Ege Güvenlik Ltd. Şti."), true}),
    [](const ::testing::TestParamInfo<Cikis> &info) { return std::string(info.param.ad); });

} // namespace
