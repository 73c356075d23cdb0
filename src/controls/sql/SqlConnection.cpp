/*
 * Holds one attachment to a Firebird database through the ibase C API, together with the
 * transactions that run on it. connect() takes a handle from AttachAhead when one was made with
 * the same settings and otherwise attaches itself; releaseHandle() frees the kept statements,
 * detaches and clears the per-table caches. Each change of attachment bumps m_attachmentNumber.
 * Failures go through errorFromStatus(), which marks the connection lost on the first
 * ConnectionLost, and the next SqlTransaction then reconnects before it starts. A SqlTransaction
 * starts in its constructor and rolls back in its destructor unless committed, so each one-shot
 * helper runs in a transaction of its own.
 */
#include "SqlConnection.h"

#include "AttachAhead.h"
#include "SqlError.h"
#include "SqlStatement.h"

#include <ibase.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

// Each entry is written as tag, one length byte, then the bytes; a 300-byte value sends only its
// first 255 bytes.
void appendDpbText(QByteArray &dpb, char tag, const QByteArray &value)
{
    // The parameter block stores lengths in one byte.
    const QByteArray clipped = value.left(255);
    dpb.append(tag);
    dpb.append(static_cast<char>(clipped.size()));
    dpb.append(clipped);
}

// Doubles each single quote for an SQL string literal: a'b becomes 'a''b'.
QString quoted(const QString &text)
{
    QString copy = text;
    copy.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + copy + QLatin1Char('\'');
}

} // namespace

SqlConnection::SqlConnection(QObject *parent) : QObject(parent), m_statements(std::make_unique<SqlStatementCache>())
{
    // A desktop left alone frees its kept statements, so it holds no table in use.
    m_idleStatements.setSingleShot(true);
    // The timer is single-shot; it re-arms itself with the idle limit for as long as statements
    // remain kept, so drops go on until the cache is empty.
    QObject::connect(&m_idleStatements, &QTimer::timeout, this, [this] {
        m_statements->dropIdle();
        if (m_statements->size() > 0)
            m_idleStatements.start(m_statements->idleLimit());
    });
    m_statements->setOnKept([this] {
        // The timer is started only when it is not already running, and only from the connection's
        // own thread, since a QTimer can be started only from its own thread.
        if (!m_idleStatements.isActive() && QThread::currentThread() == thread())
            m_idleStatements.start(m_statements->idleLimit() + 1000);
    });
}

SqlConnection::~SqlConnection()
{
    disconnect();
}

// A blank server gives a local path; " srv " with /data/x.fdb gives "srv:/data/x.fdb".
QString SqlConnection::connectionString(const QString &server, const QString &database)
{
    const QString host = server.trimmed();
    if (host.isEmpty())
        return database;
    return host + QLatin1Char(':') + database;
}

// An empty database name throws before the server is contacted. The caller owns the handle that is
// returned.
unsigned int SqlConnection::attach(const ConnectionParams &params)
{
    if (params.database.trimmed().isEmpty())
        throw SqlError(QStringLiteral("Veritabanı dosyası belirtilmedi."));
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    appendDpbText(dpb, isc_dpb_user_name, params.userName.toUtf8());
    appendDpbText(dpb, isc_dpb_password, params.password.toUtf8());
    appendDpbText(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    // isc_dpb_utf8_filename carries no value, hence the zero length byte; it makes the server read
    // the target below as UTF-8.
    dpb.append(static_cast<char>(isc_dpb_utf8_filename));
    dpb.append(static_cast<char>(0));

    const QByteArray target = connectionString(params.server, params.database).toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    if (isc_attach_database(status, static_cast<short>(target.size()), target.constData(), &handle,
                            static_cast<short>(dpb.size()), dpb.constData())) {
        throw SqlError::fromStatus(status);
    }
    return handle;
}

void SqlConnection::connect()
{
    // reconnect() runs releaseHandle() first, which clears m_lost, so its own call back into
    // connect() goes on to attach instead of looping.
    if (m_lost) {
        reconnect();
        return;
    }
    if (isConnected())
        return;
    // An attach begun ahead with these settings is taken instead of a second one.
    unsigned int handle = AttachAhead::claim(m_params);
    if (!handle)
        handle = attach(m_params);
    m_handle = handle;
    ++m_attachmentNumber;
    Q_EMIT connectedChanged(true);
}

void SqlConnection::disconnect()
{
    // When there is no connection, nothing is detached and no signal is emitted.
    if (!isConnected())
        return;
    releaseHandle();
    Q_EMIT connectedChanged(false);
}

void SqlConnection::releaseHandle()
{
    // Kept statements are freed while their attachment is still there to free them on.
    m_statements->clear();
    ++m_attachmentNumber;
    if (m_handle != 0) {
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = m_handle;
        // A dead attachment is released by the client all the same; a live one
        // that refuses (open transactions) is given up so the next connect starts afresh.
        if (isc_detach_database(status, &handle) && !m_lost)
            qWarning("detach: %s", qPrintable(SqlError::fromStatus(status).message()));
    }
    m_handle = 0;
    m_lost = false;
    // The per-table answers are cleared so that the next attachment asks the database again.
    m_computedColumns.clear();
    m_insertReturnsStoredRow.clear();
}

void SqlConnection::reconnect()
{
    // Announced once: retries while the server stays away change nothing.
    const bool wasConnected = m_handle != 0;
    // No signal is emitted here: on success connect() emits true, and on failure the handler below
    // emits false at most once.
    releaseHandle();
    try {
        connect();
    } catch (const SqlError &) {
        // Still away: the next action tries again.
        m_lost = true;
        if (wasConnected)
            Q_EMIT connectedChanged(false);
        throw;
    }
}

SqlError SqlConnection::errorFromStatus(const intptr_t *status)
{
    SqlError error = SqlError::fromStatus(status);
    // Only the first ConnectionLost on a live attachment sets m_lost and emits connectionLost;
    // later errors of the same kind just return.
    if (error.kind() == SqlErrorKind::ConnectionLost && isConnected() && !m_lost) {
        m_lost = true;
        Q_EMIT connectionLost();
    }
    return error;
}

void SqlConnection::createDatabase(int pageSize)
{
    if (isConnected())
        throw SqlError(QStringLiteral("Bağlantı açıkken yeni veritabanı oluşturulamaz."));
    if (m_params.database.trimmed().isEmpty())
        throw SqlError(QStringLiteral("Veritabanı dosyası belirtilmedi."));
    const QString target = connectionString(m_params.server, m_params.database);
    // The three texts fill %1..%3 in one pass, and the page size then fills %4.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 "
                                       "DEFAULT CHARACTER SET UTF8")
                            .arg(quoted(target), quoted(m_params.userName), quoted(m_params.password))
                            .arg(pageSize);
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    // With both handles zero, CREATE DATABASE attaches to the new database and returns that
    // attachment in `handle`, so it becomes the connection's attachment without connect().
    if (isc_dsql_execute_immediate(status, &handle, &transaction, 0, text.constData(), SQL_DIALECT_V6,
                                   nullptr)) {
        throw SqlError::fromStatus(status);
    }
    m_handle = handle;
    ++m_attachmentNumber;
    Q_EMIT connectedChanged(true);
}

void SqlConnection::dropDatabase()
{
    if (!isConnected())
        throw SqlError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    m_statements->clear();
    ++m_attachmentNumber;
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = m_handle;
    // On failure m_handle is kept and the connection stays attached; on success the drop has ended
    // the attachment, so nothing is detached.
    if (isc_drop_database(status, &handle))
        throw errorFromStatus(status);
    m_handle = 0;
    m_lost = false;
    m_computedColumns.clear();
    m_insertReturnsStoredRow.clear();
    Q_EMIT connectedChanged(false);
}

int SqlConnection::execute(const QString &sql, const QVariantList &params)
{
    // A write transaction; rowsAffected is read before the commit. If anything throws, the
    // destructor rolls the transaction back.
    SqlTransaction transaction(*this);
    SqlStatement statement(transaction);
    statement.prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        statement.bind(i, params.at(i));
    statement.execute();
    const int rows = statement.rowsAffected();
    transaction.commit();
    return rows;
}

int SqlConnection::execute(const QString &sql, const QVariantHash &namedParams)
{
    SqlTransaction transaction(*this);
    SqlStatement statement(transaction);
    statement.prepare(sql);
    for (auto it = namedParams.cbegin(); it != namedParams.cend(); ++it)
        statement.bind(it.key(), it.value());
    statement.execute();
    const int rows = statement.rowsAffected();
    transaction.commit();
    return rows;
}

QVariant SqlConnection::scalar(const QString &sql, const QVariantList &params)
{
    SqlTransaction transaction(*this, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        statement.bind(i, params.at(i));
    statement.execute();
    QVariant result;
    // Only the first column of the first row is read; with no row or no column the result is a
    // null QVariant.
    if (statement.next() && statement.columnCount() > 0)
        result = statement.value(0);
    transaction.commit();
    return result;
}

QString SqlConnection::generatorCall(const QString &generator)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // The name is pasted into SQL text, so only a letter followed by letters, digits, '_' or '$'
    // passes; a name with a space or a quote throws before any SQL is built.
    if (!identifier.match(generator).hasMatch())
        throw SqlError(QStringLiteral("Geçersiz anahtar üreteci adı: %1").arg(generator));
    return QStringLiteral("GEN_ID(%1, 1)").arg(generator);
}

qint64 SqlConnection::nextGeneratorValue(const QString &generator)
{
    const QString call = generatorCall(generator);
    // GEN_ID is evaluated outside transaction control, so a read-only transaction is enough.
    SqlTransaction transaction(*this, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(call), SqlStatement::Reuse::Cached);
    statement.execute();
    qint64 value = 0;
    if (statement.next())
        value = statement.value(0).toLongLong();
    while (statement.next()) {
    }
    transaction.commit();
    return value;
}

QStringList SqlConnection::computedColumns(const QString &table)
{
    // Names are looked up in upper case, and an empty list is cached as well, so a table without
    // computed columns is asked about only once per attachment.
    const QString key = table.toUpper();
    auto cached = m_computedColumns.constFind(key);
    if (cached != m_computedColumns.constEnd())
        return *cached;
    SqlTransaction transaction(*this, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    // TRIM removes the blanks the system tables pad names with.
    statement.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NOT NULL"));
    statement.bind(0, key);
    statement.execute();
    QStringList names;
    while (statement.next())
        names << statement.text(0);
    // Asked here, as a data set opens, rather than at its first save.
    if (!m_insertReturnsStoredRow.contains(key))
        m_insertReturnsStoredRow.insert(key, readInsertReturnsStoredRow(transaction, key));
    transaction.commit();
    // The columns are cached only after the commit succeeded.
    m_computedColumns.insert(key, names);
    return names;
}

bool SqlConnection::insertReturnsStoredRow(const QString &table)
{
    const QString key = table.toUpper();
    auto known = m_insertReturnsStoredRow.constFind(key);
    if (known != m_insertReturnsStoredRow.constEnd())
        return *known;
    SqlTransaction transaction(*this, SqlTransaction::Mode::ReadOnly);
    const bool returns = readInsertReturnsStoredRow(transaction, key);
    transaction.commit();
    m_insertReturnsStoredRow.insert(key, returns);
    return returns;
}

// Returns true only for a table (no view BLR) with no active trigger of even type. A table with
// one active type-2 trigger counts 1 and gives false, a view gives false, and an unknown name
// yields no row and so also gives false.
bool SqlConnection::readInsertReturnsStoredRow(SqlTransaction &transaction, const QString &table)
{
    // Triggers of even type numbers run after the write (single or several actions);
    // what they change in the row is not in the row RETURNING gives.
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral(
        "SELECT IIF(R.RDB$VIEW_BLR IS NULL, 1, 0), "
        "(SELECT COUNT(*) FROM RDB$TRIGGERS T WHERE T.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
        "AND COALESCE(T.RDB$TRIGGER_INACTIVE, 0) = 0 AND MOD(T.RDB$TRIGGER_TYPE, 2) = 0) "
        "FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = ?"));
    statement.bind(0, table);
    statement.execute();
    bool returns = false;
    if (statement.next())
        returns = statement.value(0).toInt() == 1 && statement.value(1).toLongLong() == 0;
    while (statement.next()) {
    }
    return returns;
}

// --- SqlTransaction --------------------------------------------------------

SqlTransaction::SqlTransaction(SqlConnection &connection, Mode mode) : m_connection(connection), m_mode(mode)
{
    // A failed start throws out of the constructor, so no transaction object exists to roll back.
    start();
}

SqlTransaction::~SqlTransaction()
{
    // Anything not committed or rolled back is rolled back here, and any error from that is
    // ignored.
    if (!isActive())
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    m_handle = 0;
}

void SqlTransaction::start()
{
    if (m_connection.isLost()) {
        // The next action after an outage attaches again by itself once the server is back.
        try {
            m_connection.reconnect();
        } catch (const SqlError &) {
            // A failed reconnect is reported as a plain ConnectionLost rather than as the server's
            // own message.
            throw SqlError(SqlErrorKind::ConnectionLost, SqlError::kindText(SqlErrorKind::ConnectionLost));
        }
    }
    if (!m_connection.isConnected())
        throw SqlError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    QByteArray tpb;
    tpb.append(static_cast<char>(isc_tpb_version3));
    if (m_mode == Mode::ReadOnly) {
        // A snapshot, not read-committed: the engine treats a read-only read-committed
        // transaction as finished from its start and may clear away a row version (with its
        // text blobs) that another desktop replaced after this one fetched it; through a
        // server, rows fetched ahead then fail with "BLOB not found".
        tpb.append(static_cast<char>(isc_tpb_read));
        tpb.append(static_cast<char>(isc_tpb_concurrency));
        tpb.append(static_cast<char>(isc_tpb_nowait));
    } else {
        tpb.append(static_cast<char>(isc_tpb_write));
        // Read-committed with rec_version reads the last committed version of a row instead of
        // waiting on another desktop's uncommitted change.
        tpb.append(static_cast<char>(isc_tpb_read_committed));
        tpb.append(static_cast<char>(isc_tpb_rec_version));
        // A row another desktop is writing fails the save at once rather than freezing this one.
        tpb.append(static_cast<char>(isc_tpb_nowait));
    }
    ISC_STATUS_ARRAY status;
    if (isc_start_transaction(status, &m_handle, 1, m_connection.handle(), static_cast<short>(tpb.size()),
                              tpb.constData())) {
        m_handle = 0;
        // The error goes through the connection so that a lost server marks the connection lost.
        throw m_connection.errorFromStatus(status);
    }
}

void SqlTransaction::commit()
{
    if (!isActive())
        return;
    ISC_STATUS_ARRAY status;
    // On failure m_handle stays set, so the destructor still tries a rollback.
    if (isc_commit_transaction(status, &m_handle))
        throw m_connection.errorFromStatus(status);
    m_handle = 0;
}

void SqlTransaction::rollback()
{
    if (!isActive())
        return;
    ISC_STATUS_ARRAY status;
    if (isc_rollback_transaction(status, &m_handle)) {
        // A transaction of a dead attachment is gone with it.
        const SqlError error = m_connection.errorFromStatus(status);
        // Any other rollback error is thrown with the handle left set.
        if (error.kind() != SqlErrorKind::ConnectionLost)
            throw error;
    }
    m_handle = 0;
}

void SqlTransaction::restart()
{
    // A new transaction starts only after commit() or rollback() ended the previous one; while one
    // is active this does nothing.
    if (!isActive())
        start();
}
