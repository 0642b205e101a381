#include "core/ProgramState.h"

#include "platform/ProgramFolder.h"
#include "support/FileLimits.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

TEST(StartUp, AFirstStartCreatesTheDataFolderAndTheFilterFile)
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    ProgramState state;
    test::RecordingMessenger messages;
    initSettings(state, folder, QDateTime(QDate(2026, 3, 1), QTime(14, 0)), messages);

    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Data"))).exists());
    QFile filter(dir.filePath(QStringLiteral("Filter.ini")));
    ASSERT_TRUE(filter.open(QIODevice::ReadOnly));
    EXPECT_EQ(filter.readAll(), QByteArray("#TRUE#,20,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,"
                                           "12,#TRUE#,0,12,30,2,-2,10,10,0,-2,12\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Stelvane.ini"))));
    EXPECT_EQ(state.Setup.FirstRun, 1);
    EXPECT_EQ(state.Setup.DataFolder, dir.filePath(QStringLiteral("Data/")));
    EXPECT_EQ(state.ListFolder, state.Setup.DataFolder);
    EXPECT_EQ(state.ImportFolder, state.Setup.DataFolder);
    EXPECT_TRUE(state.MRUList.empty());
    EXPECT_EQ(state.query(Catalog::DSO).OrderBy, QStringLiteral("ORDER BY Category, ObjectNum"));
    EXPECT_EQ(state.query(Catalog::User).OrderBy, QStringLiteral("ORDER BY Category, ObjectNum"));
    EXPECT_EQ(state.query(Catalog::NGC).OrderBy, QStringLiteral("ORDER BY ObjectNum"));
    EXPECT_EQ(effectiveWhere(state.query(Catalog::SAOStars), state.FilterOn, {}),
              QStringLiteral("WHERE True"));
    EXPECT_TRUE(state.query(Catalog::Doubles).FilterWhere.isEmpty());
    EXPECT_EQ(state.query(Catalog::Messier).SortKey, QStringLiteral("ObjectNum"));
    EXPECT_EQ(state.PrintCopies, 1);
    EXPECT_TRUE(state.ImportHasHeader);

    // A second start finds everything in place and says nothing.
    ProgramState again;
    initSettings(again, folder, QDateTime(QDate(2026, 3, 1), QTime(14, 0)), messages);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(StartUp, AFaultyFileIsReportedAndTheStartGoesOn)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Stelvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("\"GT\",\"1\",\"/x/\",zero\r\n");
    ini.close();
    QFile mru(dir.filePath(QStringLiteral("STVLMRU.dat")));
    ASSERT_TRUE(mru.open(QIODevice::WriteOnly));
    mru.write("\"a.svl\",\"/lists/a.svl\"\r\n");
    mru.close();

    ProgramState state;
    test::RecordingMessenger messages;
    initSettings(state, ProgramFolder(dir.path()), QDateTime::currentDateTime(), messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Type mismatch - 13"));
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
    const QByteArray fifteen("\"GPS\",\"3\",\"/lists/\",0,#FALSE#,2,\"W\",70,5,\"S\",33,"
                             "10,15,85,#TRUE#\r\n");
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(fifteen);
    ini.close();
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
    EXPECT_EQ(state.Setup.ObjectColor, 200);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), fifteen);
    EXPECT_EQ(test::modeOf(iniPath), 0444) << std::oct << test::modeOf(iniPath);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Filter.ini"))))
        << "the start went on to the filter file";
}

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
    EXPECT_EQ(secondsToDecimal(QStringLiteral("1e300")), 1e300 / 60);
    EXPECT_EQ(secondsToDecimal(QStringLiteral("1.7e308")), 1.7e308 / 60);
}
