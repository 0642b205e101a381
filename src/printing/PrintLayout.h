#pragma once

#include "platform/AppError.h"
#include "sky/SkyComputations.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace stelvane {

class Database;
struct SetupSettings;

// The print styles of a list, as the print dialog stores them.
namespace printstyle {
inline const QString Compact = QStringLiteral("Compact");
inline const QString Comments = QStringLiteral("Comments");
inline const QString Chart = QStringLiteral("Chart");
inline const QString ChartNoLabels = QStringLiteral("ChartNoLabels");
} // namespace printstyle

bool isChartStyle(const QString& style);
// Entries a page of a list style: 15 compact, 5 with comment areas.
int entriesPerPage(const QString& style);

// One entry of a list as printing reads it; any field may be null.
struct PrintEntry
{
    QVariant Category, ObjectNum, Name, Type, Constellation, Magnitude, Info;
    SkyPosition position;
};

// The list's entries in the order the user built: DisplayOrder, then rowid.
Result<std::vector<PrintEntry>> readPrintEntries(const Database& list);

// The printed title of a list: the file's name without its extension.
QString listTitle(const QString& listPath);

// The two printed lines of an entry, column by column.
struct EntryLines
{
    QString object, type, magnitude, raText, info; // line 1
    QString name, decText, constellation;          // line 2
};
EntryLines entryLines(const PrintEntry& entry);

// Column positions of the list styles (twips from the left margin).
constexpr int kColumnObject = 0;
constexpr int kColumnType = 2200;
constexpr int kColumnMagnitude = 2200 + 2400;
constexpr int kColumnRaDec = 2200 + 2400 + 1800;
constexpr int kColumnInfo = 2200 + 2400 + 1800 + 1500;

// The page's indices of entries: entries split into pages of n, a new page
// only before an entry that does not fit; an empty list is one empty page.
std::vector<std::vector<size_t>> pagesOf(size_t entryCount, int perPage);

// "Long: E127° 40'   Lat: N26° 20'".
QString siteText(const SetupSettings& site);

// The printed charts: the zenith at (5800, 6200), the horizon radius 5000.
constexpr double kChartCentreX = 5800;
constexpr double kChartCentreY = 6200;
constexpr double kChartRadius = 5000;

// The five magnitude classes of the printed charts, brightest first: the
// first whose limit the magnitude does not exceed; no magnitude is the last.
struct MagnitudeClass
{
    double factor; // pen width = page width x factor
    const char* legend;
    int legendTextX;
    int legendDotX;
};
const std::vector<MagnitudeClass>& magnitudeClasses();
int magnitudeClass(std::optional<double> magnitude);
// A page width times a factor as a whole pen width, halves to even.
int penWidth(double pageWidthTwips, double factor);

// A plotted object of a chart page and its place in "Objects Plotted".
struct PlottedObject
{
    QString label;   // "N 224"
    QString sortKey; // first letter, blanks to 11 places, the number
    double x, y;     // twips on the page
};
QString plottedLabel(const PrintEntry& entry);
QString plottedSortKey(const PrintEntry& entry);
// Sorts by key (character codes), equal keys in plotting order.
void sortPlotted(std::vector<PlottedObject>& objects);
constexpr int kPlottedPerColumn = 18;
constexpr int kPlottedMost = 180;

} // namespace stelvane

namespace stelvane {

// The copies typed in a print dialog: a whole number that fits 16 bits
// (0 or less prints nothing, more than the arrows reach is allowed);
// nullopt for letters, an empty box or a number too large.
std::optional<qint16> parseCopies(const QString& text);
inline const QString kCopiesMessage = QStringLiteral("Please enter a whole number of copies.");

} // namespace stelvane
