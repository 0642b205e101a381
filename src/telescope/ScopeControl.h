#pragma once

#include "core/Settings.h"
#include "platform/Pause.h"
#include "sky/SkyComputations.h"
#include "telescope/ScopeCommands.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// The telescope procedures every window calls: GoTo, position read-back, the
// hand-control program's link, and the altitude alert asked before a GoTo.
namespace stelvane {

class HandControlLink;
class Messenger;
class SerialLink;

// Blocks for the given milliseconds. Windows pass pauseMs (BusyCursor.h),
// which shows the hourglass meanwhile.
using PauseFn = std::function<void(double ms)>;

// The transports a telescope call goes through. The owner (the main window)
// keeps them; the port is opened and closed within each call.
struct ScopeLinks
{
    SerialLink& port;
    HandControlLink& handControl;
    PauseFn pause = plainPause;
    // How long a position request collects the telescope's reply.
    std::chrono::milliseconds replyWait{1000};
};

// Slews the telescope to target in the command form of setup.ScopeType,
// over the serial port or, for the hex types with CommPort "HCD", through the
// hand-control program. True only when the command went out; every failure is
// reported once through messages and gives false, so a caller never marks an
// object as sent that was not. OLDGT and TASCO get the arrow-button reminder
// after a command that went out.
bool ScopeGoTo(const ScopeTarget& target, const SetupSettings& setup, Messenger& messages,
               ScopeLinks& links);

// Hands cmd to the hand-control program and returns its reply; nothing, after
// telling the user, when the program is not there or not connected.
std::optional<QString> HCDSend(const QString& cmd, HandControlLink& handControl,
                               Messenger& messages);

// A position read-back: both the decoded angles and the values the toolbar
// shows.
struct ScopeReading
{
    ScopePosition decoded;
    ShownPosition shown;
};

// Asks the telescope where it points. Nothing (after a message) when the
// port fails or the reply is missing, short or not a position; the caller
// then leaves its boxes as they were.
std::optional<ScopeReading> GetScopePosition(const SetupSettings& setup, Messenger& messages,
                                             ScopeLinks& links);

// The question asked before a GoTo when the target stands outside the
// altitude limits. altitude is the target's altitude now, in degrees, as the
// caller computed it; compute it only when setup.UseAltLimit is on (with
// alerts off this returns true without looking). True: go on with the GoTo.
bool AltitudeAlert(double altitude, const SetupSettings& setup, Messenger& messages);

// The alert's text for an altitude outside the limits; empty inside them.
QString altitudeAlertText(double altitude, const SetupSettings& setup);

// The telescope's target from a sky position as a panel or a record holds
// it: each number read as the sky computations read it (a period or the
// user's format), else the value of its leading number; any sign but "-"
// (blanks around it or not) is "+".
ScopeTarget scopeTarget(const SkyPosition& position);

enum class GotoOutcome
{
    Cancelled, // the altitude alert was answered No
    NotSent,   // the link failed, its message shown; or no altitude while alerts are on
    Sent,
};

// The step every GoTo of the program takes: while alerts are on, the
// target's altitude now (altitudeNow is asked only then) and the altitude
// alert; then send. While alerts are on and altitudeNow is empty, nothing is
// sent: the limits cannot be honoured, and slewing blind could drive the
// tube into the mount.
GotoOutcome alertThenGoTo(const std::function<double()>& altitudeNow, const SetupSettings& setup,
                          Messenger& messages, const std::function<bool()>& send);
// The same step sending target through the telescope link (ScopeGoTo).
GotoOutcome alertThenGoTo(const ScopeTarget& target, const std::function<double()>& altitudeNow,
                          const SetupSettings& setup, Messenger& messages, ScopeLinks& links);

} // namespace stelvane
