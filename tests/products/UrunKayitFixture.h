// The product registration view reached as the user reaches it, on groups, brands, a
// supplier and a feature catalogue of its own; shared by the product suites.
#pragma once

#include "app/uAna.h"
#include "common/uTamEkran.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uFrmUrun.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageWriter>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Groups 12 and 30 with their sub-groups, two brands with models, one supplier, and a
// feature catalogue whose names repeat parts across the groups.
const QStringList UrunVerisi = {
    QStringLiteral("DELETE FROM KOD_URUN_GRUBU"),
    QStringLiteral(
        "INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (12, -1, 'Kamera Güvenlik Sistemi')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (30, -1, 'Hırsız Alarm Sistemi')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (121, 12, 'IP Kamera')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (122, 12, 'Analog Kamera')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (301, 30, 'Alarm Paneli')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD, AKTIF) VALUES (302, 30, 'Eski Panel', 0)"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (1, -1, 'Hikvision')"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (2, -1, 'Paradox')"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (11, 1, 'DS-2CD2143G2-I')"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (12, 1, 'DS-7608NI-K2')"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (21, 2, 'SP6000')"),
    QStringLiteral("INSERT INTO FIRMA_TEDARIKCI (ID, AD, ADRESI) VALUES (1, 'Marmara Elektronik', 'Bursa')"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (100, -1, 'Çözünürlük', 12)"),
    QStringLiteral("INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (101, -1, 'Lens', 12)"),
    QStringLiteral("INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (110, 100, '4 MP', 12)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (111, 100, '8 MP (4K)', 12)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (112, 101, '2.8 mm Sabit', 12)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (113, 101, 'Kablo Girişli', 12)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (200, -1, 'Bağlantı Tipi', 30)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (210, 200, 'Kablolu', 30)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (211, 200, 'Kablosuz', 30)"),
    // Rows added by the views take keys past the ones written above.
    QStringLiteral("ALTER SEQUENCE KOD_URUN_GRUBU_ID_GEN RESTART WITH 1000"),
    QStringLiteral("ALTER SEQUENCE KOD_MARKA_MODEL_ID_GEN RESTART WITH 1000"),
    QStringLiteral("ALTER SEQUENCE KOD_OZELLIK_ID_GEN RESTART WITH 1000"),
};

// Kept as shared constants for the product suites; mesajlar() joins each dialog's instruction and
// content with a newline, so a match against these texts must allow for both parts.
const QString EksikMesaji = QStringLiteral("Ürün Adı ve Ürün Grubu Alanları Dolu Olmalıdır.");
// The code-table suite's server-refusal test expects this same wording as the first line of its
// notice, before the CRLF and the reason.
const QString KayitYapilamadi = QStringLiteral("Kayıt İşlemi Yapılamadı!");
using Alert = QPair<QString, QString>;

// Per-test fixture: a fresh program on the seed database, the UrunVerisi rows written over it, and
// the product view opened through the main form's bar command, as a user would reach it.
class UrunKayit : public ::testing::Test
{
protected:
    // Order matters: calistir goes through program.dmGenel, so the rows are written after start,
    // and before the bar command, so the view opens on a database that already holds them.
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        for (const QString &sql : UrunVerisi)
            calistir(sql);
        ana().btnBarUrunKayitClick();
        // Shown so that the popups, clicks and double-clicks the helpers send land on laid-out
        // widgets with real geometry.
        ana().show();
    }

    void TearDown() override
    {
        // Alerts are closed first; the check after hiding fails the test if ModalHelper still
        // reports a top-level window, such as a modal a test left open.
        ana().VeyMsg->closeAll();
        ana().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmUrunKayit &v() { return *program.ana->frmUrunKayit; }
    // The dataset behind the feature tree; agactakiler and agactakiGruplar read its rows rather
    // than the tree's nodes.
    DataSet &katalog() { return program.dmKod->qryKodOzellik; }
    QList<Alert> alerts() { return ana().VeyMsg->history(); }
    // Every task dialog shown so far, as instruction and content joined by a newline; unlike the
    // code-table suite's messages(), nothing is filtered out, so confirmations appear here too.
    QStringList mesajlar()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.instruction + QLatin1Char('\n') + record.content;
        return texts;
    }

    // Runs through the program's shared executor, so its text replaces whatever statement was last
    // set there.
    void calistir(const QString &sql)
    {
        program.dmGenel->sqlCalistir.setSql(sql);
        program.dmGenel->sqlCalistir.execute();
    }
    // Opens a fresh query on the program's connection and returns the first column of the first
    // row, or an invalid QVariant when the query yields no row.
    QVariant deger(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    // An invalid QVariant converts to 0, so a query returning no row reads as 0.
    int sayi(const QString &sql) { return deger(sql).toInt(); }

    // Picks the row shown as `text` from the drop-down, as the user does.
    static void sec(QComboBox *combo, const QString &text)
    {
        // An ASSERT inside this void helper ends only the helper, not the calling test, which goes
        // on with whatever selection the combo had.
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        // The popup is opened and Return pressed on its view, so the choice arrives through the
        // list's activation as a real pick would, not through a direct setCurrentIndex on the
        // combo.
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        // Confirms the pick took: a combo that rejects or changes the choice fails here.
        ASSERT_EQ(combo->currentText(), text);
    }
    static QStringList liste(QComboBox *combo)
    {
        QStringList texts;
        // Item texts in model order, for comparing a whole list at once.
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // The catalogue rows the tree shows now, by name.
    QStringList agactakiler()
    {
        QStringList names;
        // The column index is looked up by name, so the result does not depend on the query's
        // column order.
        for (int i = 0; i < katalog().recordCount(); ++i)
            names << katalog().valueAt(i, katalog().fieldIndex(QStringLiteral("AD"))).toString();
        // Sorted so comparisons ignore the order in which the catalogue query returns rows.
        names.sort();
        return names;
    }
    QSet<int> agactakiGruplar()
    {
        QSet<int> groups;
        // A set, so repeats collapse: a catalogue holding only group 12's features gives {12},
        // however many rows it has.
        for (int i = 0; i < katalog().recordCount(); ++i)
            groups << katalog().valueAt(i, katalog().fieldIndex(QStringLiteral("URUN_GRUP_ID"))).toInt();
        return groups;
    }
    // Double-clicks the tree node showing `name`.
    void ciftTikla(const QString &name)
    {
        QTreeView *view = v().tvOzellik->view();
        // match searches recursively from the first top-level index and asks for at most one hit,
        // so the assertion below fails only when no node shows the name.
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name,
                                                           1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Scrolling first puts the node in the viewport, so visualRect gives a point the clicks
        // can reach.
        view->scrollTo(found.first());
        view->setCurrentIndex(found.first());
        const QPoint at = view->visualRect(found.first()).center();
        // A single click precedes the double-click, the same press sequence a real pointer sends.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList secilenOzellikler()
    {
        QStringList texts;
        for (int i = 0; i < v().lbOzellik->count(); ++i)
            texts << v().lbOzellik->item(i)->text();
        return texts;
    }
    // A product that passes the check, not yet saved.
    void urunGir(const QString &ad)
    {
        QTest::keyClicks(v().edtUrunAdi, ad);
        // The group and the two features picked below belong together: both features are rows of
        // group 12, this group's id in UrunVerisi.
        sec(v().edtUrunGrubu, QStringLiteral("Kamera Güvenlik Sistemi"));
        sec(v().edtMarka, QStringLiteral("Hikvision"));
        // A model of the brand picked just above (parent 1 in UrunVerisi).
        sec(v().cxLookupComboBox1, QStringLiteral("DS-2CD2143G2-I"));
        sec(v().edtTedFirmaAdi, QStringLiteral("Marmara Elektronik"));
        QTest::keyClicks(v().edtSeriNo, QStringLiteral("SN-1"));
        QTest::keyClicks(v().edtBarkodNo, QStringLiteral("0869123"));
        // The purchase price is given as text with a comma as decimal separator, the sale price as
        // a number.
        v().edtFiyatAlis->setValue(QStringLiteral("1234,5"));
        v().edtFiyatSatis->setValue(2000);
        sec(v().cmbParaBirimi, QStringLiteral("USD"));
        ciftTikla(QStringLiteral("4 MP"));
        ciftTikla(QStringLiteral("2.8 mm Sabit"));
    }

    // Declared before program, so it is constructed first and destroyed last, around the program's
    // whole lifetime.
    TestSeams seams;
    // Each test starts from the seed content, which UrunVerisi then edits.
    TestProgram program{TestDatabase::Content::Seed};
};

} // namespace
