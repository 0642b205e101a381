/*
 * Tests how Database::open sets up a catalog or a user list file, and how failures become AppError
 * values. Each test builds its file in a QTemporaryDir with fixture helpers such as
 * writeCatalogDatabase, writeListTemplate and runStatements. It then opens the file and probes the
 * QSqlDatabase connection with raw statements, or asks hasTable and hasOwnSchema. The write tests
 * go through writeToList, which opens the list, optionally prepares the connection, inserts one
 * large row and formats the outcome as "description - number", so each case compares one string.
 * databaseError is also checked directly on SQLite result codes.
 */
#include "platform/Database.h"

#include "platform/Schema.h"
#include "support/AnotherUser.h"
#include "support/FileLimits.h"
#include "support/FillingDisk.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace stelvane;

TEST(Database, AMissingFileIsReportedAndNeverCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.svl"));
    // Both modes must fail the same way, and the existence check after each open shows neither
    // mode falls back to creating an empty database at the path.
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
    // An empty row list still gives the table its columns, which hasTable checks below.
    test::writeCatalogDatabase(path, QStringLiteral("MessierObjects"), {});
    auto opened = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(opened.ok());
    QSqlQuery q(opened.value()->connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM MessierObjects")));
    // In Catalog mode the connection refuses writes, so the INSERT fails although the SELECT on
    // the same table works.
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO MessierObjects (Name) VALUES ('x')")));
    // hasTable passes only when the table exists with every listed column; one unknown column name
    // is enough to make it false.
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
    // trusted_schema must read back 0 for a file opened in UserFile mode, which limits what SQL
    // stored in the file's own schema may call.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA trusted_schema")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // Defensive mode: a file cannot be corrupted through writable_schema.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA writable_schema=ON")));
    // Even with writable_schema switched on, a direct update of sqlite_master must fail.
    EXPECT_FALSE(
        q.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'x' WHERE name = 'Objects'")));
}

TEST(Database, AFileThatIsNotADatabaseIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.svl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text with no database header: open in UserFile mode must report a failure rather than
    // accept the file.
    f.write("this is not a database, just some text that is long enough to be read");
    f.close();
    EXPECT_FALSE(Database::open(path, Database::Mode::UserFile).ok());
}

// What another program may have added to a list file, and whether the file
// still counts as the program's own.
TEST(Database, OnlyTheProgramsOwnSchemaIsAccepted)
{
    // The plain CREATE TABLE text of the list, reused below to rebuild the table WITHOUT ROWID
    // with DisplayOrder as its key.
    const QString plainTable = schema::listTable();
    // Each case names statements run on a fresh template before opening, and whether hasOwnSchema
    // should still accept the result. Only plain column indexes are accepted, unique or not, with
    // collation and direction, plus rows and ANALYZE statistics. Triggers, views, other tables,
    // expression or partial indexes and any change of columns are all rejected.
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
        // The statements run through a separate helper before open, so the program's connection
        // sees the file exactly as the other program left it.
        test::runStatements(path, c.statements);
        auto opened = Database::open(path, Database::Mode::UserFile);
        // Every altered file must still open; rejection shows only in hasOwnSchema, never as a
        // failed open.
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
    // The view is stored in the file's schema, so here it is the file's own code that calls Val.
    test::runStatements(path, {QStringLiteral("CREATE VIEW Valued AS SELECT Val('12 and more')")});
    auto opened = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(opened.ok());
    QSqlQuery q(opened.value()->connection());
    // Called directly, Val reads the leading number of its text: '12 and more' gives 12.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Val('12 and more')")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 12.0);
    // The same call reached through the stored view must fail.
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT * FROM Valued")));
}

namespace {

// What a list write gives when the list at path is opened and then made
// ready by prepare: the description of the failure, or "written".
QString writeToList(const QString& path, const std::function<void(QSqlDatabase&)>& prepare = {})
{
    // Each call opens its own Database, so whatever prepare does affects only this one connection.
    auto opened = Database::open(path, Database::Mode::UserFile);
    if (!opened)
        return QStringLiteral("not opened: ") + opened.error().description;
    QSqlDatabase db = opened.value()->connection();
    // prepare runs before the insert, letting a case cap the page count or add a temporary
    // trigger.
    if (prepare)
        prepare(db);
    QSqlQuery q(db);
    // zeroblob(200000) makes the row big enough to need new pages, so a page cap at the file's
    // current size stops this insert.
    if (q.exec(QStringLiteral("INSERT INTO Objects (Name, Info) VALUES ('M 1', zeroblob(200000))")))
        return QStringLiteral("written");
    // databaseError gives either the plain words or the database's text; the number is appended so
    // one string checks both.
    const AppError error = databaseError(q.lastError());
    return QStringLiteral("%1 - %2").arg(error.description).arg(error.number);
}

void setPageLimit(QSqlDatabase& db)
{
    // No page beyond those the file holds: the next that is needed fails as
    // on a full disk.
    QSqlQuery q(db);
    // page_count is the file's current size in pages.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
    const int pages = q.value(0).toInt();
    // Setting max_page_count to that same count leaves no room for the file to grow.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
}

} // namespace

// A write the file or its place refuses is told in plain words, in place of
// the database's text; any other failure keeps the database's own words. A
// list marked read-only is refused also to the superuser.
TEST(Database, AWriteTheFileRefusesIsToldInPlainWords)
{
    // Each case pairs a file mode and an optional connection setup with the exact string
    // writeToList must return.
    const struct
    {
        const char* why;
        int mode;
        std::function<void(QSqlDatabase&)> prepare;
        QString said;
    } cases[] = {
        {"a list that can be written", 0644, {}, QStringLiteral("written")},
        {"a list marked read-only",
         0444,
         {},
         QStringLiteral("The list file cannot be written - 3000")},
        {"a full disk", 0644, setPageLimit, QStringLiteral("The disk is full - 3000")},
        {"a refusal of the database's own", 0644,
         [](QSqlDatabase& db) {
             // A TEMP trigger lives only in this connection, not in the file; its RAISE text
             // 'refused' is the database's own message and must come through unchanged.
             QSqlQuery(db).exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                               "Objects BEGIN SELECT RAISE(ABORT, 'refused'); "
                                               "END"));
         },
         QStringLiteral("refused Unable to fetch row - 3000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.svl"));
        test::writeListTemplate(path);
        // 0444 marks the list read-only, while 0644 leaves it writable so that only prepare can
        // make the write fail.
        test::setMode(path, c.mode);
        EXPECT_EQ(writeToList(path, c.prepare), c.said);
        // storedColumn reads the file afresh, so the row must be present only when the write
        // succeeded and every failed case leaves nothing stored.
        EXPECT_EQ(test::storedColumn(path, QStringLiteral("Name")),
                  c.said == QLatin1String("written") ? QStringList{"M 1"} : QStringList());
    }
}

// A disk that fills up as a transaction's changes reach the file fails the
// COMMIT, not a statement: told in the same plain words, with nothing
// stored, and the connection writes again once there is room.
TEST(Database, ACommitTheDiskRefusesIsToldInPlainWords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.svl"));
    test::writeListTemplate(path);
    test::FillingDisk disk;
    auto opened = Database::open(path, Database::Mode::UserFile);
    ASSERT_TRUE(opened.ok());
    const QSqlDatabase db = opened.value()->connection();
    const auto insert = [&](const QString& name) {
        // inTransaction returns a Status: nullopt on success, otherwise the AppError of whatever
        // failed, the COMMIT included.
        return inTransaction(db, [&]() -> Status {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO Objects (Name) VALUES (?)"));
            q.addBindValue(name);
            // This path would report 'the statement failed'; expecting the disk-full text instead
            // shows that the statement itself succeeded and the failure came at commit.
            if (!q.exec())
                return databaseError(QStringLiteral("the statement failed"));
            return std::nullopt;
        });
    };

    // The disk is filled only after open has returned, so just the transaction's writes meet the
    // full disk.
    disk.fillUp();
    const Status failed = insert(QStringLiteral("M 1"));
    // Exactly one write was refused by the filling disk.
    EXPECT_EQ(disk.refusedWrites(), 1);
    ASSERT_TRUE(failed);
    EXPECT_EQ(QStringLiteral("%1 - %2").arg(failed->description).arg(failed->number),
              QStringLiteral("The disk is full - 3000"));
    // The refused COMMIT leaves the file without the row.
    EXPECT_EQ(test::storedColumn(path, QStringLiteral("Name")), QStringList());

    // With no further fillUp, a second transaction on the same connection succeeds and only M 2 is
    // stored, so the failed one left nothing behind.
    EXPECT_FALSE(insert(QStringLiteral("M 2")));
    EXPECT_EQ(test::storedColumn(path, QStringLiteral("Name")), QStringList{"M 2"});
}

// A list in a folder the user cannot write has no room for its journal:
// its writes are refused with the same plain words, and it can still be read.
TEST(Database, AListInAReadOnlyFolderIsReadButNotWritten)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("lists"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("list.svl"));
    test::writeListTemplate(path);
    test::insertEntries(path, {test::Entry{1, {}, {}, QStringLiteral("M 31")}});
    // Runs as an ordinary user, because folder permission bits do not stop the superuser; said is
    // unset when the process cannot switch users.
    const auto said = test::asAnOrdinaryUser(dir.path(), [&] {
        // 0555 on the folder keeps the file readable but leaves nowhere to create a journal beside
        // it.
        test::setMode(folder, 0555);
        const QString written = writeToList(path);
        return (written + u'|' + test::storedColumn(path, QStringLiteral("Name")).join(u','))
            .toUtf8();
    });
    // The folder is made writable again before any assertion, so the temporary directory can be
    // removed whatever the outcome.
    test::setMode(folder, 0755);
    if (!said)
        GTEST_SKIP() << "this test process cannot run as another user";
    // The write fails with the read-only wording, while the earlier entry M 31 is still read back.
    EXPECT_EQ(*said, QByteArray("The list file cannot be written - 3000|M 31"));
}

// SQLite's extended codes of a refused write give the same plain words as
// their primary codes.
TEST(Database, ExtendedCodesOfARefusedWriteAreToldInPlainWords)
{
    // Each SQLite code, primary or extended, maps to a description; codes outside the full-disk
    // and read-only families keep the text passed in.
    const struct
    {
        int code;
        const char* said;
    } cases[] = {
        {SQLITE_FULL, "The disk is full"},
        {SQLITE_READONLY, "The list file cannot be written"},
        {SQLITE_READONLY_DIRECTORY, "The list file cannot be written"},
        {SQLITE_READONLY_DBMOVED, "The list file cannot be written"},
        {SQLITE_READONLY_ROLLBACK, "The list file cannot be written"},
        {SQLITE_CONSTRAINT_CHECK, "the database's words"},
        {SQLITE_IOERR_WRITE, "the database's words"},
    };
    for (const auto& c : cases) {
        // databaseError also takes a raw SQLite code with the database's message; the number is
        // DatabaseError in every case, and only the description varies.
        const AppError error = databaseError(c.code, QStringLiteral("the database's words"));
        EXPECT_EQ(error.description, QString::fromLatin1(c.said)) << c.code;
        EXPECT_EQ(error.number, AppError::DatabaseError);
    }
}
