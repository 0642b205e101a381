#pragma once

#include "core/Catalogs.h"
#include "core/Settings.h"
#include "platform/AppError.h"

#include <QString>
#include <array>

// The catalog filter's criteria as the filter dialog shows them, and the
// WHERE clauses they give the eight catalogs.
namespace stelvane::filter {

// The six check boxes, in the order of the flags in FilterSettings.
enum class Check
{
    AltFilter,
    Gal,
    GC,
    OC,
    PN,
    Neb
};
constexpr int kCheckCount = 6;

// The nineteen boxes, in the order of the numbers in FilterSettings. A box
// ending in Max holds the brightest magnitude or the greatest separation or
// difference, one ending in Min the faintest or the least.
enum class Box
{
    MinAlt,
    GalMax,
    GalMin,
    GCMax,
    GCMin,
    OCMax,
    OCMin,
    PNMax,
    PNMin,
    NebMax,
    NebMin,
    DSSepMax,
    DSSepMin,
    DSMagMax,
    DSMagMin,
    DSMagDifMax,
    DSMagDifMin,
    UserMagMax,
    UserMagMin
};
constexpr int kBoxCount = 19;

// The dialog's control names ("chkGal", "txtGalMax").
QString checkName(Check check);
QString boxName(Box box);

// What the dialog's controls hold: ticks and box texts.
struct FilterForm
{
    std::array<bool, kCheckCount> checks{};
    std::array<QString, kBoxCount> boxes;

    bool& check(Check c) { return checks[static_cast<size_t>(c)]; }
    bool check(Check c) const { return checks[static_cast<size_t>(c)]; }
    QString& box(Box b) { return boxes[static_cast<size_t>(b)]; }
    const QString& box(Box b) const { return boxes[static_cast<size_t>(b)]; }
};

// The boxes read as numbers (each box's leading number, 0 when it has none).
struct FilterReadings
{
    std::array<bool, kCheckCount> checks{};
    std::array<double, kBoxCount> numbers{};

    bool check(Check c) const { return checks[static_cast<size_t>(c)]; }
    double number(Box b) const { return numbers[static_cast<size_t>(b)]; }
};

// The controls for stored values: each box in its box form, a stored 0.1
// showing "0.1" and 12.5 "12.5".
FilterForm formOf(const FilterSettings& settings);

// Reads every box. A number too large for a double is an overflow.
Result<FilterReadings> readForm(const FilterForm& form);

// The values to store: the altitude taken to the nearest whole degree (a
// half to the even neighbour), the rest narrowed to single precision. A
// value beyond its type is an overflow. The altitude's range is not checked.
Result<FilterSettings> settingsOf(const FilterReadings& readings);

// The filter WHERE clause of each catalog, indexed by indexOf(Catalog),
// with every bound written from the reading, never from box text.
std::array<QString, kCatalogCount> filterWhereClauses(const FilterReadings& readings);

// The minimum altitude the dialog accepts: 0 to 80 degrees.
bool altitudeAccepted(double degrees);
QString altitudeRefusal();

// What OK makes of the form, computed before anything is changed.
struct AcceptedFilter
{
    FilterSettings settings;
    std::array<QString, kCatalogCount> clauses;
};

// OK of the filter dialog. The altitude is checked first (also while its
// box is disabled), every box is read, the clauses built and Filter.ini
// written through a temporary file; only when all of that has worked are
// the settings and the eight filter clauses replaced.
struct FilterOk
{
    enum class Outcome
    {
        Applied,
        AltitudeRefused,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    AppError error; // when Failed
};
FilterOk applyFilterForm(const FilterForm& form, const QString& iniPath, FilterSettings& settings,
                         CatalogQueries& queries);

// The dialog's outer height as its callers allow for it: they put its top
// this far above their own bottom edge.
constexpr int kDialogOuterHeightTwips = 5800;

// Where the dialog's top goes: the caller's bottom edge less 5800 twips,
// computed without overflow and kept on the screen (all in twips).
int filterTop(qint64 callerTop, qint64 callerHeight, int screenTop, int screenBottom,
              int dialogHeight);

} // namespace stelvane::filter
