// The customer view on a Firebird server that is restarted under it: the navigator's
// "next" fails, the user picks "Yeniden Bağlan", and then the fields, the persons and
// addresses lists, a save and a person added all belong to the customer on the screen.
#include "MusteriTest.h"

#include "controls/sql/SqlConnection.h"
#include "data/kvVeyRegistry.h"
#include "support/PrivateServer.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class MusteriSunucuKesintisi : public Musteri
{
protected:
    static void SetUpTestSuite() { server = new PrivateServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(server->address().isEmpty()) << "the private server did not start";
        program.storeConnection();
        RegistryYaz(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, kvVeyRegistry::Sunucu,
                    server->address());
        program.start();
        ASSERT_EQ(program.dmGenel->con.params().server, server->address());
        // Opens the customer view through the main window's own menu and button handlers, as a
        // user would, and only then shows the window.
        ana().dxBarSubItem5Click();
        ana().dxBarButton25Click();
        ana().show();
    }

    // Reads MUSTERI_ID from every row of a detail data set, in row order; a data set with no rows
    // gives an empty list.
    QList<int> musteriNolari(DataSet &liste)
    {
        QList<int> nolar;
        const int sutun = liste.fieldIndex(QStringLiteral("MUSTERI_ID"));
        for (int satir = 0; satir < liste.recordCount(); ++satir)
            nolar << liste.valueAt(satir, sutun).toInt();
        return nolar;
    }
    // Builds the list a detail data set should give for one customer: musteriId repeated once per
    // stored row. For example, three KISI rows for customer 42 give {42, 42, 42}. Comparing it
    // with musteriNolari checks both the row count and that no row belongs to another customer.
    QList<int> kayitliNolar(const QString &tablo, int musteriId)
    {
        return QList<int>(sayi(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MUSTERI_ID = %2").arg(tablo).arg(musteriId)),
                          musteriId);
    }

    // One server serves the whole suite; SetUpTestSuite creates it before any test and
    // TearDownTestSuite deletes it after the last.
    static PrivateServer *server;
};

PrivateServer *MusteriSunucuKesintisi::server = nullptr;

TEST_F(MusteriSunucuKesintisi, AFailedNextAndReconnectLeaveFieldsListsAndSavesOnTheShownCustomer)
{
    // A customer with persons whose next customer has persons of its own.
    int satir = -1;
    for (int i = 0; i + 1 < musteri().recordCount() && satir < 0; ++i) {
        const int bu = musteri().valueAt(i, musteri().fieldIndex(QStringLiteral("ID"))).toInt();
        const int sonraki = musteri().valueAt(i + 1, musteri().fieldIndex(QStringLiteral("ID"))).toInt();
        if (sayi(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE MUSTERI_ID = %1").arg(bu)) > 0 &&
            sayi(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE MUSTERI_ID = %1").arg(sonraki)) > 0)
            satir = i;
    }
    ASSERT_GE(satir, 0) << "the demo data has two such customers in a row";
    musteri().moveTo(satir);
    // The shown customer and the next one are captured before the restart, so the checks after it
    // can tell which customer a change landed on.
    const int id = musteriId().toInt();
    const QString ad = v().edtAdi->text();
    const int sonrakiId = musteri().valueAt(satir + 1, musteri().fieldIndex(QStringLiteral("ID"))).toInt();
    const QString sonrakiKisa = deger(QStringLiteral("SELECT MUSTERI_AD_KISA FROM MUSTERI WHERE ID = %1").arg(sonrakiId)).toString();
    // Baseline: before the restart the persons list already holds exactly the shown customer's
    // rows.
    ASSERT_EQ(musteriNolari(program.dmGenel->qryMusteriKisi), kayitliNolar(QStringLiteral("KISI"), id));

    // The server is restarted; "next" fails and the user picks "Yeniden Bağlan".
    ASSERT_TRUE(server->halt());
    // halt then resume restarts the server under the program's open connection, so the next query
    // the program sends is the one that fails.
    ASSERT_TRUE(server->resume());
    TaskDialog::queueAnswer(100);
    v().navMusteri->button(Navigator::Button::Next)->click();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_TRUE(TaskDialog::history().first().instruction.contains(QStringLiteral("Yeniden Bağlan")))
        << TaskDialog::history().first().instruction.toStdString();
    EXPECT_FALSE(program.dmGenel->con.isLost()) << "reconnected";
    EXPECT_EQ(musteriId().toInt(), id);
    EXPECT_EQ(v().edtAdi->text(), ad);
    EXPECT_EQ(v().lblMusteri->text(), ad);
    // The navigator counts from 1: with satir 4 of 20 customers it reads "5 / 20", which shows the
    // failed "next" did not advance.
    EXPECT_EQ(v().navMusteri->text(), QStringLiteral("%1 / %2").arg(satir + 1).arg(musteri().recordCount()));
    EXPECT_EQ(musteriNolari(program.dmGenel->qryMusteriKisi), kayitliNolar(QStringLiteral("KISI"), id));
    EXPECT_EQ(v().grMusteriKisi->model()->rowCount(), program.dmGenel->qryMusteriKisi.recordCount());
    EXPECT_EQ(musteriNolari(program.dmGenel->qryMusteriAdres), kayitliNolar(QStringLiteral("ADRES"), id));
    EXPECT_EQ(musteriNolari(program.dmGenel->qryMusteriBanka), kayitliNolar(QStringLiteral("BANKA"), id));

    // A change saved now goes into the customer on the screen, and the alert names it.
    v().btnMusteriDuzenle->click();
    // Focus and selectAll make the typed text replace the old short name rather than append to it.
    v().edtAdiKisa->setFocus();
    v().edtAdiKisa->selectAll();
    yaz(v().edtAdiKisa, QStringLiteral("Kesinti Sonrası"));
    v().btnMusteriKaydet->click();
    // Browse state means the save finished; on failure, the collected messages are printed joined
    // by '|'.
    EXPECT_EQ(musteri().state(), DataSetState::Browse) << messages().join(u'|').toStdString();
    EXPECT_EQ(deger(QStringLiteral("SELECT MUSTERI_AD_KISA FROM MUSTERI WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("Kesinti Sonrası"));
    // The next customer's short name is unchanged, so the save did not go to the record the failed
    // "next" was heading for.
    EXPECT_EQ(deger(QStringLiteral("SELECT MUSTERI_AD_KISA FROM MUSTERI WHERE ID = %1").arg(sonrakiId)).toString(),
              sonrakiKisa);
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().last(), Alert(QStringLiteral("Müşteri Kayıt İşlemi"), "\"" + ad + "\" Kaydedildi"));

    // A person added now is stored under the customer its dialog names.
    QString diyalogdakiMusteri;
    // Runs while the person dialog is modal: it records the customer the dialog names, fills the
    // fields, takes the first responsible-staff row's ID, saves and closes the dialog.
    ModalHelper modal([&](QWidget *dialog) {
        TfrmGenel &g = *program.genel;
        diyalogdakiMusteri = g.lblMusteri->text();
        g.edtAdi->setText(QStringLiteral("Kesinti"));
        g.edtSoyadi->setText(QStringLiteral("Sonrası"));
        g.edtTlf->setText(QStringLiteral("0312 444 00 00"));
        g.edtGsm->setText(QStringLiteral("0532 444 00 00"));
        g.edtEMail->setText(QStringLiteral("kesinti@ornek.com.tr"));
        g.lcMusteriSorumlusu->setEditValue(
            program.dmGenel->qryPerMusteriSor.valueAt(0, program.dmGenel->qryPerMusteriSor.fieldIndex(QStringLiteral("ID"))));
        g.btnKayit->click();
        ModalHelper::closeModal(dialog);
    });
    v().btnKayitMusteriKisi->click();
    ASSERT_TRUE(modal.done());
    EXPECT_EQ(diyalogdakiMusteri, ad);
    // sayi returns the single selected value, here the MUSTERI_ID stored with the new person.
    EXPECT_EQ(sayi(QStringLiteral("SELECT MUSTERI_ID FROM KISI WHERE ADI = 'Kesinti' AND SOYADI = 'Sonrası'")), id);
    EXPECT_EQ(musteriNolari(program.dmGenel->qryMusteriKisi), kayitliNolar(QStringLiteral("KISI"), id));

    // With the server back, "next" moves the fields and the lists together.
    v().navMusteri->button(Navigator::Button::Next)->click();
    EXPECT_EQ(musteriId().toInt(), sonrakiId);
    EXPECT_EQ(v().edtAdi->text(), musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString());
    EXPECT_EQ(musteriNolari(program.dmGenel->qryMusteriKisi), kayitliNolar(QStringLiteral("KISI"), sonrakiId));
    EXPECT_EQ(musteriNolari(program.dmGenel->qryMusteriAdres), kayitliNolar(QStringLiteral("ADRES"), sonrakiId));
}

} // namespace
