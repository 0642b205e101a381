#include "platform/Database.h"

#include "platform/Schema.h"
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

// What another program may have added to a list file, and whether the file
// still counts as the program's own.
TEST(Database, OnlyTheProgramsOwnSchemaIsAccepted)
{
    const QString plainTable = schema::listTable();
    const struct
    {
        const char* name;
        QStringList statements;
        bool accepted;
    } cases[] = {
        {"as the template makes it", {}, true},
        {"with plain column indexes and statistics",
         {QStringLiteral("CREATE INDEX byName ON Objects (Name)"),
          QStringLiteral("CREATE UNIQUE INDEX byPlace ON Objects (DisplayOrder, Name COLLATE "
                         "BINARY DESC)"),
          QStringLiteral("INSERT INTO Objects (Name) VALUES ('M 1')"), QStringLiteral("ANALYZE")},
         true},
        {"with a trigger",
         {QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON Objects BEGIN DELETE FROM Objects; "
                         "END")},
         false},
        {"with a view in place of the table",
         {QStringLiteral("ALTER TABLE Objects RENAME TO Hidden"),
          QStringLiteral("CREATE VIEW Objects AS SELECT * FROM Hidden")},
         false},
        {"with a view beside the table",
         {QStringLiteral("CREATE VIEW Seen AS SELECT * FROM Objects")},
         false},
        {"with another table", {QStringLiteral("CREATE TABLE Notes (Text)")}, false},
        {"with an expression index",
         {QStringLiteral("CREATE INDEX i ON Objects (lower(Name))")},
         false},
        {"with a partial index",
         {QStringLiteral("CREATE INDEX i ON Objects (Name) WHERE Goto = 'Y'")},
         false},
        {"with an extra column", {QStringLiteral("ALTER TABLE Objects ADD COLUMN Extra")}, false},
        {"with a generated column",
         {QStringLiteral("ALTER TABLE Objects ADD COLUMN Twice GENERATED ALWAYS AS (RAHour * 2)")},
         false},
        {"without a column", {QStringLiteral("ALTER TABLE Objects DROP COLUMN Info")}, false},
        {"without rowids",
         {QStringLiteral("DROP TABLE Objects"),
          QString(plainTable)
                  .replace(QStringLiteral("DisplayOrder INTEGER"),
                           QStringLiteral("DisplayOrder INTEGER PRIMARY KEY")) +
              QStringLiteral(" WITHOUT ROWID")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.svl"));
        test::writeListTemplate(path);
        test::runStatements(path, c.statements);
        auto opened = Database::open(path, Database::Mode::UserFile);
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        EXPECT_EQ(
            opened.value()->hasOwnSchema(QStringLiteral("Objects"), schema::listEntryFields()),
            c.accepted);
    }
}

// A file's own schema code cannot call the program's functions: a view that
// does fails, while the program's own statements still may.
TEST(Database, TheProgramsFunctionsAreForItsOwnStatementsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.svl"));
    test::writeListTemplate(path);
    test::runStatements(path, {QStringLiteral("CREATE VIEW Valued AS SELECT Val('12 and more')")});
    auto opened = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(opened.ok());
    QSqlQuery q(opened.value()->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Val('12 and more')")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 12.0);
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT * FROM Valued")));
}
