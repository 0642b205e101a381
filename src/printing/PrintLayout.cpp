/*
 * Turns list database rows into printable text and supplies the layout rules the page printers
 * share: page splitting, magnitude classes and pen widths for chart stars, and the labels and sort
 * order of plotted objects. readPrintEntries keeps each field as a raw QVariant, and entryLines
 * formats them only when a page is drawn. parseCopies checks the copies box of the print dialogs.
 */
#include "PrintLayout.h"

#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/NumberRules.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace stelvane {

bool isChartStyle(const QString& style)
{
    return style == printstyle::Chart || style == printstyle::ChartNoLabels;
}

int entriesPerPage(const QString& style)
{
    return style == printstyle::Comments ? 5 : 15;
}

Result<std::vector<PrintEntry>> readPrintEntries(const Database& list)
{
    QSqlQuery q(list.connection());
    // Forward-only suits the single pass below. Columns are read by index, so the SELECT order
    // must match the assignments that follow.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Category, ObjectNum, Name, Type, Constellation, Magnitude, "
                               "Info, RAHour, RAMinute, DecSign, DecDeg, DecMinute FROM Objects "
                               "ORDER BY DisplayOrder, rowid")))
        return databaseError(q.lastError());
    std::vector<PrintEntry> out;
    while (q.next()) {
        PrintEntry e;
        e.Category = q.value(0);
        e.ObjectNum = q.value(1);
        e.Name = q.value(2);
        e.Type = q.value(3);
        e.Constellation = q.value(4);
        e.Magnitude = q.value(5);
        e.Info = q.value(6);
        e.position = {q.value(7), q.value(8), q.value(9), q.value(10), q.value(11)};
        out.push_back(std::move(e));
    }
    return out;
}

QString listTitle(const QString& listPath)
{
    return QFileInfo(listPath).completeBaseName();
}

namespace {

QString trimmed(const QVariant& v)
{
    return v.toString().trimmed();
}

QString firstTrimmed(const QVariant& v, int count)
{
    return v.toString().left(count).trimmed();
}

// A number as printed: a period, no leading blank; null or text as it is.
QString numberText(const QVariant& v)
{
    if (const auto n = sky::toNumber(v))
        return numbers::strFormTrimmed(*n);
    return trimmed(v);
}

} // namespace

EntryLines entryLines(const PrintEntry& e)
{
    EntryLines l;
    const QString category = e.Category.toString();
    // Any category starting with "Double" prints as "Dbl * " and the number; others print the
    // trimmed category, a blank and the number, so category "Galaxy " with number " 31" gives
    // "Galaxy 31".
    if (category.left(6) == QLatin1String("Double"))
        l.object = QStringLiteral("Dbl * ") + trimmed(e.ObjectNum);
    else
        l.object = category.trimmed() + u' ' + trimmed(e.ObjectNum);
    // Type, magnitude and info are cut to 20, 16 and 35 characters before trimming, so leading
    // blanks count against each limit.
    l.type = firstTrimmed(e.Type, 20);
    l.magnitude = firstTrimmed(e.Magnitude, 16);
    l.raText = numberText(e.position.RAHour) + QStringLiteral("h ") +
               numberText(e.position.RAMinute) + u'm';
    l.info = firstTrimmed(e.Info, 35);
    l.name = trimmed(e.Name);
    l.decText = trimmed(e.position.DecSign) + numberText(e.position.DecDeg) + QStringLiteral("d ") +
                numberText(e.position.DecMinute) + u'm';
    l.constellation = trimmed(e.Constellation);
    return l;
}

std::vector<std::vector<size_t>> pagesOf(size_t entryCount, int perPage)
{
    // Starting with one page makes an empty list print one header-only page. With 16 entries and
    // 15 a page: indices 0 to 14, then 15 alone.
    std::vector<std::vector<size_t>> pages(1);
    for (size_t i = 0; i < entryCount; ++i) {
        if (pages.back().size() == static_cast<size_t>(perPage))
            pages.emplace_back();
        pages.back().push_back(i);
    }
    return pages;
}

QString siteText(const SetupSettings& s)
{
    return QStringLiteral("Long: %1%2° %3'   Lat: %4%5° %6'")
        .arg(s.EastWest)
        .arg(s.LongDeg)
        .arg(s.LongMin)
        .arg(s.NorthSouth)
        .arg(s.LatDeg)
        .arg(s.LatMin);
}

const std::vector<MagnitudeClass>& magnitudeClasses()
{
    // Built once on first use; the order gives the indices that magnitudeClass returns, brightest
    // first.
    static const std::vector<MagnitudeClass> classes = {
        {0.002, ">=0", 0, 150}, {0.0017, "1", 400, 450},     {0.0013, "2", 600, 650},
        {0.001, "3", 800, 850}, {0.0007, "<=4", 1000, 1150},
    };
    return classes;
}

int magnitudeClass(std::optional<double> magnitude)
{
    if (!magnitude)
        return 4;
    // Worked example: 1.5 is above 0 and 1 but not above 2, giving class 2; 3.2 passes all four
    // limits and gets class 4, as does no magnitude.
    const double limits[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        if (*magnitude <= limits[i])
            return i;
    return 4;
}

int penWidth(double pageWidthTwips, double factor)
{
    // An exact half such as 4.5 rounds to 4, and 5.5 rounds to 6.
    return static_cast<int>(numbers::roundHalfEven(pageWidthTwips * factor));
}

QString plottedLabel(const PrintEntry& e)
{
    return e.Category.toString().left(1) + u' ' + trimmed(e.ObjectNum);
}

QString plottedSortKey(const PrintEntry& e)
{
    const QString number = trimmed(e.ObjectNum);
    // Right-aligns the number in 11 places so shorter numbers sort first: "9" gets 10 blanks and
    // "224" gets 8, and a blank sorts below '2'. Numbers longer than 11 characters get no blanks.
    const qsizetype blanks = std::max<qsizetype>(0, 11 - number.size());
    return e.Category.toString().left(1) + QString(blanks, u' ') + number;
}

void sortPlotted(std::vector<PlottedObject>& objects)
{
    std::stable_sort(objects.begin(), objects.end(),
                     [](const PlottedObject& a, const PlottedObject& b) {
                         return QString::compare(a.sortKey, b.sortKey, Qt::CaseSensitive) < 0;
                     });
}

} // namespace stelvane

namespace stelvane {

std::optional<qint16> parseCopies(const QString& text)
{
    bool ok = false;
    // Blanks around the number are allowed; "", "2x" and "40000" give nullopt, while "-2" and "0"
    // pass.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

} // namespace stelvane
