/*
 * Runs buildDatabases on the three directories given on the command line and prints any problem to
 * stderr; exits 2 on wrong usage, 1 on failure, else 0.
 */
#include "DatabaseBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    // args[0] is the program name, so four entries means exactly three directories.
    if (args.size() != 4) {
        err << "usage: stelvane-dbbuild <source-dir> <program-dir> <data-dir>\n";
        return 2;
    }
    const QString problem = stelvane::dbbuild::buildDatabases(args[1], args[2], args[3]);
    if (!problem.isEmpty()) {
        err << "stelvane-dbbuild: " << problem << "\n";
        return 1;
    }
    return 0;
}
