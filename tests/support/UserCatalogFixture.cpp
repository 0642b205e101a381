#include "support/UserCatalogFixture.h"

#include "support/FixtureDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace stelvane::test {

UserCatalogFixture::UserCatalogFixture()
{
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
    std::vector<FixtureObject> rows;
    for (int i = 0; i < count; ++i) {
        FixtureObject o;
        o.category = QStringLiteral("Cat");
        o.objectNum = QStringLiteral("%1").arg(i + 1, 10);
        o.name = objectName(i);
        o.type = QStringLiteral("Galaxy");
        if (withMagnitude)
            o.magnitude = QStringLiteral("5");
        o.raHour = 1;
        o.raMinute = 30.5;
        o.decSign = QStringLiteral("+");
        o.decDeg = 10;
        o.decMinute = 0;
        rows.push_back(o);
    }
    writeCatalogDatabase(catalogPath(), QStringLiteral("UserObjects"), rows);
}

QString UserCatalogFixture::objectName(int index)
{
    return QStringLiteral("Object %1").arg(index + 1);
}

namespace {

template <typename Fn> auto withCatalog(const QString& path, Fn fn)
{
    const QString name = QUuid::createUuid().toString();
    decltype(fn(std::declval<QSqlDatabase&>())) result{};
    {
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
        return q.exec(QStringLiteral("SELECT count(*) FROM UserObjects")) && q.next()
                   ? q.value(0).toInt()
                   : -1;
    });
}

QString UserCatalogFixture::storedValue(const QString& name, const QString& column) const
{
    return withCatalog(catalogPath(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT \"%1\" FROM UserObjects WHERE Name = ?").arg(column));
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    });
}

QString UserCatalogFixture::storedObjectNum(const QString& name) const
{
    return storedValue(name, QStringLiteral("ObjectNum"));
}

QByteArray UserCatalogFixture::catalogBytes() const
{
    QFile file(catalogPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace stelvane::test
