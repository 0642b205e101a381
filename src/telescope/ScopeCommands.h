#pragma once

#include "platform/AppError.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The telescope's command bytes and replies, apart from any port: what a GoTo
// writes, what a position request writes, and how a reply reads.
namespace stelvane {

// An equatorial position as every caller passes it: right ascension in hours
// and minutes of time, declination as a sign ("+" or "-"), degrees and
// arcminutes. Fractional hours and degrees count as they are (5.5 h is
// 5 h 30 m).
struct ScopeTarget
{
    double RAHour = 0;
    double RAMinute = 0;
    QString DecSign = QStringLiteral("+");
    double DecDeg = 0;
    double DecMinute = 0;

    // Texts as typed or stored: each number is the value of its leading
    // number (nothing or letters give 0); any sign but "-" (blanks around it
    // or not) is "+".
    static ScopeTarget fromTexts(const QString& raHour, const QString& raMinute,
                                 const QString& decSign, const QString& decDeg,
                                 const QString& decMinute);
};

// "-", also with blanks around it, is "-"; anything else, including outside
// text, becomes "+".
QString normalisedSign(const QString& sign);

// The families of telescope types, each with its own command format.
enum class ScopeProtocol
{
    Hex,    // GT, I, GPS, CGE, ASC, and any unknown type
    Ultima, // hex text ended by CR
    Big,    // "?" first, then raw bytes
    Raw,    // OLDGT, TASCO: raw bytes with zero padding
};

ScopeProtocol scopeProtocolOf(const QString& scopeType);

// Only the hex family can travel through the hand-control program.
bool usesDirectLink(ScopeProtocol protocol);

// The OLDGT and TASCO hand controls lock up unless an arrow is pressed
// between GoTos.
bool needsArrowReminder(const QString& scopeType);

// An angle as a 16-bit fraction of a full turn, sent high byte first.
struct AngleCount
{
    quint16 value = 0;
    quint8 high() const { return static_cast<quint8>(value >> 8); }
    quint8 low() const { return static_cast<quint8>(value & 0xFF); }
    bool operator==(const AngleCount&) const = default;
};

// The factor the telescopes use: 65536 / (360 x 60 x 3), cut to six
// decimals. Being slightly low, it maps 24 h and 360 degrees on 65535.
constexpr double kCountFactor = 1.011358;

// The count of a right ascension, or nothing when it falls outside one turn
// (beyond 24 h 00 m, or negative).
std::optional<AngleCount> rightAscensionCount(double raHour, double raMinute);
// The count of a declination; "-" takes the turn's complement.
std::optional<AngleCount> declinationCount(const QString& decSign, double decDeg, double decMinute);

// A command split where the telescope needs a 250 ms pause: BIG sends "?"
// first; the other types send everything at once (lead empty).
struct ScopeCommand
{
    QByteArray lead;
    QByteArray body;
};

// The GoTo command for the type, or the invalid-argument failure when the
// target does not fit the counts.
Result<ScopeCommand> goToCommand(const QString& scopeType, const ScopeTarget& target);

// The position request for the type.
ScopeCommand positionRequest(const QString& scopeType);

// Where the telescope points, as decoded: right ascension in minutes of time
// (0 to 1440) and declination in arcminutes of a full turn (0 to 21600).
struct ScopePosition
{
    double raMinutes = 0;
    double decArcmin = 0;
};

// Decodes a reply to the position request. A reply that is too short, or
// that holds no hex digits where hex is expected, gives nothing: it is noise,
// not a position.
std::optional<ScopePosition> decodePositionReply(const QString& scopeType, const QByteArray& reply);

// The position as the toolbar shows it: hours and minutes to a tenth,
// sign, degrees and whole arcminutes, with minutes that round to 60 carried.
struct ShownPosition
{
    double RAHour = 0;
    double RAMinute = 0;
    QString DecSign;
    double DecDeg = 0;
    double DecMinute = 0;
    bool operator==(const ShownPosition&) const = default;
};

ShownPosition shownPosition(const ScopePosition& position);

} // namespace stelvane
