/*
 * Sample catalog objects and a gtest fixture for the transfer tests. Each test gets a fresh
 * temporary folder whose list file is made in SetUp by writeListTemplate. addToList writes rows
 * straight into the list's Objects table with SQL; listObjects reads them back through
 * transfer::readListObjects, and column reads one stored field.
 */
#include "transfer/TransferFixture.h"

#include "platform/Database.h"
#include "platform/Schema.h"
#include "support/FixtureDatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace stelvane::test {

using transfer::ListObject;

ListObject m31()
{
    // Values follow the field order that addToList binds, Category through DecMinute; the object
    // number is padded to ten characters.
    return {QStringLiteral("Messier"),
            QStringLiteral("        31"),
            QStringLiteral("Andromeda Galaxy"),
            QStringLiteral("Galaxy"),
            QStringLiteral("And"),
            QStringLiteral("3.4"),
            QStringLiteral("Sb"),
            0.0,
            42.7,
            QStringLiteral("+"),
            41.0,
            16.0};
}

ListObject ngc224()
{
    ListObject o = m31();
    o.Category = QStringLiteral("NGC");
    o.ObjectNum = QStringLiteral("       224");
    return o;
}

std::vector<ListObject> numberedObjects(int n)
{
    std::vector<ListObject> out;
    for (int i = 1; i <= n; ++i) {
        ListObject o = ngc224();
        // For example, i = 7 gives nine spaces then "7", the same ten-character width as the
        // stored numbers.
        o.ObjectNum = QString::number(i).rightJustified(10, QLatin1Char(' '));
        o.Name = QStringLiteral("Obj %1").arg(i);
        out.push_back(o);
    }
    return out;
}

void writeUserCatalog(const QString& path)
{
    QFile(path).open(QIODevice::WriteOnly); // an empty file is an empty database
    auto db = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    // An ASSERT in a void helper only returns from this helper, so callers continue after a failed
    // table creation.
    ASSERT_TRUE(q.exec(schema::catalogTable(QStringLiteral("UserObjects"))))
        << q.lastError().text().toStdString();
}

void TransferTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    listPath = dir.filePath(QStringLiteral("Autumn.svl"));
    writeListTemplate(listPath);
}

void TransferTest::addToList(const std::vector<ListObject>& objects,
                             const std::vector<qint64>& places)
{
    auto db = Database::open(listPath, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "INSERT INTO Objects (DisplayOrder, Goto, Observed, Category, ObjectNum, Name, Type, "
        "Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, DecDeg, DecMinute) "
        "VALUES (?,' ',' ',?,?,?,?,?,?,?,?,?,?,?,?)")));
    // The prepared query is reused: after each exec the next row's values are bound again in
    // placeholder order.
    for (size_t i = 0; i < objects.size(); ++i) {
        const ListObject& o = objects[i];
        // When places is not empty it needs at least as many entries as objects; when it is empty
        // the places are 1, 2, 3 and so on.
        q.addBindValue(places.empty() ? qint64(i + 1) : places[i]);
        for (const QVariant& v :
             {o.Category, o.ObjectNum, o.Name, o.Type, o.Constellation, o.Magnitude, o.Info,
              o.RAHour, o.RAMinute, o.DecSign, o.DecDeg, o.DecMinute})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

std::vector<ListObject> TransferTest::listObjects() const
{
    auto objects = transfer::readListObjects(listPath);
    EXPECT_TRUE(objects.ok());
    // A failed read marks the test as failed but still returns an empty vector, so the caller can
    // go on.
    return objects.ok() ? objects.value() : std::vector<ListObject>{};
}

QStringList TransferTest::column(const QString& field) const
{
    return storedColumn(listPath, field);
}

QString TransferTest::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray TransferTest::readBytes(const QString& path) const
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace stelvane::test
