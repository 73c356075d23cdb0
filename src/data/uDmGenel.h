#pragma once

#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Runs one built statement on a connection and commits it on its own. The text
// may carry ":NAME" parameters; a QByteArray value goes into a binary blob. A
// quoted value too long for a statement text (an address of thousands of
// characters) is passed to the server as a parameter by SqlStatement::prepare.
// A refused statement throws SqlError with the server's text, so a failure can
// never be mistaken for success.
class SqlExecutor
{
public:
    explicit SqlExecutor(SqlConnection *connection = nullptr) : m_connection(connection) {}

    void setConnection(SqlConnection *connection) { m_connection = connection; }
    SqlConnection *connection() const { return m_connection; }

    // Setting the text forgets the values given for the previous one.
    void setSql(const QString &sql);
    void setSql(const QStringList &lines); // lines joined by line breaks
    QString sql() const { return m_sql; }

    // Names of the text's parameters by position; a name used twice appears twice.
    const QStringList &paramNames() const { return m_paramNames; }
    // Sets every parameter of that name (case-insensitive); throws SqlError when
    // the text has none. Parameters left unset are written as null.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // Executes and commits; returns the rows inserted, updated or deleted.
    int execute();
    // Rows of the last successful execute; -1 before it and after a refusal.
    int rowsAffected() const { return m_rowsAffected; }

private:
    SqlConnection *m_connection;
    QString m_sql;
    QStringList m_paramNames;
    QVariantList m_paramValues;
    int m_rowsAffected = -1;
};

// A stored procedure's declaration: its name, connection and input parameters.
struct ProcedureParam
{
    QString name;
    SqlType type = SqlType::Unknown;
    int size = 0; // characters of a text parameter, 0 otherwise
};

struct StoredProcedure
{
    SqlConnection *connection = nullptr;
    QString storedProcName;
    QList<ProcedureParam> params;
};

// The shared record queries, the main connection and the statement executor.
// Created once by the program; every screen reaches it through DmGenel.
class TDmGenel : public QObject
{
    Q_OBJECT

public:
    explicit TDmGenel(QObject *parent = nullptr);
    ~TDmGenel() override;

    // The tables the start reads first (the assets list, the staff list with the login,
    // the settings row), each as a statement that names every column; preparing them
    // loads their formats and collations.
    static QStringList BaslangicTablolari();

    // Whether each screen's save button is enabled now, for a screen created
    // after the state last changed.
    bool btnMusteriKaydetEnabled() const { return m_btnMusteriKaydet; }
    bool btnFirmaKaydetEnabled() const { return m_btnFirmaKaydet; }
    bool btnPersonelKaydetEnabled() const { return m_btnPersonelKaydet; }
    bool btnAracKaydetEnabled() const { return m_btnAracKaydet; }
    bool btnAracBakimKaydet2Enabled() const { return m_btnAracBakimKaydet2; }

    void dsMusteriStateChange();
    void dsFirmaStateChange();
    void dsPersonelStateChange();
    void dsAracStateChange();
    void dsAracBakimStateChange();
    void qryMusteriAfterOpen();
    void qryMusteriBeforeClose();
    void qrySFDAfterOpen();
    void qrySFDBeforeClose();

    // No SQL monitor (mon): nothing relies on one.
    SqlExecutor sqlCalistir{&con};
    SqlConnection con{this};
    DataSet qrySistemler{this};
    DataSource dsSistemler{this};
    DataSet qryUrunStokta{this};
    DataSource dsUrunStokta{this};
    DataSet qryUrunOzellik{this};
    DataSource dsUrunOzellik{this};
    DataSet qryMusteriKisi{this};
    DataSource dsMusteriKisi{this};
    DataSet qryMusteri{this};
    DataSource dsMusteri{this};
    DataSet qryMusteriRef{this};
    DataSource dsMusteriRef{this};
    DataSet qryMusteriAdres{this};
    DataSource dsMusteriAdres{this};
    DataSet qryMusteriBanka{this};
    DataSource dsMusteriBanka{this};
    DataSet qryFirma{this};
    DataSource dsFirma{this};
    SqlConnection conFoto{this};
    StoredProcedure pDosya;
    DataSet qryPerMusteriSor{this};
    DataSource dsPerMusteriSor{this};
    DataSet qryPersonel{this};
    DataSource dsPersonel{this};
    DataSet qryFirmaAdres{this};
    DataSource dsFirmaAdres{this};
    DataSet qryFirmaBanka{this};
    DataSource dsFirmaBanka{this};
    DataSet qryAyarlar{this};
    DataSource dsAyarlar{this};
    DataSet qryAnket{this};
    DataSource dsAnket{this};
    DataSet qryAnketSoru{this};
    DataSource dsAnketSoru{this};
    DataSet qryAktivite{this};
    DataSource dsAktivite{this};
    DataSet qryAnketCevap{this};
    DataSource dsAnketCevap{this};
    DataSet qrySFD{this};
    DataSource dsSFD{this};
    DataSet qrySFDHareket{this};
    DataSource dsSFDHareket{this};
    DataSet qryZimmet{this};
    DataSource dsZimmet{this};
    DataSet qryArac{this};
    DataSource dsArac{this};
    DataSet qryUrunDemirbas{this};
    DataSource dsUrunDemirbas{this};
    DataSet qryAracBakim{this};
    DataSource dsAracBakim{this};
    DataSet qryAracBakPlaka{this};
    DataSource dsAracBakPlaka{this};

Q_SIGNALS:
    void btnMusteriKaydetEnabledChanged(bool enabled);
    void btnFirmaKaydetEnabledChanged(bool enabled);
    void btnPersonelKaydetEnabledChanged(bool enabled);
    void btnAracKaydetEnabledChanged(bool enabled);
    void btnAracBakimKaydet2EnabledChanged(bool enabled);

private:
    void defineQueries();

    bool m_btnMusteriKaydet = false;
    bool m_btnFirmaKaydet = false;
    bool m_btnPersonelKaydet = false;
    bool m_btnAracKaydet = false;
    bool m_btnAracBakimKaydet2 = false;
};

// The program's one instance, set by its constructor.
extern TDmGenel *DmGenel;
