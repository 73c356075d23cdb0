/*
 * Turns a Firebird status vector into an SqlError. fromStatus gathers the server's formatted lines
 * through fb_interpret as message and details, and readVector walks the same vector into engine
 * codes with their arguments. classify then picks one SqlErrorKind from those codes in a fixed
 * order of checks. userTextFor builds a Turkish sentence for that kind, naming the table,
 * constraint, index and key value when the server gave them. kindText is the fallback sentence for
 * each kind, and located copies an error with a place put in front of its texts.
 */
#include "SqlError.h"

#include <ibase.h>

#include <initializer_list>

namespace {

// One engine code of a status vector with the arguments that follow it.
struct StatusEntry
{
    qint64 code = 0;
    QStringList args;
};

// Reads tag after tag until isc_arg_end. An isc_arg_gds tag opens a new entry, and the number and
// string arguments after it are added to that entry, so arguments that come before any gds code
// are dropped. Example: gds A, string "T", number 5, gds B gives entry A with args ["T", "5"] and
// entry B with none.
QList<StatusEntry> readVector(const intptr_t *status)
{
    QList<StatusEntry> entries;
    const ISC_STATUS *p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS tag = *p++;
        if (tag == isc_arg_warning)
            break; // warnings follow the error; they do not describe it
        if (tag == isc_arg_gds) {
            entries.append(StatusEntry{static_cast<qint64>(*p++), {}});
            continue;
        }
        QString arg;
        if (tag == isc_arg_number) {
            arg = QString::number(static_cast<qint64>(*p++));
        } else if (tag == isc_arg_string || tag == isc_arg_interpreted) {
            // These tags carry a pointer to NUL-terminated text in the vector slot itself.
            arg = QString::fromUtf8(reinterpret_cast<const char *>(*p++));
        } else if (tag == isc_arg_cstring) {
            // A counted string takes two slots, its length and then its pointer, so both are
            // consumed here.
            const auto length = static_cast<qsizetype>(*p++);
            arg = QString::fromUtf8(reinterpret_cast<const char *>(*p++), length);
        } else {
            // Each of these tags is followed by one value slot, which is skipped so the walk stays
            // aligned on the next tag.
            ++p; // sql state, operating system codes: not needed to classify
            continue;
        }
        if (!entries.isEmpty())
            entries.last().args.append(arg);
    }
    return entries;
}

// Returns the first entry, in vector order, whose code is any of `codes`, or null. The pointer
// points into `entries` and is valid only while that list lives.
const StatusEntry *findEntry(const QList<StatusEntry> &entries, std::initializer_list<qint64> codes)
{
    for (const StatusEntry &entry : entries) {
        for (qint64 code : codes) {
            if (entry.code == code)
                return &entry;
        }
    }
    return nullptr;
}

QString argument(const StatusEntry *entry, int index)
{
    // A null entry or a missing argument gives an empty string, so callers can pass findEntry's
    // result straight in without checking it.
    return entry && index < entry->args.size() ? entry->args.at(index) : QString();
}

// The first group that matches wins, so the order of the checks decides the kind. Example: a
// vector holding both isc_update_conflict and isc_lock_conflict is UpdateConflict. The generic
// isc_network_error is tested only after the connect codes, so a failed connect that also carries
// it stays CannotConnect.
SqlErrorKind classify(const QList<StatusEntry> &e)
{
    // The connection kinds come first: a dead line makes every other code moot.
    if (findEntry(e, {isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost, isc_att_shutdown,
                      isc_shutdown}))
        return SqlErrorKind::ConnectionLost;
    if (findEntry(e, {isc_net_connect_err, isc_net_connect_listen_err, isc_net_lookup_err}))
        return SqlErrorKind::CannotConnect;
    if (findEntry(e, {isc_network_error}))
        return SqlErrorKind::ConnectionLost;
    // An I/O error means the file is in use only when its first argument is the text "lock"; other
    // I/O errors fall through to the later checks.
    const StatusEntry *io = findEntry(e, {isc_io_error});
    if (findEntry(e, {isc_already_opened, isc_lock_dir_access, isc_lockmanerr})
        || (io && argument(io, 0) == QLatin1String("lock")))
        return SqlErrorKind::DatabaseInUse;
    if (findEntry(e, {isc_read_only_database}))
        return SqlErrorKind::ReadOnlyDatabase;
    if (findEntry(e, {isc_unique_key_violation, isc_no_dup}))
        return SqlErrorKind::UniqueViolation;
    if (findEntry(e, {isc_foreign_key, isc_foreign_key_target_doesnt_exist, isc_foreign_key_references_present}))
        return SqlErrorKind::ForeignKeyViolation;
    if (findEntry(e, {isc_update_conflict}))
        return SqlErrorKind::UpdateConflict;
    if (findEntry(e, {isc_lock_conflict, isc_lock_timeout, isc_deadlock}))
        return SqlErrorKind::LockConflict;
    if (findEntry(e, {isc_string_truncation, isc_trunc_limits}))
        return SqlErrorKind::StringTruncation;
    if (findEntry(e, {isc_numeric_out_of_range, isc_exception_integer_overflow, isc_exception_float_overflow}))
        return SqlErrorKind::NumericOverflow;
    return SqlErrorKind::Other;
}

// "table "X", constraint "Y", value (...)" in Turkish, from what the server named.
QString namedParts(const QString &table, const QString &constraint, const QString &index, const QString &key)
{
    // Parts come in the order table, then constraint or index, then key value. Empty pieces are
    // skipped, so all-empty input yields an empty string.
    QStringList parts;
    if (!table.isEmpty())
        parts << QStringLiteral("\"%1\" tablosu").arg(table);
    // A constraint name wins: the index name is added only when the server named no constraint.
    if (!constraint.isEmpty())
        parts << QStringLiteral("\"%1\" kısıtı").arg(constraint);
    else if (!index.isEmpty())
        parts << QStringLiteral("\"%1\" dizini").arg(index);
    if (!key.isEmpty())
        parts << QStringLiteral("değer %1").arg(key);
    return parts.join(QStringLiteral(", "));
}

QString sentence(const QString &head, const QString &parts)
{
    // Example: head "H" with no parts gives "H."; with parts "P" it gives "H: P.".
    return parts.isEmpty() ? head + QLatin1Char('.') : head + QStringLiteral(": ") + parts + QLatin1Char('.');
}

QString userTextFor(SqlErrorKind kind, const QList<StatusEntry> &e)
{
    // The duplicate or referenced key value is read up front for every kind, but only the two
    // key-violation sentences use it.
    const QString key = argument(findEntry(e, {isc_idx_key_value}), 0);
    switch (kind) {
    case SqlErrorKind::StringTruncation: {
        const StatusEntry *limits = findEntry(e, {isc_trunc_limits});
        // Both arguments are needed, the allowed count first and then the given one, because they
        // fill %1 and %2. With fewer, the code falls back to kindText.
        if (limits && limits->args.size() >= 2) {
            return QStringLiteral("Metin çok uzun: en fazla %1 karakter alınabilir (%2 karakter girildi).")
                .arg(limits->args.at(0), limits->args.at(1));
        }
        break;
    }
    case SqlErrorKind::UniqueViolation: {
        // The unique-key code carries the constraint name first and the table second. The
        // duplicate-index code carries only the index name, which namedParts uses when no
        // constraint name came.
        const StatusEntry *unique = findEntry(e, {isc_unique_key_violation});
        const StatusEntry *duplicate = findEntry(e, {isc_no_dup});
        return sentence(QStringLiteral("Aynı değere sahip bir kayıt zaten var"),
                        namedParts(argument(unique, 1), argument(unique, 0), argument(duplicate, 0), key));
    }
    case SqlErrorKind::ForeignKeyViolation: {
        const StatusEntry *foreign = findEntry(e, {isc_foreign_key});
        const QString parts = namedParts(argument(foreign, 1), argument(foreign, 0), {}, key);
        // The two specific foreign-key cases are tested in this order; a vector with neither gets
        // the generic mismatch sentence.
        if (findEntry(e, {isc_foreign_key_references_present}))
            return sentence(QStringLiteral("Bu kayda bağlı başka kayıtlar var, önce onlar silinmeli"), parts);
        if (findEntry(e, {isc_foreign_key_target_doesnt_exist}))
            return sentence(QStringLiteral("Bağlı olduğu kayıt bulunamadı"), parts);
        return sentence(QStringLiteral("Kayıt, başka bir tablodaki bağlantısına uymuyor"), parts);
    }
    default:
        break;
    }
    return SqlError::kindText(kind);
}

} // namespace

// Other, and any kind without its own case, falls through to the general "operation failed"
// sentence.
QString SqlError::kindText(SqlErrorKind kind)
{
    switch (kind) {
    case SqlErrorKind::StringTruncation:
        return QStringLiteral("Metin çok uzun: girilen değer alanına sığmıyor.");
    case SqlErrorKind::NumericOverflow:
        return QStringLiteral("Sayı aralık dışında: girilen değer alanına sığmıyor.");
    case SqlErrorKind::UpdateConflict:
        return QStringLiteral("Bu kayıt başka bir kullanıcı tarafından değiştiriliyor ya da az önce değiştirildi. "
                              "Kaydı yeniden okuyup tekrar deneyin.");
    case SqlErrorKind::LockConflict:
        return QStringLiteral("Kayıt, başka bir kullanıcının süren işlemi tarafından kilitli. "
                              "Biraz sonra yeniden deneyin.");
    case SqlErrorKind::ConnectionLost:
        return QStringLiteral("Veritabanı sunucusuyla bağlantı koptu. Bağlantının yeniden kurulması gerekiyor.");
    case SqlErrorKind::CannotConnect:
        return QStringLiteral("Veritabanı sunucusuna bağlanılamadı. Sunucunun çalıştığını ve ağ bağlantısını "
                              "denetleyin.");
    case SqlErrorKind::DatabaseInUse:
        return QStringLiteral("Veritabanı dosyası başka bir program tarafından kullanılıyor, açılamadı.");
    case SqlErrorKind::ReadOnlyDatabase:
        return QStringLiteral("Veritabanı salt okunur, değişiklik kaydedilemedi.");
    case SqlErrorKind::UniqueViolation:
        return QStringLiteral("Aynı değere sahip bir kayıt zaten var.");
    case SqlErrorKind::ForeignKeyViolation:
        return QStringLiteral("Kayıt, başka bir tablodaki bağlantısına uymuyor.");
    case SqlErrorKind::Other:
        break;
    }
    return QStringLiteral("Veritabanı işlemi yapılamadı.");
}

SqlError SqlError::fromStatus(const intptr_t *status, const QString &context)
{
    QStringList lines;
    const ISC_STATUS *vector = status;
    char buffer[1024];
    // fb_interpret formats one message per call, moves `vector` past it and returns its length.
    // The loop therefore ends at the first zero return, and each line is capped by the 1024-byte
    // buffer.
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0) {
        const QString line = QString::fromUtf8(buffer).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    const QString serverText = lines.join(QLatin1Char('\n'));
    QString message = serverText;
    if (message.isEmpty())
        message = context.isEmpty() ? QStringLiteral("Veritabanı hatası") : context;
    const int sqlCode = static_cast<int>(isc_sqlcode(status));
    // The first code after the vector's leading tag is kept as the engine code. The full list of
    // codes is kept as well.
    const long engineCode = status[1];
    SqlError error(message, sqlCode, engineCode);

    const QList<StatusEntry> entries = readVector(status);
    for (const StatusEntry &entry : entries)
        error.m_codes.append(entry.code);
    // The kind and the user text come from the parsed entries. Details always hold the server's
    // own text, possibly empty, while the user text replaces the constructor's default, which was
    // the message.
    error.m_kind = classify(entries);
    error.m_details = serverText;
    error.m_userText = userTextFor(error.m_kind, entries);
    return error;
}

// The prefix goes onto the message and the user text but not onto the details. Example: `where`
// "Satır 3" with user text U gives "Satır 3: U". Kind, codes and parameter are copied so callers
// still classify the copy the same way.
SqlError SqlError::located(const QString &where) const
{
    const QString prefix = where + QStringLiteral(": ");
    SqlError copy(prefix + m_message, m_sqlCode, m_engineCode);
    copy.m_userText = prefix + m_userText;
    copy.m_details = m_details;
    copy.m_kind = m_kind;
    copy.m_codes = m_codes;
    copy.m_parameter = m_parameter;
    return copy;
}
