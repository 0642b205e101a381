#pragma once

#include "platform/AppError.h"
#include "telescope/ScopeCommands.h"

#include <QString>
#include <functional>
#include <optional>

// GoTo to typed coordinates, without a list: the checks, the altitude alert
// and the command, apart from the boxes that hold the texts.
namespace stelvane {

class Messenger;
struct ScopeLinks;
struct SetupSettings;

// The typed texts, as the boxes hold them. The sign is the one the sign
// button keeps.
struct QuickGotoEntry
{
    QString RAHour;
    QString RAMinute;
    QString RASecond;
    QString DecSign = QStringLiteral("+");
    QString DecDeg;
    QString DecMinute;
    QString DecSecond;
};

// The target's current altitude in degrees, for the alert. The main window
// supplies it from the sky computations; the values are those that will be
// sent (seconds already folded into the minutes).
using AltitudeHook = std::function<double(double raHour, double raMinute, const QString& decSign,
                                          double decDeg, double decMinute)>;

class QuickGoto
{
public:
    enum class Outcome
    {
        Refused,   // a value out of range; its message was shown
        Cancelled, // the altitude alert was answered No
        NotSent,   // the telescope link failed; its message was shown
        Failed,    // a box's number is beyond a double: the error path's box
                   // was shown and nothing was sent
        Sent,
    };

    QuickGoto(const SetupSettings& setup, Messenger& messages, ScopeLinks& links,
              AltitudeHook altitude);

    Outcome run(const QuickGotoEntry& entry);

    // The values taken from the texts, seconds folded into the minutes; each
    // box is read with the period or the user's decimal separator. Overflow
    // when a number is too large for a double.
    static Result<ScopeTarget> targetOf(const QuickGotoEntry& entry);
    // The message of the first check the target fails, if any.
    static std::optional<QString> rangeProblem(const ScopeTarget& target);
    // What the sign button turns a sign into.
    static QString toggledSign(const QString& sign);

private:
    const SetupSettings& m_setup;
    Messenger& m_messages;
    ScopeLinks& m_links;
    AltitudeHook m_altitude;
};

} // namespace stelvane
