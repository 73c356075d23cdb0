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

TestProgram::TestProgram(TestDatabase::Content content) : m_database(std::make_unique<TestDatabase>(content))
{
    ana = new TfrmAna;
    baglan = new Tfbaglan(ana);
    dmGenel = new TDmGenel;
    dmKod = new TDmKod(dmGenel);
    ana->VeriModulleriniBagla();
    fatura = new TfrmFatura(ana);
    giris = new TFGiris(ana);
    tamEkran = new TTamEkran(ana);
    genel = new TfrmGenel(ana);
    firma = new TfrmFirma(ana);
    personel = new TfrmPersonel(ana);
}

TestProgram::~TestProgram()
{
    delete personel;
    delete firma;
    delete genel;
    delete tamEkran;
    delete giris;
    delete fatura;
    delete dmKod;
    delete dmGenel;
    delete baglan;
    delete ana;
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
