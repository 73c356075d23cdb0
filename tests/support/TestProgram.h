#pragma once

#include "app/uIlkKullanim.h"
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
    // Built when first reached, as in the program.
    TIlkKullanimdaPencere<TfrmFatura> &fatura;
    TFGiris *giris = nullptr;
    TTamEkran *tamEkran = nullptr;
    TIlkKullanimdaPencere<TfrmGenel> &genel;
    TIlkKullanimdaPencere<TfrmFirma> &firma;
    TIlkKullanimdaPencere<TfrmPersonel> &personel;

private:
    TestSettingsStore m_settings;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<TfrmFatura> m_fatura;
    std::unique_ptr<TfrmGenel> m_genel;
    std::unique_ptr<TfrmFirma> m_firma;
    std::unique_ptr<TfrmPersonel> m_personel;
};

// Puts the dialog seams into test mode for as long as it lives.
class TestSeams
{
public:
    TestSeams();
    ~TestSeams();
};
