/*
 * Turns the typed Quick GoTo texts into a telescope GoTo. run reads the texts with targetOf,
 * checks the values with rangeProblem, then hands the target and an optional altitude callback to
 * alertThenGoTo. That call shows the alert and sends the command. Each way of stopping shows its
 * own box through the shared Messenger and returns a distinct Outcome. targetOf, rangeProblem and
 * toggledSign are static, so they need neither a link nor a window.
 */
#include "telescope/QuickGoto.h"

#include "core/Settings.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "telescope/ScopeControl.h"

#include <cmath>

namespace stelvane {

namespace {
// Minutes are accepted up to 59.9999: 59.9999 passes, while 59.99995 and 60 are refused.
constexpr double kLastMinute = 59.9999;
} // namespace

QuickGoto::QuickGoto(const SetupSettings& setup, Messenger& messages, ScopeLinks& links,
                     AltitudeHook altitude)
    : m_setup(setup), m_messages(messages), m_links(links), m_altitude(std::move(altitude))
{}

Result<ScopeTarget> QuickGoto::targetOf(const QuickGotoEntry& entry)
{
    std::optional<double> values[6];
    const QString* texts[6] = {&entry.RAHour, &entry.RAMinute,  &entry.RASecond,
                               &entry.DecDeg, &entry.DecMinute, &entry.DecSecond};
    for (int i = 0; i < 6; ++i) {
        // The first box that typedNumber does not turn into a number ends the read with an
        // overflow error; later boxes are not read.
        values[i] = numbers::typedNumber(*texts[i]);
        if (!values[i])
            return AppError::overflow();
    }
    const auto [raHour, raMinute, raSecond, decDeg, decMinute, decSecond] = values;
    // The seconds are folded in before any check; the sum itself can pass a
    // double's range too.
    const double raMinutes = *raMinute + *raSecond / 60;
    // Seconds become fractions of a minute: 30 minutes and 30 seconds give 30.5 minutes.
    const double decMinutes = *decMinute + *decSecond / 60;
    if (!std::isfinite(raMinutes) || !std::isfinite(decMinutes))
        return AppError::overflow();
    // The sign is kept as the button left it; ScopeGoTo reads anything but
    // "-" as "+".
    return ScopeTarget{*raHour, raMinutes, entry.DecSign, *decDeg, decMinutes};
}

std::optional<QString> QuickGoto::rangeProblem(const ScopeTarget& target)
{
    const QString badRA = QStringLiteral("Please enter a valid Right Ascension");
    const QString badDec = QStringLiteral("Please enter a valid Declination");
    // RA is checked before Dec, so a target that is wrong in both reports only the RA message.
    if (target.RAHour < 0 || target.RAHour > 23)
        return badRA;
    if (target.RAMinute < 0 || target.RAMinute > kLastMinute)
        return badRA;
    if (target.DecDeg < 0 || target.DecDeg > 90)
        return badDec;
    // At 90 degrees any minutes would pass the pole; 89 degrees 59.9999 minutes still passes.
    if (target.DecDeg == 90 && target.DecMinute != 0)
        return badDec;
    if (target.DecMinute < 0 || target.DecMinute > kLastMinute)
        return badDec;
    return std::nullopt;
}

QString QuickGoto::toggledSign(const QString& sign)
{
    // Only an exact "+" turns into "-"; "-", an empty text or anything else turns into "+".
    return sign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
}

QuickGoto::Outcome QuickGoto::run(const QuickGotoEntry& entry)
{
    const Result<ScopeTarget> read = targetOf(entry);
    if (!read) {
        // A run-time error of the command takes its error path: the box
        // names the scope, and nothing goes out.
        m_messages.inform(QStringLiteral("Error"),
                          QStringLiteral("Unable to communicate with the scope -\r") +
                              read.error().description,
                          Messenger::Icon::None);
        return Outcome::Failed;
    }
    const ScopeTarget& target = read.value();
    if (const auto problem = rangeProblem(target)) {
        m_messages.inform(QStringLiteral("Error"), *problem, Messenger::Icon::None);
        return Outcome::Refused;
    }

    // With no hook, altitude stays an empty function. The lambda holds target by reference, which
    // is valid only while run is still executing.
    std::function<double()> altitude;
    if (m_altitude)
        altitude = [&] {
            return m_altitude(target.RAHour, target.RAMinute, target.DecSign, target.DecDeg,
                              target.DecMinute);
        };
    // Sent falls through to the return below; the other two outcomes map one to one.
    switch (alertThenGoTo(target, altitude, m_setup, m_messages, m_links)) {
    case GotoOutcome::Cancelled:
        return Outcome::Cancelled;
    case GotoOutcome::NotSent:
        return Outcome::NotSent;
    case GotoOutcome::Sent:
        break;
    }
    return Outcome::Sent;
}

} // namespace stelvane
