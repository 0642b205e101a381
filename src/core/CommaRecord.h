#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

// The comma-separated record format of the settings, filter, recent-list and
// exchange files: texts in double quotes, numbers bare with a period,
// Booleans as #TRUE# and #FALSE#, each record ended by CR LF. Reading takes
// values in order across line ends, so a record may be spread over lines;
// a value ends at a comma or a line end, so "a," before a line end is two
// values, the second empty. Blank lines are skipped.
namespace stelvane::comma {

// A typed place for one value of a record.
using Field = std::variant<QString*, bool*, qint16*, qint32*, float*, double*>;

// One value as the file has it, before any conversion: exchange files are
// read this way because their columns mix texts, numbers and #NULL#.
struct RawValue
{
    QString text;
    bool quoted = false;

    // The bare token #NULL#: a field that held no value.
    bool isNull() const
    {
        return !quoted && text.compare(QLatin1String("#NULL#"), Qt::CaseInsensitive) == 0;
    }
};

class Reader
{
public:
    explicit Reader(QString text) : m_text(std::move(text)) {}

    // Reads the next value into the field. Fails with "Input past end of
    // file" when no value is left, "Type mismatch" when the value is not of
    // the field's type and "Overflow" when it does not fit; the field is
    // untouched then.
    Status read(const Field& field);
    // Reads the fields in order; stops at the first failure. readCount tells
    // how many were read.
    Status read(const std::vector<Field>& fields, int* readCount = nullptr);
    // Reads the next value as it stands; "Input past end of file" when none
    // is left.
    Status readRaw(RawValue* value);
    // No value is left (only blanks and line ends).
    bool atEnd() const;

private:
    struct Token
    {
        QString text;
        bool quoted = false;
        bool commaAfter = false; // its delimiter was a comma
    };
    std::optional<Token> peekToken(qsizetype* end) const;
    void consume(const Token& token, qsizetype end);

    QString m_text;
    qsizetype m_pos = 0;
    // The last value ended at a comma, so another value follows.
    bool m_afterComma = false;
};

// Writes only what Reader reads back: a number that is not finite ("inf",
// "nan") is refused with "Overflow" rather than written, so a file the
// program writes is never one it refuses at the next start.
class Writer
{
public:
    Writer& text(const QString& value);
    Writer& boolean(bool value);
    Writer& integer(qint64 value);
    // A 32-bit float: at most seven significant digits, no trailing zeros.
    Writer& single(float value);
    // At most 15 significant digits; 17 where 15 would round past the
    // largest double and read back as no number.
    Writer& number(double value);
    Writer& null();
    Writer& field(const Field& field);
    Writer& fields(const std::vector<Field>& fields);
    // The first value refused, if any; the record is not to be written then.
    const Status& error() const { return m_error; }
    // The record with its CR LF, or the first value refused.
    Result<QString> record() const;
    // The record with its CR LF, for records of values that cannot be
    // refused (texts, Booleans, whole numbers, checked numbers).
    QString line() const;

private:
    bool refuseUnlessFinite(double value);

    QStringList m_values;
    Status m_error;
};

// Reads a whole file as text. FileNotFound when it is missing.
Result<QString> readFile(const QString& path);
// Writes a record file (the settings, filter and recent-lists files, a saved
// filter) by the rules of every file the program writes: through a temporary
// file beside it, so a failure leaves the old file whole; an old file keeps
// its permissions and one marked read-only is refused, also for the
// superuser. A link at the path is written through: the user may keep the
// file elsewhere and link it here.
Status writeFileAtomically(const QString& path, const QString& text);

} // namespace stelvane::comma
