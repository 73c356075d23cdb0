#pragma once

#include "controls/sql/SqlConnection.h"

#include <QString>

// Creates the program's databases from the schema scripts built into it.
namespace DatabaseSetup {

// The text of a built-in script: "main", "seed", "demo" or "photo".
QString script(const QString &name);

// Creates the main database with its tables and day-one data (and the demo data
// when asked). Refuses an existing file. On any failure nothing is left behind.
// Throws SqlError with the server's message.
void createMainDatabase(const ConnectionParams &params, bool withDemo);

// Creates the photo database with its stored procedure; same rules.
void createPhotoDatabase(const ConnectionParams &params);

} // namespace DatabaseSetup
