/*
 * Reads and writes comma-separated records whose values are quoted text, #TRUE#/#FALSE#, #NULL#
 * and numbers. Reader::peekToken scans the next value from m_pos without moving, and consume then
 * commits the new position and whether a comma ended the value. read converts a token into the
 * target a Field points to, and commits only when that works. Writer appends each value's text to
 * m_values, and line joins them with commas and a CR LF. The first non-finite number is kept as an
 * error, which record returns in place of the line.
 */
#include "core/CommaRecord.h"

#include "platform/FileReplace.h"
#include "platform/NumberRules.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace stelvane::comma {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

template <typename Int> Status toInteger(const QString& token, Int* out)
{
    // A value that is not a strict number is a type mismatch; one that rounds outside Int is an
    // overflow.
    const auto value = numbers::parseStrictNumber(token);
    if (!value)
        return AppError::typeMismatch();
    const std::optional<Int> whole = numbers::roundToWhole<Int>(*value);
    if (!whole)
        return AppError::overflow();
    *out = *whole;
    return std::nullopt;
}

// Fifteen significant digits, the form every reader of these files knows.
// Near the largest double they round past it ("1.79769313486232e+308"), a
// number no reader takes; seventeen digits give the value itself back.
QString numberText(double value)
{
    // Zero, negative zero included, writes "0".
    if (value == 0)
        return QStringLiteral("0");
    const QString text = QString::number(value, 'g', 15);
    if (std::isfinite(value) && !numbers::parseStrictNumber(text))
        return QString::number(value, 'g', 17);
    return text;
}

} // namespace

std::optional<Reader::Token> Reader::peekToken(qsizetype* end) const
{
    qsizetype i = m_pos;
    // A comma always has a value after it, even an empty one before a line
    // end: spreadsheets end a row whose last column is empty with "a,".
    while (i < m_text.size() && isBlank(m_text[i]))
        ++i;
    // After a comma no line end is skipped, so "a," followed by a line end or the end of text
    // still yields an empty value. Only between records do blank lines and the end of text count.
    if (!m_afterComma) {
        // Blank lines are skipped, and blanks after the last line end are
        // the end of the file.
        while (i < m_text.size() && (isBlank(m_text[i]) || isLineEnd(m_text[i])))
            ++i;
        if (i >= m_text.size())
            return std::nullopt;
    }

    Token token;
    if (i < m_text.size() && m_text[i] == QLatin1Char('"')) {
        token.quoted = true;
        ++i;
        while (i < m_text.size()) {
            if (m_text[i] == QLatin1Char('"')) {
                // Our own files write an inner quote doubled.
                if (i + 1 < m_text.size() && m_text[i + 1] == QLatin1Char('"')) {
                    token.text += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            // A quote that is never closed takes the rest of the text.
            token.text += m_text[i++];
        }
        // Anything up to the delimiter after the closing quote is ignored.
        while (i < m_text.size() && m_text[i] != QLatin1Char(',') && !isLineEnd(m_text[i]))
            ++i;
    } else {
        const qsizetype start = i;
        while (i < m_text.size() && m_text[i] != QLatin1Char(',') && !isLineEnd(m_text[i]))
            ++i;
        // Unquoted values lose surrounding whitespace; quoted ones keep theirs.
        token.text = m_text.mid(start, i - start).trimmed();
    }
    // The delimiter belongs to the value.
    if (i < m_text.size()) {
        if (m_text[i] == QLatin1Char(',')) {
            token.commaAfter = true;
            ++i;
        } else if (m_text[i] == QLatin1Char('\r')) {
            ++i;
            if (i < m_text.size() && m_text[i] == QLatin1Char('\n'))
                ++i;
        } else if (m_text[i] == QLatin1Char('\n')) {
            ++i;
        }
    }
    *end = i;
    return token;
}

void Reader::consume(const Token& token, qsizetype end)
{
    m_pos = end;
    m_afterComma = token.commaAfter;
}

bool Reader::atEnd() const
{
    qsizetype end = 0;
    // True only when no token is left; after a trailing comma an empty value is still there.
    return !peekToken(&end).has_value();
}

Status Reader::read(const Field& field)
{
    qsizetype end = 0;
    const auto token = peekToken(&end);
    if (!token)
        return AppError::inputPastEnd();

    Status status = std::visit(
        [&](auto* target) -> Status {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, QString>) {
                *target = token->text;
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, bool>) {
                // Case does not matter, so #true# reads as true. A quoted value is never a
                // boolean.
                const QString t = token->text.trimmed().toUpper();
                if (token->quoted)
                    return AppError::typeMismatch();
                if (t == QLatin1String("#TRUE#"))
                    *target = true;
                else if (t == QLatin1String("#FALSE#"))
                    *target = false;
                else
                    return AppError::typeMismatch();
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, qint16> || std::is_same_v<T, qint32>) {
                if (token->quoted)
                    return AppError::typeMismatch();
                return toInteger(token->text, target);
            } else {
                if (token->quoted)
                    return AppError::typeMismatch();
                const auto value = numbers::parseStrictNumber(token->text);
                if (!value)
                    return AppError::typeMismatch();
                if constexpr (std::is_same_v<T, float>) {
                    // A value beyond the float range is an overflow, not infinity.
                    if (std::abs(*value) > std::numeric_limits<float>::max())
                        return AppError::overflow();
                    *target = static_cast<float>(*value);
                } else {
                    *target = *value;
                }
                return std::nullopt;
            }
        },
        field);
    // A failed conversion leaves the position where it was, so the same value can be read again as
    // another type.
    if (!status)
        consume(*token, end);
    return status;
}

Status Reader::readRaw(RawValue* value)
{
    qsizetype end = 0;
    auto token = peekToken(&end);
    if (!token)
        return AppError::inputPastEnd();
    // Takes the token as it is, together with whether it was quoted, and moves past it.
    value->text = std::move(token->text);
    value->quoted = token->quoted;
    consume(*token, end);
    return std::nullopt;
}

Status Reader::read(const std::vector<Field>& fields, int* readCount)
{
    int count = 0;
    for (const Field& f : fields) {
        // readCount gets the number of fields read before the failure: with three fields and the
        // second failing, it is 1.
        if (Status s = read(f)) {
            if (readCount)
                *readCount = count;
            return s;
        }
        ++count;
    }
    if (readCount)
        *readCount = count;
    return std::nullopt;
}

Writer& Writer::text(const QString& value)
{
    QString escaped = value;
    // Inner quotes are doubled, the form peekToken reads back.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    m_values << QLatin1Char('"') + escaped + QLatin1Char('"');
    return *this;
}

Writer& Writer::boolean(bool value)
{
    m_values << (value ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#"));
    return *this;
}

Writer& Writer::integer(qint64 value)
{
    m_values << QString::number(value);
    return *this;
}

bool Writer::refuseUnlessFinite(double value)
{
    if (std::isfinite(value))
        return false;
    // Only the first error is kept; the refused value adds nothing to the line.
    if (!m_error)
        m_error = AppError::overflow();
    return true;
}

Writer& Writer::single(float value)
{
    if (refuseUnlessFinite(static_cast<double>(value)))
        return *this;
    // A float is written with seven significant digits, and negative zero becomes 0.
    m_values << QString::number(static_cast<double>(value) == 0 ? 0.0 : static_cast<double>(value),
                                'g', 7);
    return *this;
}

Writer& Writer::number(double value)
{
    if (refuseUnlessFinite(value))
        return *this;
    // numberText gives 15 significant digits, or 17 where 15 would not read back.
    m_values << numberText(value);
    return *this;
}

Writer& Writer::null()
{
    m_values << QStringLiteral("#NULL#");
    return *this;
}

Writer& Writer::field(const Field& f)
{
    std::visit(
        [this](auto* source) {
            using T = std::remove_pointer_t<decltype(source)>;
            // Every remaining alternative is written as an integer.
            if constexpr (std::is_same_v<T, QString>)
                text(*source);
            else if constexpr (std::is_same_v<T, bool>)
                boolean(*source);
            else if constexpr (std::is_same_v<T, float>)
                single(*source);
            else if constexpr (std::is_same_v<T, double>)
                number(*source);
            else
                integer(*source);
        },
        f);
    return *this;
}

Writer& Writer::fields(const std::vector<Field>& fs)
{
    for (const Field& f : fs)
        field(f);
    return *this;
}

QString Writer::line() const
{
    return m_values.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

Result<QString> Writer::record() const
{
    // A refused number makes the whole record an error, so a line missing a value is never
    // returned.
    if (m_error)
        return *m_error;
    return line();
}

Result<QString> readFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return AppError::make(AppError::FileNotFound, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        return AppError::make(AppError::PathAccess,
                              QStringLiteral("Path/File access error: %1").arg(file.errorString()));
    // The whole file is decoded as UTF-8.
    return QString::fromUtf8(file.readAll());
}

Status writeFileAtomically(const QString& path, const QString& text)
{
    // The text is encoded as UTF-8 and handed to replaceFile with WriteThrough.
    return replaceFile(path, text.toUtf8(), AtALink::WriteThrough);
}

} // namespace stelvane::comma
