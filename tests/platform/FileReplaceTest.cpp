#include "platform/FileReplace.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FileReplace, ACopyReplacesTheTargetWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.svl"));
    write(target, "old list");
    write(dir.filePath(QStringLiteral("template")), "empty list");

    EXPECT_FALSE(copyOver(dir.filePath(QStringLiteral("template")), target));
    EXPECT_EQ(read(target), QByteArray("empty list"));

    const Status missing = copyOver(dir.filePath(QStringLiteral("no-template")), target);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number, AppError::FileNotFound);
    EXPECT_EQ(read(target), QByteArray("empty list"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

TEST(FileReplace, AFailedRenameLeavesBothFiles)
{
    QTemporaryDir dir;
    const QString finished = dir.filePath(QStringLiteral("new.part"));
    write(finished, "new");
    // A folder with content cannot be replaced by a file.
    const QString target = dir.filePath(QStringLiteral("busy"));
    QDir(dir.path()).mkpath(QStringLiteral("busy/inside"));
    EXPECT_TRUE(renameOver(finished, target).has_value());
    EXPECT_EQ(read(finished), QByteArray("new"));
    EXPECT_TRUE(QDir(target).exists(QStringLiteral("inside")));
}
