/*
 * Writes and reads the SQLite files the tests start from, all through Qt's SQL module. Raw
 * fixtures (catalogs, the list template, arbitrary statements) go through withConnection, which
 * opens a private connection, runs one callback and removes the connection again. List entries,
 * stored columns and map stars go through the program's Database::open in user-file mode instead.
 * Each step checks itself with GoogleTest assertions, so a failing statement fails the test with
 * the SQL error text.
 */
#include "FixtureDatabase.h"

#include "platform/Database.h"
#include "platform/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace stelvane::test {

namespace {

// A fatal assertion inside fn ends only fn; the connection is still closed and removed afterwards.
template <typename Fn> void withConnection(const QString& path, Fn fn)
{
    // A fresh UUID names each connection, so nested or repeated calls never share or replace one.
    const QString name = QUuid::createUuid().toString();
    {
        // Inside its own scope, so that this handle is gone before removeDatabase, which expects
        // no handle of the connection to remain.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

void insertRows(QSqlDatabase& db, const QString& table, const std::vector<FixtureObject>& rows)
{
    QSqlQuery q(db);
    // No column list: the twelve values fill the table's columns in their stored order, which must
    // match the order of FixtureObject's fields.
    ASSERT_TRUE(
        q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)").arg(table)));
    for (const FixtureObject& o : rows) {
        // Each exec starts positional binding again at the first placeholder, so each row binds
        // its own twelve values; a null QVariant is stored as SQL NULL.
        for (const QVariant& v :
             {o.category, o.objectNum, o.name, o.type, o.constellation, o.magnitude, o.info,
              o.raHour, o.raMinute, o.decSign, o.decDeg, o.decMinute})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

} // namespace

void writeCatalogDatabase(const QString& path, const QString& table,
                          const std::vector<FixtureObject>& rows)
{
    withConnection(path, [&](QSqlDatabase& db) {
        // All eight catalog tables are made, empty except the one named by table, which must be
        // among them for the insert to succeed.
        for (const char* t :
             {"MessierObjects", "CaldwellObjects", "NGCObjects", "ICObjects", "DeepSpaceObjects",
              "StarObjects", "DoubleStarObjects", "UserObjects"})
            exec(db, schema::catalogTable(QString::fromLatin1(t)));
        exec(db, schema::mapStarsTable());
        exec(db, schema::mapStarsView());
        insertRows(db, table, rows);
    });
}

void insertCatalogRows(const QString& path, const QString& table,
                       const std::vector<FixtureObject>& rows)
{
    withConnection(path, [&](QSqlDatabase& db) { insertRows(db, table, rows); });
}

void writeListTemplate(const QString& path)
{
    withConnection(path, [&](QSqlDatabase& db) { exec(db, schema::listTable()); });
}

void writeProgramFolderFiles(const QString& folder)
{
    writeListTemplate(folder + QStringLiteral("/StelvaneTemplate.tmp"));
    // The catalog gets its tables but no rows, since the empty list goes to MessierObjects.
    writeCatalogDatabase(folder + QStringLiteral("/Stelvane.mdb"), QStringLiteral("MessierObjects"),
                         {});
}

void runStatements(const QString& path, const QStringList& statements)
{
    withConnection(path, [&](QSqlDatabase& db) {
        for (const QString& sql : statements)
            exec(db, sql);
    });
}

void insertEntries(const QString& listPath, const std::vector<Entry>& entries)
{
    auto db = Database::open(listPath, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlDatabase connection = db.value()->connection();
    // One transaction: a list of hundreds of entries is written in one go.
    ASSERT_TRUE(connection.transaction());
    QSqlQuery q(connection);
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "INSERT INTO Objects (DisplayOrder, Goto, Observed, Category, ObjectNum, Name, Type, "
        "Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, DecDeg, DecMinute) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")));
    for (const Entry& e : entries) {
        // Fifteen values for fifteen placeholders; Type, Constellation and Info are the same for
        // every entry: "Galaxy", "And" and a single space.
        for (const QVariant& v :
             {e.displayOrder, e.gotoMark, e.observed, QVariant(e.category), QVariant(e.objectNum),
              QVariant(e.name), QVariant(QStringLiteral("Galaxy")), QVariant(QStringLiteral("And")),
              e.magnitude, QVariant(QStringLiteral(" ")), e.raHour, e.raMinute, e.decSign, e.decDeg,
              e.decMinute})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(connection.commit());
}

QStringList storedColumn(const QString& listPath, const QString& field)
{
    QStringList out;
    auto db = Database::open(listPath, Database::Mode::UserFile);
    // EXPECT rather than ASSERT, as an ASSERT can only return from a function that returns void; a
    // failed open yields an empty list.
    EXPECT_TRUE(db.ok());
    if (!db.ok())
        return out;
    QSqlQuery q(db.value()->connection());
    // field goes into the SQL text as given; rowid order gives the rows as stored.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM Objects ORDER BY rowid").arg(field)));
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

void writeMapStars(const QString& catalogPath, const std::vector<QVariantList>& rows)
{
    auto db = Database::open(catalogPath, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    // Each row must hold five values, in the order RAHour, RAMinute, DecSign, DecDeg, DecMinute.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO MapStars (RAHour, RAMinute, DecSign, "
                                         "DecDeg, DecMinute) VALUES (?,?,?,?,?)")));
    // No transaction here, so each row is committed on its own.
    for (const QVariantList& row : rows) {
        for (const QVariant& v : row)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

} // namespace stelvane::test
