#include "transfer/CsvFiles.h"

#include "core/CommaRecord.h"
#include "core/EntryPosition.h"
#include "platform/NumberRules.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>

namespace stelvane::transfer {

namespace {

const QStringList& columnTitles()
{
    static const QStringList titles = {
        QStringLiteral("Category"),      QStringLiteral("Object Number"),
        QStringLiteral("Name"),          QStringLiteral("Type"),
        QStringLiteral("Magnitude"),     QStringLiteral("Constellation"),
        QStringLiteral("RA Hour"),       QStringLiteral("RA Minute"),
        QStringLiteral("Dec Sign"),      QStringLiteral("Dec Degree"),
        QStringLiteral("Dec Arcminute"), QStringLiteral("Info")};
    return titles;
}

void titles(comma::Writer& line)
{
    for (const QString& title : columnTitles())
        line.text(title);
}

// The handheld's reader cannot unescape a quote inside a text.
void text(comma::Writer& line, const QVariant& field, bool trimmed = true)
{
    if (field.isNull()) {
        line.null();
        return;
    }
    QString value = trimmed ? field.toString().trimmed() : field.toString();
    line.text(value.replace(QLatin1Char('"'), QLatin1Char('\'')));
}

void number(comma::Writer& line, const QVariant& field)
{
    if (field.isNull())
        line.null();
    else
        line.number(numberOf(field));
}

// An infinite coordinate would be written "inf" and read back as 0.
Status objectValues(comma::Writer& line, const ListObject& o)
{
    if (Status failed = finiteCoordinates(o))
        return failed;
    text(line, o.Category);
    text(line, o.ObjectNum);
    text(line, o.Name);
    text(line, o.Type);
    text(line, o.Magnitude, false);
    text(line, o.Constellation);
    number(line, o.RAHour);
    number(line, o.RAMinute);
    text(line, o.DecSign);
    number(line, o.DecDeg);
    number(line, o.DecMinute);
    text(line, o.Info);
    return std::nullopt;
}

// A value that is a decimal number apart from the blanks around it.
std::optional<double> asNumber(const QString& value)
{
    return numbers::parseStrictNumber(value);
}

QString storedText(const comma::RawValue& value)
{
    if (value.isNull() || value.text.isEmpty())
        return QStringLiteral(" ");
    return value.text;
}

// A coordinate: a decimal number as it stands, anything else the number its
// leading part gives. nullopt when the number is beyond the range of the
// field; an exponent too small for it reads as 0.
std::optional<double> coordinate(const comma::RawValue& value)
{
    if (value.isNull())
        return 0.0;
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!decimal.match(value.text).hasMatch())
        return numbers::leadingDecimal(value.text);
    const double number = value.text.trimmed().toDouble();
    if (std::isinf(number))
        return std::nullopt;
    return number;
}

std::optional<QString> objectNumber(const comma::RawValue& value)
{
    QString text = value.isNull() ? QString() : value.text;
    if (const auto n = asNumber(text))
        text = numbers::strFormTrimmed(*n);
    text = text.trimmed();
    if (text.size() > 10)
        return std::nullopt;
    return text.rightJustified(10, QLatin1Char(' '));
}

QString magnitude(const comma::RawValue& value)
{
    if (value.isNull())
        return QStringLiteral(" ");
    if (const auto n = asNumber(value.text))
        return numbers::strFormTrimmed(*n);
    return storedText(value);
}

// Files from elsewhere write the sign in many ways; the list holds it as
// "+" or "-", south where every reader of a list takes it as south, so an
// entry exported and imported back stays on its side of the equator.
QString decSign(const comma::RawValue& value)
{
    return !value.isNull() && position::isSouthSign(value.text) ? QStringLiteral("-")
                                                                : QStringLiteral("+");
}

} // namespace

Result<QString> listCsvText(const std::vector<ListObject>& objects)
{
    comma::Writer header;
    titles(header);
    QString out = header.line();
    for (const ListObject& o : objects) {
        comma::Writer line;
        if (Status failed = objectValues(line, o))
            return *failed;
        out += line.line();
    }
    return out;
}

Result<QString> pocketStvlText(const std::vector<ListObject>& objects)
{
    comma::Writer kind;
    kind.text(QStringLiteral("PSTVL")).text(QString::number(objects.size()));
    for (int i = 0; i < 12; ++i)
        kind.text(QStringLiteral("0"));
    comma::Writer header;
    titles(header);
    header.text(QStringLiteral("Ob")).text(QStringLiteral("Go"));
    QString out = kind.line() + header.line();
    for (const ListObject& o : objects) {
        comma::Writer line;
        if (Status failed = objectValues(line, o))
            return *failed;
        line.text(QStringLiteral("0")).text(QStringLiteral("0"));
        out += line.line();
    }
    return out;
}

Result<std::vector<ImportedObject>> readCsvObjects(const QString& text, bool hasHeader)
{
    comma::Reader reader(text);
    std::array<comma::RawValue, 12> v;
    const auto readObject = [&]() -> bool {
        for (comma::RawValue& value : v)
            if (reader.readRaw(&value))
                return false;
        return true;
    };
    if (hasHeader && !reader.atEnd() && !readObject())
        return incorrectFileFormat();

    std::vector<ImportedObject> objects;
    while (!reader.atEnd()) {
        if (!readObject())
            return incorrectFileFormat();
        const auto number = objectNumber(v[1]);
        const auto raHour = coordinate(v[6]);
        const auto raMinute = coordinate(v[7]);
        const auto decDeg = coordinate(v[9]);
        const auto decMinute = coordinate(v[10]);
        if (!number || !raHour || !raMinute || !decDeg || !decMinute)
            return incorrectFileFormat();
        objects.push_back({storedText(v[0]), *number, storedText(v[2]), storedText(v[3]),
                           magnitude(v[4]), storedText(v[5]), *raHour, *raMinute, decSign(v[8]),
                           *decDeg, *decMinute, storedText(v[11])});
    }
    return objects;
}

} // namespace stelvane::transfer
