#pragma once

#include "core/CommaRecord.h"

#include <QString>
#include <vector>

namespace stelvane {

// The set-up values kept in Stelvane.ini, in file order.
struct SetupSettings
{
    QString ScopeType = QStringLiteral("GT");
    QString CommPort = QStringLiteral("1"); // a port number, a /dev path, or "HCD"
    QString DataFolder;                     // ends with "/"
    qint16 FirstRun = 1;
    bool UseWindowsTimeZone = true;
    float MyTimeZone = 0; // hours east of UTC
    QString EastWest = QStringLiteral("E");
    qint16 LongDeg = 127;
    qint16 LongMin = 40;
    QString NorthSouth = QStringLiteral("N");
    qint16 LatDeg = 26;
    qint16 LatMin = 20;
    qint16 MinAltLimit = 20;
    qint16 MaxAltLimit = 90;
    bool UseAltLimit = true;
    qint32 ObjectColor = 200; // red + 256 green + 65536 blue

    std::vector<comma::Field> fields();
    bool operator==(const SetupSettings&) const = default;
};

// The catalog filter's criteria kept in Filter.ini and *.flt files, in file
// order. For magnitudes "Max" is the brightest limit and "Min" the faintest.
struct FilterSettings
{
    bool AltFilterOn = true;
    qint16 MinAlt = 20;
    bool GalOn = true;
    float GalMax = 0;
    float GalMin = 12;
    bool GCOn = true;
    float GCMax = 0;
    float GCMin = 12;
    bool OCOn = true;
    float OCMax = 0;
    float OCMin = 12;
    bool PNOn = true;
    float PNMax = 0;
    float PNMin = 12;
    bool NebOn = true;
    float NebMax = 0;
    float NebMin = 12;
    float DSSepMax = 30;
    float DSSepMin = 2;
    float DSMagMax = -2;
    float DSMagMin = 10;
    float DSMagDifMax = 10; // the greatest difference comes before the least
    float DSMagDifMin = 0;
    float UserMagMax = -2;
    float UserMagMin = 12;

    std::vector<comma::Field> fields();
    bool operator==(const FilterSettings&) const = default;
};

// One line of STVLMRU.dat: the list's file name and its full path.
struct RecentList
{
    QString title;
    QString path;
    bool operator==(const RecentList&) const = default;
};

constexpr int kMaxRecentLists = 5;

// What reading a settings file gave: the values (defaults where nothing
// could be read) and the failure to report, if any.
template <typename Settings> struct Loaded
{
    Settings values;
    Status error;
};

// Reads Stelvane.ini. A missing file gives the defaults and writes nothing.
// A file that ends before its last value keeps what it had, takes the
// default colour and is rewritten whole, silently. Any other failure is
// returned with the values read so far and defaults for the rest.
// DataFolder always ends with "/".
Loaded<SetupSettings> loadSetupSettings(const QString& path, const QString& defaultDataFolder);
Status saveSetupSettings(const QString& path, const SetupSettings& settings);

// Reads Filter.ini or a saved filter file. Every value must be of its type
// and finite; at the first that is not, that and the later fields keep their
// defaults and the failure is returned.
Loaded<FilterSettings> readFilterSettings(const QString& path);
Status saveFilterSettings(const QString& path, const FilterSettings& settings);
// Start-up: reads Filter.ini, or writes it with the defaults when missing.
Loaded<FilterSettings> loadOrCreateFilterSettings(const QString& path);

// Reads up to five recent lists; a missing file gives none.
Loaded<std::vector<RecentList>> loadRecentLists(const QString& path);
Status saveRecentLists(const QString& path, const std::vector<RecentList>& lists);

} // namespace stelvane
