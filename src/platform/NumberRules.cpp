#include "platform/NumberRules.h"

#include <QLocale>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace stelvane::numbers {

namespace {

bool isSkippable(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Collects the text with the skippable characters removed, as Val sees it.
QString compacted(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isSkippable(c))
            out += c;
    return out;
}

double radixValue(QStringView digits, int radix)
{
    double result = 0;
    for (QChar c : digits) {
        const char16_t u = c.toUpper().unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        if (d < 0 || d >= radix)
            break;
        result = result * radix + d;
    }
    return result;
}

// The sign, digits and one period at position i of a compacted text,
// leaving i after them; empty when there are no digits.
QString decimalPart(const QString& s, qsizetype& i)
{
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number += s[i++];
    bool digits = false;
    bool period = false;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            number += c;
        } else if (c == QLatin1Char('.') && !period) {
            period = true;
            number += c;
        } else {
            break;
        }
        ++i;
    }
    return digits ? number : QString();
}

std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The decimal number, with its exponent, at the start of a compacted text.
std::optional<double> decimalValue(const QString& s)
{
    qsizetype i = 0;
    QString number = decimalPart(s, i);
    if (number.isEmpty())
        return 0;
    // An exponent counts only when digits follow it ("1E5", "2d-3").
    if (i < s.size() &&
        (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exponent += s[j++];
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    return finite(number.toDouble());
}

} // namespace

double val(QStringView text)
{
    return valChecked(text).value_or(0);
}

std::optional<double> valChecked(QStringView text)
{
    const QString s = compacted(text);
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0)
            return 0;
        return finite(radixValue(QStringView(s).mid(2), radix));
    }
    return decimalValue(s);
}

std::optional<double> decimalValChecked(QStringView text)
{
    return decimalValue(compacted(text));
}

std::optional<double> typedNumber(QStringView text)
{
    const QString separator = QLocale().decimalPoint();
    if (separator == QLatin1String(".") || !text.contains(separator))
        return valChecked(text);
    QString periodText = text.toString();
    periodText.replace(separator, QStringLiteral("."));
    return valChecked(periodText);
}

std::optional<double> leadingDecimal(QStringView text)
{
    qsizetype i = 0;
    const QString number = decimalPart(compacted(text), i);
    if (number.isEmpty())
        return 0.0;
    return finite(number.toDouble());
}

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // From 2^52 up every double is a whole number, already rounded to any
    // decimals; scaling it could only lose its last bits or overflow.
    constexpr double kWholeFrom = 4503599627370496.0; // 2^52
    if (!std::isfinite(value) || (decimals >= 0 && std::abs(value) >= kWholeFrom) ||
        !std::isfinite(value * scale))
        return value;
    // nearbyint follows the current rounding mode, whose default is
    // round-to-nearest, ties to even.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(previous);
    return rounded == 0 ? 0.0 : rounded; // no "-0"
}

UnitsAndMinutes carryMinutes(double units, double minutes, int decimals)
{
    const double rounded = roundHalfEven(minutes, decimals);
    if (rounded >= 60)
        return {units + 1, 0};
    return {units, rounded};
}

UnitsAndMinutes minutesWithinUnit(double units, double minutes)
{
    double wholeUnits = std::floor(units);
    minutes += (units - wholeUnits) * 60;
    // fmod is exact, so a minute value however large keeps its remainder.
    double inUnit = std::fmod(minutes, 60);
    if (inUnit < 0)
        inUnit += 60;
    if (inUnit >= 60) // a tiny negative remainder rounded up to a full 60
        inUnit = 0;
    wholeUnits += std::round((minutes - inUnit) / 60);
    return {wholeUnits, inUnit};
}

double placesOfOperand(double result, double operand)
{
    const double size = std::abs(operand);
    if (!std::isfinite(size))
        return result;
    const int wholeDigits = size < 1 ? 1 : static_cast<int>(std::floor(std::log10(size))) + 1;
    return roundHalfEven(result, std::max(0, 15 - wholeDigits));
}

QString strFormTrimmed(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    // Exponent form as the runtime writes it: 1E+20, 1E-07.
    if (text.contains(QLatin1Char('e'))) {
        text.replace(QLatin1Char('e'), QLatin1Char('E'));
        return text;
    }
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString strForm(double value)
{
    const QString text = strFormTrimmed(value);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

namespace {

QString boxFormDigits(double value, int significantDigits, QLocale locale = QLocale())
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 0.0 in place of -0.0: the box shows "0".
    return locale.toString(value == 0 ? 0.0 : value, 'g', significantDigits);
}

} // namespace

QString boxForm(double value)
{
    return boxFormDigits(value, 15);
}

QString boxFormSingle(float value)
{
    return boxFormDigits(static_cast<double>(value), 7);
}

QString boxFormSingleForVal(float value)
{
    return boxFormDigits(static_cast<double>(value), 7, QLocale::c());
}

std::optional<double> parseStrictNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t) {
        const bool allowed = (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.') ||
                             c == QLatin1Char('-') || c == QLatin1Char('+') ||
                             c == QLatin1Char('e') || c == QLatin1Char('E');
        if (!allowed)
            return std::nullopt;
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace stelvane::numbers
