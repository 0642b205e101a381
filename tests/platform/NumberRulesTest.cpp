/*
 * Checks the numeric text rules through tables of cases, each traced with its input. val reads a
 * leading number, including &H and &O prefixes, and gives 0 on overflow, while valChecked reports
 * the overflow. typedNumber also accepts the default locale's decimal separator, and
 * decimalValChecked ignores the prefixes. The remaining tests cover strForm's leading-space form,
 * half-even rounding, strict parsing and the float box form.
 */
#include "platform/NumberRules.h"

#include "support/QtPrinters.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace stelvane::numbers;

TEST(NumberRules, ValReadsTheLeadingNumber)
{
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12},  {"&h3B", 59},     {"&HFFFF", 65535}, {"&o17", 15}, {"", 0},
        {"1 2", 12},    {"12,5", 12},     {"  -3.5", -3.5},  {"+7", 7},    {".5", 0.5},
        {"1e3", 1000},  {"2E", 2},        {"abc", 0},        {"-", 0},     {"1.2.3", 1.2},
        {"\t4\n5", 45}, {"-1.46", -1.46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.expected);
    }
}

// A number beyond a double is the runtime's overflow, in decimal and in the
// prefixed forms alike; val, which raises nothing, gives 0 for it.
TEST(NumberRules, ValCheckedRefusesANumberBeyondADouble)
{
    // Three hundred hex F digits is 16^300, past a double's maximum of about 1.8e308. Four hundred
    // octal 7 digits is 8^400 = 2^1200, also past it.
    const QString tooLarge[] = {QStringLiteral("2e458"), QStringLiteral("-2e458"),
                                QStringLiteral("&H") + QString(300, QLatin1Char('F')),
                                QStringLiteral("&O") + QString(400, QLatin1Char('7'))};
    for (const QString& text : tooLarge) {
        SCOPED_TRACE(text.left(12).toStdString());
        EXPECT_FALSE(valChecked(text).has_value());
        EXPECT_EQ(val(text), 0);
    }
    EXPECT_EQ(valChecked(QStringLiteral("1.7e308")), 1.7e308);
    // By contrast, 16^200 is about 1e240 and still fits.
    EXPECT_DOUBLE_EQ(valChecked(QStringLiteral("&H") + QString(200, QLatin1Char('F'))).value_or(0),
                     std::pow(16.0, 200));
}

// What a user types into a box: val's reading, the user's own decimal
// separator read as the period, and an overflow reported (never 0).
TEST(NumberRules, TypedNumbersReadEitherSeparatorAndReportOverflow)
{
    const QString fourHundredDigits(400, QLatin1Char('9'));
    const struct
    {
        QLocale locale;
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {QLocale::c(), "34.5", 34.5},
        {QLocale::c(), "34,5", 34},
        {QLocale::c(), "12abc", 12},
        {QLocale::c(), "", 0},
        {QLocale(QLocale::German, QLocale::Germany), "34,5", 34.5},
        {QLocale(QLocale::German, QLocale::Germany), "34.5", 34.5},
        {QLocale(QLocale::German, QLocale::Germany), "0,5", 0.5},
        {QLocale(QLocale::German, QLocale::Germany), "-3,5e1", -35},
        {QLocale::c(), "1e400", std::nullopt},
        {QLocale(QLocale::German, QLocale::Germany), "1e400", std::nullopt},
        {QLocale(QLocale::German, QLocale::Germany), "1,5e400", std::nullopt},
    };
    // The default locale is saved here and restored at the end so later tests read numbers as
    // before.
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.text);
        QLocale::setDefault(c.locale);
        EXPECT_EQ(typedNumber(QString::fromLatin1(c.text)), c.expected);
    }
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(typedNumber(fourHundredDigits).has_value());
    EXPECT_FALSE(valChecked(fourHundredDigits).has_value());
    QLocale::setDefault(before);
}

// A stored text that must be decimal (a magnitude) has no "&H" or "&O"
// prefix; its exponent still counts.
TEST(NumberRules, DecimalValIgnoresThePrefixesButNotTheExponent)
{
    // Without prefix support the & is not a digit, so reading stops at once and gives 0.
    EXPECT_EQ(decimalValChecked(u"&H10"), 0);
    EXPECT_EQ(decimalValChecked(u"&O17"), 0);
    EXPECT_EQ(decimalValChecked(u" 4.5"), 4.5);
    EXPECT_EQ(decimalValChecked(u"1E+20"), 1e20);
    // The comma ends the reading after 5.2.
    EXPECT_EQ(decimalValChecked(u"5.2,7.1"), 5.2);
    EXPECT_FALSE(decimalValChecked(u"2e458").has_value());
}

TEST(NumberRules, StrFormIsTheSqlAndMessageForm)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        {12, " 12"},
        {0, " 0"},
        {-2, "-2"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {15.3, " 15.3"},
        {0.4593935, " .4593935"},
        {77.6604123456789, " 77.6604123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(strForm(c.value), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(strFormTrimmed(22), QStringLiteral("22"));
}

TEST(NumberRules, RoundingTakesExactHalvesToEven)
{
    const struct
    {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {26.5, 0, 26},
        {27.5, 0, 28},
        {45.25, 1, 45.2},
        {45.75, 1, 45.8},
        {-0.5, 0, 0},
        {-1.5, 0, -2},
        {15.5, 0, 16},
        {0.125, 2, 0.12},
        // Scaled past a double's range: whole already, never infinite.
        {1.7e308, 2, 1.7e308},
        {-1.7e308, 9, -1.7e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected);
    }
}

TEST(NumberRules, StrictParsingRejectsWhatIsNotAFiniteNumber)
{
    EXPECT_EQ(parseStrictNumber(u"12.5"), 12.5);
    EXPECT_EQ(parseStrictNumber(u" -2 "), -2);
    EXPECT_EQ(parseStrictNumber(u".5"), 0.5);
    // Trailing text, a comma, a hex prefix, an exponent past the double range and the nan and inf
    // words are all refused.
    for (const char16_t* bad : {u"", u"abc", u"12abc", u"nan", u"inf", u"1e999", u"1,5", u"0x10"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(parseStrictNumber(bad).has_value());
    }
}

TEST(NumberRules, SingleBoxFormShowsTheDigitsAFloatHolds)
{
    const struct
    {
        float value;
        const char* expected;
    } cases[] = {
        {0.1F, "0.1"},
        {12.0F, "12"},
        {-2.5F, "-2.5"},
        {0.0F, "0"},
        {-0.0F, "0"},
        {30.0F, "30"},
        {1234567.0F, "1234567"},
        {4.35F, "4.35"},
        {-1.46F, "-1.46"},
        {1.0F / 3.0F, "0.3333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(boxFormSingle(c.value), QString::fromLatin1(c.expected));
    }
    // The double form of the same stored value shows the float's binary tail.
    EXPECT_NE(boxForm(static_cast<double>(0.1F)), QStringLiteral("0.1"));
}
