#pragma once

#include <QStringList>
#include <QTextStream>

// The database tool's commands (teknik-servis-db): create databases and store
// the connection settings the program starts with. Returns the exit code.
namespace DbTool {
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
QString usage();
} // namespace DbTool
