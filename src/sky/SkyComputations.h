#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

namespace stelvane {

class Messenger;
struct ProgramState;
struct SetupSettings;

// An object's equatorial position as the windows hold it: numbers, or texts
// from panels and grids that may be empty or not numbers at all.
struct SkyPosition
{
    QVariant RAHour;
    QVariant RAMinute;
    QVariant DecSign; // only "-", blanks around it or not, makes it south
    QVariant DecDeg;
    QVariant DecMinute;
};

// The plain arithmetic of the sky computations: degrees in, degrees out.
// The sky charts call these directly for thousands of stars, with the site
// and the sidereal time taken once per chart (SkyComputations::frameNow).
namespace sky {

// The program has always used this value; keeping it keeps results that sit
// on a rounding boundary where they were.
constexpr double kPi = 3.14159265358979;
constexpr double kRadiansPerDegree = kPi / 180.0;

// A value as the program's arithmetic reads it: numbers as they are, texts
// with a period or in the user's number format, blanks around them ignored.
// An empty or non-numeric text and a null value give nullopt; a value that
// was never set (an invalid QVariant) reads as 0.
std::optional<double> toNumber(const QVariant& value);

// Right ascension in degrees from hours and decimal minutes of time.
constexpr double raDegrees(double hours, double minutes)
{
    return (hours + minutes / 60.0) * 15.0;
}

// Declination in degrees. With the "-" sign the degrees count without their
// own sign; otherwise a negative DecDeg stays negative.
double decDegrees(bool negative, double degrees, double minutes);

// Site longitude in degrees west of Greenwich (0..360): only "W" is west.
double longitudeWest(const SetupSettings& site);
// Site latitude in degrees, north positive: only "N" is north.
double latitude(const SetupSettings& site);

// Julian date at 0h UT of a calendar date (2000-01-01 gives 2451544.5).
double julianDay0(const QDate& date);

// Local sidereal time in degrees from the Julian date of the local calendar
// day, the universal time in hours counted from that day's local midnight
// (negative or beyond 24 for other days) and the west longitude. The result
// is not normalised: about -0.5 to 359.5 for ordinary inputs.
double siderealDegrees(double jd0, double utHours, double longitudeWestDeg);

// One decimal, an exact half to the even neighbour (45.25 -> 45.2).
double roundTenth(double value);

// Altitude in degrees, rounded to one decimal with halves to even, as the
// program shows it. An object at the zenith gives exactly 90.
double altitudeDegrees(double raDeg, double decDeg, double lstDeg, double latDeg);
// Azimuth in degrees from south through west, rounded as the altitude:
// -90.0 to 270.0 (just east of south is slightly negative, not near 360).
double azimuthDegrees(double raDeg, double decDeg, double lstDeg, double latDeg);

struct Horizontal
{
    double altitude;
    double azimuth;
};
// Both at once, sharing the sines and cosines.
Horizontal horizontal(double raDeg, double decDeg, double lstDeg, double latDeg);

// Great-circle distance in degrees, 0..180, not rounded.
double separationDegrees(double ra1Deg, double dec1Deg, double ra2Deg, double dec2Deg);

struct Equatorial
{
    double raDeg;
    double decDeg;
};
// A position's right ascension and declination in degrees, read as the
// current-time computations read them; nullopt when RAHour, RAMinute, DecDeg
// or DecMinute is not a number. Windows that check coordinates before acting
// on them use this, so that their check and the computation agree.
std::optional<Equatorial> coordinates(const SkyPosition& position);

} // namespace sky

// What a chart needs once per drawing: the site latitude and the local
// sidereal time of the moment drawn.
struct SkyFrame
{
    double latitudeDeg = 0;
    double longitudeWestDeg = 0;
    double siderealDeg = 0;
};

// A clock that gives the local date and time as QDateTime::currentDateTime()
// does, but fast enough to be read for every star of a chart: it keeps the
// system zone's offset until the next zone transition (checking the zone
// again every minute), where currentDateTime() asks the C library for the
// zone on every call.
QDateTime systemLocalNow();

// The "Invalid Coordinates" box of the current-time computations, also shown
// by the windows that refuse to act on such a position.
void reportInvalidCoordinates(Messenger& messages);

// Altitude, azimuth and sidereal time at the user's site, for the current
// time or for the chart date (UserDate), read from the program state at
// every call so that a change in Setup or in the chart date counts at once.
//
// Time zone: with UseWindowsTimeZone the offset is the system zone's at the
// instant computed, so a chart on the far side of a daylight-saving change
// is right; otherwise MyTimeZone (hours east). A system zone that cannot be
// read counts as UTC and is reported once, not at every computation.
//
// One object serves the whole run; the windows share it by reference.
class SkyComputations
{
public:
    using Clock = std::function<QDateTime()>;
    using ZoneSource = std::function<QTimeZone()>;

    // The clock's date and time are taken as the local wall clock; so are
    // UserDate's. zoneSource gives the system zone (tests pass their own).
    SkyComputations(const ProgramState& state, Messenger& messages, Clock clock = &systemLocalNow,
                    ZoneSource zoneSource = &QTimeZone::systemTimeZone);

    // Rounded to one decimal. Coordinates that are not numbers give the
    // "Invalid Coordinates" box and 0.
    double AltitudeNow(const SkyPosition& position);
    double AzimuthNow(const SkyPosition& position);
    // Silent: a right ascension or declination that is not a number counts
    // as 0.
    double AltitudeAtUserDate(const SkyPosition& position);
    double AzimuthAtUserDate(const SkyPosition& position);
    double SiderealTimeNow();
    double SiderealTimeAtUserDate();
    // Degrees, 0..180, not rounded; coordinates that are not numbers give the
    // standard error box and 0.
    double AngularSeparation(const SkyPosition& first, const SkyPosition& second);

    // The site and sidereal time once, for a chart's many stars.
    SkyFrame frameNow();
    SkyFrame frameAtUserDate();

    // The offset in hours east of UTC that a computation at this local date
    // and time uses.
    float zoneOffsetHours(const QDateTime& localTime);

private:
    struct Moment
    {
        QDate today;
        QDateTime at;
    };
    std::optional<SkyFrame> frameAt(const Moment& moment);
    std::optional<int> systemOffsetSeconds(const QDateTime& localTime);

    const ProgramState& m_state;
    Messenger& m_messages;
    // A current-time value, or "Invalid Coordinates" and 0.
    double nowValue(const SkyPosition& position,
                    double (*compute)(double raDeg, double decDeg, double lstDeg, double latDeg));

    Clock m_clock;
    ZoneSource m_zoneSource;

    // The system zone and the stretch of local wall-clock time (ms since the
    // epoch, as if local were UTC) over which its offset stays the same.
    QTimeZone m_zone;
    std::chrono::steady_clock::time_point m_zoneReadAt{};
    bool m_zoneRead = false;
    qint64 m_offsetFrom = 0;
    qint64 m_offsetUntil = -1;
    int m_offsetSeconds = 0;
    bool m_zoneFailureReported = false;
};

} // namespace stelvane
