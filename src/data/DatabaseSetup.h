#pragma once

#include "controls/sql/SqlConnection.h"

#include <QString>
#include <QStringList>

// Creates the program's databases from the schema scripts built into it.
namespace DatabaseSetup {

// The text of a built-in script: "main", "seed", "demo" or "photo".
QString script(const QString &name);

// Creates the main database with its tables and day-one data (and the demo data
// when asked). Refuses an existing file and a folder. On any failure nothing is
// left behind: a file database is built under a temporary name beside the target
// and renamed into place only when complete; through a server it is built in
// place, checked, and dropped on failure. Throws SqlError with the reason.
void createMainDatabase(const ConnectionParams &params, bool withDemo);

// Creates the photo database with its stored procedure; same rules.
void createPhotoDatabase(const ConnectionParams &params);

// A new temporary name beside `target` (".name.part-<pid>-<n>") for a file that is
// written there and renamed into place only when complete; what killed runs left
// for the same target is removed first.
QString partPathBeside(const QString &target);

// The tables the main schema script creates, upper case, in script order.
QStringList mainTables();
// Of those, the ones the attached database lacks.
QStringList missingMainTables(SqlConnection &connection);
// Throws SqlError (in Turkish) unless the attached database holds every table of
// the main schema: a foreign, empty or half-built database is no main database.
void checkMainSchema(SqlConnection &connection);

// Columns later versions added to tables of the main schema, as "TABLE.COLUMN".
QStringList addedColumns();
// Adds the columns of addedColumns() an older database lacks (nullable, no data
// touched); returns what it added. Running it again adds nothing. Throws SqlError
// when the user may not alter the tables.
QStringList upgradeMainSchema(SqlConnection &connection);
// Tables, sequences, indexes and triggers later versions added (an older database lacks
// them; upgradeMainSchema creates them and returns their names after the columns).
QStringList addedObjects();

} // namespace DatabaseSetup
