#include "FixtureDatabase.h"

#include "platform/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace stelvane::test {

namespace {

template <typename Fn> void withConnection(const QString& path, Fn fn)
{
    const QString name = QUuid::createUuid().toString();
    {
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

} // namespace

void writeCatalogDatabase(const QString& path, const QString& table,
                          const std::vector<FixtureObject>& rows)
{
    withConnection(path, [&](QSqlDatabase& db) {
        for (const char* t :
             {"MessierObjects", "CaldwellObjects", "NGCObjects", "ICObjects", "DeepSpaceObjects",
              "StarObjects", "DoubleStarObjects", "UserObjects"})
            exec(db, schema::catalogTable(QString::fromLatin1(t)));
        exec(db, schema::mapStarsTable());
        exec(db, schema::mapStarsView());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(
            QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)").arg(table)));
        for (const FixtureObject& o : rows) {
            for (const QVariant& v :
                 {o.category, o.objectNum, o.name, o.type, o.constellation, o.magnitude, o.info,
                  o.raHour, o.raMinute, o.decSign, o.decDeg, o.decMinute})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    });
}

void writeListTemplate(const QString& path)
{
    withConnection(path, [&](QSqlDatabase& db) { exec(db, schema::listTable()); });
}

} // namespace stelvane::test
