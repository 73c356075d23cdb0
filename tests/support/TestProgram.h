#pragma once

#include "support/TestDatabase.h"

#include <memory>

class TDmGenel;
class TDmKod;
class TFGiris;
class TTamEkran;
class Tfbaglan;
class TfrmAna;
class TfrmFatura;
class TfrmFirma;
class TfrmGenel;
class TfrmPersonel;

// The whole program as main() builds it, on a fresh database and an empty
// settings store, with every dialog seam answering instead of a person and
// "end the process" throwing ProcessEnded.
class TestProgram
{
public:
    explicit TestProgram(TestDatabase::Content content = TestDatabase::Content::Seed);
    ~TestProgram();

    TestDatabase &database() { return *m_database; }
    // Stores the connection settings of the test database (embedded).
    void storeConnection();
    // Connects and logs in as the program's start does.
    void start();

    TfrmAna *ana = nullptr;
    Tfbaglan *baglan = nullptr;
    TDmGenel *dmGenel = nullptr;
    TDmKod *dmKod = nullptr;
    TfrmFatura *fatura = nullptr;
    TFGiris *giris = nullptr;
    TTamEkran *tamEkran = nullptr;
    TfrmGenel *genel = nullptr;
    TfrmFirma *firma = nullptr;
    TfrmPersonel *personel = nullptr;

private:
    TestSettingsStore m_settings;
    std::unique_ptr<TestDatabase> m_database;
};

// Puts the dialog seams into test mode for as long as it lives.
class TestSeams
{
public:
    TestSeams();
    ~TestSeams();
};
