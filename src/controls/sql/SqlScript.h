#pragma once

#include <QList>
#include <QString>

class SqlConnection;

// A script of SQL statements as isql reads it: ";" ends a statement unless
// "SET TERM" chose another terminator, comments and quoted texts are skipped,
// "COMMIT" commits. Definitions (CREATE, ALTER, ...) are committed as they run.
class SqlScript
{
public:
    struct Statement
    {
        QString text;
        int line = 0; // the line the statement starts on, from 1
    };

    // Throws SqlError for an unterminated comment, text or statement.
    static QList<Statement> split(const QString &script);
    // Runs every statement; throws SqlError naming the failing statement's line.
    static void run(SqlConnection &connection, const QString &script, const QString &name = {});
};
