// The general form's customer-find and contact-person pages, the "Kişi" command
// and the full-screen viewer, on the demo database.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "common/uTamEkran.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/ufrmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The customer most tests work on. It is a top-level node of the demo tree, and it is the one the
// person tests attach new people to.
const QString EgeGida = QStringLiteral("Ege Gıda Sanayi ve Ticaret A.Ş.");
// The exact text a refused person save shows, CRLF line breaks included. The refusal cases compare
// it with the first TaskDialog history entry.
const QString EksikMesaji = QStringLiteral("Müşteri Kişi Adı, Soyadı, İş Telefonu\r\n"
                                           "En Az Bir GSM Telefonu, En Az Bir E-Mail Adresi\r\n"
                                           "ve Müşteri Sorumlusu Alanları Dolu Olmalıdır.");

// Key presses carrying text, as a keyboard sends them (Turkish letters included).
void yaz(QWidget *widget, const QString &text)
{
    // Each character goes out as its own press and release with Qt::Key_unknown and the character
    // as event text. The editor therefore takes the text through its key handling, as when typing,
    // and not through setText. The Sil test depends on this, because typing alone must filter the
    // tree.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Returns the ID field of the given row. Department, customer owner and title keys are thus picked
// by list position, so no hard-coded key is needed and the choice follows the demo data.
QVariant anahtar(const DataSet &list, int row)
{
    return list.valueAt(row, list.fieldIndex(QStringLiteral("ID")));
}

void ciftTikla(QWidget *widget)
{
    // Local centre point; its global position is derived with mapToGlobal so both coordinates of
    // the event agree.
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so a handler that opens a modal dialog runs inside this
    // call.
    QApplication::sendEvent(widget, &event);
}

// Each test gets a program started on a fresh demo database, with the main form's
// dxBarSubItem5Click handler already run. It also gets a temporary folder for picture files. The
// helpers read the customer tree, the KISI table and the form's editors.
class GenelMusteri : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        ana().dxBarSubItem5Click();
        // AktifMusteriBul is state outside the fixture, so it is reset before every test and no
        // purpose carries over from a previous one.
        AktifMusteriBul = mbBilinmiyor;
    }
    void TearDown() override
    {
        // Closes every VeyMsg alert first, then requires that no top-level window is still open. A
        // test that left a form or viewer showing fails here.
        ana().VeyMsg->closeAll();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmGenel &genel() { return *program.genel; }
    // The data set behind the customer tree. find, locate and value on it read and move its
    // current row.
    DataSet &musteri() { return program.dmGenel->qryMusteri; }

    // Every node of the tree, a child indented under its parent.
    QStringList agac(const QModelIndex &parent = {}, const QString &girinti = {}) const
    {
        QStringList lines;
        const QAbstractItemModel *model = program.genel->tvMusteri->view()->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            lines << girinti + index.data().toString();
            lines << agac(index, girinti + QStringLiteral("  "));
        }
        return lines;
    }
    // True only when every node that has children is expanded, checked down to the deepest level.
    // Leaves do not count, and an empty tree gives true.
    bool hepsiAcik(const QModelIndex &parent = {}) const
    {
        QTreeView *view = program.genel->tvMusteri->view();
        for (int row = 0; row < view->model()->rowCount(parent); ++row) {
            const QModelIndex index = view->model()->index(row, 0, parent);
            // A collapsed node fails without looking deeper; an expanded one still needs all its
            // descendants expanded.
            if (view->model()->rowCount(index) > 0 && (!view->isExpanded(index) || !hepsiAcik(index)))
                return false;
        }
        return true;
    }
    void musteriSec(const QString &ad)
    {
        DataTree *tree = genel().tvMusteri;
        // The name is first looked up as a data set row, and indexForRow turns that row into the
        // tree index.
        const QModelIndex index =
            tree->model()->indexForRow(musteri().find(QStringLiteral("MUSTERI_AD"), ad));
        // As a gtest fact, a failed ASSERT inside this void helper returns only from the helper.
        ASSERT_TRUE(index.isValid()) << ad.toStdString();
        tree->view()->setCurrentIndex(index);
    }
    QVariant musteriId(const QString &ad)
    {
        return musteri().valueAt(musteri().find(QStringLiteral("MUSTERI_AD"), ad),
                                 musteri().fieldIndex(QStringLiteral("ID")));
    }
    // Counts through a separate query on the same connection, so it sees only rows already in the
    // database and never the form's pending edits.
    int kisiSayisi()
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(QStringLiteral("SELECT COUNT(*) AS SAYI FROM KISI"));
        query.open();
        return query.value(QStringLiteral("SAYI")).toInt();
    }
    // The newest KISI row, read from the database itself.
    QVariantMap sonKisi()
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(QStringLiteral("SELECT FIRST 1 * FROM KISI ORDER BY ID DESC"));
        query.open();
        QVariantMap row;
        for (int i = 0; i < query.fieldCount(); ++i)
            row.insert(query.column(i).name, query.value(i));
        return row;
    }
    QString pngYaz(const QString &name, const QColor &color)
    {
        const QString path = dir.filePath(name);
        // A 12 by 8 picture of one flat colour, enough to tell files apart by colour.
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(color);
        QImageWriter writer(path, "png");
        // A text chunk and no compression: a picture encoded again would not match these bytes.
        writer.setText(QStringLiteral("Comment"), QStringLiteral("Teknik Servis kişi fotoğrafı"));
        writer.setCompression(0);
        // EXPECT, not ASSERT, so the path is still returned if writing fails.
        EXPECT_TRUE(writer.write(image));
        return path;
    }
    void fotoEkle(const QString &path)
    {
        // The next file dialog answers with this path, so the click below loads it without any
        // user interaction. An empty path is passed this way as well.
        FileDialog::setNextFileName(path);
        genel().btnFotoEkle->click();
    }

    // Members are built in declaration order, so the seams exist before the program starts and are
    // destroyed only after it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
    // The picture files written by pngYaz live here and are removed together with the fixture.
    QTemporaryDir dir;
};

// --- Customer find -----------------------------------------------------------------

TEST_F(GenelMusteri, TheTreeShowsActiveCustomersSortedWithSubCustomersUnderTheirParent)
{
    // The order puts Ç after A, Ö after M and Ş after P. That is Turkish alphabet order, which
    // plain code-point order would not give, since it would put all three after the ASCII letters.
    EXPECT_EQ(agac(), (QStringList{
                          QStringLiteral("Akdeniz Park Otel Turizm İşletmeleri A.Ş."),
                          QStringLiteral("Çınar Koleji Eğitim Kurumları Ltd. Şti."),
                          QStringLiteral("Doğa Enerji Üretim A.Ş."),
                          EgeGida,
                          QStringLiteral("Güneşli Konutları Site Yönetimi"),
                          QStringLiteral("Mavi Lojistik Depolama Hizmetleri A.Ş."),
                          QStringLiteral("Özel Yıldız Hastanesi Sağlık Hizmetleri A.Ş."),
                          QStringLiteral("  Özel Yıldız Hastanesi Ataşehir Tıp Merkezi"),
                          QStringLiteral("Pamukkale Tekstil Sanayi ve Ticaret Ltd. Şti."),
                          QStringLiteral("Şimşek Market Gıda Pazarlama Ltd. Şti."),
                          QStringLiteral("  Şimşek Market Görükle Şubesi"),
                      }));
    // Index 1 is Ara, so Enter in the box runs the search.
    EXPECT_EQ(genel().edtBulMusteri->defaultButton(), 1);
    EXPECT_EQ(genel().edtBulMusteri->button(0)->text(), QStringLiteral("Sil"));
    EXPECT_EQ(genel().edtBulMusteri->button(1)->text(), QStringLiteral("Ara"));
    EXPECT_EQ(genel().edtBulMusteri->button(2)->text(), QStringLiteral("Ekle"));
}

struct AramaCase
{
    const char *name;
    QString yazilan;
    QStringList gorunen; // every node, sorted
};

void PrintTo(const AramaCase &c, std::ostream *os)
{
    *os << c.name;
}

class MusteriArama : public GenelMusteri, public ::testing::WithParamInterface<AramaCase>
{
};

TEST_P(MusteriArama, AraShowsTheCustomersWhoseNameHoldsTheText)
{
    // A name with an apostrophe, quoted through SqlMetni. The Tirnak case expects this row to
    // appear in the tree, so the customer list must pick up the insert.
    ASSERT_TRUE(GetSqlCalistir(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, ") +
                                   SqlMetni(QStringLiteral("D'Arcy Optik Ltd.")) + QLatin1Char(')'),
                               &musteri()));
    // Collapsing first means the later hepsiAcik check proves that the search itself expanded the
    // tree.
    genel().tvMusteri->view()->collapseAll();
    yaz(genel().edtBulMusteri, GetParam().yazilan);
    // Button 1 is Ara.
    genel().edtBulMusteri->button(1)->click();

    EXPECT_EQ(genel().edtBulMusteri->text(), GetParam().yazilan);
    QStringList gorunen;
    // Trimming drops the indent and both lists are sorted, so only which nodes show is compared,
    // not depth or order.
    for (const QString &line : agac())
        gorunen << line.trimmed();
    gorunen.sort();
    QStringList beklenen = GetParam().gorunen;
    beklenen.sort();
    EXPECT_EQ(gorunen, beklenen);
    EXPECT_TRUE(hepsiAcik());
}

// YILDIZ must match Yıldız through dotless I, and ŞİMŞEK must match Şimşek through dotted İ.
// YalnizAltMusteri expects the branch without its parent line. Bulunmayan expects an empty tree.
INSTANTIATE_TEST_SUITE_P(
    Metinler, MusteriArama,
    ::testing::Values(AramaCase{"KucukHarf",
                                QStringLiteral("yıldız"),
                                {QStringLiteral("Özel Yıldız Hastanesi Sağlık Hizmetleri A.Ş."),
                                 QStringLiteral("Özel Yıldız Hastanesi Ataşehir Tıp Merkezi")}},
                      AramaCase{"BuyukHarf",
                                QStringLiteral("YILDIZ"),
                                {QStringLiteral("Özel Yıldız Hastanesi Sağlık Hizmetleri A.Ş."),
                                 QStringLiteral("Özel Yıldız Hastanesi Ataşehir Tıp Merkezi")}},
                      AramaCase{"NoktaliBuyukI",
                                QStringLiteral("ŞİMŞEK"),
                                {QStringLiteral("Şimşek Market Gıda Pazarlama Ltd. Şti."),
                                 QStringLiteral("Şimşek Market Görükle Şubesi")}},
                      AramaCase{"YalnizAltMusteri",
                                QStringLiteral("görükle"),
                                {QStringLiteral("Şimşek Market Görükle Şubesi")}},
                      AramaCase{"Tirnak", QStringLiteral("d'arcy"), {QStringLiteral("D'Arcy Optik Ltd.")}},
                      AramaCase{"Bulunmayan", QStringLiteral("xyz"), {}}),
    [](const ::testing::TestParamInfo<AramaCase> &info) { return std::string(info.param.name); });

// The test passes only if typing alone filters the tree, since the assertion comes before any
// button click. Sil, button 0, must then clear the box, bring back every node and leave all of
// them expanded.
TEST_F(GenelMusteri, SilEmptiesTheBoxAndShowsEveryCustomerAgain)
{
    // Counted with nothing typed, so it holds every node and sub-node.
    const int hepsi = int(agac().size());
    yaz(genel().edtBulMusteri, QStringLiteral("ege"));
    ASSERT_EQ(agac(), QStringList{EgeGida});
    genel().edtBulMusteri->button(0)->click();
    EXPECT_TRUE(genel().edtBulMusteri->text().isEmpty());
    EXPECT_EQ(agac().size(), hepsi);
    EXPECT_TRUE(hepsiAcik());
}

// Button 2 must expand the tree and leave the data set's filter empty.
TEST_F(GenelMusteri, EkleOnlyExpandsTheTree)
{
    genel().tvMusteri->view()->collapseAll();
    genel().edtBulMusteri->button(2)->click();
    EXPECT_TRUE(hepsiAcik());
    EXPECT_EQ(musteri().filter(), QString());
}

// amac is the purpose the find page is opened for. kapanir says whether choosing a customer closes
// the form.
struct SecimCase
{
    const char *name;
    TMusteriBul amac;
    bool kapanir;
};

void PrintTo(const SecimCase &c, std::ostream *os)
{
    *os << c.name;
}

class SecVeCik : public GenelMusteri, public ::testing::WithParamInterface<SecimCase>
{
};

TEST_P(SecVeCik, ActsOnTheChosenCustomerByPurpose)
{
    // The purpose and the page are set before exec. The helper callback then runs while the form
    // is modal.
    AktifMusteriBul = GetParam().amac;
    SetSayfaGoster(genel().syfMusteriBul);
    bool acikKaldi = false;
    ModalHelper helper([&](QWidget *modal) {
        EXPECT_EQ(modal, &genel());
        EXPECT_EQ(genel().windowTitle(), QStringLiteral("Müşteri Bul"));
        EXPECT_FALSE(genel().Sayfa->tabsVisible());
        musteriSec(EgeGida);
        genel().AdvGlowButton1->click();
        // The form's visibility right after the choose button decides which branch runs.
        acikKaldi = genel().isVisible();
        if (acikKaldi) {
            // The caption stays the one the form was shown with.
            EXPECT_EQ(genel().windowTitle(), QStringLiteral("Müşteri Bul"));
            const TabSheet *beklenen =
                GetParam().amac == mbKisi ? genel().syfPersonelKayit : genel().syfMusteriBul;
            EXPECT_EQ(genel().Sayfa->activeSheet(), beklenen);
            EXPECT_FALSE(genel().Sayfa->tabsVisible()) << "still one page, without tabs";
            // Closing the form lets exec return.
            genel().btnCikis->click();
        }
    });
    genel().exec();
    EXPECT_TRUE(helper.done());
    EXPECT_EQ(acikKaldi, !GetParam().kapanir);
    // In every case the choice leaves the customer data set's current row on the chosen customer.
    EXPECT_EQ(musteri().value(QStringLiteral("ID")), musteriId(EgeGida));
}

INSTANTIATE_TEST_SUITE_P(
    Amaclar, SecVeCik,
    ::testing::Values(SecimCase{"Kisi", mbKisi, false}, SecimCase{"Musteri", mbMusteri, true},
                      SecimCase{"Adres", mbAdres, true}, SecimCase{"Banka", mbBanka, true},
                      SecimCase{"Bilinmiyor", mbBilinmiyor, false}),
    [](const ::testing::TestParamInfo<SecimCase> &info) { return std::string(info.param.name); });

// An appended customer is never posted. The Kişi command, action dxBarButton26, must cancel it
// before the form shows, since the data set is in Browse inside the callback. The form is then
// closed with AdvGlowButton2 without choosing anyone.
TEST_F(GenelMusteri, KisiCommandDiscardsAnUnsavedCustomerAndOpensTheFindPage)
{
    const int musteriSayisi = musteri().recordCount();
    musteri().append();
    musteri().setValue(QStringLiteral("MUSTERI_AD"), QStringLiteral("Kaydedilmemiş Müşteri"));
    musteri().setValue(QStringLiteral("PARENT_ID"), -1);
    ModalHelper helper([&](QWidget *modal) {
        EXPECT_EQ(modal, &genel());
        EXPECT_EQ(musteri().state(), DataSetState::Browse);
        EXPECT_EQ(AktifMusteriBul, mbKisi);
        EXPECT_EQ(genel().Sayfa->activeSheet(), genel().syfMusteriBul);
        EXPECT_EQ(genel().windowTitle(), QStringLiteral("Müşteri Bul"));
        EXPECT_EQ(ana().FrameModul, TFrameModul::fmMusteri);
        genel().AdvGlowButton2->click();
    });
    ana().barAction(QStringLiteral("dxBarButton26"))->trigger();
    EXPECT_TRUE(helper.done());
    EXPECT_FALSE(genel().isVisible());
    // The count taken before the append matches again, and the unsaved name is not found.
    EXPECT_EQ(musteri().recordCount(), musteriSayisi);
    EXPECT_EQ(musteri().find(QStringLiteral("MUSTERI_AD"), QStringLiteral("Kaydedilmemiş Müşteri")), -1);
    // After the Kişi command, the customer frame's person button carries tag 1.
    EXPECT_EQ(ana().frmMusteri->btnKayitMusteriKisi->property("tag").toInt(), 1);
    EXPECT_TRUE(genel().imgFoto->isEmpty());
}

// --- Person entry --------------------------------------------------------------------

struct KisiCase
{
    const char *name;
    // The defaults form a complete person the save accepts. Each case changes only what it tests.
    QString adi = QStringLiteral("Hasan");
    QString soyadi = QStringLiteral("Çelik");
    QString tlf = QStringLiteral("0232 472 10 10");
    QString gsm = QStringLiteral("0532 111 22 33");
    QString gsm2;
    QString email = QStringLiteral("hasan@egegida.com.tr");
    QString email2;
    QString gorevi = QStringLiteral("Satın Alma Müdürü");
    // An invalid QDate stands for a blank birth date, which the save stores as NULL.
    QDate dogum = QDate(1985, 3, 12);
    // Empty means the extension editor is given a null QVariant.
    QString dahili = QStringLiteral("245");
    bool sorumlu = true;
    bool unvan = true;
    // Whether the save is expected to succeed.
    bool kabul = true;
};

void PrintTo(const KisiCase &c, std::ostream *os)
{
    *os << c.name;
}

class KisiKayit : public GenelMusteri, public ::testing::WithParamInterface<KisiCase>
{
protected:
    void SetUp() override
    {
        // The person is attached to the customer that is current when the save runs, so Ege Gıda
        // is located before the page is shown. MUSTERI_ID is checked against it later.
        GenelMusteri::SetUp();
        ASSERT_TRUE(musteri().locate(QStringLiteral("MUSTERI_AD"), EgeGida));
        SetSayfaGoster(genel().syfPersonelKayit);
    }
    void doldur(const KisiCase &k)
    {
        TfrmGenel &f = genel();
        f.edtAdi->setText(k.adi);
        f.edtSoyadi->setText(k.soyadi);
        f.edtTlf->setText(k.tlf);
        f.edtGsm->setText(k.gsm);
        f.edtGsm2->setText(k.gsm2);
        f.edtEMail->setText(k.email);
        f.edtEMail2->setText(k.email2);
        f.edtGorevi->setText(k.gorevi);
        f.edtDogumTarihi->setDate(k.dogum);
        // An empty extension becomes a null value rather than an empty string.
        f.edtDahili->setValue(k.dahili.isEmpty() ? QVariant() : QVariant(k.dahili));
        f.edtFax->setText(QStringLiteral("0232 472 10 19"));
        // The surrounding spaces are expected to be trimmed on save; ADRESI is checked without
        // them.
        f.edtAdresi->setText(QStringLiteral("  Kemalpaşa Cd. No:4 Bornova  "));
        f.edtAciklama->setText(QStringLiteral("Teklifler bu kişiye."));
        f.cbYetkili->setChecked(true);
        f.lcDepartman->setEditValue(anahtar(program.dmKod->qryDepartman, 0));
        f.rgbCinsiyet->setItemIndex(0);
        if (k.sorumlu)
            f.lcMusteriSorumlusu->setEditValue(sorumluId());
        if (k.unvan)
            f.lcUnvani->setEditValue(unvanId());
    }
    // Rows by position in the owner and title lists. The same helpers build the expected values,
    // so the checks follow whatever keys the demo data holds.
    QVariant sorumluId() { return anahtar(program.dmGenel->qryPerMusteriSor, 1); }
    QVariant unvanId() { return anahtar(program.dmKod->qryUnvan, 2); }
};

TEST_P(KisiKayit, SavesOrRefusesThePerson)
{
    const KisiCase &k = GetParam();
    // Counted before the save so that one refused or one added row can be told apart.
    const int once = kisiSayisi();
    doldur(k);
    genel().btnKayit->click();

    // A refusal shows exactly one task dialog, adds no row and keeps what was typed.
    if (!k.kabul) {
        ASSERT_EQ(TaskDialog::history().size(), 1);
        EXPECT_EQ(TaskDialog::history().first().content, EksikMesaji);
        EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Mrv Çağrı Yönetim"));
        EXPECT_EQ(kisiSayisi(), once);
        EXPECT_EQ(genel().edtAdi->text(), k.adi);
        EXPECT_EQ(genel().edtTlf->text(), k.tlf);
        return;
    }
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    ASSERT_EQ(kisiSayisi(), once + 1);
    ASSERT_FALSE(ana().VeyMsg->history().isEmpty());
    // The last alert is the save notice, e.g. "Hasan Çelik" in quotes followed by Kaydedildi.
    EXPECT_EQ(ana().VeyMsg->history().last(),
              qMakePair(QStringLiteral("Kişi Kayıt İşlemi"), QStringLiteral("\"") + k.adi + QLatin1Char(' ') +
                                                                 k.soyadi + QStringLiteral("\" Kaydedildi")));

    const QVariantMap row = sonKisi();
    EXPECT_EQ(row.value(QStringLiteral("MUSTERI_ID")).toInt(), musteriId(EgeGida).toInt());
    EXPECT_EQ(row.value(QStringLiteral("ADI")).toString(), k.adi.trimmed());
    EXPECT_EQ(row.value(QStringLiteral("SOYADI")).toString(), k.soyadi.trimmed());
    EXPECT_EQ(row.value(QStringLiteral("CEP_TEL")).toString(), k.gsm);
    EXPECT_EQ(row.value(QStringLiteral("CEP_TEL2")).toString(), k.gsm2);
    EXPECT_EQ(row.value(QStringLiteral("EMAIL")).toString(), k.email);
    EXPECT_EQ(row.value(QStringLiteral("EMAIL2")).toString(), k.email2);
    // An empty task is stored as empty text, not NULL, as the BosTarihDahiliVeGorev case shows.
    EXPECT_FALSE(row.value(QStringLiteral("GOREVI")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("GOREVI")).toString(), k.gorevi);
    EXPECT_EQ(row.value(QStringLiteral("ADRESI")).toString(), QStringLiteral("Kemalpaşa Cd. No:4 Bornova"));
    EXPECT_EQ(row.value(QStringLiteral("MUSTERI_SAHIP_ID")).toInt(), sorumluId().toInt());
    EXPECT_EQ(row.value(QStringLiteral("YETKILIDIR")).toInt(), 1);
    // The contact-person box is never checked, so 0 is stored.
    EXPECT_EQ(row.value(QStringLiteral("IRTIBAT_GOREVLISI")).toInt(), 0);
    // With no title chosen, 0 is stored instead of NULL.
    EXPECT_FALSE(row.value(QStringLiteral("UNVAN_ID")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("UNVAN_ID")).toInt(), k.unvan ? unvanId().toInt() : 0);
    // NULL exactly when the date is invalid. A NULL converted with toDate gives an invalid QDate,
    // which equals QDate().
    EXPECT_EQ(row.value(QStringLiteral("DOGUM_TARIHI")).isNull(), !k.dogum.isValid());
    EXPECT_EQ(row.value(QStringLiteral("DOGUM_TARIHI")).toDate(), k.dogum);
    const QVariant dahili = row.value(QStringLiteral("DAHILI"));
    // A NULL extension counts as empty text.
    EXPECT_EQ(dahili.isNull() ? QString() : dahili.toString(), k.dahili);
    EXPECT_TRUE(row.value(QStringLiteral("FOTO")).isNull());
    // The page is ready for the next person.
    EXPECT_TRUE(genel().edtAdi->text().isEmpty());
    EXPECT_TRUE(genel().edtDogumTarihi->isEmpty());
    EXPECT_FALSE(genel().cbYetkili->isChecked());
    EXPECT_TRUE(genel().lcMusteriSorumlusu->text().isEmpty());
    EXPECT_EQ(genel().rgbCinsiyet->itemIndex(), -1);
}

// GSM2 or E-Mail2 alone is enough. Blank names, phones and e-mails made only of spaces count as
// empty and are refused. An address made only of a space, as in EMailYok, counts as missing.
// Apostrophes in names are saved.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, KisiKayit,
    ::testing::Values(
        KisiCase{.name = "Eksiksiz"},
        KisiCase{.name = "YalnizGsm2", .gsm = QString(), .gsm2 = QStringLiteral("0533 444 55 66")},
        KisiCase{.name = "YalnizEMail2",
                 .email = QString(),
                 .email2 = QStringLiteral("hasan.celik@egegida.com.tr")},
        KisiCase{.name = "BosTarihDahiliVeGorev", .gorevi = QString(), .dogum = QDate(), .dahili = QString()},
        KisiCase{.name = "PozisyonYok", .unvan = false},
        KisiCase{.name = "TirnakliAd", .adi = QStringLiteral("O'Neil"), .soyadi = QStringLiteral("D'Souza")},
        KisiCase{.name = "AdBosluk", .adi = QStringLiteral("   "), .kabul = false},
        KisiCase{.name = "SoyadYok", .soyadi = QString(), .kabul = false},
        KisiCase{.name = "IsTelefonuYok", .tlf = QStringLiteral(" "), .kabul = false},
        KisiCase{.name = "GsmYok", .gsm = QStringLiteral("  "), .gsm2 = QString(), .kabul = false},
        KisiCase{.name = "EMailYok", .email = QString(), .email2 = QStringLiteral(" "), .kabul = false},
        KisiCase{.name = "SorumluYok", .sorumlu = false, .kabul = false}),
    [](const ::testing::TestParamInfo<KisiCase> &info) { return std::string(info.param.name); });

// --- Person page layout ------------------------------------------------------------------

// The person page as the user meets it: shown at the size the form chooses, every editor
// is visible, inside the page, on top where it stands, overlapping no other control, and
// at least as large as it asks to be; the photo tab is offered.
void yerlesimiDenetle(TfrmGenel &f)
{
    // The person page's panel, mapped into form coordinates, must lie wholly inside the form.
    QWidget *panel = f.lytPersonelKayit;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(f.rect().contains(QRect(panel->mapTo(&f, QPoint(0, 0)), panel->size())))
        << "the page is cut off by the window";

    const QList<QWidget *> editorler = {
        f.edtAdi,      f.edtSoyadi,   f.edtDogumTarihi,     f.edtGsm,      f.edtGsm2,
        f.edtEMail,    f.edtEMail2,   f.edtFax,             f.edtTlf,      f.edtDahili,
        f.lcDepartman, f.lcMusteriSorumlusu, f.edtGorevi,   f.lcUnvani,    f.cbYetkili,
        f.cbIrtibatGorevlisi, f.rgbCinsiyet, f.edtAdresi,   f.edtAciklama, f.tabFoto,
        f.imgFoto,     f.btnFotoEkle, f.btnFotoSil};
    for (QWidget *w : editorler) {
        const std::string name = w->objectName().toStdString();
        EXPECT_TRUE(w->isVisible()) << name;
        // geometry is in the parent's coordinates, and here it is compared with the panel's own
        // rect.
        EXPECT_TRUE(panel->rect().contains(w->geometry())) << name << " reaches out of the page";
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        // The memos and the picture grow with the window; the extension is sized for its digits below.
        if (!qobject_cast<QPlainTextEdit *>(w) && w != f.imgFoto && w != f.edtDahili) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << name << " is narrower than it asks";
        }
        // What a click in its middle reaches: the editor itself, not something laid over it.
        const QPoint orta = w->mapTo(&f, w->rect().center());
        // childAt gives the deepest widget at that point, so a part of a composite editor also
        // counts as the editor. When nothing is there, the pointer is null and isAncestorOf fails.
        QWidget *tiklanan = f.childAt(orta);
        EXPECT_TRUE(tiklanan == w || w->isAncestorOf(tiklanan))
            << name << " is covered by " << (tiklanan ? tiklanan->objectName().toStdString() : "nothing");
    }
    // Each gender option must itself be the widget hit at its centre.
    for (QAbstractButton *secenek : f.rgbCinsiyet->findChildren<QAbstractButton *>()) {
        const QPoint orta = secenek->mapTo(&f, secenek->rect().center());
        EXPECT_EQ(f.childAt(orta), secenek) << secenek->text().toStdString() << " cannot be clicked";
    }

    // No two controls of the page (captions included) share a pixel.
    QList<QWidget *> kontroller;
    // Only direct, visible, non-window children are taken, captions included, so all of them share
    // the panel's coordinates.
    for (QObject *child : panel->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && w->isVisible())
            kontroller << w;
    }
    // Each pair is compared once. For n controls that is n(n-1)/2 checks, e.g. 780 for 40.
    for (int i = 0; i < kontroller.size(); ++i) {
        for (int j = i + 1; j < kontroller.size(); ++j) {
            const QWidget *a = kontroller.at(i);
            const QWidget *b = kontroller.at(j);
            // Captions are named by their text, other controls by object name.
            const auto ad = [](const QWidget *w) {
                const auto *label = qobject_cast<const QLabel *>(w);
                return (label ? label->text() : w->objectName()).toStdString();
            };
            EXPECT_FALSE(a->geometry().intersects(b->geometry())) << ad(a) << " overlaps " << ad(b);
        }
    }

    // Six digits of an extension show whole: the text plus what the edit itself puts around it.
    const QLineEdit *dahili = f.edtDahili;
    const QFontMetrics fm = dahili->fontMetrics();
    // QLineEdit's size hint is 17 widths of 'x' plus its frame and margins, so this subtraction
    // leaves only the margins. For a hint of 131 with 7-pixel x, that is 12 pixels.
    const int kenarlar = dahili->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    // With 7-pixel digits, six of them need 42 pixels plus those margins.
    EXPECT_GE(dahili->width(), fm.horizontalAdvance(QStringLiteral("999999")) + kenarlar);
    // Six digits must also be typable, not only visible.
    EXPECT_GE(dahili->maxLength(), 6);

    EXPECT_EQ(f.tabFoto->count(), 1);
    EXPECT_EQ(f.tabFoto->tabText(0), QStringLiteral("Fotoğraf"));
    EXPECT_EQ(f.btnFotoEkle->toolTip(), QStringLiteral("Fotoğraf Ekle"));
    EXPECT_EQ(f.btnFotoSil->toolTip(), QStringLiteral("Fotoğraf Sil"));
}

struct AcilisCase
{
    const char *name;
    // true goes through the Kişi command and the find page; false shows the person page directly.
    bool kisiKomutu; // through "Kişi" and the customer-find page, or the page shown directly
};

void PrintTo(const AcilisCase &c, std::ostream *os)
{
    *os << c.name;
}

class KisiSayfasi : public GenelMusteri, public ::testing::WithParamInterface<AcilisCase>
{
};

TEST_P(KisiSayfasi, ShowsEveryEditorWholeAndThePhotoTab)
{
    bool denetlendi = false;
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, &genel());
        if (GetParam().kisiKomutu) {
            musteriSec(EgeGida);
            // Choosing a customer there moves the form to the person page.
            genel().AdvGlowButton1->click();
        }
        ASSERT_EQ(genel().Sayfa->activeSheet(), genel().syfPersonelKayit);
        QCoreApplication::sendPostedEvents(); // the layout requests of the page switch
        yerlesimiDenetle(genel());
        denetlendi = true;
        // Closing ends exec on both routes.
        genel().btnCikis->click();
    });
    if (GetParam().kisiKomutu) {
        ana().barAction(QStringLiteral("dxBarButton26"))->trigger();
    } else {
        ASSERT_TRUE(musteri().locate(QStringLiteral("MUSTERI_AD"), EgeGida));
        SetSayfaGoster(genel().syfPersonelKayit);
        genel().exec();
    }
    EXPECT_TRUE(helper.done());
    // Proves the callback reached the end of the layout checks.
    EXPECT_TRUE(denetlendi);
}

INSTANTIATE_TEST_SUITE_P(
    Acilislar, KisiSayfasi,
    ::testing::Values(AcilisCase{"KisiKomutu", true}, AcilisCase{"DogrudanSayfa", false}),
    [](const ::testing::TestParamInfo<AcilisCase> &info) { return std::string(info.param.name); });

TEST_F(GenelMusteri, ThePhotoIsStoredByteForByte)
{
    ASSERT_TRUE(musteri().locate(QStringLiteral("MUSTERI_AD"), EgeGida));
    // The photo is loaded before the fields are filled. Only the fields the save requires are set
    // below.
    const QString path = pngYaz(QStringLiteral("kisi.png"), Qt::darkCyan);
    fotoEkle(path);
    ASSERT_FALSE(genel().imgFoto->isEmpty());
    genel().edtAdi->setText(QStringLiteral("Elif"));
    genel().edtSoyadi->setText(QStringLiteral("Aydın"));
    genel().edtTlf->setText(QStringLiteral("0232 472 10 10"));
    genel().edtGsm->setText(QStringLiteral("0532 000 00 01"));
    genel().edtEMail->setText(QStringLiteral("elif@egegida.com.tr"));
    genel().lcMusteriSorumlusu->setEditValue(anahtar(program.dmGenel->qryPerMusteriSor, 0));
    genel().btnKayit->click();

    EXPECT_TRUE(TaskDialog::history().isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = sonKisi().value(QStringLiteral("FOTO")).toByteArray();
    // The file still exists, so its bytes are read after the save and compared with the stored
    // column.
    EXPECT_EQ(stored, file.readAll());
    EXPECT_EQ(sonKisi().value(QStringLiteral("ADI")).toString(), QStringLiteral("Elif"));
}

TEST_F(GenelMusteri, APhotoFileDeletedBeforeTheSaveStoresNothing)
{
    ASSERT_TRUE(musteri().locate(QStringLiteral("MUSTERI_AD"), EgeGida));
    const QString path = pngYaz(QStringLiteral("silinecek.png"), Qt::darkRed);
    fotoEkle(path);
    ASSERT_FALSE(genel().imgFoto->isEmpty());
    // The picture is already in the view when the file is removed, so the save must fail on
    // reading the file and not on loading it.
    ASSERT_TRUE(QFile::remove(path));
    genel().edtAdi->setText(QStringLiteral("Elif"));
    genel().edtSoyadi->setText(QStringLiteral("Aydın"));
    genel().edtTlf->setText(QStringLiteral("0232 472 10 10"));
    genel().edtGsm->setText(QStringLiteral("0532 000 00 01"));
    genel().edtEMail->setText(QStringLiteral("elif@egegida.com.tr"));
    genel().lcMusteriSorumlusu->setEditValue(anahtar(program.dmGenel->qryPerMusteriSor, 0));
    const int once = kisiSayisi();
    genel().btnKayit->click();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    // The generic failure first, then why.
    EXPECT_EQ(TaskDialog::history().first().content,
              QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nFotoğraf dosyası okunamadı: ") + path);
    EXPECT_EQ(kisiSayisi(), once);
    // A failed save gives no save notice, adds no row, and keeps the typed name and the picture.
    EXPECT_TRUE(ana().VeyMsg->history().isEmpty());
    EXPECT_EQ(genel().edtAdi->text(), QStringLiteral("Elif"));
    EXPECT_FALSE(genel().imgFoto->isEmpty());
}

TEST_F(GenelMusteri, AFileThatIsNoPictureLeavesTheViewUnchanged)
{
    // A valid picture is loaded first as the state every bad choice must leave untouched.
    const QString path = pngYaz(QStringLiteral("iyi.png"), Qt::darkGreen);
    fotoEkle(path);
    const QImage once = genel().imgFoto->image();
    const QString bozuk = dir.filePath(QStringLiteral("bozuk.png"));
    QFile file(bozuk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bu bir resim değil");
    file.close();

    // Not a picture, a missing file, and an empty name. Each must keep both the file name and the
    // image of the first picture, with no dialog or message box shown.
    for (const QString &secilen : {bozuk, dir.filePath(QStringLiteral("yok.png")), QString()}) {
        fotoEkle(secilen);
        EXPECT_EQ(genel().imgFoto->fileName(), path);
        EXPECT_EQ(genel().imgFoto->image(), once);
    }
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());

    // Fotoğraf Sil empties the view.
    genel().btnFotoSil->click();
    EXPECT_TRUE(genel().imgFoto->isEmpty());
}

// The parameter chooses how the viewer is closed: true for Esc, false for a double-click.
class TamEkranKapat : public GenelMusteri, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TamEkranKapat, TheViewerShowsThePictureAndClosesOnEscOrDoubleClick)
{
    const QString path = pngYaz(QStringLiteral("tam.png"), Qt::darkBlue);
    fotoEkle(path);
    const QImage kaynak = genel().imgFoto->image();
    const bool esc = GetParam();
    // Inside the modal viewer: it opens maximized, shows the same image and its caption, and is
    // then closed the way the parameter says.
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, program.tamEkran);
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("TamEkran"));
        EXPECT_TRUE(modal->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(program.tamEkran->ImageEnView1->image(), kaynak);
        EXPECT_EQ(program.tamEkran->GradientLabel1->text(),
                  QStringLiteral("Normal Ekran için: <Mouse Sol Tuşunu Çift Tıklayın>"));
        if (esc)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            ciftTikla(program.tamEkran->ImageEnView1);
    });
    // A double-click on the photo opens the viewer. The helper's callback runs while it is modal.
    ciftTikla(genel().imgFoto);
    EXPECT_TRUE(helper.done());
    EXPECT_FALSE(program.tamEkran->isVisible());
    // Closing the viewer leaves the form's picture and file name as they were.
    EXPECT_EQ(genel().imgFoto->image(), kaynak);
    EXPECT_EQ(genel().imgFoto->fileName(), path);
}

// Test names Esc and CiftTik follow the bool.
INSTANTIATE_TEST_SUITE_P(Kapatma, TamEkranKapat, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Esc" : "CiftTik");
                         });

} // namespace
