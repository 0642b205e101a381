#include "core/CommaRecord.h"

#include "support/FileLimits.h"
#include "support/QtPrinters.h"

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
    EXPECT_EQ(failed->description, "Path/File access error: Stelvane.ini (File too large)");
    EXPECT_EQ(comma::readFile(path).value(), "\"old\"\r\n");
    EXPECT_EQ(test::filesIn(dir.path()), QStringList({"Stelvane.ini"}));
}
