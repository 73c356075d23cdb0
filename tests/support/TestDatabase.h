#pragma once

#include "controls/sql/SqlConnection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh database for one test suite: a copy of a template built once from the
// program's own schema scripts (rebuilt when they change), removed afterwards.
class TestDatabase
{
public:
    enum class Content { Seed, Demo };

    explicit TestDatabase(Content content = Content::Seed);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString path() const { return m_path; }
    // Embedded access to the copy.
    ConnectionParams params() const;

    // The private test server ("127.0.0.1/PORT"), or empty when none runs.
    static QString serverAddress();
    // A new, empty path in the work folder for tests that create databases.
    static QString freshPath(const QString &stem);
    static QString workDir();

private:
    QString m_path;
};

// Points the settings store at an empty folder of its own for as long as it lives.
class TestSettingsStore
{
public:
    TestSettingsStore();
    ~TestSettingsStore();
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
