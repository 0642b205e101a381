#include "core/CommaRecord.h"

#include "support/AnotherUser.h"
#include "support/FileLimits.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace stelvane;

namespace {

// Every value of the text as the reader gives it, until it says the end.
QStringList valuesOf(const QString& text)
{
    comma::Reader reader(text);
    QStringList values;
    while (!reader.atEnd()) {
        comma::RawValue value;
        if (reader.readRaw(&value))
            break;
        values << value.text;
    }
    return values;
}

} // namespace

TEST(CommaRecordReader, AValueBeforeALineEndCountsEvenWhenEmpty)
{
    const struct
    {
        const char* text; // "|" stands for the line end of the case
        QStringList values;
    } cases[] = {
        {"a,b|c,d|", {"a", "b", "c", "d"}},
        {"a,b,|c,d,|", {"a", "b", "", "c", "d", ""}},
        {"a,b,  |c,d", {"a", "b", "", "c", "d"}},
        {"\"a\",|\"b\",\"c, d\",|", {"a", "", "b", "c, d", ""}},
        {"a,,|,b|", {"a", "", "", "", "b"}},
        {"a,", {"a", ""}},
        // Blank lines are no values, nor is white space after the last line end.
        {"a,b||  |c|", {"a", "b", "c"}},
        {"a,|  \t|| ", {"a", ""}},
        {"|  |", {}},
    };
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        for (const auto& c : cases) {
            const QString text =
                QString::fromLatin1(c.text).replace(QLatin1Char('|'), QLatin1String(lineEnd));
            EXPECT_EQ(valuesOf(text), c.values)
                << c.text << " with line end " << QByteArray(lineEnd).toHex().constData();
        }
    }
}

TEST(CommaRecordReader, AnEmptyValueBeforeTheLineEndIsReadIntoItsField)
{
    // Texts take the empty value; a number field refuses it rather than
    // taking the next line's first value.
    comma::Reader reader(QStringLiteral("\"x\",\r\n5\r\n"));
    QString first = QStringLiteral("?");
    QString second = QStringLiteral("?");
    qint16 number = 0;
    ASSERT_FALSE(reader.read({&first, &second, &number}));
    EXPECT_EQ(first, QStringLiteral("x"));
    EXPECT_EQ(second, QString());
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(reader.atEnd());

    comma::Reader numbers(QStringLiteral("1,\r\n2\r\n"));
    qint16 a = 0;
    qint16 b = 0;
    EXPECT_FALSE(numbers.read(&a));
    const Status refused = numbers.read(&b);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->number, AppError::TypeMismatch);
    EXPECT_EQ(b, 0);
}

TEST(CommaRecordWriter, ANumberWrittenIsReadBack)
{
    constexpr double largest = std::numeric_limits<double>::max();
    const struct
    {
        const char* name;
        double value;
        const char* written;
        double readBack;
    } cases[] = {
        // The fifteen-digit form other programs read stays where it reads back.
        {"whole", 19, "19", 19},
        {"fraction", 19.5, "19.5", 19.5},
        {"tenth", 0.1, "0.1", 0.1},
        {"negative zero", -0.0, "0", 0},
        {"tiny", 1e-300, "1e-300", 1e-300},
        {"smallest subnormal", 4.9406564584124654e-324, "4.94065645841247e-324",
         4.9406564584124654e-324},
        {"digits past fifteen are rounded", 0.30000000000000004, "0.3", 0.3},
        {"large", 1.5e308, "1.5e+308", 1.5e308},
        // Fifteen digits would round past the largest double.
        {"largest", largest, "1.7976931348623157e+308", largest},
        {"largest negative", -largest, "-1.7976931348623157e+308", -largest},
        {"just below the largest", 1.79769313486231e308, "1.79769313486231e+308",
         1.79769313486231e308},
        {"rounds up to the edge", 1.7976931348623155e308, "1.7976931348623155e+308",
         1.7976931348623155e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = comma::Writer().number(c.value).line();
        EXPECT_EQ(line, QString::fromLatin1(c.written) + QStringLiteral("\r\n"));
        comma::Reader reader(line);
        double back = -1;
        ASSERT_FALSE(reader.read(&back));
        EXPECT_EQ(back, c.readBack);
    }
}

TEST(CommaRecordFile, AFullDiskLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.ini"));
    ASSERT_FALSE(comma::writeFileAtomically(path, QStringLiteral("\"old\"\r\n")));
    const QString big = QString(8000, QLatin1Char('x'));
    Status failed;
    {
        // The disk is full after 4 KB.
        const test::FileSizeLimit full(4096);
        failed = comma::writeFileAtomically(path, big);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->description,
              "Path/File access error: cannot write Stelvane.ini (File too large)");
    EXPECT_EQ(comma::readFile(path).value(), "\"old\"\r\n");
    EXPECT_EQ(test::filesIn(dir.path()), QStringList({"Stelvane.ini"}));
}

namespace {

// Record files of each mode, and whether writing over them is refused.
const struct
{
    const char* name;
    int mode;
    bool refused;
} kRecordModes[] = {
    {"private.ini", 0600, false},        {"group-readable.ini", 0640, false},
    {"shared.ini", 0664, false},         {"read-only.ini", 0444, true},
    {"owner-read-only.ini", 0400, true}, {"group-read-only.ini", 0440, true},
};

void writeOldRecordFiles(const QString& folder)
{
    for (const auto& c : kRecordModes) {
        const QString path = folder + u'/' + QString::fromLatin1(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"old\"\r\n");
        file.close();
        test::setMode(path, c.mode);
    }
}

// Writes over each file; one line a file: what the writer said.
QByteArray writeOverRecordFiles(const QString& folder)
{
    QByteArray said;
    for (const auto& c : kRecordModes) {
        const Status failed = comma::writeFileAtomically(
            folder + u'/' + QString::fromLatin1(c.name), QStringLiteral("\"new\"\r\n"));
        said += failed ? failed->description.toUtf8() : QByteArray("written");
        said += '\n';
    }
    return said;
}

void expectModesKeptAndReadOnlyRefused(const QString& folder, const QByteArray& said)
{
    const QList<QByteArray> lines = said.split('\n');
    ASSERT_EQ(lines.size(), std::size(kRecordModes) + 1) << said.toStdString();
    QStringList names;
    for (size_t i = 0; i < std::size(kRecordModes); ++i) {
        const auto& c = kRecordModes[i];
        SCOPED_TRACE(c.name);
        const QString path = folder + u'/' + QString::fromLatin1(c.name);
        names << QString::fromLatin1(c.name);
        EXPECT_EQ(test::modeOf(path), c.mode) << std::oct << test::modeOf(path);
        if (c.refused) {
            EXPECT_EQ(lines[static_cast<qsizetype>(i)],
                      QByteArray("Path/File access error: cannot write ") + c.name +
                          " (Permission denied)");
            EXPECT_EQ(comma::readFile(path).value(), "\"old\"\r\n");
        } else {
            EXPECT_EQ(lines[static_cast<qsizetype>(i)], QByteArray("written"));
            EXPECT_EQ(comma::readFile(path).value(), "\"new\"\r\n");
        }
    }
    names.sort();
    EXPECT_EQ(test::filesIn(folder), names) << "no temporary file stays behind";
}

} // namespace

// A record file keeps its permissions when it is written over, and one
// marked read-only is refused and stays as it was: for the superuser, who
// could write it, as for anybody else.
TEST(CommaRecordFile, AnOldFileKeepsItsModeAndAReadOnlyOneIsRefused)
{
    QTemporaryDir dir;
    writeOldRecordFiles(dir.path());
    expectModesKeptAndReadOnlyRefused(dir.path(), writeOverRecordFiles(dir.path()));
}

TEST(CommaRecordFile, TheSameRulesHoldForAnotherUser)
{
    QTemporaryDir dir;
    writeOldRecordFiles(dir.path());
    const auto said =
        test::asAnotherUser(dir.path(), [&] { return writeOverRecordFiles(dir.path()); });
    if (!said)
        GTEST_SKIP() << "this test process cannot run as another user";
    expectModesKeptAndReadOnlyRefused(dir.path(), *said);
}

// A record file the user keeps elsewhere and links into the program folder
// is written where it is: the link stays, its file is rewritten by the same
// rules.
TEST(CommaRecordFile, ALinkedFileIsWrittenThroughAndTheLinkKept)
{
    QTemporaryDir programFolder;
    QTemporaryDir elsewhere;
    const QString kept = elsewhere.filePath(QStringLiteral("settings"));
    const QString link = programFolder.filePath(QStringLiteral("Stelvane.ini"));
    ASSERT_FALSE(comma::writeFileAtomically(kept, QStringLiteral("\"old\"\r\n")));
    test::setMode(kept, 0640);
    ASSERT_TRUE(QFile::link(kept, link));

    EXPECT_FALSE(comma::writeFileAtomically(link, QStringLiteral("\"new\"\r\n")));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), kept);
    EXPECT_EQ(comma::readFile(kept).value(), "\"new\"\r\n");
    EXPECT_EQ(test::modeOf(kept), 0640);
    EXPECT_EQ(test::filesIn(elsewhere.path()), QStringList({"settings"}));

    test::setMode(kept, 0444);
    const Status refused = comma::writeFileAtomically(link, QStringLiteral("\"newer\"\r\n"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->description,
              "Path/File access error: cannot write Stelvane.ini (Permission denied)");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(comma::readFile(kept).value(), "\"new\"\r\n");
    EXPECT_EQ(test::modeOf(kept), 0444);
}
