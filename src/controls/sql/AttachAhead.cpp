#include "AttachAhead.h"

#include "SqlError.h"

#include <ibase.h>

#include <mutex>
#include <optional>
#include <thread>

struct AttachAhead::State
{
    ConnectionParams params;
    isc_db_handle handle = 0;
    std::optional<SqlError> error;
    // Prepares the warm-up statements; nothing else touches the handle until it is joined.
    std::thread warmer;

    void join()
    {
        if (warmer.joinable())
            warmer.join();
    }
};

namespace {

std::mutex pendingMutex;
// The attachment waiting to be claimed; its AttachAhead holds it as well.
std::shared_ptr<AttachAhead::State> pendingState;

bool sameSettings(const ConnectionParams &a, const ConnectionParams &b)
{
    return a.server == b.server && a.database == b.database && a.userName == b.userName &&
           a.password == b.password;
}

// Prepares each statement once in a read-only transaction and drops it. A statement
// the server refuses is passed over: the program meets its error when it runs it.
void warmUp(isc_db_handle database, const QStringList &statements)
{
    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    static char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_nowait};
    if (isc_start_transaction(status, &transaction, 1, &database, static_cast<unsigned short>(sizeof readOnly),
                              readOnly))
        return;
    for (const QString &sql : statements) {
        isc_stmt_handle statement = 0;
        if (isc_dsql_allocate_statement(status, &database, &statement))
            break;
        const QByteArray text = sql.toUtf8();
        isc_dsql_prepare(status, &transaction, &statement, 0, text.constData(), SQL_DIALECT_V6, nullptr);
        isc_dsql_free_statement(status, &statement, DSQL_drop);
    }
    isc_rollback_transaction(status, &transaction);
}

} // namespace

AttachAhead::AttachAhead(const ConnectionParams &params, const QStringList &warmUpStatements)
    : d(std::make_shared<State>())
{
    d->params = params;
    {
        const std::lock_guard<std::mutex> lock(pendingMutex);
        if (pendingState)
            return; // one at a time: this one attaches nothing, connect() attaches as usual
        pendingState = d;
    }
    try {
        d->handle = SqlConnection::attach(params);
    } catch (const SqlError &error) {
        d->error = error;
        return;
    }
    if (warmUpStatements.isEmpty())
        return;
    // A thread of its own: the preparing overlaps whatever the caller builds meanwhile.
    d->warmer = std::thread([handle = d->handle, warmUpStatements] { warmUp(handle, warmUpStatements); });
}

AttachAhead::~AttachAhead()
{
    {
        const std::lock_guard<std::mutex> lock(pendingMutex);
        if (pendingState == d)
            pendingState.reset();
    }
    d->join();
    if (d->handle) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &d->handle);
    }
}

unsigned int AttachAhead::claim(const ConnectionParams &params)
{
    std::shared_ptr<State> state;
    {
        const std::lock_guard<std::mutex> lock(pendingMutex);
        if (!pendingState || !sameSettings(pendingState->params, params))
            return 0;
        state = std::move(pendingState);
    }
    state->join();
    if (state->error) {
        const SqlError error = *state->error;
        state->error.reset();
        throw error;
    }
    const isc_db_handle handle = state->handle;
    state->handle = 0;
    return handle;
}

bool AttachAhead::pending()
{
    const std::lock_guard<std::mutex> lock(pendingMutex);
    return pendingState != nullptr;
}
