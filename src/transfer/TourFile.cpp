#include "TourFile.h"

#include "platform/NumberRules.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace stelvane::transfer {

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A "#" or a line break inside a text would split the line for every reader.
QString lineSafe(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('#') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

bool startsWithAny(const QString& prefix, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (prefix == QLatin1String(p))
            return true;
    return false;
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

// Hours or degrees, minutes and seconds of a field split at ":"; the
// whole seconds only (tenths are dropped).
struct Sexagesimal
{
    double units;
    double minutes;
    double seconds;
};

std::optional<Sexagesimal> splitSexagesimal(const QString& field)
{
    static const QRegularExpression part(QStringLiteral("^\\s*\\d+\\s*$"));
    static const QRegularExpression secondsPart(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    const QStringList parts = field.split(QLatin1Char(':'));
    if (parts.size() != 3 || !part.match(parts[0]).hasMatch() || !part.match(parts[1]).hasMatch() ||
        !secondsPart.match(parts[2]).hasMatch())
        return std::nullopt;
    return Sexagesimal{parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble(),
                       std::floor(parts[2].trimmed().toDouble())};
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
    if (!ra || !dec)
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
    o.Magnitude = numbers::strFormTrimmed(numbers::val(fields[7]) / 10);
    o.Constellation = QStringLiteral(" ");
    o.RAHour = ra->units;
    o.RAMinute = numbers::roundHalfEven(ra->minutes + ra->seconds / 60, 1);
    o.DecSign = sign;
    o.DecDeg = dec->units;
    o.DecMinute = numbers::roundHalfEven(dec->minutes + dec->seconds / 60, 0);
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
    if (category.left(6).toUpper() == QLatin1String("DOUBLE"))
        return QStringLiteral("2");
    const QString t = type.trimmed().toUpper().left(3);
    if (startsWithAny(t, {"SUP", "SNR", "NEB", "DIF", "BRI", "DAR"}))
        return QStringLiteral("5");
    if (startsWithAny(t, {"ELL", "GAL", "LEN", "IRR", "GLX", "SPI", "BAR"}))
        return QStringLiteral("4");
    if (t == QLatin1String("PLA"))
        return QStringLiteral("7");
    if (t == QLatin1String("AST"))
        return QStringLiteral("0");
    if (t == QLatin1String("DOU"))
        return QStringLiteral("2");
    if (t == QLatin1String("TRI"))
        return QStringLiteral("9");
    if (startsWithAny(t, {"OPE", "CLU", "OCL"}))
        return QStringLiteral("6");
    if (startsWithAny(t, {"GLO", "GCL"}))
        return QStringLiteral("1");
    return QStringLiteral("10");
}

QString tourRightAscension(double hours, double minutes)
{
    qint64 h = std::llround(hours);
    qint64 m = static_cast<qint64>(std::floor(minutes));
    qint64 tenths = std::llround((minutes - std::floor(minutes)) * 600);
    if (tenths >= 600) {
        tenths -= 600;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    h %= 24;
    return twoDigits(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') +
           twoDigits(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

QString tourDeclination(const QString& sign, double degrees, double minutes)
{
    qint64 d = std::llround(degrees);
    qint64 m = static_cast<qint64>(std::floor(minutes));
    qint64 s = std::llround((minutes - std::floor(minutes)) * 60);
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++d;
    }
    return sign.trimmed() + twoDigits(d) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') +
           twoDigits(s);
}

qint64 tourMagnitude(const QString& magnitude)
{
    // Rounded to nine places first, so that 4.6 (stored as 4.5999...) gives
    // 46 as written, not 45.
    return static_cast<qint64>(std::floor(numbers::roundHalfEven(numbers::val(magnitude) * 10, 9)));
}

QString tourLine(const ListObject& o)
{
    const QString designation = lineSafe(tourDesignation(textOf(o.Category), textOf(o.ObjectNum)));
    const QString description = lineSafe(QStringLiteral("       ") + textOf(o.Name).trimmed() +
                                         QStringLiteral(" - ") + textOf(o.Info).trimmed());
    return tourRightAscension(numberOf(o.RAHour), numberOf(o.RAMinute)) + QLatin1Char('#') +
           tourDeclination(textOf(o.DecSign), numberOf(o.DecDeg), numberOf(o.DecMinute)) +
           QLatin1Char('#') + designation + QLatin1Char('#') + description +
           QStringLiteral("####") + QString::number(tourMagnitude(textOf(o.Magnitude))) +
           QStringLiteral("####") + tourTypeCode(textOf(o.Type), textOf(o.Category)) +
           QStringLiteral("#######");
}

TourText tourFileText(const std::vector<ListObject>& objects)
{
    TourText out;
    const size_t written = std::min(objects.size(), static_cast<size_t>(kTourObjectLimit));
    for (size_t i = 0; i < written; ++i)
        out.text += tourLine(objects[i]) + QStringLiteral("\r\n");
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
