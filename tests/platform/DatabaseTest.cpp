#include "platform/Database.h"

#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

TEST(Database, AMissingFileIsReportedAndNeverCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.svl"));
    for (auto mode : {Database::Mode::Catalog, Database::Mode::UserFile}) {
        auto opened = Database::open(path, mode);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, AppError::FileNotFound);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(Database, TheCatalogIsReadOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    test::writeCatalogDatabase(path, QStringLiteral("MessierObjects"), {});
    auto opened = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(opened.ok());
    QSqlQuery q(opened.value()->connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM MessierObjects")));
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO MessierObjects (Name) VALUES ('x')")));
    EXPECT_TRUE(opened.value()->hasTable(QStringLiteral("MessierObjects"),
                                         {QStringLiteral("ObjectNum"), QStringLiteral("DecSign")}));
    EXPECT_FALSE(
        opened.value()->hasTable(QStringLiteral("MessierObjects"), {QStringLiteral("Nope")}));
}

TEST(Database, AUserFileIsOpenedWithItsSchemaUntrusted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.svl"));
    test::writeListTemplate(path);
    auto opened = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(opened.ok());
    QSqlQuery q(opened.value()->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA trusted_schema")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // Defensive mode: a file cannot be corrupted through writable_schema.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA writable_schema=ON")));
    EXPECT_FALSE(
        q.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'x' WHERE name = 'Objects'")));
}

TEST(Database, AFileThatIsNotADatabaseIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.svl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just some text that is long enough to be read");
    f.close();
    EXPECT_FALSE(Database::open(path, Database::Mode::UserFile).ok());
}
