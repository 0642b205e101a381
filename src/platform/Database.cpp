#include "platform/Database.h"

#include "platform/JetSql.h"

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
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("stelvane-db-%1").arg(++counter);
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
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
    std::shared_ptr<Database> database(new Database(name, info.absoluteFilePath()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(info.absoluteFilePath());
    if (mode == Mode::Catalog)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return databaseError(db.lastError().text());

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
        return databaseError(probe.lastError().text());
    return database;
}

Database::Database(QString connectionName, QString path)
    : m_connectionName(std::move(connectionName)), m_path(std::move(path))
{}

Database::~Database()
{
    {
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
    if (!db.tables(QSql::AllTables).contains(table, Qt::CaseInsensitive))
        return false;
    const QSqlRecord record = db.record(table);
    for (const QString& column : columns)
        if (record.indexOf(column) < 0)
            return false;
    return true;
}

Status inTransaction(const QSqlDatabase& db, const std::function<Status()>& fn)
{
    QSqlDatabase conn = db;
    if (!conn.transaction())
        return databaseError(conn.lastError().text());
    Status failure = fn();
    if (failure) {
        conn.rollback();
        return failure;
    }
    if (!conn.commit()) {
        const AppError error = databaseError(conn.lastError().text());
        conn.rollback();
        return error;
    }
    return std::nullopt;
}

AppError databaseError(const QString& text)
{
    return AppError::make(AppError::DatabaseError, text.trimmed());
}

} // namespace stelvane
