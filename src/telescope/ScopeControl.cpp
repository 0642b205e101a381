/*
 * Runs the telescope exchanges over one of two routes chosen by commRouteOf(setup.CommPort): the
 * hand-control program, which only the hex family may use, or the serial port in ScopeLinks,
 * opened and closed inside each call. ScopeGoTo and GetScopePosition build their bytes with the
 * ScopeCommands functions and report every failure through the Messenger before returning false or
 * nullopt. alertThenGoTo puts the altitude question before a send while alerts are on, and
 * scopeTarget turns a panel's or record's values into the ScopeTarget that ScopeGoTo takes.
 */
#include "telescope/ScopeControl.h"

#include "platform/HandControlLink.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/SerialLink.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace stelvane {

namespace {

constexpr double kCommandPauseMs = 250;

const QString kErrorTitle = QStringLiteral("Error");

void reportScopeFailure(Messenger& messages, const QString& description)
{
    messages.inform(kErrorTitle,
                    QStringLiteral("Unable to communicate with the scope -\r") + description,
                    Messenger::Icon::Critical);
}

void reportNoReply(Messenger& messages)
{
    messages.inform(kErrorTitle, QStringLiteral("Unable to communicate with the scope"),
                    Messenger::Icon::Critical);
}

QString directLinkRefusal(const QString& scopeType)
{
    return QStringLiteral("The hand-control link carries only GT, I, GPS, CGE and ASC "
                          "commands. Choose a serial port for the %1 in Setup.")
        .arg(scopeType);
}

// Writes a command, with the 250 ms pause BIG needs between its two parts.
Status writeCommand(const ScopeCommand& command, ScopeLinks& links)
{
    // The lead goes first with a pause after it; a failed lead write returns before the body is
    // sent.
    if (!command.lead.isEmpty()) {
        if (Status failed = links.port.write(command.lead))
            return failed;
        links.pause(kCommandPauseMs);
    }
    return links.port.write(command.body);
}

} // namespace

std::optional<QString> HCDSend(const QString& cmd, HandControlLink& handControl,
                               Messenger& messages)
{
    // Checked before Send, so a disconnected program gives its own message and nullopt rather than
    // an empty reply.
    if (!handControl.IsConnected()) {
        messages.inform(kErrorTitle, QStringLiteral("Unable to communicate with hcAnywhere"),
                        Messenger::Icon::Critical);
        return std::nullopt;
    }
    return handControl.Send(cmd);
}

bool ScopeGoTo(const ScopeTarget& target, const SetupSettings& setup, Messenger& messages,
               ScopeLinks& links)
{
    // The command is built before any port opens, so a target that does not
    // fit sends nothing at all.
    const Result<ScopeCommand> command = goToCommand(setup.ScopeType, target);
    if (!command) {
        reportScopeFailure(messages, command.error().description);
        return false;
    }

    const ScopeProtocol protocol = scopeProtocolOf(setup.ScopeType);
    // On the direct route a non-hex type is refused before anything is sent, and the body travels
    // as Latin-1 text.
    if (commRouteOf(setup.CommPort) == CommRoute::Direct) {
        if (!usesDirectLink(protocol)) {
            reportScopeFailure(messages, directLinkRefusal(setup.ScopeType));
            return false;
        }
        if (!HCDSend(QString::fromLatin1(command->body), links.handControl, messages))
            return false;
        links.pause(kCommandPauseMs);
        return true;
    }

    if (Status failed = links.port.open(setup.CommPort)) {
        reportScopeFailure(messages, failed->description);
        return false;
    }
    // The pause follows only a full write, and the port is closed on both paths before any message
    // is shown.
    const Status writeFailure = writeCommand(command.value(), links);
    if (!writeFailure)
        links.pause(kCommandPauseMs);
    links.port.close();
    if (writeFailure) {
        reportScopeFailure(messages, writeFailure->description);
        return false;
    }

    // Reached only after a command went out, since a failed write returned above.
    if (needsArrowReminder(setup.ScopeType))
        messages.inform(QStringLiteral("Reminder"),
                        QStringLiteral("After the slew is complete, you must press an arrow "
                                       "button on the hand control\rbefore the next GoTo to "
                                       "prevent hand control lockup."),
                        Messenger::Icon::Information);
    return true;
}

std::optional<ScopeReading> GetScopePosition(const SetupSettings& setup, Messenger& messages,
                                             ScopeLinks& links)
{
    const ScopeProtocol protocol = scopeProtocolOf(setup.ScopeType);
    const ScopeCommand request = positionRequest(setup.ScopeType);
    QByteArray reply;

    if (commRouteOf(setup.CommPort) == CommRoute::Direct) {
        if (!usesDirectLink(protocol)) {
            reportScopeFailure(messages, directLinkRefusal(setup.ScopeType));
            return std::nullopt;
        }
        // hcAnywhere's own message comes first; the missing reply is then
        // reported like any other.
        reply = HCDSend(QString::fromLatin1(request.body), links.handControl, messages)
                    .value_or(QString())
                    .toLatin1();
    } else {
        if (Status failed = links.port.open(setup.CommPort)) {
            reportScopeFailure(messages, failed->description);
            return std::nullopt;
        }
        // Bytes left from an earlier exchange are dropped first, so readFor collects only this
        // request's reply.
        links.port.discardInput();
        if (Status failed = writeCommand(request, links)) {
            links.port.close();
            reportScopeFailure(messages, failed->description);
            return std::nullopt;
        }
        // Collects for links.replyWait and closes the port whatever came back; judging the bytes
        // is left to the decoder.
        reply = links.port.readFor(links.replyWait);
        links.port.close();
    }

    const std::optional<ScopePosition> position = decodePositionReply(setup.ScopeType, reply);
    // Both routes meet here; the empty array from a failed hand-control send is too short for any
    // layout and lands in this branch.
    if (!position) {
        reportNoReply(messages);
        return std::nullopt;
    }
    return ScopeReading{*position, shownPosition(*position)};
}

QString altitudeAlertText(double altitude, const SetupSettings& setup)
{
    // Rounded half-even to one decimal before comparing, so the test matches the figure shown:
    // with a minimum of 10, 9.96 shows as 10.0 and raises no alert, while 9.94 shows as 9.9 and
    // does.
    const double shown = numbers::roundHalfEven(altitude, 1);
    QString limitPiece;
    // The minimum is tested first; within both limits the empty text lets AltitudeAlert go on
    // without asking.
    if (shown < setup.MinAltLimit)
        limitPiece = QStringLiteral(", below your minimum altitude limit of ") +
                     numbers::strForm(setup.MinAltLimit);
    else if (shown > setup.MaxAltLimit)
        limitPiece = QStringLiteral(", above your maximum altitude limit of ") +
                     numbers::strForm(setup.MaxAltLimit);
    else
        return {};
    return QStringLiteral("This object is at an altitude of ") + numbers::strForm(shown) +
           limitPiece + QStringLiteral(".\rOverride and Goto anyway?");
}

bool AltitudeAlert(double altitude, const SetupSettings& setup, Messenger& messages)
{
    if (!setup.UseAltLimit)
        return true;
    const QString text = altitudeAlertText(altitude, setup);
    if (text.isEmpty())
        return true;
    return messages.ask(QStringLiteral("Altitude Alert!"), text, Messenger::Icon::None);
}

namespace {

// A value a panel shows for a number that is not finite ("inf", "-inf",
// "nan"), or that a record holds as one.
std::optional<double> nonFinite(const QVariant& value)
{
    // A QVariant that does not convert directly is read again as trimmed text in the user's
    // locale; only a successful read of a non-finite number is returned.
    bool ok = false;
    double number = value.toDouble(&ok);
    if (!ok)
        number = QLocale().toDouble(value.toString().trimmed(), &ok);
    if (ok && !std::isfinite(number))
        return number;
    return std::nullopt;
}

} // namespace

ScopeTarget scopeTarget(const SkyPosition& p)
{
    // A panel shows its numbers in the user's format ("34,53"), which the
    // leading-number rule would cut at the comma; the sky computations'
    // reading takes both forms, and the rule is left for what that refuses.
    // A value that is not finite stays so, for the sender to refuse: read by
    // the rule it would be 0, a place the list never named.
    const auto number = [](const QVariant& value) {
        // The sky computations' reading comes first; only when it refuses do the non-finite check
        // and then the leading-number rule decide.
        if (const auto read = sky::toNumber(value))
            return *read;
        return nonFinite(value).value_or(numbers::val(value.toString()));
    };
    return {number(p.RAHour), number(p.RAMinute), normalisedSign(p.DecSign.toString()),
            number(p.DecDeg), number(p.DecMinute)};
}

GotoOutcome alertThenGoTo(const std::function<double()>& altitudeNow, const SetupSettings& setup,
                          Messenger& messages, const std::function<bool()>& send)
{
    if (setup.UseAltLimit) {
        // An empty altitudeNow is refused only while alerts are on; with them off it is never
        // looked at.
        if (!altitudeNow) {
            messages.inform(QStringLiteral("Error"),
                            QStringLiteral("Unable to communicate with the scope -\r"
                                           "The altitude of the target cannot be computed."),
                            Messenger::Icon::Critical);
            return GotoOutcome::NotSent;
        }
        if (!AltitudeAlert(altitudeNow(), setup, messages))
            return GotoOutcome::Cancelled;
    }
    // An empty send counts as not sent, like a send that returns false.
    return send && send() ? GotoOutcome::Sent : GotoOutcome::NotSent;
}

GotoOutcome alertThenGoTo(const ScopeTarget& target, const std::function<double()>& altitudeNow,
                          const SetupSettings& setup, Messenger& messages, ScopeLinks& links)
{
    // The lambda captures by reference and runs within this call, so target, setup and links need
    // to live only as long as the call.
    return alertThenGoTo(altitudeNow, setup, messages,
                         [&] { return ScopeGoTo(target, setup, messages, links); });
}

} // namespace stelvane
