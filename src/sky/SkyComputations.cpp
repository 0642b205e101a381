#include "sky/SkyComputations.h"

#include "core/EntryPosition.h"
#include "core/ProgramState.h"
#include "core/Settings.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace stelvane {

namespace sky {

namespace {

// (angle · π) / 180 in this order, as the program always computed it.
inline double toRadians(double degrees)
{
    return (degrees * kPi) / 180.0;
}

inline double toDegrees(double radians)
{
    return (radians * 180.0) / kPi;
}

// Altitude from s = sin(altitude), computed as the program always did
// (arctangent of s / √(1 − s²)); rounding can push s a hair past ±1.
inline double altitudeFromSine(double s)
{
    s = std::clamp(s, -1.0, 1.0);
    if (s == 1.0)
        return 90.0;
    if (s == -1.0)
        return -90.0;
    return roundTenth(toDegrees(std::atan(s / std::sqrt(1.0 - s * s))));
}

// Azimuth from south through west. The quotient y / x is undefined on the
// prime vertical's crossing (x = 0): there the object stands due west (y > 0)
// or due east (y < 0), or at the zenith or nadir, where any value will do.
inline double azimuthFrom(double y, double x)
{
    if (x == 0.0) {
        if (y > 0)
            return 90.0;
        if (y < 0)
            return -90.0;
        return 0.0;
    }
    // Rounded before the half turn is added, so that results stay the same
    // to the last tenth as the program has always given them.
    const double a = roundTenth(toDegrees(std::atan(y / x)));
    return x < 0 ? a + 180.0 : a;
}

} // namespace

double roundTenth(double value)
{
    return numbers::roundHalfEven(value, 1);
}

std::optional<double> toNumber(const QVariant& value)
{
    if (!value.isValid())
        return 0.0; // never set
    switch (value.typeId()) {
    case QMetaType::Double:
        if (value.isNull())
            return std::nullopt;
        return *static_cast<const double*>(value.constData());
    case QMetaType::Int:
        if (value.isNull())
            return std::nullopt;
        return *static_cast<const int*>(value.constData());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString();
        const QStringView trimmed = QStringView(text).trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        // A period always reads as the decimal point (files and SQL write
        // it so); otherwise the user's own number format, as panels show it.
        bool ok = false;
        double number = trimmed.toDouble(&ok);
        if (!ok)
            number = QLocale().toDouble(trimmed, &ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        return number;
    }
    default:
        break;
    }
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double decDegrees(bool negative, double degrees, double minutes)
{
    return negative ? -(std::abs(degrees) + minutes / 60.0) : degrees + minutes / 60.0;
}

double longitudeWest(const SetupSettings& site)
{
    const double b = site.LongMin / 60.0 + site.LongDeg;
    return site.EastWest == QLatin1String("W") ? b : 360.0 - b;
}

double latitude(const SetupSettings& site)
{
    const double b = site.LatMin / 60.0 + site.LatDeg;
    return site.NorthSouth == QLatin1String("N") ? b : -b;
}

double julianDay0(const QDate& date)
{
    const double y = date.year();
    const double m = date.month();
    const double d = date.day();
    return 367.0 * y - std::floor(1.75 * (y + std::floor((m + 9.0) / 12.0))) -
           std::floor(0.75 * (std::floor(0.01 * (y + std::floor((m - 9.0) / 7.0))) + 1.0)) +
           std::floor(275.0 * m / 9.0) + d + 1721028.5;
}

double siderealDegrees(double jd0, double utHours, double longitudeWestDeg)
{
    const double t = (jd0 - 2451545.0) / 36525.0;
    const double theta0 = 0.000387933 * t * t + (36000.770053608 * t + 100.46061837);
    const double x = (utHours / 24.0 * 360.0) * 1.0027379 + theta0 - longitudeWestDeg;
    // Whole turns are taken off after rounding to a whole degree, so the
    // result may dip just below 0; callers have always relied on this form.
    const auto k = static_cast<long long>(numbers::roundHalfEven(x)) / 360;
    return (x / 360.0 - static_cast<double>(k)) * 360.0;
}

Horizontal horizontal(double raDeg, double decDeg, double lstDeg, double latDeg)
{
    const double ha = toRadians(lstDeg - raDeg);
    const double dec = toRadians(decDeg);
    const double lat = toRadians(latDeg);
    const double sinDec = std::sin(dec);
    const double cosDec = std::cos(dec);
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double cosHa = std::cos(ha);
    const double s = sinLat * sinDec + cosDec * cosLat * cosHa;
    const double y = std::sin(ha) * cosDec;
    const double x = sinLat * cosDec * cosHa - sinDec * cosLat;
    return {altitudeFromSine(s), azimuthFrom(y, x)};
}

double altitudeDegrees(double raDeg, double decDeg, double lstDeg, double latDeg)
{
    const double ha = toRadians(lstDeg - raDeg);
    const double dec = toRadians(decDeg);
    const double lat = toRadians(latDeg);
    return altitudeFromSine(std::sin(lat) * std::sin(dec) +
                            std::cos(dec) * std::cos(lat) * std::cos(ha));
}

double azimuthDegrees(double raDeg, double decDeg, double lstDeg, double latDeg)
{
    const double ha = toRadians(lstDeg - raDeg);
    const double dec = toRadians(decDeg);
    const double lat = toRadians(latDeg);
    const double y = std::sin(ha) * std::cos(dec);
    const double x = std::sin(lat) * std::cos(dec) * std::cos(ha) - std::sin(dec) * std::cos(lat);
    return azimuthFrom(y, x);
}

double separationDegrees(double ra1Deg, double dec1Deg, double ra2Deg, double dec2Deg)
{
    const double d1 = toRadians(dec1Deg);
    const double d2 = toRadians(dec2Deg);
    double c = std::sin(d1) * std::sin(d2) +
               std::cos(d1) * std::cos(d2) * std::cos(toRadians(ra1Deg - ra2Deg));
    c = std::clamp(c, -1.0, 1.0);
    if (c == 1.0)
        return 0.0;
    if (c == -1.0)
        return 180.0;
    return (2.0 * std::atan(1.0) + std::atan(-c / std::sqrt(1.0 - c * c))) * (180.0 / kPi);
}

} // namespace sky

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
constexpr qint64 kFarPast = std::numeric_limits<qint64>::min() / 4;
constexpr qint64 kFarFuture = std::numeric_limits<qint64>::max() / 4;
constexpr qint64 kUnixEpochJulianDay = 2440588;

// A local date and time as milliseconds since 1970 read as if it were UTC:
// a key in which the wall clock of one offset period is contiguous.
qint64 wallClockKey(const QDateTime& local)
{
    return (local.date().toJulianDay() - kUnixEpochJulianDay) * kMsPerDay +
           local.time().msecsSinceStartOfDay();
}

// The UTC stretch [from, until) around the instant in which the zone keeps
// the offset it has at that instant.
struct OffsetSpan
{
    int offsetSeconds = 0;
    qint64 fromUtc = kFarPast;
    qint64 untilUtc = kFarFuture;
};

OffsetSpan offsetSpan(const QTimeZone& zone, const QDateTime& instant)
{
    OffsetSpan span;
    span.offsetSeconds = zone.offsetFromUtc(instant);
    if (!zone.hasTransitions())
        return span;
    // previousTransition() is strictly before its argument: step 1 ms past
    // the instant so that a transition exactly at it counts.
    const QTimeZone::OffsetData previous = zone.previousTransition(instant.addMSecs(1));
    if (previous.atUtc.isValid())
        span.fromUtc = previous.atUtc.toMSecsSinceEpoch();
    const QTimeZone::OffsetData next = zone.nextTransition(instant);
    if (next.atUtc.isValid())
        span.untilUtc = next.atUtc.toMSecsSinceEpoch();
    return span;
}

// A wall-clock time that a spring-forward change skips names no instant;
// it takes the offset in force just after the gap (02:30 on the night
// Berlin moves from +1 to +2 reads as +2).
std::optional<int> offsetAfterGap(const QTimeZone& zone, qint64 wallKey)
{
    // Offsets lie within -14 h and +14 h, so the change lies within a day
    // of the wall-clock time read as UTC.
    constexpr qint64 kDay = kMsPerDay;
    const auto transitions =
        zone.transitions(QDateTime::fromMSecsSinceEpoch(wallKey - kDay, Qt::UTC),
                         QDateTime::fromMSecsSinceEpoch(wallKey + kDay, Qt::UTC));
    for (const QTimeZone::OffsetData& change : transitions) {
        const qint64 at = change.atUtc.toMSecsSinceEpoch();
        const qint64 before = qint64(zone.offsetFromUtc(change.atUtc.addMSecs(-1))) * 1000;
        const qint64 after = qint64(change.offsetFromUtc) * 1000;
        if (wallKey >= at + before && wallKey < at + after)
            return change.offsetFromUtc;
    }
    return std::nullopt;
}

struct NowCache
{
    qint64 fromUtc = 0;
    qint64 untilUtc = -1;
    qint64 checkedAt = 0;
    int offsetSeconds = 0;
};

constexpr qint64 kZoneRecheckMs = 60'000;

std::optional<double> raOf(const SkyPosition& p)
{
    const auto hours = sky::toNumber(p.RAHour);
    const auto minutes = sky::toNumber(p.RAMinute);
    if (!hours || !minutes)
        return std::nullopt;
    return sky::raDegrees(*hours, *minutes);
}

std::optional<double> decOf(const SkyPosition& p)
{
    const auto degrees = sky::toNumber(p.DecDeg);
    const auto minutes = sky::toNumber(p.DecMinute);
    if (!degrees || !minutes)
        return std::nullopt;
    return sky::decDegrees(position::isSouthSign(p.DecSign), *degrees, *minutes);
}

// The separation has always read a "-" position without dropping the sign
// of DecDeg; kept so that separations already shown stay the same.
std::optional<double> separationDecOf(const SkyPosition& p)
{
    const auto degrees = sky::toNumber(p.DecDeg);
    const auto minutes = sky::toNumber(p.DecMinute);
    if (!degrees || !minutes)
        return std::nullopt;
    const double dec = *degrees + *minutes / 60.0;
    return position::isSouthSign(p.DecSign) ? -dec : dec;
}

const QString kErrorTitle = QStringLiteral("Error");

} // namespace

std::optional<sky::Equatorial> sky::coordinates(const SkyPosition& position)
{
    const auto ra = raOf(position);
    const auto dec = ra ? decOf(position) : std::nullopt;
    if (!ra || !dec)
        return std::nullopt;
    return Equatorial{*ra, *dec};
}

void reportInvalidCoordinates(Messenger& messages)
{
    messages.inform(kErrorTitle, QStringLiteral("Invalid Coordinates"), Messenger::Icon::Critical);
}

QDateTime systemLocalNow()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    thread_local NowCache cache;
    if (now < cache.fromUtc || now >= cache.untilUtc || now - cache.checkedAt > kZoneRecheckMs) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        if (!zone.isValid()) {
            cache = NowCache{};
            return QDateTime::currentDateTime();
        }
        const OffsetSpan span = offsetSpan(zone, QDateTime::fromMSecsSinceEpoch(now, Qt::UTC));
        cache = {span.fromUtc, span.untilUtc, now, span.offsetSeconds};
    }
    return QDateTime::fromMSecsSinceEpoch(now, Qt::OffsetFromUTC, cache.offsetSeconds);
}

SkyComputations::SkyComputations(const ProgramState& state, Messenger& messages, Clock clock,
                                 ZoneSource zoneSource)
    : m_state(state), m_messages(messages), m_clock(std::move(clock)),
      m_zoneSource(std::move(zoneSource))
{}

std::optional<int> SkyComputations::systemOffsetSeconds(const QDateTime& localTime)
{
    // The system zone can change while the program runs; look again now
    // and then rather than at every star.
    const auto now = std::chrono::steady_clock::now();
    if (!m_zoneRead || now - m_zoneReadAt > std::chrono::milliseconds(kZoneRecheckMs)) {
        const QTimeZone zone = m_zoneSource();
        if (!m_zoneRead || zone != m_zone) {
            m_zone = zone;
            m_offsetFrom = 0;
            m_offsetUntil = -1;
        }
        m_zoneRead = true;
        m_zoneReadAt = now;
    }
    if (!localTime.isValid())
        return std::nullopt;
    // A clock reading that carries its offset (systemLocalNow) knows it
    // best: in the hour that a fall-back change repeats, the wall clock alone
    // cannot tell which of the two offsets is meant.
    if (localTime.timeSpec() == Qt::OffsetFromUTC)
        return localTime.offsetFromUtc();
    if (!m_zone.isValid())
        return std::nullopt;

    const qint64 key = wallClockKey(localTime);
    if (key >= m_offsetFrom && key < m_offsetUntil)
        return m_offsetSeconds;

    const QDateTime instant(localTime.date(), localTime.time(), m_zone);
    if (!instant.isValid())
        return offsetAfterGap(m_zone, key);
    const OffsetSpan span = offsetSpan(m_zone, instant);
    m_offsetSeconds = span.offsetSeconds;
    // A wall-clock key inside this stretch maps back, with this offset, to an
    // instant inside the UTC stretch, so the offset is the right one there.
    const qint64 shift = qint64(span.offsetSeconds) * 1000;
    m_offsetFrom = span.fromUtc == kFarPast ? kFarPast : span.fromUtc + shift;
    m_offsetUntil = span.untilUtc == kFarFuture ? kFarFuture : span.untilUtc + shift;
    if (key < m_offsetFrom || key >= m_offsetUntil) {
        // A wall-clock time skipped by a spring-forward change: use the
        // offset Qt chose, but do not cache a stretch that excludes it.
        m_offsetFrom = 0;
        m_offsetUntil = -1;
    }
    return span.offsetSeconds;
}

float SkyComputations::zoneOffsetHours(const QDateTime& localTime)
{
    const SetupSettings& setup = m_state.Setup;
    if (!setup.UseWindowsTimeZone)
        return setup.MyTimeZone;
    if (const std::optional<int> seconds = systemOffsetSeconds(localTime))
        return static_cast<float>(*seconds / 3600.0);
    if (!m_zoneFailureReported) {
        m_zoneFailureReported = true;
        m_messages.inform(kErrorTitle,
                          QStringLiteral("Unable to determine time zone information from the "
                                         "system.\rPlease manually enter the offset from UTC in "
                                         "Tools, Setup."),
                          Messenger::Icon::Critical);
    }
    return 0.0F;
}

std::optional<SkyFrame> SkyComputations::frameAt(const Moment& moment)
{
    const float tz = zoneOffsetHours(moment.at);
    SkyFrame frame;
    frame.longitudeWestDeg = sky::longitudeWest(m_state.Setup);
    frame.latitudeDeg = sky::latitude(m_state.Setup);
    if (!moment.today.isValid() || !moment.at.isValid())
        return std::nullopt;
    // The Julian date is that of today's local date, also for another day:
    // the distance from today's midnight enters through the universal time.
    const double days = static_cast<double>(moment.today.daysTo(moment.at.date())) +
                        moment.at.time().msecsSinceStartOfDay() / double(kMsPerDay);
    const double ut = days * 24.0 - static_cast<double>(tz);
    frame.siderealDeg =
        sky::siderealDegrees(sky::julianDay0(moment.today), ut, frame.longitudeWestDeg);
    return frame;
}

SkyFrame SkyComputations::frameNow()
{
    const QDateTime now = m_clock();
    return frameAt({now.date(), now}).value_or(SkyFrame{});
}

SkyFrame SkyComputations::frameAtUserDate()
{
    const QDateTime now = m_clock();
    if (auto frame = frameAt({now.date(), m_state.UserDate}))
        return *frame;
    // No chart date: the universal-time step is skipped.
    SkyFrame frame;
    frame.longitudeWestDeg = sky::longitudeWest(m_state.Setup);
    frame.latitudeDeg = sky::latitude(m_state.Setup);
    frame.siderealDeg =
        sky::siderealDegrees(sky::julianDay0(now.date()), 0.0, frame.longitudeWestDeg);
    return frame;
}

double SkyComputations::nowValue(const SkyPosition& position,
                                 double (*compute)(double, double, double, double))
{
    const SkyFrame frame = frameNow();
    const auto at = sky::coordinates(position);
    if (!at) {
        reportInvalidCoordinates(m_messages);
        return 0.0;
    }
    return compute(at->raDeg, at->decDeg, frame.siderealDeg, frame.latitudeDeg);
}

double SkyComputations::AltitudeNow(const SkyPosition& position)
{
    return nowValue(position, &sky::altitudeDegrees);
}

double SkyComputations::AzimuthNow(const SkyPosition& position)
{
    return nowValue(position, &sky::azimuthDegrees);
}

double SkyComputations::AltitudeAtUserDate(const SkyPosition& position)
{
    const SkyFrame frame = frameAtUserDate();
    return sky::altitudeDegrees(raOf(position).value_or(0.0), decOf(position).value_or(0.0),
                                frame.siderealDeg, frame.latitudeDeg);
}

double SkyComputations::AzimuthAtUserDate(const SkyPosition& position)
{
    const SkyFrame frame = frameAtUserDate();
    return sky::azimuthDegrees(raOf(position).value_or(0.0), decOf(position).value_or(0.0),
                               frame.siderealDeg, frame.latitudeDeg);
}

double SkyComputations::SiderealTimeNow()
{
    return frameNow().siderealDeg;
}

double SkyComputations::SiderealTimeAtUserDate()
{
    const QDateTime now = m_clock();
    if (auto frame = frameAt({now.date(), m_state.UserDate}))
        return frame->siderealDeg;
    m_messages.showError(AppError::invalidArgument());
    return 0.0;
}

double SkyComputations::AngularSeparation(const SkyPosition& first, const SkyPosition& second)
{
    const auto ra1 = raOf(first);
    const auto dec1 = separationDecOf(first);
    const auto ra2 = raOf(second);
    const auto dec2 = separationDecOf(second);
    if (!ra1 || !dec1 || !ra2 || !dec2) {
        m_messages.showError(AppError::typeMismatch());
        return 0.0;
    }
    return sky::separationDegrees(*ra1, *dec1, *ra2, *dec2);
}

} // namespace stelvane
