#include "transfer/PalmFile.h"

#include "core/CommaRecord.h"
#include "core/EntryPosition.h"
#include "platform/NumberRules.h"
#include "transfer/TypeCodes.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace stelvane::transfer {

namespace {

// Only the seven separators may be semicolons, only the line ends may
// break lines, and the memo is one quoted text that the reader cannot
// unescape.
QString fieldSafe(QString text)
{
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Whole units plus the minutes as a fraction rounded to two places;
// nullopt when that is not a finite number. Where the two cancel, what lay
// past the fifteenth digit of the larger is not brought up.
std::optional<double> decimalUnits(double units, double minutes)
{
    const double fraction = numbers::roundHalfEven(minutes / 60, 2);
    const double value = units + fraction;
    if (!std::isfinite(value))
        return std::nullopt;
    const double larger = std::max(std::abs(units), std::abs(fraction));
    return std::abs(value) < larger ? numbers::placesOfOperand(value, larger) : value;
}

// With a period and no trailing zeros.
QString decimalText(double value)
{
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

QString memoFile(const QString& title, const QString& lines)
{
    return comma::Writer()
        .text(QString(title).replace(QLatin1Char('"'), QLatin1Char('\'')) + QStringLiteral("\r\n") +
              lines)
        .text(QStringLiteral("0"))
        .text(QStringLiteral("Unfiled"))
        .line();
}

} // namespace

QString palmDesignation(const QString& category, const QString& objectNum)
{
    const QString c = category.trimmed();
    if (c == QLatin1String("NGC"))
        return QStringLiteral("NGC ") + objectNum.right(4);
    if (c == QLatin1String("IC"))
        return QStringLiteral("IC ") + objectNum.right(4);
    if (c == QLatin1String("Messier"))
        return QStringLiteral("M ") + objectNum.right(3);
    if (c == QLatin1String("Caldwell"))
        return QStringLiteral("C ") + objectNum.right(3);
    if (c == QLatin1String("Double Star"))
        return QStringLiteral("DS ") + objectNum.trimmed();
    return c.left(5) + QLatin1Char(' ') + objectNum.trimmed();
}

QString palmTypeCode(const QString& type, const QString& category)
{
    static const TypeCodeRule rules[] = {
        {{"SUP", "SNR", "NEB", "DIF", "BRI", "DAR"}, "12"},
        {{"ELL", "GAL"}, "6"},
        {{"LEN", "IRR", "GLX"}, "5"},
        {{"SPI"}, "7"},
        {{"BAR"}, "8"},
        {{"PLA"}, "11"},
        {{"AST"}, "14"},
        {{"DOU", "STA", "TRI"}, "3"},
        {{"OPE", "CLU", "OCL"}, "10"},
        {{"GLO", "GCL"}, "9"},
    };
    return typeCode(type, category, rules, "3", "6");
}

Result<QString> palmObjectLine(const ListObject& o)
{
    const QString category = textOf(o.Category);
    const QString type = textOf(o.Type).trimmed();
    const QString name = palmDesignation(category, textOf(o.ObjectNum)) + QStringLiteral(", ") +
                         textOf(o.Name).trimmed().left(30);
    const QString description = (type.isEmpty() ? category : type) + QStringLiteral(", ") +
                                textOf(o.Info).trimmed().left(15);
    const position::SignedDeclination angle =
        position::signedDeclination(textOf(o.DecSign), numberOf(o.DecDeg), numberOf(o.DecMinute));
    const auto ra = decimalUnits(numberOf(o.RAHour), numberOf(o.RAMinute));
    const auto dec = decimalUnits(angle.degrees, angle.minutes);
    if (!ra || !dec)
        return AppError::overflow();
    // One sign, that of the value written: the minutes, rounded on their
    // own, may carry the angle across zero (1.007 deg -60.36' is written
    // -0.003). What rounds to no angle at all is north.
    const double size = std::abs(*dec);
    const bool south = angle.south != (*dec < 0) && size != 0;
    return fieldSafe(name) + QLatin1Char(';') + fieldSafe(description) + QLatin1Char(';') +
           decimalText(position::writtenHourOfDay(*ra)) + QLatin1Char(';') +
           QLatin1Char(south ? '-' : '+') + decimalText(size) + QStringLiteral(";1;") +
           palmTypeCode(type, category) + QLatin1Char(';') +
           fieldSafe(textOf(o.Magnitude).trimmed()) + QStringLiteral(";0");
}

Result<std::vector<ExportFile>> palmFiles(const std::vector<ListObject>& objects,
                                          const QString& stem)
{
    std::vector<ExportFile> files;
    const bool numbered = objects.size() > static_cast<size_t>(kPalmObjectsPerFile);
    QString lines;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Result<QString> line = palmObjectLine(objects[i]);
        if (!line)
            return line.error();
        lines += line.value() + QStringLiteral("\r\n");
        const bool fileFull = (i + 1) % kPalmObjectsPerFile == 0 || i + 1 == objects.size();
        if (!fileFull)
            continue;
        const QString path = numbered ? QStringLiteral("%1 %2.txt").arg(stem).arg(files.size() + 1)
                                      : stem + QStringLiteral(".txt");
        files.push_back({path, memoFile(QFileInfo(path).fileName(), lines)});
        lines.clear();
    }
    return files;
}

} // namespace stelvane::transfer
