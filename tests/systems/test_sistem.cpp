// The installed-systems view: its commands, the system-type list, saving a system with
// its types, guarantee, sign and products used, opening it again and writing it over,
// refusals, deleting, and the product browser's features.
#include "SistemTest.h"

#include "common/uOrtakIslemler.h"
#include "controls/data/MemoryTable.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/EntryEditor.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MemoryGrid.h"
#include "controls/widgets/NumberEdits.h"
#include "products/uFrmUrun.h"
#include "products/uFrmUrunAra.h"
#include "systems/uFrmFatura.h"
#include "systems/uFrmSistem.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <ostream>

namespace {

// Every message constant is compared whole against what the view shows or records, so a change of
// wording in the view must be made here too; CinarKoleji names the demo institution that the
// saving helpers pick in the tree.
const QString CinarKoleji = QStringLiteral("Çınar Koleji");
const QString Kamera = QStringLiteral("Kamera Güvenlik Sistemi");
const QString Alarm = QStringLiteral("Hırsız Alarm Sistemi");
// One message covers three refusals: no institution, no type marked, or no installation date. Both
// the missing-date case and the no-type case in the SistemReddi cases expect it.
const QString SistemEksik = QStringLiteral("Kurum, Sistemler ve Kurum Tarih Saati Alanları Dolu Olmalıdır.");
// The \r\n breaks are part of the expected text, so the view's message must contain the same line
// breaks.
const QString GarantiEksik = QStringLiteral(
    "Garantisi var İşaretliyken\r\nGaranti Başlangıç Tarihi ve Garanti Süresi\r\nAlanları Dolu Olmalıdır.");
const QString TarihSirasi = QStringLiteral("Bitiş Tarih Saati, Kurum Tarih Saatinden Önce Olamaz.");
const QString DomeKamera = QStringLiteral("4 MP IP Dome Kamera");
const QString Nvr = QStringLiteral("8 Kanal PoE NVR Kayıt Cihazı");
const QString Disk = QStringLiteral("4 TB Güvenlik Diski");
const QString MiktarSifir = QStringLiteral("Miktar Sıfırdan Büyük Olmalıdır.");
const QString MiktarEksik = QStringLiteral("Miktar Alanı Dolu Olmalıdır.");
const QString SistemBulunamadi =
    QStringLiteral("Sistem Bulunamadı! Başka bir kullanıcı tarafından silinmiş olabilir.");

// Each helper drives the systems view the way a user would, through its widgets and ribbon
// commands. It then reads the results back from the view's datasets or from the database with the
// shared `sayi` and `satir` queries.
class Sistem : public SistemTest
{
protected:
    // The pointer is dereferenced without a check, so the main window must already own the systems
    // frame when any helper runs.
    TfrmSistem &view() { return *ana().frmSistemKayit; }
    // The institution tree is bound to this dataset. Helpers find institutions here by their AD
    // column.
    DataSet &kurumlar() { return program.dmKod->qryKurumAltKurum; }

    // The ribbon command is looked up by object name. The first test shows that triggering it
    // makes the systems frame the current module and opens its lists.
    void servisKarti() { ana().barAction(QStringLiteral("dxBarLargeButton2"))->trigger(); }

    void kurumSec(const QString &ad)
    {
        DataTree *tree = view().tvSisKurumAltKurum;
        // `find` gives a dataset row for the name. If the name is absent the model index is
        // invalid, and the assertion below prints the missing name.
        const QModelIndex index = tree->model()->indexForRow(kurumlar().find(QStringLiteral("AD"), ad));
        // ASSERT_TRUE in a void helper leaves only the helper. The calling test goes on and fails
        // on its own later checks.
        ASSERT_TRUE(index.isValid()) << ad.toStdString();
        // Setting the tree's current index is what moves the institution dataset. That move
        // re-reads the institution's system list, as the test that switches institutions shows.
        tree->view()->setCurrentIndex(index);
    }
    QListWidgetItem *tur(const QString &ad)
    {
        // An exact match is needed. When no item matches, the result is nullptr, and `sistemGir`
        // dereferences it directly, so the named types must be among the active ones.
        const QList<QListWidgetItem *> items = view().clbKodSistem->findItems(ad, Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.first();
    }
    QStringList isaretliTurler()
    {
        QStringList texts;
        // Texts come back in list order, not in marking order. Comparisons such as {Kamera, Alarm}
        // therefore depend on the order of the types in KOD_SISTEM.
        for (int i = 0; i < view().clbKodSistem->count(); ++i) {
            if (view().clbKodSistem->item(i)->checkState() == Qt::Checked)
                texts << view().clbKodSistem->item(i)->text();
        }
        return texts;
    }
    qint32 personelId(const QString &adi)
    {
        // The result is the ID that the hand-over lookups take as their edit value.
        return sayi(QStringLiteral("SELECT ID FROM PERSONEL WHERE ADI = '%1'").arg(adi));
    }
    qint32 kurumId(const QString &ad)
    {
        return sayi(QStringLiteral("SELECT ID FROM KURUM WHERE AD = '%1'").arg(ad));
    }

    // A complete installation as the user enters it on the view's two pages.
    void sistemGir()
    {
        // The view is shown first, so its institution tree and type list are loaded before
        // anything is chosen in them.
        servisKarti();
        kurumSec(CinarKoleji);
        tur(Kamera)->setCheckState(Qt::Checked);
        tur(Alarm)->setCheckState(Qt::Checked);
        // Dates are typed as dd.MM.yyyy text. The end date typed later is seven days after this
        // one, which is why the stored SURE is 7.
        tarihYaz(view().edtSisBasTarSa, QStringLiteral("03.03.2025"));
        // Five calls, not the view's default of three, so the saved value proves the typed entry
        // was read. After a save the default returns, as the reset checks show.
        view().edtSisCagriSayisi->setValue(5);
        yaz(view().edtSisAciklama, QStringLiteral("O'Neil binası, 2. kat"));
        view().lcTeslimEden->setEditValue(personelId(QStringLiteral("Emre")));
        view().lcTeslimAlan->setEditValue(personelId(QStringLiteral("Burak")));
        // cxDateEdit1 holds the end date; the save test reads it back as BIT_TARIH.
        tarihYaz(view().cxDateEdit1, QStringLiteral("10.03.2025"));
        // The guarantee fields count only while this group is checked. Unchecked, the save writes
        // no GARANTI row at all.
        view().gbGaranti->setChecked(true);
        tarihYaz(view().edtGarantiBasTar, QStringLiteral("10.03.2025"));
        // A three-year guarantee from its start gives an end date three years later on the same
        // day and month. The save test checks exactly this.
        view().edtGarantiSuresi->setValue(3);
        yaz(view().edtGarantiAciklama, QStringLiteral("Üretici garantisi"));
    }
    qint32 sistemKaydet()
    {
        sistemGir();
        view().btnKaydetUrun->click();
        // `sonSistemId` is 0 after a refused save, so callers assert a positive ID before using
        // it.
        return view().sonSistemId();
    }
    // This counts every SISTEM row, the demo installation included. Tests therefore compare before
    // and after rather than against fixed numbers.
    int sistemSayisi() { return sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM")); }

    // The products used, as the user picks them: the product focused in the in-stock list,
    // the quantity and serial number typed, "Ürün Ekle".
    void urunSec(const QString &ad)
    {
        // The stock list is shared with the product search, so its current record decides which
        // product "Ürün Ekle" takes.
        DataSet &urunler = program.dmGenel->qryUrunStokta;
        // The stock list opens only through the "dxBarButton16" command. That command also shows
        // this view, as the features test confirms.
        if (!urunler.isActive())
            ana().barAction(QStringLiteral("dxBarButton16"))->trigger();
        // `locate` moves the current record onto the product. If the product is not in stock, the
        // assertion ends the helper with its name.
        ASSERT_TRUE(urunler.locate(QStringLiteral("URUN_ADI"), ad)) << ad.toStdString();
    }
    void miktarYaz(const QString &miktar)
    {
        // The editor is cleared first so it holds only the new quantity and none of the previous
        // line's text.
        view().edtSisUrunMiktar->clear();
        yaz(view().edtSisUrunMiktar, miktar);
    }
    void urunEkle(const QString &ad, const QString &miktar, const QString &seriNo)
    {
        urunSec(ad);
        miktarYaz(miktar);
        // After a successful add the view empties the serial field itself. After a refused add the
        // field keeps its text, so it is cleared here too.
        view().edtSisUrunSeriNo->clear();
        yaz(view().edtSisUrunSeriNo, seriNo);
        view().btnSisUrunEkle->click();
    }
    // The product lines as the view's grid shows them: "name | quantity | serial number".
    QStringList urunSatirlari()
    {
        QStringList lines;
        MemoryGrid *grid = view().grSisUrun;
        // Rows are counted on the grid's memory table. The cells are then read by column: 0 is the
        // name, 1 the quantity as typed, 2 the serial number. For example, "2,5" with no serial
        // reads "… | 2,5 | ".
        for (int row = 0; row < grid->table()->recordCount(); ++row)
            lines << grid->cellText(row, 0) + QStringLiteral(" | ") + grid->cellText(row, 1) +
                         QStringLiteral(" | ") + grid->cellText(row, 2);
        return lines;
    }
    // The stored product lines of a system, in the order they were entered.
    QStringList kayitliUrunler(qint32 sistemId)
    {
        // A separate dataset on the same connection is used, so none of the view's datasets lose
        // their current record.
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        // CAST writes the stored quantity with two decimals: a "2,5" typed in the view comes back
        // as "2.50". A NULL serial comes back as "(yok)", which shows an empty serial is stored as
        // NULL. ORDER BY SU.ID keeps the order in which the rows were inserted.
        query.setSql(
            QStringLiteral("SELECT U.URUN_ADI || ' | ' || CAST(SU.MIKTAR AS VARCHAR(20)) || ' | ' || "
                           "COALESCE(SU.SERI_NO, '(yok)') FROM SISTEM_URUN SU "
                           "JOIN URUN U ON U.ID = SU.URUN_ID WHERE SU.SISTEM_ID = %1 ORDER BY SU.ID")
                .arg(sistemId));
        query.open();
        QStringList lines;
        for (int row = 0; row < query.recordCount(); ++row)
            lines << query.valueAt(row, 0).toString();
        return lines;
    }
    // A system of the chosen institution's list, double-clicked as the user opens it.
    void sistemiAc(qint32 id)
    {
        // The list holds only the systems of the institution chosen in the tree. Callers therefore
        // choose the institution first, or have just saved to it.
        const int row = view().qryKurumSistem()->find(QStringLiteral("ID"), id);
        ASSERT_GE(row, 0) << id;
        QTableView *table = view().grSisKurumSistem->view();
        const QModelIndex index = table->model()->index(row, 0);
        // The row is scrolled into view first, so its visual rectangle lies inside the viewport
        // where the mouse events land.
        table->scrollTo(index);
        const QPoint at = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        // A click on the row and then the double-click that opens it, as a user would do it.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    // A whole installation with its sign and three product lines, saved.
    qint32 urunluSistemKaydet()
    {
        sistemGir();
        // cbMuadil is stored as FIRMA_TABELASI, 1 when checked, as the stored-products test reads
        // it.
        view().cbMuadil->setChecked(true);
        urunEkle(DomeKamera, QStringLiteral("4"), QStringLiteral("DK-001"));
        urunEkle(Nvr, QStringLiteral("1"), QStringLiteral("Q01522907"));
        // The disk line has a decimal quantity and no serial. It exercises the two-decimal storage
        // and the NULL serial.
        urunEkle(Disk, QStringLiteral("2,5"), QString());
        view().btnKaydetUrun->click();
        return view().sonSistemId();
    }
};

TEST_F(Sistem, TheCommandsAreOfferedAndServisKartiShowsTheViewWithItsLists)
{
    // Each of the six ribbon commands this file uses must be enabled once the main window is up;
    // the command name is printed on failure.
    for (const char *komut : {"dxBarLargeButton2", "dxBarSubItemSistem", "dxBarButton16",
                              "dxBarSubItemFatura", "dxBarButton23", "dxBarButton24"})
        EXPECT_TRUE(ana().barAction(QLatin1String(komut))->isEnabled()) << komut;
    servisKarti();
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmSistemKayit);
    EXPECT_FALSE(view().isHidden());
    EXPECT_TRUE(program.dmKod->qrySistem.isActive());
    EXPECT_TRUE(program.dmGenel->qrySistemler.isActive());
    // The demo installation has its invoice, types and guarantee: the joined list holds its two types.
    EXPECT_EQ(program.dmGenel->qrySistemler.recordCount(), 2);
    // The tree lists only active institutions, so its dataset count equals the count of KURUM rows
    // with AKTIF = 1.
    EXPECT_EQ(kurumlar().recordCount(), sayi(QStringLiteral("SELECT COUNT(*) FROM KURUM WHERE AKTIF = 1")));
    EXPECT_GT(view().tvSisKurumAltKurum->model()->rowCount(), 0);
}

TEST_F(Sistem, TheTypeListKeepsItsMarksUntilTheNumberOfTypesChanges)
{
    servisKarti();
    DataSet &turler = program.dmKod->qryKodSistem;
    // The list shows one item per active type, in the dataset's order. The loop below relies on
    // item i matching row i.
    ASSERT_EQ(view().clbKodSistem->count(),
              sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_SISTEM WHERE AKTIF = 1")));
    for (int i = 0; i < turler.recordCount(); ++i) {
        EXPECT_EQ(view().clbKodSistem->item(i)->text(),
                  turler.valueAt(i, turler.fieldIndex(QStringLiteral("AD"))));
        EXPECT_EQ(view().clbKodSistem->item(i)->checkState(), Qt::Unchecked);
    }
    tur(Alarm)->setCheckState(Qt::Checked);

    // Reached again with the same number of types, the view keeps the list as it was, marks
    // included.
    servisKarti();
    EXPECT_EQ(isaretliTurler(), QStringList{Alarm}) << "same number of types: the list and its marks stay";

    // The new type is inserted straight into the database. The higher item count after the next
    // visit is what shows the list was rebuilt.
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO KOD_SISTEM (AD) VALUES ('Akıllı Ev Sistemi')"));
    const int once = view().clbKodSistem->count();
    servisKarti();
    EXPECT_EQ(view().clbKodSistem->count(), once + 1);
    EXPECT_TRUE(isaretliTurler().isEmpty()) << "a rebuilt list starts without marks";
    EXPECT_NE(tur(QStringLiteral("Akıllı Ev Sistemi")), nullptr);
}

TEST_F(Sistem, ASavedSystemIsStoredWithItsTypesGuaranteeAndHandOver)
{
    const int once = sistemSayisi();
    // A full save from the institution choice onwards; the assertions below read back every stored
    // column.
    const qint32 id = sistemKaydet();
    ASSERT_GT(id, 0);
    EXPECT_EQ(sistemSayisi(), once + 1);
    ASSERT_FALSE(uyarilar().isEmpty());
    // The success notice is a title and text pair. The text names the institution in quotes.
    EXPECT_EQ(uyarilar().last(), qMakePair(QStringLiteral("Sistem Kayıt İşlemi"),
                                           QStringLiteral("\"Çınar Koleji\" Sistem Bilgisi Kaydedildi")));

    const QVariantMap sistem = satir(QStringLiteral("SELECT * FROM SISTEM WHERE ID = %1").arg(id));
    EXPECT_EQ(sistem.value(QStringLiteral("KURUM_ID")).toInt(), kurumId(CinarKoleji));
    EXPECT_EQ(sistem.value(QStringLiteral("BAS_TARIH")).toDate(), QDate(2025, 3, 3));
    EXPECT_EQ(sistem.value(QStringLiteral("BIT_TARIH")).toDate(), QDate(2025, 3, 10));
    // SURE is the number of days from the installation date to the end date, which are seven days
    // apart.
    EXPECT_EQ(sistem.value(QStringLiteral("SURE")).toInt(), 7);
    EXPECT_EQ(sistem.value(QStringLiteral("CAGRI_SAYISI")).toInt(), 5);
    EXPECT_EQ(sistem.value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("O'Neil binası, 2. kat"));
    EXPECT_EQ(sistem.value(QStringLiteral("TESLIM_EDEN_ID")).toInt(), personelId(QStringLiteral("Emre")));
    EXPECT_EQ(sistem.value(QStringLiteral("TESLIM_ALAN_ID")).toInt(), personelId(QStringLiteral("Burak")));
    // A new system starts with no invoice mark. The overwrite test shows that saving again keeps a
    // mark set later.
    EXPECT_EQ(sistem.value(QStringLiteral("FATURA_VAR")).toInt(), 0);
    EXPECT_EQ(sistem.value(QStringLiteral("AKTIF")).toInt(), 1);

    // One SISTEMLER row per marked type: two types marked give two rows, and both rows point to
    // the marked names.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER WHERE SISTEM_ID = %1").arg(id)), 2);
    EXPECT_EQ(
        sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER S JOIN KOD_SISTEM K ON K.ID = S.KOD_SISTEM_ID "
                            "WHERE S.SISTEM_ID = %1 AND K.AD IN ('%2', '%3')")
                 .arg(id)
                 .arg(Kamera, Alarm)),
        2);
    const QVariantMap garanti = satir(QStringLiteral("SELECT * FROM GARANTI WHERE SISTEM_ID = %1").arg(id));
    EXPECT_EQ(garanti.value(QStringLiteral("GARANTI_BAS_TARIH")).toDate(), QDate(2025, 3, 10));
    // Three years after the guarantee start, on the same day and month, since the guarantee
    // duration is 3.
    EXPECT_EQ(garanti.value(QStringLiteral("GARANTI_BIT_TARIH")).toDate(), QDate(2028, 3, 10));
    EXPECT_EQ(garanti.value(QStringLiteral("GARANTI_SURESI")).toInt(), 3);
    EXPECT_EQ(garanti.value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("Üretici garantisi"));
    // The active systems list is read again after the save, so the new ID is found in it.
    EXPECT_GE(program.dmKod->qrySistem.find(QStringLiteral("ID"), id), 0)
        << "the active systems list is re-read";

    // The panel is ready for the next installation; pressing save again stores nothing twice.
    EXPECT_TRUE(isaretliTurler().isEmpty());
    EXPECT_TRUE(view().edtSisAciklama->toPlainText().isEmpty());
    EXPECT_TRUE(view().edtSisBasTarSa->isEmpty());
    EXPECT_FALSE(view().gbGaranti->isChecked());
    // The call count falls back to 3 and the guarantee duration to 2. Both differ from what
    // `sistemGir` typed, so these checks prove the view reset its entries.
    EXPECT_EQ(view().edtSisCagriSayisi->value(), 3);
    EXPECT_EQ(view().edtGarantiSuresi->value(), 2);
    // With the types and the date gone, the save is refused with the missing-field message, and
    // the count shows nothing was stored twice.
    view().btnKaydetUrun->click();
    EXPECT_EQ(sonMesaj(), SistemEksik);
    EXPECT_EQ(sistemSayisi(), once + 1);
}

// The view reached again from the ribbon while an installation is typed: the institutions
// are read again, and the chosen one stays chosen in the tree, so the save goes to it.
TEST_F(Sistem, TheChosenInstitutionStaysChosenWhenTheViewIsReachedAgain)
{
    const int once = sistemSayisi();
    sistemGir();
    for (const char *komut : {"dxBarLargeButton2", "dxBarButton16"}) {
        ana().barAction(QLatin1String(komut))->trigger();
        // Pending events are let run before checking, so any refresh queued by the command has
        // already happened.
        QCoreApplication::processEvents();
        EXPECT_EQ(kurumlar().fieldByName(QStringLiteral("AD")).asString(), CinarKoleji) << komut;
        // The tree's current row must match the institution dataset's record; otherwise the save
        // would go to whatever record the dataset holds.
        EXPECT_EQ(view().tvSisKurumAltKurum->currentDataSetRow(), kurumlar().recordIndex()) << komut;
    }
    EXPECT_EQ(isaretliTurler(), (QStringList{Kamera, Alarm}));

    view().btnKaydetUrun->click();
    // The save must not be refused as if no institution were chosen. On failure the last message
    // is printed.
    EXPECT_FALSE(mesajlar().contains(SistemEksik)) << sonMesaj().toStdString();
    const qint32 id = view().sonSistemId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(sistemSayisi(), once + 1);
    EXPECT_EQ(satir(QStringLiteral("SELECT KURUM_ID FROM SISTEM WHERE ID = %1").arg(id))
                  .value(QStringLiteral("KURUM_ID"))
                  .toInt(),
              kurumId(CinarKoleji));
}

// Closing the program with an installation typed but not saved asks first; "Kaydet"
// saves it where it was typed and the program stays, "Kaydetmeden Çık" closes.
TEST_F(Sistem, AnUnsavedInstallationIsAskedAboutWhenTheProgramCloses)
{
    servisKarti();
    EXPECT_FALSE(view().kaydedilmemisGirisVar()) << "a fresh view holds nothing to lose";

    sistemGir();
    // Another frame is shown, so the question comes from the main window's close check and not
    // from the visible view.
    ana().FrameGoster(TFrameModul::fmMusteri);
    const int once = sistemSayisi();
    const int sorular = TaskDialog::history().size();
    // A queued answer is taken by the next task dialog. With this one the close is stopped and
    // every entry stays.
    TaskDialog::queueAnswer(102);
    // FormCloseQuery returns false when closing is held back.
    EXPECT_FALSE(ana().FormCloseQuery());
    EXPECT_EQ(TaskDialog::history().size(), sorular + 1);
    EXPECT_EQ(TaskDialog::history().last().title, QStringLiteral("Kayıt Değişikliği"));
    EXPECT_TRUE(view().kaydedilmemisGirisVar()) << "İptal keeps every entry";

    // This answer saves the installation. The close is still held back, and the systems frame is
    // shown again.
    TaskDialog::queueAnswer(100);
    EXPECT_FALSE(ana().FormCloseQuery()) << "after saving the program stays";
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmSistemKayit);
    EXPECT_EQ(sistemSayisi(), once + 1);
    EXPECT_FALSE(view().kaydedilmemisGirisVar()) << "a saved installation clears the entries";
    const int sonra = TaskDialog::history().size();
    // With nothing unsaved left, the close goes on without any dialog, so the dialog history does
    // not grow.
    EXPECT_TRUE(ana().FormCloseQuery()) << "and closing goes on";
    EXPECT_EQ(TaskDialog::history().size(), sonra) << "without a question";
}

TEST_F(Sistem, WithoutAGuaranteeNoGuaranteeRowIsWritten)
{
    sistemGir();
    // The guarantee fields stay filled but the group is unchecked, so they must be ignored.
    view().gbGaranti->setChecked(false);
    view().btnKaydetUrun->click();
    const qint32 id = view().sonSistemId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM GARANTI WHERE SISTEM_ID = %1").arg(id)), 0);
}

TEST_F(Sistem, AWriteTheServerRefusesStoresNoPartAndKeepsTheEntries)
{
    // Writes to GARANTI fail on the server, so the save fails after the SISTEM and SISTEMLER rows
    // would already have been written.
    tabloyuReddet(QStringLiteral("GARANTI"));
    sistemGir();
    const int once = sistemSayisi();
    const int turSayisi = sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER"));
    const int uyariSayisi = uyarilar().size();
    view().btnKaydetUrun->click();
    EXPECT_TRUE(sonMesaj().startsWith(QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n")))
        << sonMesaj().toStdString();
    // The system row and its type rows are both absent afterwards, so the failed guarantee write
    // undid the whole save.
    EXPECT_EQ(sistemSayisi(), once) << "the installation is not left without its guarantee";
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER")), turSayisi);
    EXPECT_EQ(uyarilar().size(), uyariSayisi);
    // A failed save leaves no last system ID, no success notice and every typed entry, guarantee
    // included.
    EXPECT_EQ(view().sonSistemId(), 0);
    EXPECT_EQ(isaretliTurler(), (QStringList{Kamera, Alarm}));
    EXPECT_EQ(view().edtGarantiAciklama->toPlainText(), QStringLiteral("Üretici garantisi"));
    EXPECT_TRUE(view().gbGaranti->isChecked());
}

// One refused-save case. `ad` names the test instance, `boz` spoils one entry after the full
// installation is typed, and `mesaj` is the exact message expected.
struct SistemRed
{
    const char *ad;
    std::function<void(TfrmSistem &)> boz;
    QString mesaj;
};
// Lets googletest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const SistemRed &c, std::ostream *os)
{
    *os << c.ad;
}

class SistemReddi : public Sistem, public ::testing::WithParamInterface<SistemRed>
{
};

TEST_P(SistemReddi, IsToldInTurkishStoresNothingAndKeepsTheEntries)
{
    sistemGir();
    GetParam().boz(view());
    // The marks are read after `boz` has run, since one case removes every mark.
    const QStringList isaretli = isaretliTurler();
    const int once = sistemSayisi();
    const int uyariSayisi = uyarilar().size();
    view().btnKaydetUrun->click();
    // The refusal comes as a message, with no new system row and no success notice.
    EXPECT_EQ(sonMesaj(), GetParam().mesaj);
    EXPECT_EQ(sistemSayisi(), once);
    EXPECT_EQ(uyarilar().size(), uyariSayisi) << "no success notice for a refused save";
    EXPECT_EQ(view().sonSistemId(), 0);
    EXPECT_EQ(view().edtSisAciklama->toPlainText(), QStringLiteral("O'Neil binası, 2. kat"));
    EXPECT_EQ(isaretliTurler(), isaretli);

    // Leaving the view and coming back through its command keeps what was typed.
    ana().FrameGoster(TFrameModul::fmMusteri);
    // Leaving the view and reaching it again through its command must not reset the entries the
    // refused save kept.
    servisKarti();
    EXPECT_EQ(view().edtSisAciklama->toPlainText(), QStringLiteral("O'Neil binası, 2. kat"));
    EXPECT_EQ(isaretliTurler(), isaretli);
    EXPECT_EQ(view().edtGarantiAciklama->toPlainText(), QStringLiteral("Üretici garantisi"));
}

// Each case spoils exactly one field. The name generator uses `ad`, so names must stay unique and
// be valid test-name characters.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, SistemReddi,
    ::testing::Values(
        SistemRed{"KurumTarihiYok", [](TfrmSistem &v) { v.edtSisBasTarSa->clear(); }, SistemEksik},
        SistemRed{"SistemSecilmedi",
                  [](TfrmSistem &v) {
                      // Every mark is removed, so no type is chosen and the missing-field message
                      // is expected.
                      for (int i = 0; i < v.clbKodSistem->count(); ++i)
                          v.clbKodSistem->item(i)->setCheckState(Qt::Unchecked);
                  },
                  SistemEksik},
        SistemRed{"GarantiTarihiYok", [](TfrmSistem &v) { v.edtGarantiBasTar->clear(); }, GarantiEksik},
        SistemRed{"GarantiSuresiSifir", [](TfrmSistem &v) { v.edtGarantiSuresi->setValue(0); }, GarantiEksik},
        SistemRed{"GarantiSuresiBos", [](TfrmSistem &v) { v.edtGarantiSuresi->clear(); }, GarantiEksik},
        SistemRed{"BitisKurulumdanOnce",
                  [](TfrmSistem &v) { tarihYaz(v.cxDateEdit1, QStringLiteral("01.03.2025")); }, TarihSirasi},
        SistemRed{"GecersizTarih",
                  [](TfrmSistem &v) { tarihYaz(v.edtSisBasTarSa, QStringLiteral("31.02.2025")); },
                  QStringLiteral("Geçerli Bir Tarih Giriniz.")}),
    [](const ::testing::TestParamInfo<SistemRed> &info) { return std::string(info.param.ad); });

TEST_F(Sistem, DeleteAsksFirstAndRemovesTheSystemWithItsOwnRows)
{
    // With nothing saved or focused, delete refuses at once with a message.
    view().AdvGlowButton1->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Silinecek Kayıt Bulunamadı!"));

    const qint32 id = sistemKaydet();
    ASSERT_GT(id, 0);
    const int onaySayisi = TaskDialog::history().size();

    // Cancelled: asked, nothing removed.
    TaskDialog::queueAnswer(101);
    view().AdvGlowButton1->click();
    ASSERT_EQ(TaskDialog::history().size(), onaySayisi + 1);
    // The question names the system, not only its institution, which may have several.
    const QString soru = TaskDialog::history().last().instruction;
    // The question quotes the institution, the system's types and its installation date in
    // parentheses. An institution may have several systems, so its name alone would not say which
    // one goes.
    EXPECT_TRUE(soru.startsWith(QStringLiteral("\"Çınar Koleji - ")) && soru.contains(Kamera) &&
                soru.contains(Alarm) &&
                soru.endsWith(QStringLiteral(" (03.03.2025)\" Kaydını Silmek İstediğinizden Emin misiniz?")))
        << soru.toStdString();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM WHERE ID = %1").arg(id)), 1);
    EXPECT_EQ(view().sonSistemId(), id);
    // The demo institution used here has no other system, so its list holds only the one just
    // saved.
    EXPECT_EQ(view().qryKurumSistem()->recordCount(), 1);

    // Confirmed: the system, its types and its guarantee go together.
    TaskDialog::queueAnswer(100);
    view().AdvGlowButton1->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM WHERE ID = %1").arg(id)), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER WHERE SISTEM_ID = %1").arg(id)), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM GARANTI WHERE SISTEM_ID = %1").arg(id)), 0);
    EXPECT_EQ(uyarilar().last().first, QStringLiteral("Sistem Silme İşlemi"));
    // The notice repeats the quoted name from the question. `section` on '"' with fields 0 to 1
    // keeps the opening quote and the quoted text, and the closing quote plus "Sistem Silindi!" is
    // then added.
    EXPECT_EQ(uyarilar().last().second,
              soru.section(QLatin1Char('"'), 0, 1) + QStringLiteral("\" Sistem Silindi!"));
    EXPECT_EQ(view().sonSistemId(), 0);
    // After the delete the list is read again, so the institution is left with no systems.
    EXPECT_TRUE(view().qryKurumSistem()->isEmpty()) << "the institution's list is re-read";

    // With the list now empty, a second delete finds nothing and refuses again.
    view().AdvGlowButton1->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Silinecek Kayıt Bulunamadı!"));
}

TEST_F(Sistem, TheInstitutionsListFollowsTheTreeAndDeleteTakesTheFocusedSystem)
{
    const qint32 ilk = sistemKaydet();
    // A second save of the same entries gives a second, higher ID under the same institution.
    const qint32 ikinci = sistemKaydet();
    ASSERT_GT(ilk, 0);
    ASSERT_GT(ikinci, ilk);
    DataSet &liste = *view().qryKurumSistem();
    ASSERT_EQ(liste.recordCount(), 2);
    // After a save, the list's focus is on the system just saved.
    EXPECT_EQ(liste.fieldByName(QStringLiteral("ID")).asInteger(), ikinci) << "the saved system is focused";
    // The first grid column shows the system's types together in one cell.
    const QString turler = view().grSisKurumSistem->cellText(liste.recordIndex(), 0);
    EXPECT_TRUE(turler.contains(Kamera) && turler.contains(Alarm)) << turler.toStdString();

    // Another institution in the tree: its own systems (the demo installation).
    kurumSec(QStringLiteral("Ataşehir Tıp Merkezi"));
    EXPECT_EQ(liste.recordCount(), 1);
    kurumSec(CinarKoleji);
    ASSERT_EQ(liste.recordCount(), 2);

    // Delete removes the focused system only. Moving the focus to the first system therefore
    // leaves the second with its two types.
    ASSERT_TRUE(liste.locate(QStringLiteral("ID"), ilk));
    TaskDialog::queueAnswer(100);
    view().AdvGlowButton1->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM WHERE ID = %1").arg(ilk)), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM WHERE ID = %1").arg(ikinci)), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER WHERE SISTEM_ID = %1").arg(ikinci)), 2);
    EXPECT_EQ(liste.recordCount(), 1);
    // The remaining system becomes the last system ID.
    EXPECT_EQ(view().sonSistemId(), ikinci);
}

TEST_F(Sistem, ASystemWithAnInvoiceIsNotDeleted)
{
    const qint32 id = sistemKaydet();
    ASSERT_GT(id, 0);
    // An invoice row is added straight into the database for the saved system.
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO FATURA (SISTEM_ID, FATURA_NO, FATURA_TARIHI, FATURA_BEDELI) "
                       "VALUES (%1, 'F-1', '11.03.2025', 100)")
            .arg(id));
    const int soruSayisi = TaskDialog::history().size();
    TaskDialog::queueAnswer(100);
    // A confirming answer is queued, but the system stays. The refusal message names the count of
    // invoices attached.
    view().AdvGlowButton1->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Bu sistem silinemez: bağlı 1 faturası var.\r\n"
                                         "Önce bunları silin ya da başka kayda aktarın."));
    // Only one dialog is recorded, so no confirmation was asked before the refusal.
    EXPECT_EQ(TaskDialog::history().size(), soruSayisi + 1) << "refused before the confirmation is asked";
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM WHERE ID = %1").arg(id)), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER WHERE SISTEM_ID = %1").arg(id)), 2);
    // The dialog test state is reset so nothing queued here carries over to other tests.
    TaskDialog::resetTestState();
}

// --- The sign and the products used ---------------------------------------------------

TEST_F(Sistem, ASystemIsStoredWithItsSignAndProductsAndShownAgainWhenOpened)
{
    sistemGir();
    view().cbMuadil->setChecked(true);
    urunEkle(DomeKamera, QStringLiteral("4"), QStringLiteral("DK-001"));
    urunEkle(Nvr, QStringLiteral("1"), QStringLiteral("Q01522907"));
    urunEkle(Disk, QStringLiteral("2,5"), QString());
    // A line picked by mistake is taken out again.
    urunEkle(DomeKamera, QStringLiteral("1"), QStringLiteral("YANLIŞ"));
    ASSERT_EQ(urunSatirlari().size(), 4);
    // Row 3 is the fourth and last line, so the first three keep their order.
    view().grSisUrun->setCurrentRow(3);
    view().btnSisUrunCikar->click();
    // Quantities are shown as typed, with a decimal comma. An empty serial leaves the third part
    // blank.
    const QStringList girilen = {DomeKamera + QStringLiteral(" | 4 | DK-001"),
                                 Nvr + QStringLiteral(" | 1 | Q01522907"),
                                 Disk + QStringLiteral(" | 2,5 | ")};
    EXPECT_EQ(urunSatirlari(), girilen);
    EXPECT_EQ(view().edtSisUrunSeriNo->text(), QString()) << "ready for the next line";

    const int once = sistemSayisi();
    view().btnKaydetUrun->click();
    const qint32 id = view().sonSistemId();
    ASSERT_GT(id, 0) << sonMesaj().toStdString();
    EXPECT_EQ(sistemSayisi(), once + 1);
    // The checked sign is stored as FIRMA_TABELASI 1.
    EXPECT_EQ(sayi(QStringLiteral("SELECT FIRMA_TABELASI FROM SISTEM WHERE ID = %1").arg(id)), 1);
    // Stored as the grid showed them, in entry order, with two-decimal quantities and NULL for the
    // missing serial.
    EXPECT_EQ(kayitliUrunler(id), (QStringList{DomeKamera + QStringLiteral(" | 4.00 | DK-001"),
                                               Nvr + QStringLiteral(" | 1.00 | Q01522907"),
                                               Disk + QStringLiteral(" | 2.50 | (yok)")}));
    // Cleared for the next installation: no sign, no lines.
    EXPECT_FALSE(view().cbMuadil->isChecked());
    EXPECT_TRUE(urunSatirlari().isEmpty());
    EXPECT_FALSE(view().kaydedilmemisGirisVar());

    // Opened again from the institution's list: every entry as it was saved.
    sistemiAc(id);
    // Double-clicking the list row makes the system the open one. Every field below is loaded back
    // from the stored rows.
    ASSERT_EQ(view().acikSistemId(), id);
    EXPECT_EQ(isaretliTurler(), (QStringList{Kamera, Alarm}));
    EXPECT_EQ(view().edtSisBasTarSa->date(), QDate(2025, 3, 3));
    EXPECT_EQ(view().cxDateEdit1->date(), QDate(2025, 3, 10));
    EXPECT_EQ(view().edtSisCagriSayisi->value(), 5);
    EXPECT_EQ(view().edtSisAciklama->toPlainText(), QStringLiteral("O'Neil binası, 2. kat"));
    EXPECT_EQ(view().lcTeslimEden->editValue().toInt(), personelId(QStringLiteral("Emre")));
    EXPECT_EQ(view().lcTeslimAlan->editValue().toInt(), personelId(QStringLiteral("Burak")));
    EXPECT_TRUE(view().cbMuadil->isChecked());
    EXPECT_TRUE(view().gbGaranti->isChecked());
    EXPECT_EQ(view().edtGarantiBasTar->date(), QDate(2025, 3, 10));
    EXPECT_EQ(view().edtGarantiSuresi->value(), 3);
    EXPECT_EQ(view().edtGarantiAciklama->toPlainText(), QStringLiteral("Üretici garantisi"));
    EXPECT_EQ(urunSatirlari(), girilen);
    // The status label names the open system, starting with its institution.
    EXPECT_TRUE(view().lblSisDurum->text().startsWith(QStringLiteral("Açık Sistem: Çınar Koleji - ")))
        << view().lblSisDurum->text().toStdString();
    // Opened and unchanged: closing the program has nothing to ask.
    EXPECT_FALSE(view().kaydedilmemisGirisVar());
    view().cbMuadil->setChecked(false);
    EXPECT_TRUE(view().kaydedilmemisGirisVar());
}

TEST_F(Sistem, AnOpenedSystemChangedIsWrittenOverNotStoredTwice)
{
    const qint32 id = urunluSistemKaydet();
    ASSERT_GT(id, 0);
    // An invoice came meanwhile: writing the system over keeps its mark.
    program.dmGenel->con.execute(QStringLiteral("UPDATE SISTEM SET FATURA_VAR = 1 WHERE ID = %1").arg(id));
    // The institution is chosen again so the list holds the system that is about to be opened.
    kurumSec(CinarKoleji);
    sistemiAc(id);
    ASSERT_EQ(view().acikSistemId(), id);

    tur(Alarm)->setCheckState(Qt::Unchecked);
    view().cbMuadil->setChecked(false);
    view().gbGaranti->setChecked(false);
    // The first product line is removed, and a new camera line is added at the end.
    view().grSisUrun->setCurrentRow(0);
    view().btnSisUrunCikar->click();
    urunEkle(DomeKamera, QStringLiteral("6"), QStringLiteral("DK-002"));
    const int once = sistemSayisi();
    view().btnKaydetUrun->click();

    // The save updates the open system's row instead of adding a row, and the notice says
    // "Güncellendi".
    EXPECT_EQ(sistemSayisi(), once) << "the opened system is written over";
    EXPECT_EQ(uyarilar().last(), qMakePair(QStringLiteral("Sistem Kayıt İşlemi"),
                                           QStringLiteral("\"Çınar Koleji\" Sistem Bilgisi Güncellendi")));
    EXPECT_EQ(view().sonSistemId(), id);
    // After the overwrite nothing stays open, so the next save would store a new system.
    EXPECT_EQ(view().acikSistemId(), 0) << "the entries are free for the next installation";
    const QVariantMap sistem = satir(QStringLiteral("SELECT * FROM SISTEM WHERE ID = %1").arg(id));
    EXPECT_EQ(sistem.value(QStringLiteral("FIRMA_TABELASI")).toInt(), 0);
    // The overwrite keeps the invoice mark set meanwhile, stores the sign as 0 and leaves the call
    // count at 5.
    EXPECT_EQ(sistem.value(QStringLiteral("FATURA_VAR")).toInt(), 1);
    EXPECT_EQ(sistem.value(QStringLiteral("CAGRI_SAYISI")).toInt(), 5);
    // One type row is left, and there is no guarantee row once the group is unchecked.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER WHERE SISTEM_ID = %1").arg(id)), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM GARANTI WHERE SISTEM_ID = %1").arg(id)), 0);
    // The stored lines follow the grid after the change: the removed first line is gone and the
    // new one comes last.
    EXPECT_EQ(kayitliUrunler(id), (QStringList{Nvr + QStringLiteral(" | 1.00 | Q01522907"),
                                               Disk + QStringLiteral(" | 2.50 | (yok)"),
                                               DomeKamera + QStringLiteral(" | 6.00 | DK-002")}));
}

TEST_F(Sistem, OpeningASystemOverTypedEntriesAsksFirst)
{
    const qint32 id = urunluSistemKaydet();
    ASSERT_GT(id, 0);
    kurumSec(CinarKoleji);
    // Typing a note makes the entries unsaved, so opening a system over them must ask first.
    yaz(view().edtSisAciklama, QStringLiteral("Yarım kalan not"));
    const int sorular = TaskDialog::history().size();

    // This answer cancels. Nothing opens and the typed note stays.
    TaskDialog::queueAnswer(101);
    sistemiAc(id);
    ASSERT_EQ(TaskDialog::history().size(), sorular + 1);
    EXPECT_EQ(
        TaskDialog::history().last().instruction,
        QStringLiteral("Ekrandaki kaydedilmemiş sistem bilgileri bırakılıp seçilen sistem açılsın mı?"));
    EXPECT_EQ(view().acikSistemId(), 0);
    EXPECT_EQ(view().edtSisAciklama->toPlainText(), QStringLiteral("Yarım kalan not")) << "İptal keeps it";

    // This answer lets the system open. Its stored text replaces the typed note.
    TaskDialog::queueAnswer(100);
    sistemiAc(id);
    EXPECT_EQ(view().acikSistemId(), id);
    EXPECT_EQ(view().edtSisAciklama->toPlainText(), QStringLiteral("O'Neil binası, 2. kat"));

    // "Yeni Sistem" over an unchanged opened system asks nothing and starts afresh.
    const int sonra = TaskDialog::history().size();
    // The opened system is unchanged, so "Yeni Sistem" asks nothing. It closes the system, empties
    // the product lines and resets the label.
    view().btnSisYeni->click();
    EXPECT_EQ(TaskDialog::history().size(), sonra);
    EXPECT_EQ(view().acikSistemId(), 0);
    EXPECT_TRUE(urunSatirlari().isEmpty());
    EXPECT_EQ(view().lblSisDurum->text(), QStringLiteral("Yeni Sistem"));
}

// The tree moved on to another institution after the system was opened: saving there
// moves the system, so it is asked first.
TEST_F(Sistem, AnOpenedSystemIsMovedToAnotherInstitutionOnlyWhenConfirmed)
{
    const qint32 id = urunluSistemKaydet();
    ASSERT_GT(id, 0);
    kurumSec(CinarKoleji);
    sistemiAc(id);
    ASSERT_EQ(view().acikSistemId(), id);
    const QString atasehir = QStringLiteral("Ataşehir Tıp Merkezi");
    // The tree moves to another institution while the system stays open, so a save there would
    // move the system.
    kurumSec(atasehir);
    const int uyariSayisi = uyarilar().size();

    // This answer cancels the move. The institution stays, no notice is given, and the system
    // stays open with its three lines.
    TaskDialog::queueAnswer(101);
    view().btnKaydetUrun->click();
    EXPECT_EQ(TaskDialog::history().last().instruction,
              QStringLiteral("Açık sistem \"Çınar Koleji\" kurumuna ait. Sistem \"Ataşehir Tıp Merkezi\" "
                             "kurumuna taşınarak kaydedilsin mi?"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT KURUM_ID FROM SISTEM WHERE ID = %1").arg(id)),
              kurumId(CinarKoleji));
    EXPECT_EQ(uyarilar().size(), uyariSayisi);
    EXPECT_EQ(view().acikSistemId(), id) << "İptal keeps the system open with its entries";
    EXPECT_EQ(urunSatirlari().size(), 3);

    // This answer confirms. The system moves to the newly chosen institution with its products,
    // and the notice names that institution.
    TaskDialog::queueAnswer(100);
    view().btnKaydetUrun->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT KURUM_ID FROM SISTEM WHERE ID = %1").arg(id)), kurumId(atasehir));
    EXPECT_EQ(uyarilar().last().second,
              QStringLiteral("\"Ataşehir Tıp Merkezi\" Sistem Bilgisi Güncellendi"));
    EXPECT_EQ(kayitliUrunler(id).size(), 3);
    // The list has been re-read for the new institution and includes the moved system.
    EXPECT_GE(view().qryKurumSistem()->find(QStringLiteral("ID"), id), 0)
        << "listed under its new institution";
}

TEST_F(Sistem, AnOpenedSystemDeletedElsewhereIsNotStoredAgain)
{
    const qint32 id = urunluSistemKaydet();
    ASSERT_GT(id, 0);
    kurumSec(CinarKoleji);
    sistemiAc(id);
    ASSERT_EQ(view().acikSistemId(), id);
    SqlConnection &con = program.dmGenel->con;
    // The guarantee and type rows are deleted before the system row, in the order the tables
    // depend on each other.
    for (const char *tablo : {"GARANTI", "SISTEMLER"})
        con.execute(QStringLiteral("DELETE FROM %1 WHERE SISTEM_ID = %2").arg(QLatin1String(tablo)).arg(id));
    con.execute(QStringLiteral("DELETE FROM SISTEM WHERE ID = %1").arg(id));

    const int once = sistemSayisi();
    const int uyariSayisi = uyarilar().size();
    view().btnKaydetUrun->click();
    // The save refuses with the general failure text followed by the not-found message, and no new
    // row is made.
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n") + SistemBulunamadi);
    EXPECT_EQ(sistemSayisi(), once);
    // No product row for the ID is left after the refused save, so none were written again for the
    // deleted system.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM_URUN WHERE SISTEM_ID = %1").arg(id)), 0)
        << "the products went with their system";
    EXPECT_EQ(uyarilar().size(), uyariSayisi);
    EXPECT_EQ(urunSatirlari().size(), 3) << "the entries stay";
    EXPECT_EQ(isaretliTurler(), (QStringList{Kamera, Alarm}));
}

TEST_F(Sistem, AProductLineTheServerRefusesStoresNoPartOfTheSystem)
{
    // Writes to SISTEM_URUN fail on the server, so the product lines fail after the system row
    // would already have been written.
    tabloyuReddet(QStringLiteral("SISTEM_URUN"));
    const int once = sistemSayisi();
    const int turSayisi = sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER"));
    // The helper returns 0 because a refused save leaves no last system ID.
    EXPECT_EQ(urunluSistemKaydet(), 0);
    EXPECT_TRUE(sonMesaj().startsWith(QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n")))
        << sonMesaj().toStdString();
    EXPECT_EQ(sistemSayisi(), once);
    // Neither the system row nor its type rows remain, and the lines and the sign stay on screen.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEMLER")), turSayisi);
    EXPECT_EQ(urunSatirlari().size(), 3);
    EXPECT_TRUE(view().cbMuadil->isChecked());
}

// A product deleted on the product view after it was picked here: the save names it and
// stores nothing, and every line stays for the user to take it out.
TEST_F(Sistem, AProductDeletedSinceItWasPickedIsNamedAndNothingIsStored)
{
    // The name holds double quotes. It is inserted with a bound parameter, and the message must
    // quote it exactly as stored.
    const QString gecici = QStringLiteral("Geçici \"Ağ\" Anahtarı");
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO URUN (URUN_ADI, AKTIF, STOKTA, DEMIRBAS) VALUES (?, 1, 1, 0)"), {gecici});
    const int urunId = sayi(QStringLiteral("SELECT ID FROM URUN WHERE URUN_ADI = ?"), {gecici});
    sistemGir();
    // The stock list is opened again, so the new product is in it before it is picked.
    SetSorguAc(&program.dmGenel->qryUrunStokta, true);
    urunEkle(DomeKamera, QStringLiteral("4"), QStringLiteral("DK-001"));
    urunEkle(gecici, QStringLiteral("1"), QStringLiteral("SW-9"));
    ASSERT_EQ(urunSatirlari().size(), 2);

    // Deleted on the product view: nothing stored holds it yet.
    TfrmUrunKayit &urun = *ana().frmUrunKayit;
    // The product is opened and deleted on the product view. The queued answer confirms the
    // delete, since no stored row holds the product yet.
    ASSERT_TRUE(urun.urunAc(urunId));
    TaskDialog::queueAnswer(100);
    urun.btnSilUrun->click();
    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM URUN WHERE ID = %1").arg(urunId)), 0);

    const int once = sistemSayisi();
    const qsizetype mesajlarOnce = mesajlar().size();
    view().btnKaydetUrun->click();
    // Exactly one message is added, it names the deleted product, and no system row is stored.
    ASSERT_EQ(mesajlar().size(), mesajlarOnce + 1);
    EXPECT_TRUE(sonMesaj().startsWith(QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n"))) << sonMesaj().toStdString();
    EXPECT_TRUE(sonMesaj().contains(gecici)) << sonMesaj().toStdString();
    EXPECT_EQ(sistemSayisi(), once);
    EXPECT_EQ(urunSatirlari().size(), 2);
    // No new notice about a system is allowed: either the notice history is empty or its last
    // title is about something else.
    EXPECT_TRUE(ana().VeyMsg->history().isEmpty() ||
                !ana().VeyMsg->history().last().first.contains(QStringLiteral("Sistem")));

    // Taken out, the rest is stored.
    view().grSisUrun->setCurrentRow(1);
    view().btnSisUrunCikar->click();
    view().btnKaydetUrun->click();
    EXPECT_EQ(sistemSayisi(), once + 1);
    EXPECT_EQ(kayitliUrunler(view().sonSistemId()), QStringList{DomeKamera + QStringLiteral(" | 4.00 | DK-001")});
}

TEST_F(Sistem, DeletingASystemTakesItsProductsAlong)
{
    const qint32 id = urunluSistemKaydet();
    ASSERT_GT(id, 0);
    TaskDialog::queueAnswer(100);
    view().AdvGlowButton1->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM WHERE ID = %1").arg(id)), 0);
    // Deleting a system leaves none of its product rows.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM_URUN WHERE SISTEM_ID = %1").arg(id)), 0);
}

// The invoice window, for a sale of the system, lists what was used at it.
TEST_F(Sistem, TheInvoiceOfTheSystemListsItsProducts)
{
    const qint32 id = urunluSistemKaydet();
    ASSERT_GT(id, 0);
    TfrmFatura &fatura = *program.fatura;
    // Button 1 of the invoice-type group is clicked before the customer and the system are chosen.
    // After that choice the system's product list is open.
    fatura.rgbFatTuru->button(1)->click();
    fatura.lcFatMusteri->setEditValue(kurumId(CinarKoleji));
    fatura.lcFatSistem->setEditValue(id);
    DataSet &urunler = *fatura.qrySistemUrun();
    ASSERT_TRUE(urunler.isActive());
    ASSERT_EQ(urunler.recordCount(), 3);
    DataGrid *grid = fatura.grFatSistemUrun;
    EXPECT_EQ(grid->cellText(0, 0), DomeKamera);
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("DK-001"));
    EXPECT_EQ(grid->cellText(1, 0), Nvr);
    EXPECT_EQ(grid->cellText(2, 0), Disk);
    // The invoice grid shows quantities with two decimals and a decimal comma, so 2,5 reads
    // "2,50".
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("2,50"));
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("4,00"));

    // No system chosen, nothing listed.
    fatura.lcFatSistem->clear();
    EXPECT_FALSE(urunler.isActive());
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// One refused quantity. `gir` types or sets the quantity, `mesaj` is the expected message, and
// `kalanMetin` is what the editor holds afterwards.
struct MiktarRed
{
    const char *ad;
    std::function<void(TfrmSistem &)> gir;
    QString mesaj;
    QString kalanMetin; // what the quantity editor still holds afterwards
};
// Lets googletest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const MiktarRed &c, std::ostream *os)
{
    *os << c.ad;
}

class MiktarReddi : public Sistem, public ::testing::WithParamInterface<MiktarRed>
{
};

TEST_P(MiktarReddi, IsToldInTurkishAndKeepsTheEntries)
{
    sistemGir();
    // A line already in the grid shows that the refused add leaves it as the only one.
    urunEkle(Nvr, QStringLiteral("1"), QStringLiteral("Q01522907"));
    ASSERT_EQ(urunSatirlari().size(), 1);
    // A second product is picked and its serial typed before the case sets the quantity, so only
    // the quantity can cause the refusal.
    urunSec(DomeKamera);
    view().edtSisUrunSeriNo->clear();
    yaz(view().edtSisUrunSeriNo, QStringLiteral("DK-009"));
    GetParam().gir(view());
    view().btnSisUrunEkle->click();
    EXPECT_EQ(sonMesaj(), GetParam().mesaj);
    EXPECT_EQ(urunSatirlari(), QStringList{Nvr + QStringLiteral(" | 1 | Q01522907")}) << "no line added";
    // The editor keeps what the case left in it, so the user can correct it.
    EXPECT_EQ(view().edtSisUrunMiktar->text(), GetParam().kalanMetin);
    EXPECT_EQ(view().edtSisUrunSeriNo->text(), QStringLiteral("DK-009"));
    EXPECT_EQ(view().edtSisAciklama->toPlainText(), QStringLiteral("O'Neil binası, 2. kat"));
    EXPECT_EQ(isaretliTurler(), (QStringList{Kamera, Alarm}));
}

// Zero and negative quantities share one message. An empty editor has its own.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, MiktarReddi,
    ::testing::Values(
        MiktarRed{"Sifir",
                  [](TfrmSistem &v) {
                      // The editor is cleared first so the typed text is the whole quantity.
                      v.edtSisUrunMiktar->clear();
                      yaz(v.edtSisUrunMiktar, QStringLiteral("0"));
                  },
                  MiktarSifir, QStringLiteral("0")},
        MiktarRed{"Eksi",
                  [](TfrmSistem &v) {
                      v.edtSisUrunMiktar->clear();
                      yaz(v.edtSisUrunMiktar, QStringLiteral("-2"));
                  },
                  MiktarSifir, QStringLiteral("-2")},
        MiktarRed{"Bos", [](TfrmSistem &v) { v.edtSisUrunMiktar->clear(); }, MiktarEksik, QString()},
        // Letters typed are refused where they are typed, with a word why; nothing is left to add.
        MiktarRed{"HarfYazildi",
                  [](TfrmSistem &v) {
                      v.edtSisUrunMiktar->clear();
                      // The keystroke check refuses the first letter and shows a notice naming it.
                      // The editor stays empty, so the add reports a missing quantity.
                      yaz(v.edtSisUrunMiktar, QStringLiteral("iki"));
                      EXPECT_EQ(InputNotice::last(v.edtSisUrunMiktar),
                                QStringLiteral("\"i\" geçerli bir sayı değil."));
                  },
                  MiktarEksik, QString()},
        // Text put in past the keystroke check (a drop, a paste of another program) is no quantity either.
        MiktarRed{"SayiDegil", [](TfrmSistem &v) { v.edtSisUrunMiktar->setText(QStringLiteral("iki tane")); },
                  QStringLiteral("Miktar Kabul Edilmedi: \"iki tane\" geçerli bir sayı değil."),
                  QStringLiteral("iki tane")}),
    [](const ::testing::TestParamInfo<MiktarRed> &info) { return std::string(info.param.ad); });

TEST_F(Sistem, TheSameSerialNumberOfAProductIsNotAddedTwice)
{
    sistemGir();
    urunEkle(Nvr, QStringLiteral("1"), QStringLiteral("Q01522907"));
    // The second serial differs only in letter case and is still refused as the same one, so the
    // duplicate check ignores case.
    urunEkle(Nvr, QStringLiteral("1"), QStringLiteral("q01522907"));
    EXPECT_EQ(sonMesaj(), QStringLiteral("Bu Ürün Bu Seri No İle Zaten Eklendi."));
    EXPECT_EQ(urunSatirlari().size(), 1);
    // The refused serial stays in the editor.
    EXPECT_EQ(view().edtSisUrunSeriNo->text(), QStringLiteral("q01522907"));
    // With no row current, remove refuses and the line stays.
    view().grSisUrun->setCurrentRow(-1);
    view().btnSisUrunCikar->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Çıkarılacak Ürün Satırını Seçiniz."));
    EXPECT_EQ(urunSatirlari().size(), 1);
}

TEST_F(Sistem, SistemKurulumShowsTheFocusedProductsFeatures)
{
    ana().barAction(QStringLiteral("dxBarButton16"))->trigger();
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmSistemKayit);
    // The command alone opens the four lists the product browser uses, with no other step needed.
    for (DataSet *liste : {&program.dmKod->qryUrunGrubu, &program.dmGenel->qryUrunStokta,
                           &program.dmGenel->qryUrunOzellik, &program.dmKod->qryKodOzellik})
        EXPECT_TRUE(liste->isActive()) << liste->objectName().toStdString();
    // Opened this way first, the view can still be saved from: institutions and types are there.
    EXPECT_GT(view().tvSisKurumAltKurum->model()->rowCount(), 0);
    EXPECT_EQ(view().clbKodSistem->count(),
              sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_SISTEM WHERE AKTIF = 1")));

    // The newest in-stock product with more than one feature is picked, so the feature count below
    // is more than a single row.
    const int urunId = sayi(QStringLiteral(
        "SELECT FIRST 1 U.ID FROM URUN U WHERE U.AKTIF = 1 AND U.STOKTA = 1 AND "
        "(SELECT COUNT(*) FROM URUN_OZELLIK O WHERE O.URUN_ID = U.ID) > 1 ORDER BY U.ID DESC"));
    ASSERT_GT(urunId, 0) << "the demo database has products with features";
    DataSet &urunler = program.dmGenel->qryUrunStokta;
    // Moving the stock list's current record re-reads the feature list, which the counts then
    // compared show.
    urunler.first();
    ASSERT_TRUE(urunler.locate(QStringLiteral("ID"), urunId));
    const int beklenen =
        sayi(QStringLiteral("SELECT COUNT(*) FROM URUN_OZELLIK WHERE URUN_ID = %1").arg(urunId));
    EXPECT_EQ(program.dmGenel->qryUrunOzellik.recordCount(), beklenen);
    EXPECT_EQ(view().grOzellik->model()->rowCount(), beklenen);
    // Each feature under its heading's name.
    const QString baslik = program.dmGenel->qryUrunOzellik.valueAt(0, 1).toString();
    EXPECT_FALSE(view().grOzellik->cellText(0, 0).isEmpty());
    EXPECT_NE(view().grOzellik->cellText(0, 0), baslik) << "the heading is shown by name, not by key";

    // The product list reads as on the product search: state and currency by name.
    const int satir = urunler.recordIndex();
    // Columns by their field: the list may gain columns before them.
    const auto sutun = [this](const QString &alan) {
        const QList<DataSetModel::Column> sutunlar = view().grUrunAra->columns();
        for (int i = 0; i < sutunlar.size(); ++i) {
            if (sutunlar.at(i).field == alan)
                return i;
        }
        return -1;
    };
    ASSERT_GE(sutun(QStringLiteral("AKTIF")), 0);
    ASSERT_GE(sutun(QStringLiteral("PARA_BIRIMI")), 0);
    EXPECT_EQ(view().grUrunAra->cellText(satir, sutun(QStringLiteral("AKTIF"))), QStringLiteral("Aktif"));
    const QString paraBirimi = view().grUrunAra->cellText(satir, sutun(QStringLiteral("PARA_BIRIMI")));
    // The currency column shows a name from this set rather than a stored code.
    EXPECT_TRUE(QStringList({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")})
                    .contains(paraBirimi))
        << paraBirimi.toStdString();
}

TEST_F(Sistem, SistemKurulumNamesTheGroupAndTheSubGroupOfEachProduct)
{
    ana().barAction(QStringLiteral("dxBarButton16"))->trigger();
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmSistemKayit);
    const QList<DataSetModel::Column> sutunlar = view().grUrunAra->columns();
    // The same column search by field as in the features test, over one copy of the columns.
    const auto sutun = [&sutunlar](const QString &alan) {
        for (int i = 0; i < sutunlar.size(); ++i) {
            if (sutunlar.at(i).field == alan)
                return i;
        }
        return -1;
    };
    const int grupSutunu = sutun(QStringLiteral("URUN_GRUP_ID"));
    const int altGrupSutunu = sutun(QStringLiteral("URUN_ALT_GRUP_ID"));
    ASSERT_GE(grupSutunu, 0);
    ASSERT_GE(altGrupSutunu, 0);

    DataSet urunler;
    urunler.setConnection(&program.dmGenel->con);
    // Both groups are joined by name. Only in-stock products with both a group and a sub-group are
    // compared.
    urunler.setSql(QStringLiteral("SELECT U.ID, G.AD AS GRUP, A.AD AS ALT_GRUP FROM URUN U "
                                  "JOIN KOD_URUN_GRUBU G ON G.ID = U.URUN_GRUP_ID "
                                  "JOIN KOD_URUN_GRUBU A ON A.ID = U.URUN_ALT_GRUP_ID "
                                  "WHERE U.AKTIF = 1 AND U.STOKTA = 1 ORDER BY U.ID"));
    urunler.open();
    ASSERT_FALSE(urunler.isEmpty()) << "the demo database has products under sub-groups";
    DataSet &liste = program.dmGenel->qryUrunStokta;
    // Each product's row is found in the shared stock list by ID, because the grid's row order
    // need not match this query's order.
    for (urunler.first(); !urunler.eof(); urunler.next()) {
        const int satir = liste.find(QStringLiteral("ID"), urunler.value(QStringLiteral("ID")));
        ASSERT_GE(satir, 0);
        EXPECT_EQ(view().grUrunAra->cellText(satir, grupSutunu).toStdString(),
                  urunler.value(QStringLiteral("GRUP")).toString().toStdString());
        EXPECT_EQ(view().grUrunAra->cellText(satir, altGrupSutunu).toStdString(),
                  urunler.value(QStringLiteral("ALT_GRUP")).toString().toStdString());
    }
}

// The stock list is shared with the product search: each view shows its own narrowing.
TEST_F(Sistem, TheProductListShowsThisViewsOwnGroupAndNameNotTheProductSearchs)
{
    // An item is chosen the way a user does: open the drop-down, move to the item, press Return,
    // so the box's own choice handling runs.
    const auto grupSec = [](LookupComboBox *combo, const QString &text) {
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    };
    // On screen, where the group lists drop down.
    ana().show();
    DataSet &urunler = program.dmGenel->qryUrunStokta;
    const int stokta = sayi(QStringLiteral("SELECT COUNT(*) FROM URUN WHERE AKTIF = 1 AND STOKTA = 1"));
    const int ipKamera =
        sayi(QStringLiteral("SELECT COUNT(*) FROM URUN U JOIN KOD_URUN_GRUBU G ON G.ID = U.URUN_ALT_GRUP_ID "
                            "WHERE U.AKTIF = 1 AND U.STOKTA = 1 AND G.AD = 'IP Kamera'"));
    const int alarm =
        sayi(QStringLiteral("SELECT COUNT(*) FROM URUN U JOIN KOD_URUN_GRUBU G ON G.ID = U.URUN_GRUP_ID "
                            "WHERE U.AKTIF = 1 AND U.STOKTA = 1 AND G.AD = 'Hırsız Alarm Sistemi'"));
    ASSERT_GT(ipKamera, 0);
    ASSERT_GT(alarm, 0);
    // Both narrowings must be non-empty and together smaller than the whole stock, so each one can
    // be told apart from the full list.
    ASSERT_LT(ipKamera + alarm, stokta);

    // The product search narrowed to a sub-group.
    ana().btnBarUrunListeleClick();
    grupSec(ana().frmUrunAra->tvUrunGrubu, QStringLiteral("IP Kamera"));
    // The product search narrows the shared stock list to the sub-group.
    ASSERT_EQ(urunler.recordCount(), ipKamera);

    // The systems view, its own boxes empty, lists every product in stock.
    ana().barAction(QStringLiteral("dxBarButton16"))->trigger();
    ASSERT_EQ(ana().FrameModul, TFrameModul::fmSistemKayit);
    // Reached from its command, the systems view shows its own empty group box, and the shared
    // list lists the whole stock again.
    EXPECT_TRUE(view().tvUrunGrubu->text().isEmpty());
    EXPECT_EQ(urunler.recordCount(), stokta);
    EXPECT_EQ(view().grUrunAra->model()->rowCount(), stokta);

    // Its own group box narrows it, groups and sub-groups alike; its name box too.
    grupSec(view().tvUrunGrubu, QStringLiteral("Hırsız Alarm Sistemi"));
    // A group narrows to the products of that group, and a sub-group to the products of that
    // sub-group.
    EXPECT_EQ(urunler.recordCount(), alarm);
    grupSec(view().tvUrunGrubu, QStringLiteral("IP Kamera"));
    EXPECT_EQ(urunler.recordCount(), ipKamera);
    // The mixed-case text still matches, as the count taken with UPPER shows. A name search
    // ignores case and stays inside the chosen sub-group.
    QTest::keyClicks(view().edtUrunGrubu, QStringLiteral("dOME"));
    view().edtUrunGrubu->button(1)->click(); // "Ara"
    const int dome =
        sayi(QStringLiteral("SELECT COUNT(*) FROM URUN U WHERE U.AKTIF = 1 AND U.STOKTA = 1 AND "
                            "U.URUN_ALT_GRUP_ID = (SELECT ID FROM KOD_URUN_GRUBU WHERE AD = 'IP Kamera') "
                            "AND UPPER(U.URUN_ADI) LIKE '%DOME%'"));
    ASSERT_GT(dome, 0);
    ASSERT_LT(dome, ipKamera);
    EXPECT_EQ(urunler.recordCount(), dome);
    // "Sil" empties both the name and the group narrowing, since the whole stock comes back.
    view().edtUrunGrubu->button(0)->click(); // "Sil"
    EXPECT_EQ(urunler.recordCount(), stokta);
    grupSec(view().tvUrunGrubu, QStringLiteral("Hırsız Alarm Sistemi"));

    // Back on the product search, its own choice again; and the other way round.
    ana().btnBarUrunListeleClick();
    // Each view restores its own choice when it is reached again, so the shared list follows
    // whichever view is shown.
    EXPECT_EQ(ana().frmUrunAra->tvUrunGrubu->text(), QStringLiteral("IP Kamera"));
    EXPECT_EQ(urunler.recordCount(), ipKamera);
    ana().barAction(QStringLiteral("dxBarButton16"))->trigger();
    EXPECT_EQ(urunler.recordCount(), alarm);
    // The window is hidden again after the checks.
    ana().hide();
}

} // namespace
