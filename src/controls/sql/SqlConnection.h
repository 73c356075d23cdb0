#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <cstdint>
#include <memory>

class SqlError;
class SqlStatementCache;
class SqlTransaction;

// Connection settings. An empty server opens the database file with the embedded
// engine inside this process; "host" or "host/port" goes through a Firebird server.
struct ConnectionParams
{
    QString server;
    QString database;
    QString userName = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");
};

// A connection to one Firebird database through the client library.
class SqlConnection : public QObject
{
    Q_OBJECT

public:
    explicit SqlConnection(QObject *parent = nullptr);
    ~SqlConnection() override;

    const ConnectionParams &params() const { return m_params; }
    void setParams(const ConnectionParams &params) { m_params = params; }
    void setServer(const QString &server) { m_params.server = server; }
    void setDatabase(const QString &database) { m_params.database = database; }
    void setUserName(const QString &userName) { m_params.userName = userName; }
    void setPassword(const QString &password) { m_params.password = password; }
    QString server() const { return m_params.server; }
    QString database() const { return m_params.database; }
    QString userName() const { return m_params.userName; }
    QString password() const { return m_params.password; }

    // Throws SqlError with the server's message when the attach fails.
    void connect();
    // A bare attachment with `params`, owned by the caller; throws SqlError.
    static unsigned int attach(const ConnectionParams &params);
    void disconnect();
    // Attached, or lost and waiting to attach again at the next transaction.
    bool isConnected() const { return m_handle != 0 || m_lost; }
    // The server or network went away under this attachment: the next
    // transaction attaches again first (and fails while the server is away).
    bool isLost() const { return m_lost; }
    // Gives up the current attachment (dead or alive, ignoring its errors) and
    // attaches again with the same settings.
    void reconnect();

    // The error a failed client call reported; notes a lost attachment first.
    SqlError errorFromStatus(const intptr_t *status);

    // Creates the database described by `params` (it must not exist yet) and
    // leaves this connection attached to it.
    void createDatabase(int pageSize = 8192);
    // Removes the attached database file; the connection is closed afterwards.
    void dropDatabase();

    // "host:path", "host/port:path" or the path alone for the embedded engine.
    static QString connectionString(const QString &server, const QString &database);

    // Executes one statement in a transaction of its own and commits it; returns
    // the number of rows inserted, updated or deleted.
    int execute(const QString &sql, const QVariantList &params = {});
    // Executes one statement with named parameters (":NAME").
    int execute(const QString &sql, const QVariantHash &namedParams);
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // The next value of a generator (sequence).
    qint64 nextGeneratorValue(const QString &generator);
    // "GEN_ID(<generator>, 1)" for a statement text; throws SqlError for a name that
    // is not a plain identifier.
    static QString generatorCall(const QString &generator);
    // Names of the computed (derived) columns of a table, upper case.
    QStringList computedColumns(const QString &table);
    // Whether an INSERT's RETURNING gives a new row of the table as it stands once
    // committed: a table (not a view) with no trigger that runs after the write.
    bool insertReturnsStoredRow(const QString &table);

    // Statements kept prepared on this attachment (SqlStatement::Reuse::Cached); they
    // go with the attachment: at a disconnect and when it is given up after an outage.
    SqlStatementCache &statementCache() { return *m_statements; }
    // Changes whenever an attachment is made or given up.
    quint64 attachmentNumber() const { return m_attachmentNumber; }

    unsigned int *handle() { return &m_handle; }

Q_SIGNALS:
    void connectedChanged(bool connected);
    // Emitted once when a call finds the attachment dead.
    void connectionLost();

private:
    // Detaches without a signal; a dead attachment's errors are expected.
    void releaseHandle();
    bool readInsertReturnsStoredRow(SqlTransaction &transaction, const QString &table);

    ConnectionParams m_params;
    unsigned int m_handle = 0;
    bool m_lost = false;
    QHash<QString, QStringList> m_computedColumns;
    QHash<QString, bool> m_insertReturnsStoredRow;
    std::unique_ptr<SqlStatementCache> m_statements;
    QTimer m_idleStatements; // frees kept statements nobody used for a while
    quint64 m_attachmentNumber = 0;
};

// A transaction on a connection, never waiting for a lock (a row another desktop
// is writing fails the save at once): a read-only snapshot for queries (the rows
// and texts as they stood at its start, kept for it however others change them),
// a read-committed, record-version one for writes. An active transaction is
// rolled back when the object is destroyed.
class SqlTransaction
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    explicit SqlTransaction(SqlConnection &connection, Mode mode = Mode::ReadWrite);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_handle != 0; }
    // Starts again after commit or rollback, in the same mode.
    void restart();

    SqlConnection &connection() { return m_connection; }
    unsigned int *handle() { return &m_handle; }

private:
    void start();

    SqlConnection &m_connection;
    Mode m_mode;
    unsigned int m_handle = 0;
};
