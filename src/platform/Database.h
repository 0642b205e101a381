#pragma once

#include "platform/AppError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;

namespace stelvane {

// One open SQLite database on its own Qt connection, closed and removed when
// the object goes. The query functions of the classic dialect are registered
// on it (see JetSql).
class Database
{
public:
    enum class Mode
    {
        // The supplied catalog: opened read-only.
        Catalog,
        // Files users bring or keep (lists, the user catalog): writable, with
        // the schema untrusted so that a file's triggers or views cannot run
        // the program's functions or change other data unseen.
        UserFile,
    };

    // A missing file is reported, never created. A user file marked
    // read-only (no write permission for anyone) is opened for reading only,
    // also where the superuser could write it, as a file the system will not
    // let this user write is: a write to it then fails with the plain reason.
    static Result<std::shared_ptr<Database>> open(const QString& path, Mode mode);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase connection() const;
    QString path() const { return m_path; }
    // The connection's SQLite handle, for readers that step statements
    // themselves (the keyset record set); null when the driver is not SQLite.
    sqlite3* handle() const;

    // Whether the database has a table (or view) of that name with at least
    // the given columns.
    bool hasTable(const QString& table, const QStringList& columns = {}) const;

    // Whether the schema is exactly what the program makes for a file of
    // its own: the table (a plain table, not a view) with exactly these
    // columns, and beside it nothing but indexes on plain columns of that
    // table and the statistics tables. A trigger, a view, an expression or
    // partial index or any other table make it someone else's file, whose
    // schema could act when the program writes a row.
    bool hasOwnSchema(const QString& table, const QStringList& columns) const;

private:
    Database(QString connectionName, QString path);

    QString m_connectionName;
    QString m_path;
};

using DatabasePtr = std::shared_ptr<Database>;

// Runs fn inside one transaction; rolls back when fn reports a failure or
// the commit fails.
Status inTransaction(const QSqlDatabase& db, const std::function<Status()>& fn);
// Commits the connection's open transaction. A commit that fails is rolled
// back and its failure returned in the words of any other write: a disk that
// fills up as the changes are written is "The disk is full". Every
// transaction the program writes in ends here.
Status commitTransaction(const QSqlDatabase& db);

// An AppError from a failed command of a query or connection: the
// database's own words, except for a write the file's place refuses, which
// the user is told in plain words: "The disk is full", "The list file cannot
// be written". Every database failure the program reports passes here.
AppError databaseError(const QSqlError& error);
// The same from SQLite's own result code (primary or extended) and message.
AppError databaseError(int sqliteCode, const QString& text);
// A database failure the program words itself.
AppError databaseError(const QString& text);

} // namespace stelvane
