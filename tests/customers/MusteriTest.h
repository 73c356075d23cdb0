/*
 * The test program here is started on the demo database with the customer view open. The fixture's
 * helpers then drive that view through real mouse and key events: picking from look-ups, typing,
 * switching tabs and locating customers. Tests read the results back in three ways: from the
 * view's widgets, from the alert history and task-dialog history, and by running SQL against the
 * same connection. SetUp and TearDown bracket each test, and TearDown fails any test that leaves a
 * top-level modal window open.
 */
#pragma once
// The customer view on the demo database as a user meets it: the fixture and the
// helpers that type, pick and read back the way a person would.
#include "app/uAna.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LayoutCustomizer.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/ufrmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}


// This is the fixed head of the INSERT statement the address save is expected to run, with its
// \r\n line break. Tests append the values part and compare the result with the last statement
// executed.
const QString AdresBasi =
    QStringLiteral("INSERT INTO ADRES(MUSTERI_ID, ADRES_TUR_ID, IL_ID, ILCE_ID, ADRES_AD,\r\n"
                   "POSTA_KODU, ADRES_KODU) VALUES (");
const QString BankaBasi =
    QStringLiteral("INSERT INTO BANKA(MUSTERI_ID, IL_ID, ILCE_ID, BANKA_ID, SUBE_ADI, SUBE_KODU,\r\n"
                   "HESAP_NO, IBAN, HESAP_SAHIP_ID, BANKA_YET_ADI, BANKA_YET_TLF, BANKA_YET_DAHILI,\r\n"
                   "BANKA_YET_GSM, BANKA_YET_EMAIL)VALUES (");
// This is the exact content of the task dialog shown when a customer save is refused. Tests
// compare it with the recorded dialog history.
const QString MusteriMesaji =
    QStringLiteral("Müşteri Adı, Müşteri Grubu, Müşteri Sorumlusu\r\nEn Az Bir Telefon ve "
                   "En Az Bir E-Mail Adresi\r\nAlanları Dolu Olmalıdır.");
const QString AdresMesaji = QStringLiteral("Adres Türü, İl, İlçe ve Adres Alanları Dolu Olmalıdır.");
const QString BankaMesaji =
    QStringLiteral("Banka Adı, Hesap Numarası veya IBAN\r\nNumarasından En Az Biri\r\nDolu Olmalıdır.");
const QString Iban = QStringLiteral("TR33 0006 1005 1978 6457 8413 26");

using Alert = QPair<QString, QString>;

// Each test gets a freshly started program over the demo content, because the program member is
// rebuilt for every test instance.
class Musteri : public ::testing::Test
{
protected:
    // The connection is stored before start. The two handlers then run in this order before the
    // window is shown, and the tests reach the customer view through v().
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        ana().dxBarSubItem5Click();
        ana().dxBarButton25Click();
        ana().show();
    }

    void TearDown() override
    {
        // Pending alerts are closed before the window is hidden. The check that no top-level modal
        // remains then fails any test that left a dialog open.
        ana().VeyMsg->closeAll();
        ana().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmMusteri &v() { return *program.ana->frmMusteri; }
    DataSet &musteri() { return program.dmGenel->qryMusteri; }
    // Each entry pairs an alert's title with its text, oldest first, so last() is the most recent
    // alert.
    QList<Alert> alerts() { return ana().VeyMsg->history(); }
    // Collects the content of every recorded task dialog, in order. Tests compare the whole list,
    // which catches a second, unexpected dialog as well as a wrong text.
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }

    // The first value of a query on the test database.
    QVariant deger(const QString &sql)
    {
        // A separate DataSet on the program's own connection sees what the view's saves wrote,
        // without moving the view's datasets. Because no row yields a null QVariant, sayi returns
        // 0 for it.
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    int sayi(const QString &sql) { return deger(sql).toInt(); }
    QString musteriId() { return musteri().fieldByName(QStringLiteral("ID")).asString(); }

    // Picks the row shown as `text` in the look-up's list, as the user does.
    static void sec(LookupComboBox *lookup, const QString &text)
    {
        const int row = lookup->findText(text);
        // ASSERT_GE returns only from this helper, and the calling test continues after it.
        ASSERT_GE(row, 0) << text.toStdString();
        // The popup is opened and Return is pressed on its view, so the choice goes through the
        // combo's own selection handling, as a user's click would.
        lookup->showPopup();
        lookup->view()->setCurrentIndex(lookup->model()->index(row, lookup->modelColumn()));
        QTest::keyClick(lookup->view(), Qt::Key_Return);
        ASSERT_EQ(lookup->text(), text);
    }
    // Key by key, as typed; letters beyond ASCII (ş, İ, ğ) come as text-only key events.
    static void yaz(QWidget *editor, const QString &text)
    {
        // Nothing is cleared first, so the text is added to whatever the editor already holds. A
        // caller that needs to replace the contents must select them first.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // A new customer that passes every rule, not yet saved.
    void yeniMusteri(const QString &ad)
    {
        // Fills the name, the group, the responsible person, one phone and one e-mail. Together
        // these meet each condition the save check enforces.
        v().btnMusteriYeni->click();
        yaz(v().edtAdi, ad);
        sec(v().lcMusteriGrubu, QStringLiteral("Kurumsal Müşteri"));
        sec(v().lcMusteriSorumlusu, QStringLiteral("Zeynep Öztürk"));
        yaz(v().edtTlf1, QStringLiteral("0312 555 00 00"));
        yaz(v().edtEMail1, QStringLiteral("bilgi@ornek.com.tr"));
    }
    void musteriyeGit(const QString &ad)
    {
        ASSERT_TRUE(musteri().locate(QStringLiteral("MUSTERI_AD"), ad)) << ad.toStdString();
    }
    void sayfa(TabSheet *sheet)
    {
        QTabBar *tabs = v().SayfaMusteri->tabBar();
        // The tab bar is clicked at the centre of the sheet's tab, so the page change runs through
        // the same signals as a user's click.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(v().SayfaMusteri->indexOf(sheet)).center());
        ASSERT_EQ(v().SayfaMusteri->activeSheet(), sheet);
    }

    // Members are constructed in declaration order, so seams exists before program starts and is
    // destroyed after it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

