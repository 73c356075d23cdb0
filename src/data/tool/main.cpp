/*
 * Runs DbTool on the command-line arguments and returns its exit code as the process status.
 */
#include "data/DbTool.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return DbTool::run(app.arguments(), out, err);
}
