// The service-call screens in the running program, as a user walks them: the ribbon tab,
// "Yeni Çağrı" with its refusals and the phone search, the list with its quick filters and
// late calls, the call's own page with its changes, and the open-call summary; and how
// they are laid out at the sizes a user meets.
#include "ServisTest.h"

#include "app/uAna.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "servis/uAcikCagrilar.h"
#include "servis/uCagri.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"
#include "servis/uYeniCagri.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

namespace {

const QDateTime Simdi(QDate(2026, 5, 18), QTime(10, 0));

// The header with its whole text, apart from every bar; the bars inside the widget and
// above "Yenile". Checked as soon as the counts are read: a paint may come before the
// event loop runs again.
void yerlesimSaglam(const TAcikCagrilar &ozet, const char *boyut)
{
    SCOPED_TRACE(boyut);
    const QRect baslik = ozet.lblOzet->geometry();
    EXPECT_GE(baslik.height(), ozet.lblOzet->sizeHint().height()) << "the header shows its whole text";
    const QRect gereken(baslik.topLeft(), ozet.lblOzet->sizeHint());
    for (int i = 0; i < ozet.cubukSayisi(); ++i) {
        const QRect cubuk = ozet.cubukAlani(i);
        EXPECT_FALSE(baslik.intersects(cubuk)) << "bar " << i;
        EXPECT_FALSE(gereken.intersects(cubuk)) << "bar " << i;
        EXPECT_TRUE(ozet.rect().contains(cubuk)) << "bar " << i;
        EXPECT_LT(cubuk.bottom(), ozet.btnYenile->geometry().top()) << "bar " << i;
        EXPECT_GE(cubuk.height(), 8) << "bar " << i;
    }
}

class CagriEkrani : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        veri.kur(con());
    }
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    SqlConnection &con() { return program.dmGenel->con; }
    int sayi(const QString &sql, const QVariantList &params = {}) { return con().scalar(sql, params).toInt(); }

    void komut(const char *ad)
    {
        QAction *a = ana().findChild<QAction *>(QLatin1String(ad));
        ASSERT_NE(a, nullptr) << ad;
        a->trigger();
    }
    TfrmServis *servis() { return ServisGorunumu(); }
    TfrmYeniCagri *yeniCagri() { return servis()->frmYeniCagri; }
    TCagriListesi *liste() { return servis()->frmCagriListesi; }
    TfrmCagri *cagri() { return servis()->frmCagri; }

    QString sonMesaj() const
    {
        const QList<TaskDialogRecord> kayitlar = TaskDialog::history();
        return kayitlar.isEmpty() ? QString() : kayitlar.last().content;
    }
    QList<QPair<QString, QString>> uyarilar() { return ana().VeyMsg->history(); }

    // Picks the row showing `metin` in a look-up, as a user does.
    static void sec(LookupComboBox *lc, const QString &metin)
    {
        const int row = lc->findText(metin);
        ASSERT_GE(row, 0) << metin.toStdString();
        lc->setEditValue(lc->listSource()->valueAt(row, lc->listSource()->fieldIndex(QStringLiteral("ID"))));
        ASSERT_EQ(lc->text(), metin);
    }
    static void sec(QComboBox *cb, const QString &metin)
    {
        const int i = cb->findText(metin, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << metin.toStdString();
        cb->setCurrentIndex(i);
    }

    TestSeams seams;
    TestProgram program;
    ServisVerisi veri;
    SabitSaat saat{Simdi};
};

TEST_F(CagriEkrani, TheRibbonTabOpensTheViewInTheMainWindow)
{
    komut("btnBarCagriListesi");
    ASSERT_NE(servis(), nullptr);
    EXPECT_TRUE(!servis()->isHidden());
    EXPECT_EQ(servis()->Sayfa->activeSheet(), servis()->syfCagriListesi);
    // Another view of the main window takes the place.
    ana().dxBarButton25Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(servis()->isHidden());
    komut("btnBarYeniCagri");
    EXPECT_TRUE(!servis()->isHidden());
    EXPECT_EQ(servis()->Sayfa->activeSheet(), servis()->syfYeniCagri);
}

TEST_F(CagriEkrani, ARefusedCallKeepsTheEntriesAndThePhoneFindsTheCustomer)
{
    komut("btnBarYeniCagri");
    TfrmYeniCagri *f = yeniCagri();
    sec(f->lcArizaGrubu, QStringLiteral("Kamera Sistemleri"));
    f->edtAciklama->setPlainText(QStringLiteral("Giriş kamerası kapalı."));
    f->cbOncelik->setCurrentIndex(3);
    f->edtTelefon->setText(QStringLiteral("0216 000 00 00"));
    f->btnKaydet->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nMüşteri ve Arıza Türü Alanları Dolu Olmalıdır."));
    EXPECT_EQ(f->lcArizaGrubu->text(), QStringLiteral("Kamera Sistemleri"));
    EXPECT_EQ(f->edtAciklama->toPlainText(), QStringLiteral("Giriş kamerası kapalı."));
    EXPECT_EQ(f->cbOncelik->currentIndex(), 3);
    EXPECT_EQ(f->edtTelefon->text(), QStringLiteral("0216 000 00 00"));
    EXPECT_TRUE(uyarilar().isEmpty()) << "no success notice for nothing";
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS")), 0);

    // The person's mobile, typed another way, finds the customer and the person.
    f->edtMusteriAra->setText(QStringLiteral("(532) 111-22-33"));
    f->btnMusteriBul->click();
    EXPECT_EQ(f->edtMusteri->text(), QStringLiteral("Deniz Lojistik A.Ş."));
    EXPECT_EQ(f->lcKisi->text(), QStringLiteral("Selin Aydın"));
    f->btnKaydet->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nMüşteri ve Arıza Türü Alanları Dolu Olmalıdır."))
        << "still no fault type";
    EXPECT_EQ(f->edtMusteri->text(), QStringLiteral("Deniz Lojistik A.Ş."));

    sec(f->lcArizaTuru, QStringLiteral("Kayıt Yapmıyor"));
    sec(f->lcKurum, QStringLiteral("Deniz Depo Tuzla"));
    const int sistem = veri.sistem(con(), Simdi.date().addDays(90));
    f->sistemleriOku();
    sec(f->lcSistem, QStringLiteral("Sistem %1").arg(sistem));
    EXPECT_EQ(f->lblGaranti->text(), QStringLiteral("Garanti Kapsamında (%1 tarihine kadar)")
                                         .arg(Simdi.date().addDays(90).toString(QStringLiteral("dd.MM.yyyy"))));
    sec(f->lcTeknisyen, QStringLiteral("Kemal Işık"));
    f->btnKaydet->click();

    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS")), 1);
    const int id = sayi(QStringLiteral("SELECT ID FROM SERVIS"));
    const Servis::Cagri c = Servis::cagriOku(con(), id);
    EXPECT_EQ(uyarilar().last(), qMakePair(QStringLiteral("Çağrı Kayıt İşlemi"),
                                           QStringLiteral("\"%1\" Numaralı Çağrı Kaydedildi").arg(c.no)));
    EXPECT_EQ(c.no, QStringLiteral("2026-000001"));
    EXPECT_EQ(c.musteriId.toInt(), veri.musteri);
    EXPECT_EQ(c.kisiId.toInt(), veri.kisi);
    EXPECT_EQ(c.telefon, QStringLiteral("0216 000 00 00"));
    EXPECT_EQ(c.kurumId.toInt(), veri.kurum);
    EXPECT_EQ(c.sistemId.toInt(), sistem);
    EXPECT_EQ(c.garantiKapsaminda.toInt(), 1);
    EXPECT_EQ(c.arizaGrubu, QStringLiteral("Kamera Sistemleri"));
    EXPECT_EQ(c.arizaTuru, QStringLiteral("Kayıt Yapmıyor"));
    EXPECT_EQ(c.aciklama, QStringLiteral("Giriş kamerası kapalı."));
    EXPECT_EQ(c.oncelik, 3);
    EXPECT_EQ(c.teknisyenId.toInt(), veri.teknisyen1);
    EXPECT_EQ(c.acanId.toInt(), 1) << "the logged-in user";
    EXPECT_EQ(c.acilis, Simdi);
    // The form is empty for the next call, and the saved call is on show.
    EXPECT_TRUE(f->edtAciklama->toPlainText().isEmpty());
    EXPECT_TRUE(f->edtMusteri->text().isEmpty());
    EXPECT_EQ(servis()->Sayfa->activeSheet(), servis()->syfCagri);
    EXPECT_EQ(cagri()->lblBaslik->text(), QStringLiteral("Çağrı No: 2026-000001"));
}

// The customer is found by the start of the name as typed, Turkish casing aside; a name
// no customer has says so and keeps what was typed.
TEST_F(CagriEkrani, TheCustomerIsFoundByName)
{
    ServisVerisi::ekle(con(), QStringLiteral("MUSTERI"),
                       QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, 'İzmir Isı Sistemleri')"));
    komut("btnBarYeniCagri");
    TfrmYeniCagri *f = yeniCagri();
    f->listeleriYenile();
    struct Arama
    {
        QString yazilan;
        QString bulunan;
    };
    for (const Arama &a : {Arama{QStringLiteral("deniz"), QStringLiteral("Deniz Lojistik A.Ş.")},
                           Arama{QStringLiteral("izmir ısı"), QStringLiteral("İzmir Isı Sistemleri")},
                           Arama{QStringLiteral("İZMİR"), QStringLiteral("İzmir Isı Sistemleri")}}) {
        f->temizle();
        f->edtMusteriAra->setText(a.yazilan);
        f->btnMusteriBul->click();
        EXPECT_EQ(f->edtMusteri->text(), a.bulunan) << a.yazilan.toStdString();
    }
    f->temizle();
    f->edtMusteriAra->setText(QStringLiteral("Olmayan Firma"));
    f->btnMusteriBul->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Aranan Müşteri Bulunamadı."));
    EXPECT_EQ(f->edtMusteriAra->text(), QStringLiteral("Olmayan Firma"));
    EXPECT_TRUE(f->edtMusteri->text().isEmpty());
}

TEST_F(CagriEkrani, TheCallPageMovesTheCallAndRefusesWhatItDoesNotAllow)
{
    const int id = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    komut("btnBarCagriListesi");
    ASSERT_EQ(liste()->qryCagri.recordCount(), 1);
    Q_EMIT liste()->grCagri->rowDoubleClicked(0);
    ASSERT_EQ(servis()->Sayfa->activeSheet(), servis()->syfCagri);
    TfrmCagri *f = cagri();
    EXPECT_EQ(f->cagri().id, id);
    EXPECT_EQ(f->lstGecmis->count(), 1);

    // Work without a technician is refused with the reason; the note stays.
    saat.ilerlet(10);
    sec(f->cbYeniDurum, QStringLiteral("Müşteride"));
    f->edtDurumNotu->setText(QStringLiteral("Yola çıkıldı"));
    f->btnDurumDegistir->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n\"Müşteride\" durumu için önce \"Teknisyen Ata\" "
                                         "ile bir teknisyen atanmalıdır."));
    EXPECT_EQ(f->edtDurumNotu->text(), QStringLiteral("Yola çıkıldı"));
    EXPECT_EQ(f->lstGecmis->count(), 1);

    sec(f->cbTeknisyen, QStringLiteral("Kemal Işık"));
    f->btnTeknisyenAta->click();
    EXPECT_EQ(f->cagri().teknisyenId.toInt(), veri.teknisyen1);
    f->btnDurumDegistir->click();
    EXPECT_EQ(f->cagri().durumAdi, QStringLiteral("Müşteride"));
    EXPECT_EQ(f->cagri().hedef, Simdi.addSecs(10 * 60 + 4 * 3600));
    EXPECT_TRUE(f->edtDurumNotu->text().isEmpty());
    EXPECT_EQ(f->lstGecmis->count(), 3);
    EXPECT_TRUE(f->lstGecmis->item(2)->text().contains(QStringLiteral("Müşteride")));
    EXPECT_TRUE(f->lstGecmis->item(2)->text().contains(QStringLiteral("Yola çıkıldı")));

    // Closing needs what was done (this firm closes calls without a form number).
    con().execute(QStringLiteral("UPDATE AYARLAR SET SF_NO_ISTEGE_BAGLI = 1"));
    saat.ilerlet(120);
    sec(f->cbKapanisDurumu, QStringLiteral("Tamamlandı"));
    f->btnKapat->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nYapılan İşlem Alanı Dolu Olmalıdır."));
    EXPECT_FALSE(f->cagri().kapali());
    f->edtYapilanIslem->setPlainText(QStringLiteral("Kamera adaptörü değiştirildi."));
    f->btnKapat->click();
    EXPECT_TRUE(f->cagri().kapali());
    EXPECT_EQ(f->cagri().yapilanIslem, QStringLiteral("Kamera adaptörü değiştirildi."));
    EXPECT_TRUE(f->lblDurum->text().startsWith(QStringLiteral("Kapalı")));

    // A closed call moves on only after "Yeniden Aç".
    f->btnDurumDegistir->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nÇağrı kapalı: önce \"Yeniden Aç\" ile açılmalıdır."));
    f->edtYenidenAcNotu->setText(QStringLiteral("Arıza tekrarladı"));
    f->btnYenidenAc->click();
    EXPECT_FALSE(f->cagri().kapali());
    EXPECT_EQ(f->cagri().durumAdi, QStringLiteral("Yeni Çağrı"));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_DURUM_GECMIS WHERE SERVIS_ID = ?"), {id}), 5);
    EXPECT_EQ(f->lstGecmis->count(), 5);
    EXPECT_EQ(uyarilar().size(), 4) << "one notice per saved change";
}

// Another desktop moved the call while it was on show here: the user is asked, nothing
// is overwritten unseen, and the history keeps both desktops' rows.
TEST_F(CagriEkrani, AChangeFromAnotherDesktopIsAskedAbout)
{
    const int id = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    komut("btnBarCagriListesi");
    servis()->cagriGoster(id);
    TfrmCagri *f = cagri();

    SqlConnection baska;
    baska.setParams(program.database().params());
    baska.connect();
    Servis::teknisyenAta(baska, Servis::cagriOku(baska, id), veri.teknisyen2, QString(), veri.kullanici);

    sec(f->cbTeknisyen, QStringLiteral("Kemal Işık"));
    TaskDialog::queueAnswer(102); // "Vazgeç"
    f->btnTeknisyenAta->click();
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(TaskDialog::history().last().content.contains(QStringLiteral("Teknisyen")));
    EXPECT_EQ(Servis::cagriOku(con(), id).teknisyenId.toInt(), veri.teknisyen2);
    EXPECT_EQ(f->cbTeknisyen->currentText(), QStringLiteral("Kemal Işık")) << "the choice stays";

    TaskDialog::queueAnswer(100); // "Benim Değişikliklerimi Kaydet"
    f->btnTeknisyenAta->click();
    EXPECT_EQ(Servis::cagriOku(con(), id).teknisyenId.toInt(), veri.teknisyen1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_DURUM_GECMIS WHERE SERVIS_ID = ?"), {id}), 3);
    EXPECT_EQ(f->cagri().teknisyenAdi, QStringLiteral("Kemal Işık"));
    baska.disconnect();
}

TEST_F(CagriEkrani, QuickFiltersReadTheServerAndLateCallsStandOut)
{
    // Two calls: one late by now, one opened a while ago and moved to a long state.
    saat.ayarla(Simdi.addSecs(-5 * 3600));
    const int gec = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    const int zamaninda = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    Servis::teknisyenAta(con(), Servis::cagriOku(con(), zamaninda), veri.teknisyen1, QString(), veri.kullanici);
    Servis::durumDegistir(con(), Servis::cagriOku(con(), zamaninda), durum::Kargoda, QString(), veri.kullanici);
    saat.ayarla(Simdi);

    komut("btnBarCagriListesi");
    TCagriListesi *l = liste();
    ASSERT_EQ(l->qryCagri.recordCount(), 2);
    // The late call first, marked in every cell.
    EXPECT_EQ(l->qryCagri.valueAt(0, l->qryCagri.fieldIndex(QStringLiteral("ID"))).toInt(), gec);
    QAbstractItemModel *model = l->grCagri->view()->model();
    EXPECT_TRUE(TCagriListesi::gecikmisSatir(model->index(0, 3)));
    EXPECT_FALSE(TCagriListesi::gecikmisSatir(model->index(1, 3)));
    EXPECT_TRUE(l->grCagri->cellText(0, 8).endsWith(QStringLiteral("(4 sa gecikti)")));
    EXPECT_EQ(l->grCagri->cellText(1, 7), QStringLiteral("5 sa")) << "time in state";
    EXPECT_EQ(l->lblBilgi->text(), QStringLiteral("2 çağrı, 1 gecikmiş"));

    l->btnGecikenler->click();
    ASSERT_EQ(l->qryCagri.recordCount(), 1);
    EXPECT_EQ(l->qryCagri.value(QStringLiteral("ID")).toInt(), gec);
    l->btnGecikenler->click();
    sec(l->lcTeknisyen, QStringLiteral("Kemal Işık"));
    ASSERT_EQ(l->qryCagri.recordCount(), 1);
    EXPECT_EQ(l->qryCagri.value(QStringLiteral("ID")).toInt(), zamaninda);
    l->lcTeknisyen->clear();
    Q_EMIT l->lcTeknisyen->editValueChanged(QVariant());
    EXPECT_EQ(l->qryCagri.recordCount(), 2);

    // The next morning another desktop opens a call: the next filter change reads it.
    saat.ayarla(Simdi.addDays(1));
    Servis::cagriAc(con(), veri.cagri(), veri.kullanici);
    l->btnBugun->click();
    EXPECT_EQ(l->qryCagri.recordCount(), 1) << "opened today";
    l->btnBugun->click();
    EXPECT_EQ(l->qryCagri.recordCount(), 3);
}

TEST_F(CagriEkrani, TheSummaryCountsOpenCallsAndABarOpensItsList)
{
    saat.ayarla(Simdi.addSecs(-3 * 3600));
    Servis::cagriAc(con(), veri.cagri(), veri.kullanici);
    Servis::cagriAc(con(), veri.cagri(), veri.kullanici);
    const int atanan = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    Servis::teknisyenAta(con(), Servis::cagriOku(con(), atanan), veri.teknisyen1, QString(), veri.kullanici);
    Servis::durumDegistir(con(), Servis::cagriOku(con(), atanan), durum::Islemde, QString(), veri.kullanici);
    saat.ayarla(Simdi);

    TAcikCagrilar *ozet = AcikCagriOzeti();
    ASSERT_NE(ozet, nullptr);
    komut("btnBarAcikCagrilar");
    EXPECT_EQ(ozet->ozet().toplam, 3);
    EXPECT_EQ(ozet->ozet().gecikmis, 2);
    ASSERT_EQ(ozet->ozet().durumlar.size(), 2);
    EXPECT_EQ(ozet->ozet().durumlar.at(0).ad, QStringLiteral("Yeni Çağrı"));
    EXPECT_EQ(ozet->ozet().durumlar.at(0).sayi, 2);
    EXPECT_EQ(ozet->lblOzet->text(), QStringLiteral("Açık Çağrılar: 3\nGecikmiş: 2"));
    ozet->resize(300, 300);

    QTest::mouseClick(ozet, Qt::LeftButton, {}, ozet->cubukAlani(1).center());
    ASSERT_TRUE(!servis()->isHidden());
    EXPECT_EQ(servis()->Sayfa->activeSheet(), servis()->syfCagriListesi);
    ASSERT_EQ(liste()->qryCagri.recordCount(), 1);
    EXPECT_EQ(liste()->qryCagri.value(QStringLiteral("ID")).toInt(), atanan);

    QTest::mouseClick(ozet, Qt::LeftButton, {}, ozet->cubukAlani(2).center());
    EXPECT_EQ(liste()->qryCagri.recordCount(), 2) << "the late bar";
    EXPECT_TRUE(liste()->btnGecikenler->isChecked());
}

// Whatever customer the customer view stands on, a new call starts with no customer:
// nothing highlighted in the tree, the contact and system boxes empty. A click chooses;
// the saved call names the one chosen.
TEST_F(CagriEkrani, ANewCallStartsWithNoCustomerUntilOneIsPicked)
{
    const int ankara = ServisVerisi::ekle(
        con(), QStringLiteral("MUSTERI"),
        QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD, TEL) VALUES (-1, 'Ankara Büro Ltd.', '0312 222 33 44')"));
    for (const char *ad : {"Murat", "Nazlı"})
        con().execute(QStringLiteral("INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI) VALUES (?, ?, 'Kaya')"),
                      {ankara, QString::fromUtf8(ad)});
    ana().show();
    // The customer view on a customer.
    ana().dxBarSubItem5Click();
    ana().dxBarButton25Click();
    ASSERT_TRUE(DmGenel->qryMusteri.locate(QStringLiteral("ID"), veri.musteri));
    QCoreApplication::processEvents();

    TfrmYeniCagri *f = yeniCagri();
    const auto hicKimseSecilmedi = [&](const char *nerede) {
        SCOPED_TRACE(nerede);
        QTreeView *agac = f->tvMusteri->view();
        EXPECT_FALSE(f->secilenMusteri().isValid());
        EXPECT_FALSE(agac->currentIndex().isValid());
        EXPECT_TRUE(agac->selectionModel()->selectedIndexes().isEmpty());
        EXPECT_TRUE(f->edtMusteri->text().isEmpty());
        EXPECT_TRUE(f->lcKisi->text().isEmpty());
        EXPECT_TRUE(f->edtTelefon->text().isEmpty());
        EXPECT_TRUE(f->lcKurum->text().isEmpty());
        EXPECT_TRUE(f->lcSistem->text().isEmpty());
        EXPECT_TRUE(f->lblGaranti->text().isEmpty());
    };
    komut("btnBarYeniCagri");
    QCoreApplication::processEvents();
    hicKimseSecilmedi("opened after the customer view");
    // Away and back: the customer list is read again and stands on a row again.
    komut("btnBarCagriListesi");
    komut("btnBarYeniCagri");
    QCoreApplication::processEvents();
    hicKimseSecilmedi("opened again");

    QTreeView *agac = f->tvMusteri->view();
    const auto tikla = [&](const QString &ad) {
        const QModelIndexList bulunan =
            agac->model()->match(agac->model()->index(0, 0), Qt::DisplayRole, ad, 1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(bulunan.size(), 1) << ad.toStdString();
        QTest::mouseClick(agac->viewport(), Qt::LeftButton, {}, agac->visualRect(bulunan.first()).center());
        EXPECT_EQ(agac->currentIndex(), bulunan.first()) << "the choice is what is highlighted";
    };
    // A customer with one contact person: the person and their number come with them.
    tikla(QStringLiteral("Deniz Lojistik A.Ş."));
    EXPECT_EQ(f->secilenMusteri().toInt(), veri.musteri);
    EXPECT_EQ(f->edtMusteri->text(), QStringLiteral("Deniz Lojistik A.Ş."));
    EXPECT_EQ(f->lcKisi->text(), QStringLiteral("Selin Aydın"));
    EXPECT_EQ(f->edtTelefon->text(), QStringLiteral("0532 111 22 33"));
    // Another customer with two persons: the customer's own number, the person left to choose.
    tikla(QStringLiteral("Ankara Büro Ltd."));
    EXPECT_EQ(f->secilenMusteri().toInt(), ankara);
    EXPECT_TRUE(f->lcKisi->text().isEmpty());
    EXPECT_EQ(f->lcKisi->count(), 2);
    EXPECT_EQ(f->edtTelefon->text(), QStringLiteral("0312 222 33 44"));
    // A number the user typed is theirs to keep.
    f->edtTelefon->setText(QStringLiteral("0312 999 88 77"));
    tikla(QStringLiteral("Deniz Lojistik A.Ş."));
    EXPECT_EQ(f->edtTelefon->text(), QStringLiteral("0312 999 88 77"));

    sec(f->lcArizaGrubu, QStringLiteral("Kamera Sistemleri"));
    sec(f->lcArizaTuru, QStringLiteral("Görüntü Gelmiyor"));
    f->btnKaydet->click();
    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS")), 1) << sonMesaj().toStdString();
    const Servis::Cagri c = Servis::cagriOku(con(), sayi(QStringLiteral("SELECT ID FROM SERVIS")));
    EXPECT_EQ(c.musteriId.toInt(), veri.musteri);
    EXPECT_EQ(c.musteriAdi, QStringLiteral("Deniz Lojistik A.Ş."));
    EXPECT_EQ(c.kisiId.toInt(), veri.kisi);
    EXPECT_EQ(c.telefon, QStringLiteral("0312 999 88 77"));
    EXPECT_EQ(c.arizaTuru, QStringLiteral("Görüntü Gelmiyor"));

    // The next call starts empty again.
    komut("btnBarYeniCagri");
    QCoreApplication::processEvents();
    hicKimseSecilmedi("after a saved call");
    ana().hide();
}

// A long text pasted into "Yapılan İşlem" closes the call whole; the history row keeps
// its beginning.
TEST_F(CagriEkrani, ALongPastedWorkTextClosesTheCall)
{
    const int id = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    con().execute(QStringLiteral("UPDATE AYARLAR SET SF_NO_ISTEGE_BAGLI = 1"));
    komut("btnBarCagriListesi");
    servis()->cagriGoster(id);
    TfrmCagri *f = cagri();
    QString uzun;
    for (int i = 1; uzun.size() < 3000; ++i)
        uzun += QStringLiteral("%1. Işık sensörü değiştirildi, kablo ölçüldü; güç kaynağı şöyle: ĞÜŞİÖÇ ğüşıöç.\n").arg(i);
    f->edtYapilanIslem->setPlainText(uzun);
    sec(f->cbKapanisDurumu, QStringLiteral("Tamamlandı"));
    f->btnKapat->click();
    ASSERT_TRUE(f->cagri().kapali()) << sonMesaj().toStdString();
    EXPECT_EQ(Servis::cagriOku(con(), id).yapilanIslem, uzun.trimmed());
    const QString not_ = con().scalar(QStringLiteral("SELECT ACIKLAMA FROM SERVIS_DURUM_GECMIS WHERE SERVIS_ID = ? "
                                                     "AND ISLEM = ?"),
                                      {id, int(Servis::IslemKapandi)})
                             .toString();
    EXPECT_LE(not_.size(), 1000);
    EXPECT_TRUE(not_.endsWith(QChar(0x2026)));
    EXPECT_TRUE(uzun.startsWith(not_.chopped(1))) << "the beginning of what was typed";
    EXPECT_EQ(uyarilar().size(), 1);
}

// Entries typed on one call never show on another; a refused close keeps its entries
// for its call, and they are there again when the call comes back.
TEST_F(CagriEkrani, EntriesBelongToTheirCall)
{
    con().execute(QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, TESLIM_TAR) "
                                 "VALUES (?, 101, 150, 50, '02.01.2026')"),
                  {veri.teknisyen1});
    const int birinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    Servis::teknisyenAta(con(), Servis::cagriOku(con(), birinci), veri.teknisyen1, QString(), veri.kullanici);
    const int ikinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    komut("btnBarCagriListesi");
    servis()->cagriGoster(birinci);
    TfrmCagri *f = cagri();
    EXPECT_EQ(f->edtSfNo->placeholderText(), QStringLiteral("Sıradaki boş form: 101"));

    // Closing without a form number is refused; the entries stay.
    sec(f->cbKapanisDurumu, QStringLiteral("Tamamlandı"));
    f->edtYapilanIslem->setPlainText(QStringLiteral("Adaptör değiştirildi."));
    f->edtDurumNotu->setText(QStringLiteral("Parça sipariş edildi"));
    f->edtTakipNo->setText(QStringLiteral("YK123"));
    f->btnKapat->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nServis Formu No Alanı Dolu Olmalıdır."));
    EXPECT_FALSE(Servis::cagriOku(con(), birinci).kapali());
    EXPECT_EQ(f->edtYapilanIslem->toPlainText(), QStringLiteral("Adaptör değiştirildi."));

    // Another call from the list: none of it there, nor the first technician's next form.
    servis()->listeGoster();
    servis()->cagriGoster(ikinci);
    ASSERT_EQ(f->cagri().id, ikinci);
    EXPECT_TRUE(f->edtYapilanIslem->toPlainText().isEmpty());
    EXPECT_TRUE(f->edtDurumNotu->text().isEmpty());
    EXPECT_TRUE(f->edtTakipNo->text().isEmpty());
    EXPECT_TRUE(f->edtSfNo->placeholderText().isEmpty()) << "no technician, no form to suggest";
    // Closing this one with nothing typed is refused for its own reason.
    sec(f->cbKapanisDurumu, QStringLiteral("Tamamlandı"));
    f->btnKapat->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nYapılan İşlem Alanı Dolu Olmalıdır."));
    EXPECT_FALSE(Servis::cagriOku(con(), ikinci).kapali());

    // Back on the first: its entries are there, and the close goes through with a form.
    servis()->cagriGoster(birinci);
    EXPECT_EQ(f->edtYapilanIslem->toPlainText(), QStringLiteral("Adaptör değiştirildi."));
    EXPECT_EQ(f->edtDurumNotu->text(), QStringLiteral("Parça sipariş edildi"));
    EXPECT_EQ(f->edtTakipNo->text(), QStringLiteral("YK123"));
    f->edtKapanisSfNo->setText(QStringLiteral("101"));
    f->btnKapat->click();
    const Servis::Cagri kapanan = Servis::cagriOku(con(), birinci);
    EXPECT_TRUE(kapanan.kapali()) << sonMesaj().toStdString();
    EXPECT_EQ(kapanan.yapilanIslem, QStringLiteral("Adaptör değiştirildi."));
    EXPECT_TRUE(f->edtYapilanIslem->toPlainText().isEmpty());
    EXPECT_FALSE(Servis::cagriOku(con(), ikinci).kapali());
}

TEST_F(CagriEkrani, TheSummaryHeaderStaysClearOfTheBarsAtAnySize)
{
    // Calls in two states, one of them late.
    saat.ayarla(Simdi.addSecs(-3 * 3600));
    Servis::cagriAc(con(), veri.cagri(), veri.kullanici);
    const int atanan = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    Servis::teknisyenAta(con(), Servis::cagriOku(con(), atanan), veri.teknisyen1, QString(), veri.kullanici);
    saat.ayarla(Simdi);
    ana().show();
    QCoreApplication::processEvents();
    TAcikCagrilar *panel = AcikCagriOzeti();
    ASSERT_NE(panel, nullptr);
    const QSize varsayilan = panel->size();
    ASSERT_FALSE(varsayilan.isEmpty());

    for (const auto &[ad, boyut] : {std::pair{"default size", varsayilan}, std::pair{"small size", QSize(60, 40)}}) {
        // A summary on show before its counts come, as at the start.
        TAcikCagrilar ozet;
        ozet.resize(boyut);
        ozet.show();
        QCoreApplication::processEvents();
        ozet.yenile();
        ASSERT_EQ(ozet.lblOzet->text(), QStringLiteral("Açık Çağrılar: 2\nGecikmiş: 1"));
        ASSERT_EQ(ozet.cubukSayisi(), 3);
        yerlesimSaglam(ozet, ad);

        // Painted where they are said to be: bar colour in the first bar, none in the header.
        QCoreApplication::processEvents();
        const QImage resim = ozet.grab().toImage();
        const auto cubukRengiVar = [&resim](const QRect &alan) {
            for (int y = alan.top(); y <= alan.bottom(); ++y)
                for (int x = alan.left(); x <= alan.right(); ++x)
                    if (resim.pixelColor(x, y) == QColor(70, 130, 200))
                        return true;
            return false;
        };
        EXPECT_TRUE(cubukRengiVar(ozet.cubukAlani(0))) << ad;
        EXPECT_FALSE(cubukRengiVar(ozet.lblOzet->geometry())) << ad;
        ozet.hide();
    }
    // The docked one, as the program shows it.
    yerlesimSaglam(*panel, "docked");
    ana().hide();
}

TEST_F(CagriEkrani, AtEightHundredPixelsEveryFilterIsWholeAndApart)
{
    ana().show();
    ana().resize(800, 600);
    komut("btnBarCagriListesi");
    QCoreApplication::processEvents();
    EXPECT_LE(ana().minimumSizeHint().width(), 800) << "the main window fits an 800 px screen";
    EXPECT_LE(ana().width(), 800);

    TCagriListesi *l = liste();
    QList<QWidget *> kontroller{l->btnAcik, l->btnBenim,    l->btnGecikenler, l->btnBugun, l->cbTarih,
                                l->edtTarihBas, l->edtTarihBit, l->lcTeknisyen,   l->lcDurum,  l->btnYenile};
    for (QLabel *etiket : l->pnlFiltre->findChildren<QLabel *>())
        if (etiket->isVisible())
            kontroller << etiket;
    // The part of the main window the list is shown in.
    const QRect gorunen(servis()->mapTo(&ana(), QPoint()), servis()->size());
    const QRect pencere = ana().rect().intersected(QRect(ana().pnlAna->mapTo(&ana(), QPoint()), ana().pnlAna->size()));
    QList<QRect> alanlar;
    for (QWidget *k : kontroller) {
        const QString ad = k->objectName().isEmpty() ? static_cast<QLabel *>(k)->text() : k->objectName();
        SCOPED_TRACE(ad.toStdString());
        ASSERT_TRUE(k->isVisible());
        EXPECT_LE(k->sizeHint().width(), k->width()) << "its whole text";
        EXPECT_LE(k->sizeHint().height(), k->height());
        const QRect alan(k->mapTo(&ana(), QPoint()), k->size());
        EXPECT_TRUE(gorunen.contains(alan));
        EXPECT_TRUE(pencere.contains(alan)) << "inside the window, not under the summary";
        for (const QRect &diger : std::as_const(alanlar))
            EXPECT_FALSE(alan.intersects(diger));
        alanlar << alan;
    }
    EXPECT_GT(l->grCagri->height(), 100) << "the calls keep the room below";

    // "Yeni Çağrı" at the same width: the search box and its buttons whole.
    komut("btnBarYeniCagri");
    QCoreApplication::processEvents();
    TfrmYeniCagri *y = yeniCagri();
    for (QWidget *k : std::initializer_list<QWidget *>{y->edtMusteriAra, y->btnMusteriBul, y->btnYeniMusteri}) {
        SCOPED_TRACE(k->objectName().toStdString());
        EXPECT_GE(k->width(), k->minimumSizeHint().width());
        EXPECT_GE(k->width(), k == y->edtMusteriAra ? 150 : k->sizeHint().width());
        EXPECT_TRUE(pencere.contains(QRect(k->mapTo(&ana(), QPoint()), k->size())));
    }
    EXPECT_LE(ana().minimumSizeHint().width(), 800);

    // A technician's own list hides the technician box with its caption.
    TCagriListesi teknisyenin;
    teknisyenin.setSabitTeknisyen(veri.teknisyen1);
    teknisyenin.resize(520, 300);
    teknisyenin.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(teknisyenin.lcTeknisyen->isVisible());
    for (const QLabel *etiket : teknisyenin.pnlFiltre->findChildren<QLabel *>())
        EXPECT_FALSE(etiket->isVisible() && etiket->text() == QStringLiteral("Teknisyen:")) << "no caption without its box";
    teknisyenin.hide();
    ana().hide();
}

// Parts and labour not saved yet stay in the table while another change of the call is
// saved, and with their call while another call is on show; saved, they are read back.
TEST_F(CagriEkrani, UnsavedPartsSurviveOtherSavesAndOtherCalls)
{
    con().execute(QStringLiteral("UPDATE AYARLAR SET ISCILIK_SAAT_UCRETI = 600"));
    const int birinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    const int ikinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    komut("btnBarCagriListesi");
    servis()->cagriGoster(birinci);
    TfrmCagri *f = cagri();
    const auto kayitli = [&](int id) {
        return sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_KALEM WHERE SERVIS_ID = ?"), {id});
    };

    f->edtIscilikSaat->setValue(2);
    f->btnIscilikEkle->click();
    ASSERT_EQ(f->twKalemler->rowCount(), 1);
    // Another save on the call: the technician.
    sec(f->cbTeknisyen, QStringLiteral("Kemal Işık"));
    f->btnTeknisyenAta->click();
    EXPECT_EQ(Servis::cagriOku(con(), birinci).teknisyenId.toInt(), veri.teknisyen1);
    EXPECT_EQ(f->twKalemler->rowCount(), 1) << "the unsaved labour row is still there";
    EXPECT_EQ(kayitli(birinci), 0);

    // Another call on show, then back.
    servis()->cagriGoster(ikinci);
    EXPECT_EQ(f->twKalemler->rowCount(), 0) << "none of the first call's rows on the second";
    servis()->cagriGoster(birinci);
    ASSERT_EQ(f->twKalemler->rowCount(), 1);
    EXPECT_TRUE(f->lblToplam->text().contains(QStringLiteral("1.200,00 TL"))) << f->lblToplam->text().toStdString();

    f->btnKalemKaydet->click();
    EXPECT_EQ(kayitli(birinci), 1);
    EXPECT_EQ(kayitli(ikinci), 0);
    const QList<Servis::Kalem> okunan = Servis::kalemler(con(), birinci);
    ASSERT_EQ(okunan.size(), 1);
    EXPECT_EQ(okunan.first().miktar, 2.0);
    EXPECT_EQ(okunan.first().birimFiyat, 600.0);
    // Saved, a stored row another desktop removes is gone at the next showing.
    con().execute(QStringLiteral("DELETE FROM SERVIS_KALEM WHERE SERVIS_ID = ?"), {birinci});
    f->yenile();
    EXPECT_EQ(f->twKalemler->rowCount(), 0);
}

} // namespace

namespace {

// An amount typed as no number is kept as typed when another call comes on show: the rows
// travel with their call, the save names the row and column, and once mended all of them
// are stored.
TEST_F(CagriEkrani, PartsWithAnAmountThatIsNoNumberTravelWithTheirCallAsTyped)
{
    con().execute(QStringLiteral("UPDATE AYARLAR SET ISCILIK_SAAT_UCRETI = 600"));
    const int birinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    const int ikinci = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
    komut("btnBarCagriListesi");
    servis()->cagriGoster(birinci);
    TfrmCagri *f = cagri();
    QTableWidget *t = f->twKalemler;
    const auto kayitli = [&](int id) {
        return sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_KALEM WHERE SERVIS_ID = ?"), {id});
    };
    const auto sutun = [t](const QString &baslik) {
        for (int c = 0; c < t->columnCount(); ++c) {
            if (t->horizontalHeaderItem(c)->text() == baslik)
                return c;
        }
        ADD_FAILURE() << baslik.toStdString();
        return 0;
    };
    const int miktar = sutun(QStringLiteral("Miktar / Saat"));
    const int fiyat = sutun(QStringLiteral("Birim Fiyat"));

    f->edtIscilikSaat->setValue(2);
    f->btnIscilikEkle->click();
    f->edtIscilikSaat->setValue(1);
    f->btnIscilikEkle->click();
    ASSERT_EQ(t->rowCount(), 2);
    // The user types over the second row's price and quantity, one of them no number.
    t->item(1, miktar)->setText(QStringLiteral("1,5"));
    t->item(1, fiyat)->setText(QStringLiteral("altı yüz"));
    f->btnKalemKaydet->click();
    EXPECT_EQ(sonMesaj(), QStringLiteral("Kayıt İşlemi Yapılamadı!\r\n2. satır (%1): Birim fiyat bir sayı olmalıdır.")
                              .arg(t->item(1, sutun(QStringLiteral("Malzeme / İşçilik")))->text()));
    EXPECT_EQ(kayitli(birinci), 0);

    // Another call, then back: both rows, the cells as typed.
    servis()->cagriGoster(ikinci);
    EXPECT_EQ(t->rowCount(), 0) << "none of the first call's rows on the second";
    servis()->listeGoster();
    servis()->cagriGoster(birinci);
    ASSERT_EQ(t->rowCount(), 2) << "the unsaved rows came back with their call";
    EXPECT_EQ(t->item(0, miktar)->text(), QStringLiteral("2,00"));
    EXPECT_EQ(t->item(0, fiyat)->text(), QStringLiteral("600,00"));
    EXPECT_EQ(t->item(1, miktar)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(t->item(1, fiyat)->text(), QStringLiteral("altı yüz"));
    EXPECT_TRUE(f->lblToplam->text().contains(QStringLiteral("Birim fiyat bir sayı olmalıdır")))
        << f->lblToplam->text().toStdString();
    // The second call holds none of them, shown or stored.
    servis()->cagriGoster(ikinci);
    EXPECT_EQ(t->rowCount(), 0);
    servis()->cagriGoster(birinci);
    ASSERT_EQ(t->rowCount(), 2);

    // Mended, all of it is stored for its call.
    t->item(1, fiyat)->setText(QStringLiteral("650"));
    f->btnKalemKaydet->click();
    EXPECT_EQ(kayitli(birinci), 2) << sonMesaj().toStdString();
    EXPECT_EQ(kayitli(ikinci), 0);
    const QList<Servis::Kalem> okunan = Servis::kalemler(con(), birinci);
    ASSERT_EQ(okunan.size(), 2);
    EXPECT_EQ(okunan.at(0).miktar, 2.0);
    EXPECT_EQ(okunan.at(0).birimFiyat, 600.0);
    EXPECT_EQ(okunan.at(1).miktar, 1.5);
    EXPECT_EQ(okunan.at(1).birimFiyat, 650.0);
}

} // namespace
