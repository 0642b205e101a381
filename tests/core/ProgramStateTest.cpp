/*
 * Tests the program's start-up. initSettings fills a ProgramState from a ProgramFolder's files,
 * given a start time and a RecordingMessenger, and may create the Data folder and Filter.ini. Each
 * test then checks the files left on disk, the state's fields and the reports collected. startIn
 * runs a whole start and records the result as text lines; the read-only tests compare those lines
 * and run through test::asAnOrdinaryUser. The last tests cover the helpers for the chart date, its
 * text and the conversion of seconds to minutes.
 */
#include "core/ProgramState.h"

#include "core/UserFiles.h"
#include "platform/ProgramFolder.h"
#include "support/AnotherUser.h"
#include "support/FileLimits.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"
#include "support/UserCatalogFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

TEST(StartUp, AFirstStartCreatesTheDataFolderAndTheFilterFile)
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    ProgramState state;
    test::RecordingMessenger messages;
    // An empty temporary folder stands for a program folder that has never been started in.
    initSettings(state, folder, QDateTime(QDate(2026, 3, 1), QTime(14, 0)), messages);

    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Data"))).exists());
    QFile filter(dir.filePath(QStringLiteral("Filter.ini")));
    ASSERT_TRUE(filter.open(QIODevice::ReadOnly));
    // The default filter settings are written as one comma record ending in CRLF, with booleans
    // written as #TRUE#.
    EXPECT_EQ(filter.readAll(), QByteArray("#TRUE#,20,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,"
                                           "12,#TRUE#,0,12,30,2,-2,10,10,0,-2,12\r\n"));
    // A first start writes Filter.ini but no settings file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Stelvane.ini"))));
    EXPECT_EQ(state.Setup.FirstRun, 1);
    EXPECT_EQ(state.Setup.DataFolder, dir.filePath(QStringLiteral("Data/")));
    EXPECT_EQ(state.ListFolder, state.Setup.DataFolder);
    EXPECT_EQ(state.ImportFolder, state.Setup.DataFolder);
    EXPECT_TRUE(state.MRUList.empty());
    EXPECT_EQ(state.query(Catalog::DSO).OrderBy, QStringLiteral("ORDER BY Category, ObjectNum"));
    EXPECT_EQ(state.query(Catalog::User).OrderBy, QStringLiteral("ORDER BY Category, ObjectNum"));
    EXPECT_EQ(state.query(Catalog::NGC).OrderBy, QStringLiteral("ORDER BY ObjectNum"));
    // With no filter set, effectiveWhere gives the SAO stars query the clause "WHERE True" rather
    // than an empty string.
    EXPECT_EQ(effectiveWhere(state.query(Catalog::SAOStars), state.FilterOn, {}),
              QStringLiteral("WHERE True"));
    EXPECT_TRUE(state.query(Catalog::Doubles).FilterWhere.isEmpty());
    EXPECT_EQ(state.query(Catalog::Messier).SortKey, QStringLiteral("ObjectNum"));
    EXPECT_EQ(state.PrintCopies, 1);
    EXPECT_TRUE(state.ImportHasHeader);

    // A second start finds everything in place and says nothing.
    ProgramState again;
    // The same messenger is reused, so a report from either start would appear; an empty list
    // means neither start reported anything.
    initSettings(again, folder, QDateTime(QDate(2026, 3, 1), QTime(14, 0)), messages);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(StartUp, AFaultyFileIsReportedAndTheStartGoesOn)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Stelvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The fourth value, "zero", is not a number where the reader expects one.
    ini.write("\"GT\",\"1\",\"/x/\",zero\r\n");
    ini.close();
    QFile mru(dir.filePath(QStringLiteral("STVLMRU.dat")));
    ASSERT_TRUE(mru.open(QIODevice::WriteOnly));
    mru.write("\"a.svl\",\"/lists/a.svl\"\r\n");
    mru.close();

    ProgramState state;
    test::RecordingMessenger messages;
    initSettings(state, ProgramFolder(dir.path()), QDateTime::currentDateTime(), messages);
    // Exactly one report is expected: the type mismatch in the settings file. The recent-lists
    // file is still read afterwards.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    // A report's text is the error description followed by " - " and the error number.
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Type mismatch - 13"));
    // FirstRun is expected to be 1, the same as on a start with no settings file.
    EXPECT_EQ(state.Setup.FirstRun, 1);
    ASSERT_EQ(state.MRUList.size(), 1u);
    EXPECT_EQ(state.MRUList[0].path, QStringLiteral("/lists/a.svl"));
}

// A settings file cut short whose repair cannot be written, as one marked
// read-only, is reported with the usual box; the start goes on with the
// values read and the default colour, and the file stays as it was.
TEST(StartUp, ARepairThatCannotBeWrittenIsReportedAndTheStartGoesOn)
{
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("Stelvane.ini"));
    // This line holds fifteen values. ScopeType comes from the first value ("GPS") and LatDeg from
    // the eleventh (33); ObjectColor gets no value from the file.
    const QByteArray fifteen("\"GPS\",\"3\",\"/lists/\",0,#FALSE#,2,\"W\",70,5,\"S\",33,"
                             "10,15,85,#TRUE#\r\n");
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(fifteen);
    ini.close();
    // Mode 0444 makes the repair write fail with "Permission denied".
    test::setMode(iniPath, 0444);

    ProgramState state;
    test::RecordingMessenger messages;
    initSettings(state, ProgramFolder(dir.path()), QDateTime::currentDateTime(), messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral(
                  "Path/File access error: cannot write Stelvane.ini (Permission denied) - 75"));
    EXPECT_EQ(state.Setup.ScopeType, QStringLiteral("GPS"));
    EXPECT_EQ(state.Setup.LatDeg, 33);
    // 200 is the default colour, since the short line gives none.
    EXPECT_EQ(state.Setup.ObjectColor, 200);
    // The QFile was closed after writing, so it can be opened again. Identical bytes and the
    // unchanged 0444 mode show the failed repair left the file as it was.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), fifteen);
    EXPECT_EQ(test::modeOf(iniPath), 0444) << std::oct << test::modeOf(iniPath);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Filter.ini"))))
        << "the start went on to the filter file";
}

namespace {

// A start of a program whose executable lies in programDir, told line by
// line: the folder the settings were taken from, what was read, the lists
// found in the data folder and each report.
QByteArray startIn(const QString& programDir, const QString& perUserFolder)
{
    // forProgramIn chooses between the program folder and the per-user folder. The first recorded
    // line shows which one it chose and whether it can be written.
    const ProgramFolder folder = ProgramFolder::forProgramIn(programDir, perUserFolder);
    ProgramState state;
    test::RecordingMessenger messages;
    initSettings(state, folder, QDateTime(QDate(2026, 3, 1), QTime(14, 0)), messages);
    QStringList seen;
    seen << QStringLiteral("folder %1, %2")
                .arg(folder.path(),
                     folder.canWrite() ? QStringLiteral("writable") : QStringLiteral("read-only"));
    seen << QStringLiteral("first run %1, latitude %2, data %3")
                .arg(state.Setup.FirstRun)
                .arg(state.Setup.LatDeg)
                .arg(state.Setup.DataFolder);
    seen << QStringLiteral("filter altitude %1").arg(state.Filter.MinAlt);
    for (const RecentList& recent : state.MRUList)
        seen << QStringLiteral("recent %1").arg(recent.title);
    const QString list = QDir(state.Setup.DataFolder).filePath(QStringLiteral("autumn.svl"));
    // If the list cannot be opened, nothing is added, so the lines show no list entries.
    if (auto db = openListFile(list)) {
        QSqlQuery q(db.value()->connection());
        if (q.exec(QStringLiteral("SELECT Name FROM Objects")))
            while (q.next())
                seen << QStringLiteral("list entry %1").arg(q.value(0).toString());
    }
    // The per-user folder is checked after the start, to see whether the start created it.
    seen << QStringLiteral("per-user folder %1")
                .arg(QFileInfo::exists(perUserFolder) ? QStringLiteral("made")
                                                      : QStringLiteral("not made"));
    for (const QString& text : messages.texts())
        seen << QStringLiteral("report %1").arg(text);
    // The lines are joined with newlines and returned as UTF-8 bytes, so the tests compare them as
    // one string.
    return seen.join(u'\n').toUtf8();
}

} // namespace

// A portable copy made read-only keeps its settings where they are: its
// Stelvane.ini, Filter.ini, recent lists and Data/ are read in place, with
// nothing to report and no per-user folder made beside them.
TEST(StartUp, AReadOnlyPortableCopyIsReadWhereItIs)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("portable"));
    const QString data = program + QStringLiteral("/Data/");
    ASSERT_TRUE(QDir().mkpath(data));
    // The settings files are written through the program's own save functions before the folders
    // are made read-only.
    test::writeProgramFolderFiles(program);
    SetupSettings setup;
    setup.FirstRun = 0;
    setup.LatDeg = 51;
    setup.DataFolder = data;
    ASSERT_FALSE(saveSetupSettings(program + QStringLiteral("/Stelvane.ini"), setup));
    FilterSettings filter;
    filter.MinAlt = 35;
    ASSERT_FALSE(saveFilterSettings(program + QStringLiteral("/Filter.ini"), filter));
    ASSERT_FALSE(saveRecentLists(program + QStringLiteral("/STVLMRU.dat"),
                                 {{QStringLiteral("autumn.svl"), data + "autumn.svl"}}));
    test::writeUserCatalog(data + QStringLiteral("StelvaneUserList.mdb"), 1);
    test::writeListTemplate(data + QStringLiteral("autumn.svl"));
    test::insertEntries(data + QStringLiteral("autumn.svl"),
                        {test::Entry{1, {}, {}, QStringLiteral("M 31")}});
    // Mode 0555 is set on both the program folder and its Data folder, so neither can be written.
    for (const QString& folder : {program, data})
        test::setMode(folder, 0555);
    const QString perUser = dir.filePath(QStringLiteral("home/.local/share/Stelvane"));

    // If the start cannot be run as another user, the result is empty and the test is skipped.
    const auto said = test::asAnOrdinaryUser(dir.path(), [&] { return startIn(program, perUser); });
    // The modes are restored before the skip check, so QTemporaryDir can remove the folders on
    // either path.
    for (const QString& folder : {program, data})
        test::setMode(folder, 0755);
    if (!said)
        GTEST_SKIP() << "this test process cannot run as another user";
    EXPECT_EQ(
        QString::fromUtf8(*said),
        QStringList({QStringLiteral("folder %1, read-only").arg(program),
                     QStringLiteral("first run 0, latitude 51, data %1").arg(data),
                     QStringLiteral("filter altitude 35"), QStringLiteral("recent autumn.svl"),
                     QStringLiteral("list entry M 31"), QStringLiteral("per-user folder not made")})
            .join(u'\n'));
}

// With the program folder and the per-user location both read-only, a
// first start runs on the defaults and reports each write it cannot make.
TEST(StartUp, WhereNothingCanBeWrittenAFirstStartRunsOnTheDefaults)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkpath(program));
    test::writeProgramFolderFiles(program);
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QString perUser = home + QStringLiteral("/.local/share/Stelvane");
    // Mode 0555 on home stops the per-user folder from being created under it.
    for (const QString& folder : {program, home})
        test::setMode(folder, 0555);

    const auto said = test::asAnOrdinaryUser(dir.path(), [&] { return startIn(program, perUser); });
    for (const QString& folder : {program, home})
        test::setMode(folder, 0755);
    if (!said)
        GTEST_SKIP() << "this test process cannot run as another user";
    // The chosen folder is the per-user path even though it is read-only. LatDeg 26 and MinAlt 20
    // are the defaults. Both reports carry error number 75; there is none for Stelvane.ini,
    // because a first start does not write it.
    EXPECT_EQ(QString::fromUtf8(*said),
              QStringList(
                  {QStringLiteral("folder %1, read-only").arg(perUser),
                   QStringLiteral("first run 1, latitude 26, data %1/Data/").arg(perUser),
                   QStringLiteral("filter altitude 20"), QStringLiteral("per-user folder not made"),
                   QStringLiteral("report Path/File access error: cannot create %1/Data/ - 75")
                       .arg(perUser),
                   QStringLiteral("report Path/File access error: cannot write Filter.ini (No such "
                                  "file or directory) - 75")})
                  .join(u'\n'));
}

// startUserDate keeps the current time before 06:00 and gives 22:00 of the same day from 06:00 on.
// For example, 23:30 becomes 22:00 of that day, not the next, while 00:00 stays 00:00.
TEST(StartUp, TheChartDateIsTonightUnlessItIsTheSmallHours)
{
    const QDate day(2026, 1, 15);
    const struct
    {
        QTime now;
        QDateTime expected;
    } cases[] = {
        {QTime(5, 59), QDateTime(day, QTime(5, 59))},
        {QTime(6, 0), QDateTime(day, QTime(22, 0))},
        {QTime(23, 30), QDateTime(day, QTime(22, 0))},
        {QTime(0, 0), QDateTime(day, QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        EXPECT_EQ(startUserDate(QDateTime(day, c.now)), c.expected);
    }
}

TEST(StartUp, TheChartDateTextShowsHoursAndMinutesWithoutSeconds)
{
    // The seconds, 37, must not appear in the text.
    const QDateTime at(QDate(2026, 12, 15), QTime(22, 5, 37));
    const struct
    {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* time;
    } locales[] = {
        {QLocale::C, QLocale::AnyTerritory, "22:05"},
        {QLocale::English, QLocale::UnitedStates, "10:05 PM"},
        {QLocale::German, QLocale::Germany, "22:05"},
        {QLocale::Finnish, QLocale::Finland, "22.05"},
    };
    // The default locale is saved here and restored at the end, so the tests that follow see it
    // unchanged. Because the checks are EXPECT rather than ASSERT, the restore always runs.
    const QLocale before;
    for (const auto& l : locales) {
        const QLocale locale(l.language, l.territory);
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(chartDateText(at), locale.toString(at.date(), QLocale::ShortFormat) + u' ' +
                                         QString::fromUtf8(l.time));
    }
    QLocale::setDefault(before);
}

TEST(StartUp, SecondsBecomeDecimalMinutes)
{
    const struct
    {
        const char* seconds;
        double minutes;
    } cases[] = {{"30", 0.5}, {"45", 0.75}, {"1", 0.02}, {"", 0},
                 {"90", 1.5}, {"abc", 0},   {" 3", 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_DOUBLE_EQ(secondsToDecimal(QString::fromLatin1(c.seconds)).value(), c.minutes);
    }
    // Beyond a double is the runtime's overflow, not 0; a huge number that
    // fits stays itself (rounding it must not make it infinite).
    EXPECT_FALSE(secondsToDecimal(QStringLiteral("1e400")).has_value());
    // A large value that fits in a double comes out as exactly the quotient, so the rounding
    // leaves it finite and unchanged.
    EXPECT_EQ(secondsToDecimal(QStringLiteral("1e300")), 1e300 / 60);
    EXPECT_EQ(secondsToDecimal(QStringLiteral("1.7e308")), 1.7e308 / 60);
}
