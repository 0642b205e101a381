#include "transfer/TourFile.h"

#include "core/EntryPosition.h"
#include "platform/NumberRules.h"
#include "transfer/TypeCodes.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace stelvane::transfer {

namespace {

// A whole number as text, written from the floating-point value, so no
// value is too large for it; a negative zero is "0".
QString wholeText(double whole)
{
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

// A whole number as text, at least two characters wide.
QString twoDigits(double whole)
{
    const QString text = wholeText(whole);
    return text.size() < 2 ? QLatin1Char('0') + text : text;
}

// A "#" or a line break inside a text would split the line for every reader.
QString lineSafe(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('#') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

// The place of a tour type code in this table is the code.
const QStringList& tourTypeNames()
{
    static const QStringList names = {
        QStringLiteral("Asterism"),      QStringLiteral("Globular Cluster"),
        QStringLiteral("Double Star"),   QStringLiteral("Emission Nebula"),
        QStringLiteral("Galaxy"),        QStringLiteral("Nebula"),
        QStringLiteral("Open Cluster"),  QStringLiteral("Planetary Nebula"),
        QStringLiteral("Probable Star"), QStringLiteral("Triple Star")};
    return names;
}

// Whole units (hours or degrees), minutes and steps of a minute (seconds
// or tenths of a second), each a whole number kept in floating point.
struct Sexagesimal
{
    double units;
    double minutes;
    double seconds;
};

// Units and decimal minutes as whole parts. A fraction of the units (an
// imported 19.5 hours) goes into the minutes first, so the position is the
// one the list holds; minutes below 0 or past 59 (an imported -20 or 75)
// are brought into 0..59 by borrowing or carrying whole units; the steps
// are rounded and a full minute of them carried into the minutes, a full
// hour into the units. The units may come out negative.
Sexagesimal carried(double units, double minutes, int stepsPerMinute)
{
    const numbers::UnitsAndMinutes within = numbers::minutesWithinUnit(units, minutes);
    const double whole = std::floor(within.minutes);
    Sexagesimal out{within.units, whole, std::round((within.minutes - whole) * stepsPerMinute)};
    if (out.seconds >= stepsPerMinute) {
        out.seconds -= stepsPerMinute;
        ++out.minutes;
    }
    if (out.minutes >= 60) {
        out.minutes -= 60;
        ++out.units;
    }
    return out;
}

// Hours or degrees, minutes and whole seconds of a field split at ":"
// (tenths of a second are dropped).
struct SplitField
{
    double units;
    double minutes;
    double seconds;
};

std::optional<SplitField> splitSexagesimal(const QString& field)
{
    static const QRegularExpression part(QStringLiteral("^\\s*\\d+\\s*$"));
    static const QRegularExpression secondsPart(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    const QStringList parts = field.split(QLatin1Char(':'));
    if (parts.size() != 3 || !part.match(parts[0]).hasMatch() || !part.match(parts[1]).hasMatch() ||
        !secondsPart.match(parts[2]).hasMatch())
        return std::nullopt;
    const SplitField split{parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble(),
                           std::floor(parts[2].trimmed().toDouble())};
    // Digits beyond the range of a number are no coordinate.
    if (!std::isfinite(split.units) || !std::isfinite(split.minutes) ||
        !std::isfinite(split.seconds))
        return std::nullopt;
    return split;
}

// Minutes and seconds as decimal minutes, rounded; seconds that round them
// up to 60 carry into the units. Minutes the file gives past 59 stay as
// they are.
numbers::UnitsAndMinutes decimalMinutes(const SplitField& field, int decimals)
{
    const double minutes = field.minutes + field.seconds / 60;
    if (field.minutes >= 60)
        return {field.units, numbers::roundHalfEven(minutes, decimals)};
    return numbers::carryMinutes(field.units, minutes, decimals);
}

QString blankWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

Result<ImportedObject> readTourLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('#'));
    // Field 14, the category, is the last one read.
    if (fields.size() < 15)
        return incorrectFileFormat();
    const auto ra = splitSexagesimal(fields[0]);
    QString decField = fields[1].trimmed();
    QString sign = QStringLiteral("+");
    if (decField.startsWith(QLatin1Char('-')) || decField.startsWith(QLatin1Char('+'))) {
        if (decField.startsWith(QLatin1Char('-')))
            sign = QStringLiteral("-");
        decField.remove(0, 1);
    }
    const auto dec = splitSexagesimal(decField);
    const auto tenths = numbers::leadingDecimal(fields[7]);
    if (!ra || !dec || !tenths)
        return incorrectFileFormat();

    ImportedObject o;
    o.Category = blankWhenEmpty(fields[13]);
    o.ObjectNum = blankWhenEmpty(fields[2].left(10));
    o.Name = blankWhenEmpty(fields[2]);
    const qsizetype code = tourTypeNames().size();
    bool isCode = false;
    const int typeCode = fields[11].toInt(&isCode);
    // Codes compare as exact texts: "04" is no code.
    o.Type = isCode && typeCode >= 0 && typeCode < code && fields[11] == QString::number(typeCode)
                 ? tourTypeNames()[typeCode]
                 : QStringLiteral(" ");
    o.Magnitude = numbers::strFormTrimmed(*tenths / 10);
    o.Constellation = QStringLiteral(" ");
    const numbers::UnitsAndMinutes raTime = decimalMinutes(*ra, 1);
    // A carried hour past 23 is hour 0 of the next day.
    o.RAHour = raTime.units == 24 && ra->units == 23 ? 0 : raTime.units;
    o.RAMinute = raTime.minutes;
    o.DecSign = sign;
    const numbers::UnitsAndMinutes decAngle = decimalMinutes(*dec, 0);
    o.DecDeg = decAngle.units;
    o.DecMinute = decAngle.minutes;
    o.Info = blankWhenEmpty(fields[3].left(60).trimmed());
    return o;
}

} // namespace

QString tourDesignation(const QString& category, const QString& objectNum)
{
    const QString c = category.trimmed();
    const QString n = objectNum.trimmed();
    if (c == QLatin1String("NGC"))
        return QStringLiteral("NGC ") + n;
    if (c == QLatin1String("IC"))
        return QStringLiteral("IC ") + n;
    if (c == QLatin1String("Messier"))
        return QStringLiteral("M") + n;
    if (c == QLatin1String("Double Star"))
        return QStringLiteral("Double ") + n;
    if (c == QLatin1String("Caldwell"))
        return QStringLiteral("Cald ") + n;
    return c.left(5) + QLatin1Char(' ') + n;
}

QString tourTypeCode(const QString& type, const QString& category)
{
    static const TypeCodeRule rules[] = {
        {{"SUP", "SNR", "NEB", "DIF", "BRI", "DAR"}, "5"},
        {{"ELL", "GAL", "LEN", "IRR", "GLX", "SPI", "BAR"}, "4"},
        {{"PLA"}, "7"},
        {{"AST"}, "0"},
        {{"DOU"}, "2"},
        {{"TRI"}, "9"},
        {{"OPE", "CLU", "OCL"}, "6"},
        {{"GLO", "GCL"}, "1"},
    };
    return typeCode(type, category, rules, "2", "10");
}

QString tourRightAscension(double hours, double minutes)
{
    const Sexagesimal ra = carried(hours, minutes, 600);
    const double hour = position::hourOfDay(ra.units);
    const double seconds = std::floor(ra.seconds / 10);
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(ra.minutes) + QLatin1Char(':') +
           twoDigits(seconds) + QLatin1Char('.') +
           QString::number(ra.seconds - seconds * 10, 'f', 0);
}

QString tourDeclination(const QString& sign, double degrees, double minutes)
{
    const position::SignedDeclination angle = position::signedDeclination(sign, degrees, minutes);
    bool negative = angle.south;
    const Sexagesimal dec = carried(angle.degrees, angle.minutes, 60);
    // What rounds to no angle at all is written north.
    if (dec.units == 0 && dec.minutes == 0 && dec.seconds == 0)
        negative = false;
    return (negative ? QLatin1Char('-') : QLatin1Char('+')) + twoDigits(dec.units) +
           QLatin1Char(':') + twoDigits(dec.minutes) + QLatin1Char(':') + twoDigits(dec.seconds);
}

Result<QString> tourMagnitude(const QString& magnitude)
{
    // A decimal number, as the imports read it: "&H10" is no magnitude 16.
    const std::optional<double> value = numbers::decimalValChecked(magnitude);
    if (!value || !std::isfinite(*value * 10))
        return AppError::overflow();
    const double tenths = *value * 10;
    // Rounded to nine places first, so that 4.6 (stored as 4.5999...) gives
    // 46 as written, not 45; a value too large for that is whole already.
    const double whole =
        std::floor(std::abs(tenths) < 1e15 ? numbers::roundHalfEven(tenths, 9) : tenths);
    return wholeText(whole);
}

Result<QString> tourLine(const ListObject& o)
{
    if (Status failed = finiteCoordinates(o))
        return *failed;
    const Result<QString> magnitude = tourMagnitude(textOf(o.Magnitude));
    if (!magnitude)
        return magnitude.error();
    const QString designation = lineSafe(tourDesignation(textOf(o.Category), textOf(o.ObjectNum)));
    const QString description = lineSafe(QStringLiteral("       ") + textOf(o.Name).trimmed() +
                                         QStringLiteral(" - ") + textOf(o.Info).trimmed());
    return tourRightAscension(numberOf(o.RAHour), numberOf(o.RAMinute)) + QLatin1Char('#') +
           tourDeclination(textOf(o.DecSign), numberOf(o.DecDeg), numberOf(o.DecMinute)) +
           QLatin1Char('#') + designation + QLatin1Char('#') + description +
           QStringLiteral("####") + magnitude.value() + QStringLiteral("####") +
           tourTypeCode(textOf(o.Type), textOf(o.Category)) + QStringLiteral("#######");
}

Result<TourText> tourFileText(const std::vector<ListObject>& objects)
{
    TourText out;
    const size_t written = std::min(objects.size(), static_cast<size_t>(kTourObjectLimit));
    for (size_t i = 0; i < written; ++i) {
        const Result<QString> line = tourLine(objects[i]);
        if (!line)
            return line.error();
        out.text += line.value() + QStringLiteral("\r\n");
    }
    out.leftOut = static_cast<int>(objects.size() - written);
    return out;
}

QString tourPlacementText(const QString& fileName, const QString& folder, int leftOut)
{
    QString text = QStringLiteral("The file '") + fileName +
                   QStringLiteral("' has been placed in the folder '") + folder +
                   QStringLiteral("'.  You must move the hct file to the Tour directory then you "
                                  "can select it as a Tour in NexRemote/hcAnywhere.  ") +
                   QStringLiteral("Refer to the instuctions of this program and "
                                  "NexRemote/hcAnywhere for further details.");
    if (leftOut > 0)
        text += QStringLiteral("  A tour holds at most %1 objects: the last %2 objects of the "
                               "list were left out.")
                    .arg(kTourObjectLimit)
                    .arg(leftOut);
    return text;
}

Result<std::vector<ImportedObject>> readTourFile(const QString& text)
{
    std::vector<ImportedObject> objects;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        auto object = readTourLine(line);
        if (!object)
            return object.error();
        objects.push_back(std::move(object.value()));
    }
    return objects;
}

} // namespace stelvane::transfer
