/*
 * Builds a user catalog database in a temporary data folder and reads it back for the tests
 * through short-lived SQLite connections of their own. The constructor makes the Data subfolder,
 * and writeObjects fills the catalog file there through writeUserCatalog. rowCount, storedValue
 * and setStoredValue each open, use and close their own connection through withCatalog, so no
 * connection stays open between calls. catalogBytes reads the raw file for byte-for-byte
 * comparisons.
 */
#include "support/UserCatalogFixture.h"

#include "platform/Schema.h"
#include "support/FixtureDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace stelvane::test {

UserCatalogFixture::UserCatalogFixture()
{
    // The Data folder must exist before writeObjects writes the catalog into it. It lives inside
    // the QTemporaryDir, so it is removed along with dir.
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
}

QString UserCatalogFixture::dataFolder() const
{
    return dir.filePath(QStringLiteral("Data")) + QLatin1Char('/');
}

QString UserCatalogFixture::catalogPath() const
{
    return dataFolder() + QStringLiteral("StelvaneUserList.mdb");
}

void UserCatalogFixture::writeObjects(int count, bool withMagnitude)
{
    writeUserCatalog(catalogPath(), count, withMagnitude);
}

QString UserCatalogFixture::objectName(int index)
{
    // index counts from 0, so index 0 gives "Object 1" and index 4 gives "Object 5".
    return QStringLiteral("Object %1").arg(index + 1);
}

void writeUserCatalog(const QString& path, int count, bool withMagnitude)
{
    // The table alone, as the supplied empty user catalog holds it.
    QStringList statements = {schema::catalogTable(QStringLiteral("UserObjects"))};
    // Each row gets ObjectNum i + 1, padded on the left to a field width of 10, so i = 0 gives
    // nine spaces and then "1". The magnitude is either the quoted text '5' or NULL.
    for (int i = 0; i < count; ++i)
        statements << QStringLiteral("INSERT INTO UserObjects VALUES ('Cat', '%1', '%2', 'Galaxy', "
                                     "NULL, %3, NULL, 1, 30.5, '+', 10, 0)")
                          .arg(QStringLiteral("%1").arg(i + 1, 10),
                               UserCatalogFixture::objectName(i),
                               withMagnitude ? QStringLiteral("'5'") : QStringLiteral("NULL"));
    runStatements(path, statements);
}

namespace {

template <typename Fn> auto withCatalog(const QString& path, Fn fn)
{
    // Each call uses a fresh unique connection name, so the connection added here cannot collide
    // with any other named connection.
    const QString name = QUuid::createUuid().toString();
    // The result is value-initialised from fn's return type and stays that way if open fails. So
    // rowCount gives 0, storedValue gives an empty string and setStoredValue sees false for a file
    // that did not open.
    decltype(fn(std::declval<QSqlDatabase&>())) result{};
    {
        // db must go out of scope at the closing brace before removeDatabase runs, because Qt
        // warns when a connection is removed while a QSqlDatabase still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open())
            result = fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

int UserCatalogFixture::rowCount() const
{
    return withCatalog(catalogPath(), [](QSqlDatabase& db) {
        QSqlQuery q(db);
        // -1 marks a query that failed or returned no row, for example when there is no
        // UserObjects table.
        return q.exec(QStringLiteral("SELECT count(*) FROM UserObjects")) && q.next()
                   ? q.value(0).toInt()
                   : -1;
    });
}

QString UserCatalogFixture::storedValue(const QString& name, const QString& column) const
{
    return withCatalog(catalogPath(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // The column name is pasted into the SQL text inside double quotes, since identifiers
        // cannot be bound. The object name is bound as a value.
        q.prepare(QStringLiteral("SELECT \"%1\" FROM UserObjects WHERE Name = ?").arg(column));
        q.addBindValue(name);
        // An empty string covers both a name with no row and a NULL field.
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    });
}

QString UserCatalogFixture::storedObjectNum(const QString& name) const
{
    return storedValue(name, QStringLiteral("ObjectNum"));
}

void UserCatalogFixture::setStoredValue(const QString& name, const QString& column,
                                        const QString& value) const
{
    const bool set = withCatalog(catalogPath(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE UserObjects SET \"%1\" = ? WHERE Name = ?").arg(column));
        q.addBindValue(value);
        q.addBindValue(name);
        // Exactly one changed row counts as success. A name that matches no row, or several rows,
        // makes the EXPECT below fail.
        return q.exec() && q.numRowsAffected() == 1;
    });
    // The column name is printed with a failure so the failing call can be told apart.
    EXPECT_TRUE(set) << column.toStdString();
}

QByteArray UserCatalogFixture::catalogBytes() const
{
    QFile file(catalogPath());
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace stelvane::test
