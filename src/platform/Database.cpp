/*
 * Opens SQLite files on separately named Qt connections, hardens user files and registers the
 * query functions, then answers schema questions and turns failures into AppErrors. Database::open
 * returns a shared owner whose destructor closes and removes the connection, and connection()
 * looks that connection up by name on each call. hasOwnSchema walks sqlite_master with the helpers
 * above it. Failures reach the user through the databaseError overloads: the QSqlError one feeds
 * the result-code one, which feeds the text one.
 */
#include "platform/Database.h"

#include "platform/JetSql.h"
#include "platform/Schema.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace stelvane {

namespace {

QString nextConnectionName()
{
    // An atomic counter keeps connection names unique even when databases are opened from several
    // threads.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("stelvane-db-%1").arg(++counter);
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Only the QSQLITE driver hands out its handle as a sqlite3* in the variant; any other type
    // gives null instead of a pointer read from the wrong type.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

} // namespace

sqlite3* Database::handle() const
{
    return nativeHandle(connection());
}

Result<std::shared_ptr<Database>> Database::open(const QString& path, Mode mode)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return AppError::make(AppError::FileNotFound,
                              QStringLiteral("File not found: %1").arg(path));

    const QString name = nextConnectionName();
    // The owner exists before the connection is added, so every early return below drops it and
    // its destructor removes the connection again.
    std::shared_ptr<Database> database(new Database(name, info.absoluteFilePath()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(info.absoluteFilePath());
    // Read-only means no write bit for owner, group or others; a single write bit keeps the file
    // writable.
    const bool markedReadOnly =
        !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    if (mode == Mode::Catalog || markedReadOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return databaseError(db.lastError());

    sqlite3* handle = nativeHandle(db);
    if (!handle)
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("The database driver is not SQLite"));
    if (mode == Mode::Catalog) {
        // The catalog is read whole by filtered queries: mapping it saves a
        // copy of every page.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    }
    if (mode == Mode::UserFile) {
        // Defensive mode turns off SQLite features that let SQL corrupt the file, such as writing
        // the schema table directly.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    }
    if (!jetsql::registerFunctions(handle))
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("Cannot register the query functions"));
    // Reading the schema here turns a file that is not a database into an
    // error now rather than at the first query.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return databaseError(probe.lastError());
    return database;
}

Database::Database(QString connectionName, QString path)
    : m_connectionName(std::move(connectionName)), m_path(std::move(path))
{}

Database::~Database()
{
    {
        // The connection copy lives in its own scope so that it is gone before removeDatabase,
        // which Qt wants called with no copy of the connection still alive.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::hasTable(const QString& table, const QStringList& columns) const
{
    const QSqlDatabase db = connection();
    // AllTables also lists views and system tables, so those names pass this test too.
    if (!db.tables(QSql::AllTables).contains(table, Qt::CaseInsensitive))
        return false;
    const QSqlRecord record = db.record(table);
    for (const QString& column : columns)
        if (record.indexOf(column) < 0)
            return false;
    return true;
}

namespace {

bool isStatisticsTable(const QString& name)
{
    return name.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("sqlite_stat4"), Qt::CaseInsensitive) == 0;
}

// The table's columns, case-insensitively, all of them stored (no hidden or
// generated column).
bool hasExactlyColumns(const QSqlDatabase& db, const QString& table, const QStringList& columns)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?)"));
    q.addBindValue(table);
    if (!q.exec())
        return false;
    QStringList found;
    while (q.next()) {
        // A nonzero hidden flag marks a hidden column of a virtual table or a generated column.
        if (q.value(1).toInt() != 0)
            return false;
        found << q.value(0).toString().toLower();
    }
    QStringList wanted;
    for (const QString& c : columns)
        wanted << c.toLower();
    // Both sides are sorted and lower-cased, so order and case do not matter: the wanted columns
    // Name and RA match a table declared with ra and name.
    found.sort();
    wanted.sort();
    return found == wanted;
}

// An index whose keys are columns of its table: no expression, no WHERE.
bool isPlainIndex(const QSqlDatabase& db, const QString& table, const QString& index)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT partial FROM pragma_index_list(?) WHERE name = ?"));
    q.addBindValue(table);
    q.addBindValue(index);
    if (!q.exec() || !q.next() || q.value(0).toInt() != 0)
        return false;
    // A key column with a negative cid is an expression or the rowid rather than a stored column.
    q.prepare(QStringLiteral("SELECT count(*) FROM pragma_index_xinfo(?) WHERE key AND cid < 0"));
    q.addBindValue(index);
    return q.exec() && q.next() && q.value(0).toInt() == 0;
}

} // namespace

bool Database::hasOwnSchema(const QString& table, const QStringList& columns) const
{
    const QSqlDatabase db = connection();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
        return false;
    bool tableFound = false;
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString owner = q.value(2).toString();
        // tbl_name names the table an index belongs to, which decides whether an index row is
        // allowed.
        const bool ofTable = owner.compare(table, Qt::CaseInsensitive) == 0;
        if (type == QLatin1String("table") && name.compare(table, Qt::CaseInsensitive) == 0) {
            // A virtual table runs a module's code in place of storage.
            if (!q.value(3).toString().startsWith(QLatin1String("CREATE TABLE"),
                                                  Qt::CaseInsensitive))
                return false;
            tableFound = true;
        } else if (type == QLatin1String("table") && isStatisticsTable(name)) {
            continue;
        } else if (type == QLatin1String("index") && ofTable) {
            if (!isPlainIndex(db, table, name))
                return false;
        } else {
            // Anything else in the schema, a trigger, a view, another table or an index of another
            // table, rejects the file.
            return false;
        }
    }
    if (!tableFound || !hasExactlyColumns(db, table, columns))
        return false;
    // The program finds its rows by rowid.
    QSqlQuery rowid(db);
    // A WITHOUT ROWID table fails this query.
    return rowid.exec(QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(schema::quoted(table)));
}

Status inTransaction(const QSqlDatabase& db, const std::function<Status()>& fn)
{
    // A copy, because transaction, commit and rollback are not const; it shares the same named
    // connection.
    QSqlDatabase conn = db;
    if (!conn.transaction())
        return databaseError(conn.lastError());
    Status failure = fn();
    if (failure) {
        // The rollback's own result is ignored; the failure from fn is what is returned.
        conn.rollback();
        return failure;
    }
    return commitTransaction(conn);
}

Status commitTransaction(const QSqlDatabase& db)
{
    QSqlDatabase conn = db;
    if (conn.commit())
        return std::nullopt;
    // Qt words a failed COMMIT itself and keeps none of SQLite's code, so
    // the code comes from the connection, before the rollback's own failure
    // replaces it (a full disk has already rolled the transaction back).
    sqlite3* handle = nativeHandle(conn);
    const AppError error =
        handle ? databaseError(sqlite3_extended_errcode(handle), conn.lastError().text())
               : databaseError(conn.lastError());
    conn.rollback();
    return error;
}

AppError databaseError(const QSqlError& error)
{
    bool isCode = false;
    const int code = error.nativeErrorCode().toInt(&isCode);
    // A native code that is not a number falls back to SQLITE_ERROR, which keeps the driver's
    // text.
    return databaseError(isCode ? code : SQLITE_ERROR, error.text());
}

AppError databaseError(int sqliteCode, const QString& text)
{
    // The extended codes (a read-only folder, a file moved away, ...) keep
    // their primary code in the low byte.
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return databaseError(QStringLiteral("The disk is full"));
    // An extended read-only code, such as one for a database file moved away, reaches this case
    // through the mask.
    case SQLITE_READONLY:
        return databaseError(QStringLiteral("The list file cannot be written"));
    default:
        return databaseError(text);
    }
}

AppError databaseError(const QString& text)
{
    // Trimmed so a trailing newline or space from the driver does not reach the error box.
    return AppError::make(AppError::DatabaseError, text.trimmed());
}

} // namespace stelvane
