/*
 * Tests how replaceFile, ReplacedFile, copyOver and renameOver put new content at a path. It
 * covers permissions kept from the old file or taken from the umask, symbolic links replaced or
 * written through, and failures reported as PathAccess or FileNotFound with the system's reason
 * while the old file stays whole. Each test works on Six.csv in the fixture's temporary directory
 * and uses filesIn to check that nothing is left beside it. Status is an optional error, so false
 * means success. Umask and FileSizeLimit hold their setting for the scope they live in.
 */
#include "platform/FileReplace.h"

#include "support/FileLimits.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;
using namespace stelvane::test;

namespace {

// An ASSERT inside this void helper returns from the helper only; the calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // A missing file reads as '<missing>', so it can never match expected content or pass for an
    // empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FileReplace : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Six.csv"));
};

TEST_F(FileReplace, AnOldFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    // A new file's mode is 0666 with the umask bits cleared: 077 gives 0600, 022 gives 0644 and
    // 002 gives 0664. An old file keeps its own mode even when the umask would clear bits, as 0664
    // does under 077.
    const struct
    {
        const char* name;
        int oldMode; // -1: no old file
        mode_t umask;
        int expected;
    } cases[] = {
        {"private file", 0600, 022, 0600},        {"group-readable file", 0640, 022, 0640},
        {"group-writable file", 0664, 077, 0664}, {"new file, private umask", -1, 077, 0600},
        {"new file, usual umask", -1, 022, 0644}, {"new file, group umask", -1, 002, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first lets the -1 cases start with no old file.
        QFile::remove(target);
        if (c.oldMode >= 0) {
            write(target, "old");
            setMode(target, c.oldMode);
        }
        const Umask mask(c.umask);
        EXPECT_FALSE(replaceFile(target, "new"));
        EXPECT_EQ(read(target), QByteArray("new"));
        // Printed in octal on failure so the mode reads as it is written.
        EXPECT_EQ(modeOf(target), c.expected) << std::oct << modeOf(target);
    }
}

TEST_F(FileReplace, AReadOnlyFileIsRefusedWithTheSystemsReason)
{
    write(target, "old");
    // Read-only bits make the write fail with the permission error, and content, mode and folder
    // must all stay as they were.
    setMode(target, 0444);
    const Status refused = replaceFile(target, "new");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number, AppError::PathAccess);
    EXPECT_EQ(refused->description,
              "Path/File access error: cannot write Six.csv (Permission denied)");
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_EQ(modeOf(target), 0444);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"Six.csv"}));
}

TEST_F(FileReplace, AFailedWriteLeavesTheOldFileWholeAndNoTemporary)
{
    write(target, "old list");
    const QByteArray big(64 * 1024, 'x');
    Status failed;
    {
        // A 16 KiB file size limit makes writing the 64 KiB content fail with 'File too large';
        // the limit ends with the block, so later steps are unaffected.
        const FileSizeLimit full(16 * 1024);
        failed = replaceFile(target, big);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->number, AppError::PathAccess);
    EXPECT_EQ(failed->description, "Path/File access error: cannot write Six.csv (File too large)");
    EXPECT_EQ(read(target), QByteArray("old list"));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"Six.csv"}));

    // A writer that gives up part-way leaves nothing either.
    ReplacedFile cancelled(target);
    // open returns a Status, so false means the writer is ready.
    ASSERT_FALSE(cancelled.open());
    cancelled.device().write("half");
    // cancel discards the half-written content: the target keeps 'old list' and no temporary
    // remains.
    cancelled.cancel();
    EXPECT_EQ(read(target), QByteArray("old list"));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"Six.csv"}));
}

TEST_F(FileReplace, ALinkIsReplacedAndWhatItNamedStaysAsItWas)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("profile"));
    write(outside, "keep");
    setMode(outside, 0600);
    const struct
    {
        const char* name;
        QString linkTo;
    } cases[] = {{"link out of the folder", outside},
                 {"dangling link", elsewhere.filePath(QStringLiteral("none"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        // QFile::link(from, name) makes the link at Six.csv, pointing at linkTo.
        ASSERT_TRUE(QFile::link(c.linkTo, target));
        EXPECT_FALSE(replaceFile(target, "new"));
        // Without WriteThrough the link itself is replaced by a regular file with the new content,
        // whether the link pointed at a file or nowhere.
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_EQ(read(target), QByteArray("new"));
    }
    // The file the link named is untouched, and nothing was created for the dangling link's
    // target.
    EXPECT_EQ(read(outside), QByteArray("keep"));
    EXPECT_EQ(filesIn(elsewhere.path()), QStringList({"profile"}));
}

// Written through, a link keeps its place and the file it leads to, however
// far, is rewritten where it lies, with its permissions; one marked
// read-only is refused. A dangling link gets its file.
TEST_F(FileReplace, ALinkWrittenThroughKeepsTheLinkAndRewritesItsFile)
{
    QTemporaryDir elsewhere;
    const QString kept = elsewhere.filePath(QStringLiteral("kept"));
    const QString between = elsewhere.filePath(QStringLiteral("between"));
    // between is a link to kept, making a two-step chain for the second case.
    ASSERT_TRUE(QFile::link(kept, between));
    const struct
    {
        const char* name;
        QString linkTo;
        int mode; // -1: no file at the link's end
        bool refused;
        int expectedMode;
    } cases[] = {
        {"link to a group-readable file", kept, 0640, false, 0640},
        {"link to a link to the file", between, 0600, false, 0600},
        {"link to a read-only file", kept, 0444, true, 0444},
        {"dangling link", kept, -1, false, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        // kept is removed each time, so the dangling case starts with no file at the end of the
        // link.
        QFile::remove(kept);
        if (c.mode >= 0) {
            write(kept, "old");
            setMode(kept, c.mode);
        }
        ASSERT_TRUE(QFile::link(c.linkTo, target));
        // Under umask 022, a file created for the dangling link gets 0644.
        const Umask mask(022);
        const Status failed = replaceFile(target, "new", AtALink::WriteThrough);
        EXPECT_EQ(failed.has_value(), c.refused);
        if (failed) {
            EXPECT_EQ(failed->description,
                      "Path/File access error: cannot write Six.csv (Permission denied)");
        }
        // The link at Six.csv still points where it did, whether or not the write was refused.
        EXPECT_EQ(QFileInfo(target).symLinkTarget(), c.linkTo);
        EXPECT_EQ(read(kept), QByteArray(c.refused ? "old" : "new"));
        EXPECT_EQ(modeOf(kept), c.expectedMode) << std::oct << modeOf(kept);
        // Only the chain's own entries remain in the folder where the file was rewritten.
        EXPECT_EQ(filesIn(elsewhere.path()), QStringList({"between", "kept"}));
    }
}

// A link that leads round in a loop has no file to write through to: it is
// refused with the system's reason, and the links stay as they were, with
// no file put in their place or beside them.
TEST_F(FileReplace, ALinkLoopWrittenThroughIsRefusedAndTheLinkKept)
{
    const QString loop = dir.filePath(QStringLiteral("loop.csv"));
    const QString onward = dir.filePath(QStringLiteral("onward.csv"));
    const struct
    {
        const char* name;
        QList<std::pair<QString, QString>> links; // from, to; the first at the target
    } cases[] = {
        {"link to itself", {{target, target}}},
        {"two links in a loop", {{target, loop}, {loop, target}}},
        {"link into a loop further on", {{target, onward}, {onward, loop}, {loop, onward}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every entry is cleared, so each case's links start from an empty folder.
        for (const QString& file : filesIn(dir.path()))
            QFile::remove(dir.filePath(file));
        QStringList files;
        for (const auto& [from, to] : c.links) {
            ASSERT_TRUE(QFile::link(to, from));
            files << QFileInfo(from).fileName();
        }
        // Sorted to match the order of filesIn.
        files.sort();
        const Status refused = replaceFile(target, "new", AtALink::WriteThrough);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->number, AppError::PathAccess);
        // The loop error is reported, each link still points where it did, and no file was added.
        EXPECT_EQ(
            refused->description,
            "Path/File access error: cannot write Six.csv (Too many levels of symbolic links)");
        for (const auto& [from, to] : c.links)
            EXPECT_EQ(QFileInfo(from).symLinkTarget(), to);
        EXPECT_EQ(filesIn(dir.path()), files);
    }
}

TEST_F(FileReplace, ACopyReplacesTheTargetWholeOrNotAtAll)
{
    write(target, "old list");
    setMode(target, 0640);
    write(dir.filePath(QStringLiteral("template")), "empty list");
    setMode(dir.filePath(QStringLiteral("template")), 0444);

    // copyOver puts the template's bytes at the target but keeps the target's 0640 rather than the
    // template's 0444.
    EXPECT_FALSE(copyOver(dir.filePath(QStringLiteral("template")), target));
    EXPECT_EQ(read(target), QByteArray("empty list"));
    EXPECT_EQ(modeOf(target), 0640)
        << "the copy takes the old file's permissions, not the source's";

    // A missing source gives FileNotFound, and the target keeps its content.
    const Status missing = copyOver(dir.filePath(QStringLiteral("no-template")), target);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number, AppError::FileNotFound);
    EXPECT_EQ(read(target), QByteArray("empty list"));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"Six.csv", "template"}));
}

} // namespace

TEST_F(FileReplace, AFailedRenameLeavesBothFiles)
{
    const QString finished = dir.filePath(QStringLiteral("new.part"));
    write(finished, "new");
    // A folder with content cannot be replaced by a file.
    const QString busy = dir.filePath(QStringLiteral("busy"));
    // A non-empty folder at the destination makes the rename fail.
    QDir(dir.path()).mkpath(QStringLiteral("busy/inside"));
    // has_value() true means an error; both the source file and the folder with its content
    // remain.
    EXPECT_TRUE(renameOver(finished, busy).has_value());
    EXPECT_EQ(read(finished), QByteArray("new"));
    EXPECT_TRUE(QDir(busy).exists(QStringLiteral("inside")));
}

TEST_F(FileReplace, AFileThatCannotBeCreatedNamesTheSystemsReason)
{
    const QString inMissingFolder = dir.filePath(QStringLiteral("gone/Six.csv"));
    // The parent folder gone does not exist, so creation fails with 'No such file or directory'
    // and nothing appears in the fixture folder.
    const Status failed = replaceFile(inMissingFolder, "new");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->number, AppError::PathAccess);
    EXPECT_EQ(failed->description,
              "Path/File access error: cannot write Six.csv (No such file or directory)");
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}
