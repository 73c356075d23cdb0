// The service-call screens in the running program, as a user walks them: the ribbon tab,
// "Yeni Çağrı" with its refusals and the phone search, the list with its quick filters and
// late calls, the call's own page with its changes, and the open-call summary.
#include "ServisTest.h"

#include "app/uAna.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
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
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QDateTime Simdi(QDate(2026, 5, 18), QTime(10, 0));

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

} // namespace
