/*
 * Turns a typed target into the bytes each telescope family expects, and a position reply back
 * into angles and the toolbar's figures. Each public function maps the type name through
 * scopeProtocolOf and switches on the family. Angles travel as 16-bit AngleCounts: countOf scales
 * arcminutes by kCountFactor, goToCommand lays the counts out as hex text or raw bytes, and
 * decodePositionReply reads them back at replyLayout's offsets before shownPosition splits them
 * for display.
 */
#include "telescope/ScopeCommands.h"

#include "core/EntryPosition.h"
#include "platform/NumberRules.h"

#include <cmath>

namespace stelvane {

namespace {

constexpr double kTurnArcmin = 21600; // 360 degrees
constexpr double kHalfTurnArcmin = 10800;
constexpr double kMaxCount = 65535;

std::optional<AngleCount> countOf(double scaled)
{
    // Floors the scaled value, so 12 h 0 m (32400 after rightAscensionCount's ×45) gives 32400 ×
    // 1.011358 = 32767.9992, count 32767 (0x7FFF); NaN, infinities and anything below 0, even a
    // small negative that floors to -1, give nullopt instead of a wrapped cast.
    const double count = std::floor(scaled * kCountFactor);
    if (!std::isfinite(count) || count < 0 || count > kMaxCount)
        return std::nullopt;
    return AngleCount{static_cast<quint16>(count)};
}

QByteArray hexText(AngleCount ra, AngleCount dec)
{
    // Each chained arg fills the lowest remaining %n with two uppercase hex digits, zero-padded,
    // so counts 0x7FFF and 0x0A05 give "R7FFF,0A05".
    return QStringLiteral("R%1%2,%3%4")
        .arg(ra.high(), 2, 16, QLatin1Char('0'))
        .arg(ra.low(), 2, 16, QLatin1Char('0'))
        .arg(dec.high(), 2, 16, QLatin1Char('0'))
        .arg(dec.low(), 2, 16, QLatin1Char('0'))
        .toUpper()
        .toLatin1();
}

QByteArray rawBytes(std::initializer_list<quint8> bytes)
{
    // Appending byte by byte keeps zero bytes, such as the Raw form's padding, in the array.
    QByteArray out;
    for (quint8 b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

// Where each reply form keeps its four values (0-based), and how long it must
// at least be.
struct ReplyLayout
{
    bool hex;
    qsizetype minimumLength;
    qsizetype raHigh, raLow, decHigh, decLow;
};

ReplyLayout replyLayout(ScopeProtocol protocol)
{
    switch (protocol) {
    case ScopeProtocol::Hex:
        // Each minimumLength covers the highest index read (Hex up to 8 with 9 chars, Ultima up to
        // 9 with 10, Big and Raw up to 4 with 5), so the decoder never reads past the reply.
        return {true, 9, 0, 2, 5, 7};
    case ScopeProtocol::Ultima:
        return {true, 10, 1, 3, 6, 8};
    case ScopeProtocol::Big:
        return {false, 5, 1, 2, 3, 4};
    case ScopeProtocol::Raw:
        return {false, 5, 0, 1, 3, 4};
    }
    // Reached only for a value outside the four enumerators; such a reply is read as Hex.
    return {true, 9, 0, 2, 5, 7};
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Two digits from at, high first: "7F" gives 127; a non-digit in either place gives nullopt, which
// the decoder treats as noise.
std::optional<int> hexPair(const QByteArray& reply, qsizetype at)
{
    const int high = hexDigit(reply[at]);
    const int low = hexDigit(reply[at + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 16 + low;
}

} // namespace

ScopeTarget ScopeTarget::fromTexts(const QString& raHour, const QString& raMinute,
                                   const QString& decSign, const QString& decDeg,
                                   const QString& decMinute)
{
    return {numbers::val(raHour), numbers::val(raMinute), normalisedSign(decSign),
            numbers::val(decDeg), numbers::val(decMinute)};
}

QString normalisedSign(const QString& sign)
{
    return position::isSouthSign(sign) ? QStringLiteral("-") : QStringLiteral("+");
}

ScopeProtocol scopeProtocolOf(const QString& scopeType)
{
    if (scopeType == QLatin1String("ULTIMA"))
        return ScopeProtocol::Ultima;
    if (scopeType == QLatin1String("BIG"))
        return ScopeProtocol::Big;
    if (scopeType == QLatin1String("OLDGT") || scopeType == QLatin1String("TASCO"))
        return ScopeProtocol::Raw;
    return ScopeProtocol::Hex;
}

bool usesDirectLink(ScopeProtocol protocol)
{
    return protocol == ScopeProtocol::Hex;
}

bool needsArrowReminder(const QString& scopeType)
{
    return scopeProtocolOf(scopeType) == ScopeProtocol::Raw;
}

std::optional<AngleCount> rightAscensionCount(double raHour, double raMinute)
{
    // Minutes of time ×15 give arcminutes of arc, ×3 the scale countOf expects: 24 h 0 m is 1440 ×
    // 45 = 64800, which maps to 65535.
    return countOf((raHour * 60 + raMinute) * 15 * 3);
}

std::optional<AngleCount> declinationCount(const QString& decSign, double decDeg, double decMinute)
{
    // South takes a turn's complement: -10° 0' becomes (21600 − 600) × 3 = 63000, count 63715;
    // fabs makes "-10" and "10" degrees alike, but minutes are added as given.
    if (position::isSouthSign(decSign))
        return countOf((kTurnArcmin - (std::fabs(decDeg) * 60 + decMinute)) * 3);
    return countOf((decDeg * 60 + decMinute) * 3);
}

Result<ScopeCommand> goToCommand(const QString& scopeType, const ScopeTarget& target)
{
    const auto ra = rightAscensionCount(target.RAHour, target.RAMinute);
    const auto dec = declinationCount(target.DecSign, target.DecDeg, target.DecMinute);
    // Both counts are checked before the switch, so every family refuses a target outside a turn.
    if (!ra || !dec)
        return AppError::invalidArgument();

    switch (scopeProtocolOf(scopeType)) {
    case ScopeProtocol::Hex:
        return ScopeCommand{{}, hexText(*ra, *dec)};
    case ScopeProtocol::Ultima:
        return ScopeCommand{{}, hexText(*ra, *dec) + '\r'};
    case ScopeProtocol::Big:
        // BIG's "?" goes in lead so writeCommand can pause between it and the bytes.
        return ScopeCommand{"?", rawBytes({'R', ra->high(), ra->low(), dec->high(), dec->low()})};
    case ScopeProtocol::Raw:
        return ScopeCommand{{},
                            rawBytes({'R', ra->high(), ra->low(), 0, dec->high(), dec->low(), 0})};
    }
    return ScopeCommand{{}, hexText(*ra, *dec)};
}

ScopeCommand positionRequest(const QString& scopeType)
{
    switch (scopeProtocolOf(scopeType)) {
    case ScopeProtocol::Ultima:
        return {{}, "E\r"};
    case ScopeProtocol::Big:
        return {"?", "E"};
    case ScopeProtocol::Hex:
    case ScopeProtocol::Raw:
        break;
    }
    return {{}, "E"};
}

std::optional<ScopePosition> decodePositionReply(const QString& scopeType, const QByteArray& reply)
{
    const ReplyLayout layout = replyLayout(scopeProtocolOf(scopeType));
    if (reply.size() < layout.minimumLength)
        return std::nullopt;

    if (layout.hex) {
        const auto raHigh = hexPair(reply, layout.raHigh);
        const auto raLow = hexPair(reply, layout.raLow);
        const auto decHigh = hexPair(reply, layout.decHigh);
        const auto decLow = hexPair(reply, layout.decLow);
        if (!raHigh || !raLow || !decHigh || !decLow)
            return std::nullopt;
        const double ra = *raHigh * 256 + *raLow;
        const double dec = *decHigh * 256 + *decLow;
        // Hex counts are fractions of 65536: "7FFF,0000" gives 32767 × 1440 / 65536 ≈ 719.98
        // minutes of time and 0 arcminutes.
        return ScopePosition{ra * 24 * 60 / 65536, dec * 360 * 60 / 65536};
    }

    const auto byteAt = [&reply](qsizetype at) { return static_cast<quint8>(reply[at]); };
    const double ra = byteAt(layout.raHigh) * 256 + byteAt(layout.raLow);
    const double dec = byteAt(layout.decHigh) * 256 + byteAt(layout.decLow);
    // Dividing by the factor, then 3 (and 15 for right ascension), undoes the encoding's scaling.
    return ScopePosition{ra / kCountFactor / 3 / 15, dec / kCountFactor / 3};
}

ShownPosition shownPosition(const ScopePosition& position)
{
    ShownPosition shown;

    const double h = position.raMinutes / 60;
    const double wholeHours = std::floor(h);
    const numbers::UnitsAndMinutes ra = numbers::carryMinutes(wholeHours, (h - wholeHours) * 60, 1);
    // A carry that reaches 24 h wraps to 0 h, so the shown hour stays below 24.
    shown.RAHour = ra.units == 24 ? 0 : ra.units;
    shown.RAMinute = ra.minutes;

    double x = position.decArcmin;
    // Up to half a turn reads as north, exactly 10800 showing + 180°; above it the complement is
    // taken, so 21000 arcminutes shows as - 10° 0'.
    if (x <= kHalfTurnArcmin) {
        shown.DecSign = QStringLiteral("+");
    } else {
        shown.DecSign = QStringLiteral("-");
        x = kTurnArcmin - x;
    }
    const double degrees = std::floor(x / 60);
    const numbers::UnitsAndMinutes dec = numbers::carryMinutes(degrees, (x / 60 - degrees) * 60);
    shown.DecDeg = dec.units;
    shown.DecMinute = dec.minutes;
    return shown;
}

} // namespace stelvane
