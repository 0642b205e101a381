#include "core/CommaRecord.h"

#include <gtest/gtest.h>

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
