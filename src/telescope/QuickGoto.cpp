#include "telescope/QuickGoto.h"

#include "core/Settings.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "telescope/ScopeControl.h"

namespace stelvane {

namespace {
constexpr double kLastMinute = 59.9999;
} // namespace

QuickGoto::QuickGoto(const SetupSettings& setup, Messenger& messages, ScopeLinks& links,
                     AltitudeHook altitude)
    : m_setup(setup), m_messages(messages), m_links(links), m_altitude(std::move(altitude))
{}

ScopeTarget QuickGoto::targetOf(const QuickGotoEntry& entry)
{
    using numbers::val;
    // The sign is kept as the button left it; ScopeGoTo reads anything but
    // "-" as "+".
    return {val(entry.RAHour), val(entry.RAMinute) + val(entry.RASecond) / 60, entry.DecSign,
            val(entry.DecDeg), val(entry.DecMinute) + val(entry.DecSecond) / 60};
}

std::optional<QString> QuickGoto::rangeProblem(const ScopeTarget& target)
{
    const QString badRA = QStringLiteral("Please enter a valid Right Ascension");
    const QString badDec = QStringLiteral("Please enter a valid Declination");
    if (target.RAHour < 0 || target.RAHour > 23)
        return badRA;
    if (target.RAMinute < 0 || target.RAMinute > kLastMinute)
        return badRA;
    if (target.DecDeg < 0 || target.DecDeg > 90)
        return badDec;
    if (target.DecDeg == 90 && target.DecMinute != 0)
        return badDec;
    if (target.DecMinute < 0 || target.DecMinute > kLastMinute)
        return badDec;
    return std::nullopt;
}

QString QuickGoto::toggledSign(const QString& sign)
{
    return sign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
}

QuickGoto::Outcome QuickGoto::run(const QuickGotoEntry& entry)
{
    const ScopeTarget target = targetOf(entry);
    if (const auto problem = rangeProblem(target)) {
        m_messages.inform(QStringLiteral("Error"), *problem, Messenger::Icon::None);
        return Outcome::Refused;
    }

    std::function<double()> altitude;
    if (m_altitude)
        altitude = [&] {
            return m_altitude(target.RAHour, target.RAMinute, target.DecSign, target.DecDeg,
                              target.DecMinute);
        };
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
