#pragma once

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

// The number conversions that the program's texts, files and SQL rely on.
// They follow the classic BASIC runtime, whose forms users' files and
// messages have always had.
namespace stelvane::numbers {

// The numeric value of a text's leading number: blanks, tabs and line feeds
// are skipped wherever they stand; then an optional sign, digits with at most
// one period and an optional exponent; "&H" and "&O" prefixes read hexadecimal
// and octal whole numbers. Reading stops at the first other character; a text
// with no number gives 0. The period is the only decimal separator.
double val(QStringView text);
// val, but nullopt when the number is too large for a double (the runtime's
// overflow), where val gives 0.
std::optional<double> valChecked(QStringView text);

// The number a user typed into a box: valChecked's reading, with the user's
// own decimal separator read as well as the period ("34,5" is 34.5 under a
// comma locale, as the program shows it there); nullopt when the number is
// too large for a double. Every box that becomes a number reads it here, so
// an overflow is reported, never taken as 0.
std::optional<double> typedNumber(QStringView text);

// valChecked without the "&H" and "&O" prefixes: a decimal number with its
// exponent ("1E+20"); "&HFF" gives 0. For stored texts such as magnitudes,
// which are decimal whatever they begin with.
std::optional<double> decimalValChecked(QStringView text);

// The number a text's leading part gives when only decimal numbers count:
// blanks skipped, then a sign, digits and one period, no exponent and no
// "&H" or "&O" ("12h" gives 12, "&HFF" and "abc" give 0); nullopt when it is
// too large for a double.
std::optional<double> leadingDecimal(QStringView text);

// Rounds to the given number of decimals, an exact half to the even neighbour.
double roundHalfEven(double value, int decimals = 0);

// A number as a whole number of type Int, halves to even (26.5 -> 26);
// nullopt when it does not fit (the runtime's overflow).
template <typename Int> std::optional<Int> roundToWhole(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

// A whole number of hours or degrees with its minutes.
struct UnitsAndMinutes
{
    double units;
    double minutes;
};

// Rounds the minutes to the given decimals (halves to even); minutes that
// round to 60 become 0 and one more unit, so "60m" is never shown or sent.
UnitsAndMinutes carryMinutes(double units, double minutes, int decimals = 0);

// Whole units and the minutes within them, 0 to below 60: a fraction of the
// units goes into the minutes (19.5 h 10 min is 19 h 40 min), and minutes
// below 0 or past 59 borrow or carry whole units (0 h -27 min is -1 h
// 33 min). The units may come out negative.
UnitsAndMinutes minutesWithinUnit(double units, double minutes);

// A result whose leading digits may have cancelled (1.007 - 1.01, 24.9 h
// less a day), rounded to the decimal places that a number as large as
// `operand` shows in 15 significant digits: what lay past the operands'
// fifteenth digit does not come up (-0.003, not -0.00300000000000011).
double placesOfOperand(double result, double operand);

// The form a number takes inside SQL text and message texts: a period for the
// fraction, at most 15 significant digits, a leading blank when not negative,
// no zero before the period of a value between -1 and 1, no decimal point
// for whole values (12 -> " 12", -2 -> "-2", 0.5 -> " .5").
QString strForm(double value);

// strForm without the leading blank (the planetarium command's form).
QString strFormTrimmed(double value);

// The form a number takes in a text box: no leading blank, no trailing
// zeros, in the user's number format.
QString boxForm(double value);

// The box form of a single-precision value: 7 significant digits, the
// precision it holds, so that a stored 0.1 shows "0.1" and not the double
// nearest to the float (0.100000001490116).
QString boxFormSingle(float value);
// The same with a period whatever the user's format, for boxes that are read
// back by val (which takes only a period): "12,5" would come back as 12.
QString boxFormSingleForVal(float value);

// Strict reading of a whole text as a number (file values): nullopt when the
// text is not a finite number with a period as decimal separator.
std::optional<double> parseStrictNumber(QStringView text);

} // namespace stelvane::numbers
