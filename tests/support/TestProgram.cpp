/*
 * Sets up the program's objects in a test the way main() does, takes them down again, and switches
 * the dialog seams into and out of test mode. The main window and data modules are made at once.
 * The four lazily built windows get factories that fill owned pointers on first use, and the
 * destructor clears those factories before it destroys anything.
 */
#include "TestProgram.h"

#include "app/uAna.h"
#include "common/uTamEkran.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "login/uGiris.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "staff/ufrmGenel.h"
#include "systems/uFrmFatura.h"

#include <QCoreApplication>

TestSeams::TestSeams()
{
    TaskDialog::setTestMode(true);
    TaskDialog::resetTestState();
    MessageBox::setTestMode(true);
    MessageBox::resetTestState();
    FileDialog::resetTestState();
    // Ending the process becomes a ProcessEnded exception carrying the exit code, so a test can
    // catch it instead of losing the whole run.
    ProcessExit::setHandler([](int code) { throw ProcessEnded{code}; });
}

TestSeams::~TestSeams()
{
    TaskDialog::resetTestState();
    TaskDialog::setTestMode(false);
    MessageBox::resetTestState();
    MessageBox::setTestMode(false);
    FileDialog::resetTestState();
    ProcessExit::resetHandler();
}

TestProgram::TestProgram(TestDatabase::Content content)
    : fatura(frmFatura), genel(frmGenel), firma(frmFirma), personel(frmPersonel), m_database(std::make_unique<TestDatabase>(content))
{
    ana = new TfrmAna;
    baglan = new Tfbaglan(ana);
    dmGenel = new TDmGenel;
    dmKod = new TDmKod(dmGenel);
    // Runs only after both data modules have been created.
    ana->VeriModulleriniBagla();
    frmFatura.setKurucu([this] { m_fatura = std::make_unique<TfrmFatura>(ana); });
    giris = new TFGiris(ana);
    tamEkran = new TTamEkran(ana);
    frmGenel.setKurucu([this] { m_genel = std::make_unique<TfrmGenel>(ana); });
    frmFirma.setKurucu([this] {
        // Reaches the personnel window first so that it exists before the firm window is built.
        frmPersonel.get();
        m_firma = std::make_unique<TfrmFirma>(ana);
    });
    frmPersonel.setKurucu([this] { m_personel = std::make_unique<TfrmPersonel>(ana); });
}

TestProgram::~TestProgram()
{
    // The factories are emptied first so nothing rebuilds a window while the others are torn down.
    frmFatura.setKurucu({});
    frmGenel.setKurucu({});
    frmFirma.setKurucu({});
    frmPersonel.setKurucu({});
    m_personel.reset();
    m_firma.reset();
    m_genel.reset();
    delete tamEkran;
    delete giris;
    m_fatura.reset();
    delete dmKod;
    delete dmGenel;
    delete baglan;
    delete ana;
    // Runs pending deleteLater requests now, before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestProgram::storeConnection()
{
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    const ConnectionParams params = m_database->params();
    RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(root, ProgramAnahtari, KullaniciAdi, params.userName);
    RegistryYaz(root, ProgramAnahtari, Sifre, params.password);
    RegistryYaz(root, ProgramAnahtari, Sunucu, QString());
    RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, params.database);
}

void TestProgram::start()
{
    ana->FormShow();
}
