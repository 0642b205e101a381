// Lists and user catalogs from elsewhere are opened only when their schema
// is the program's own.
#include "core/UserFiles.h"

#include "platform/Schema.h"
#include "support/FixtureDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

// SHA-256 of the whole file, used to show that a refused open leaves the bytes untouched.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A trigger template in which %1 is the table name. After any update it deletes every other row.
// Adding it to a file makes that file's schema differ from the program's own.
const QString kWipe = QStringLiteral(
    "CREATE TRIGGER wipe AFTER UPDATE ON %1 BEGIN DELETE FROM %1 WHERE rowid <> NEW.rowid; END");

TEST(UserFiles, AListFromElsewhereWithATriggerIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.svl"));
    test::writeListTemplate(path);
    // The template list opens before the trigger is added, so the later refusal comes from the
    // trigger alone.
    ASSERT_TRUE(openListFile(path).ok());

    test::runStatements(path, {kWipe.arg(QStringLiteral("Objects"))});
    const QByteArray before = fileHash(path);
    const auto refused = openListFile(path);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(
        refused.error().description,
        QStringLiteral("The file %1 is not an observing list. It was left as it is.").arg(path));
    EXPECT_EQ(fileHash(path), before);
}

TEST(UserFiles, TheUserCatalogAsTheProgramMakesItOpensAndATriggerIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("StelvaneUserList.mdb"));
    // Builds the user catalog from the catalog table and its two indexes and nothing else, which
    // is the form openUserCatalog must accept.
    test::runStatements(path,
                        {schema::catalogTable(QStringLiteral("UserObjects")),
                         QStringLiteral("CREATE INDEX UserObjects_Category ON UserObjects "
                                        "(Category, ObjectNum)"),
                         QStringLiteral("CREATE INDEX UserObjects_Name ON UserObjects (Name)")});
    ASSERT_TRUE(openUserCatalog(path).ok());
    // A list is no user catalog.
    const QString list = dir.filePath(QStringLiteral("tonight.svl"));
    test::writeListTemplate(list);
    EXPECT_FALSE(openUserCatalog(list).ok());

    // The same catalog with the trigger added is refused, with the user-catalog wording rather
    // than the list wording.
    test::runStatements(path, {kWipe.arg(QStringLiteral("UserObjects"))});
    const auto refused = openUserCatalog(path);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description,
              QStringLiteral("The file %1 is not a user catalog. It was left as it is.").arg(path));
}

} // namespace
} // namespace stelvane
