/*
 * Splits an isql-style script into statements, each with the line it starts on, and runs them over
 * one connection. split scans the text one character at a time, skipping comments, keeping quoted
 * texts whole and following SET TERM. run executes each statement with isc_dsql_execute_immediate
 * in one read-write transaction, commits and restarts it after every definition and at every
 * COMMIT statement, and commits once at the end. A failing statement throws the server's error
 * with its line, and the script name, in front.
 */
#include "SqlScript.h"
#include "SqlStatement.h"

#include "SqlConnection.h"
#include "SqlError.h"

#include <ibase.h>

#include <QRegularExpression>

namespace {

bool isDefinition(const QString &statement)
{
    // Matched against the trimmed statement text from split, without regard to case. The \b keeps
    // words such as "CREATED" from matching, and SET GENERATOR allows any whitespace between its
    // two words.
    static const QRegularExpression head(
        QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return head.match(statement).hasMatch();
}

} // namespace

QList<SqlScript::Statement> SqlScript::split(const QString &script)
{
    // A SET TERM line itself still ends with the old terminator. Example: after "SET TERM ^ ;",
    // later statements end with "^" and ";" becomes ordinary text.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<Statement> statements;
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto append = [&](QStringView piece) {
        if (current.isEmpty() && piece.trimmed().isEmpty())
            return;
        if (current.isEmpty())
            startLine = line;
        current += piece;
    };

    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\n')) {
            append(QStringView(script).mid(i, 1));
            ++line;
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // The scan stops at the newline without consuming it, so the next round still counts
            // that line.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw SqlError(QStringLiteral("Satır %1: kapanmamış açıklama.").arg(line));
            // The newlines inside the comment are counted so later line numbers stay right, and
            // the comment becomes one space so the words around it stay apart.
            line += static_cast<int>(QStringView(script).mid(i, end - i).count(QLatin1Char('\n')));
            i = end + 2;
            append(u" ");
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside the text is kept as part of it. The whole quoted span is
            // appended at once, so a terminator inside quotes never ends a statement.
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    throw SqlError(QStringLiteral("Satır %1: kapanmamış tırnak.").arg(line));
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const QStringView quoted = QStringView(script).mid(i, j + 1 - i);
            append(quoted);
            line += static_cast<int>(quoted.count(QLatin1Char('\n')));
            i = j + 1;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            const QString text = current.trimmed();
            current.clear();
            i += terminator.size();
            // An empty statement, such as the second ";" in ";;", is skipped.
            if (text.isEmpty())
                continue;
            const QRegularExpressionMatch term = setTerm.match(text);
            if (term.hasMatch()) {
                terminator = term.captured(1);
                continue;
            }
            statements.append({text, startLine});
        } else {
            append(QStringView(script).mid(i, 1));
            ++i;
        }
    }
    // Text left over without a terminator is an error, reported at the line where that text
    // starts.
    if (!current.trimmed().isEmpty())
        throw SqlError(QStringLiteral("Satır %1: komut \"%2\" ile bitmiyor.").arg(startLine).arg(terminator));
    return statements;
}

void SqlScript::run(SqlConnection &connection, const QString &script, const QString &name)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QList<Statement> statements = split(script);
    // A script may change tables: statements kept prepared on them would hold them in use
    // and go on with their old form.
    connection.statementCache().clear();
    SqlTransaction transaction(connection);
    for (const Statement &statement : statements) {
        // COMMIT is never sent to the server: the transaction is committed here and restarted for
        // the following statements.
        if (commit.match(statement.text).hasMatch()) {
            transaction.commit();
            transaction.restart();
            continue;
        }
        const QByteArray text = statement.text.toUtf8();
        ISC_STATUS_ARRAY status;
        if (isc_dsql_execute_immediate(status, connection.handle(), transaction.handle(), 0, text.constData(),
                                       SQL_DIALECT_V6, nullptr)) {
            const QString where = name.isEmpty() ? QStringLiteral("Satır %1").arg(statement.line)
                                                 : QStringLiteral("%1, satır %2").arg(name).arg(statement.line);
            // If this throws, the transaction object is destroyed and rolls back the statements
            // since the last commit, while definitions committed earlier stay in place.
            throw connection.errorFromStatus(status).located(where);
        }
        // Each definition is committed at once so the statements after it can use what it created
        // or changed.
        if (isDefinition(statement.text)) {
            transaction.commit();
            transaction.restart();
        }
    }
    transaction.commit();
}
