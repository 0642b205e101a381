#include "telescope/Planetarium.h"

#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/PlanetariumLink.h"
#include "telescope/ScopeCommands.h"

namespace stelvane {

namespace {} // namespace

QString CDCMoveCommand(double raHour, double raMinute, const QString& decSign, double decDeg,
                       double decMinute, double fov)
{
    numbers::UnitsAndMinutes ra = numbers::carryMinutes(raHour, raMinute);
    if (ra.units == 24)
        ra.units = 0;
    const numbers::UnitsAndMinutes dec = numbers::carryMinutes(decDeg, decMinute);

    using numbers::strFormTrimmed;
    return QStringLiteral("MOVE RA:") + strFormTrimmed(ra.units) + QLatin1Char('h') +
           strFormTrimmed(ra.minutes) + QStringLiteral("m00.00s DEC:") + normalisedSign(decSign) +
           strFormTrimmed(dec.units) + QChar(0x00B0) + strFormTrimmed(dec.minutes) +
           QStringLiteral("'00\" FOV:+") + strFormTrimmed(fov) + QChar(0x00B0) +
           QStringLiteral("00'00\"");
}

bool CDCMove(double raHour, double raMinute, const QString& decSign, double decDeg,
             double decMinute, double fov, PlanetariumLink& link, Messenger& messages)
{
    const Status failed =
        link.send(CDCMoveCommand(raHour, raMinute, decSign, decDeg, decMinute, fov));
    if (!failed)
        return true;
    messages.inform(QStringLiteral("Error"),
                    failed->number == PlanetariumLink::kNotDone
                        ? QStringLiteral("Unable to communicate with CDC -\r") +
                              standardErrorText(*failed)
                        : QStringLiteral("Start CDC before using this feature."),
                    Messenger::Icon::Critical);
    return false;
}

bool CDCMove(const ScopeTarget& target, double fov, PlanetariumLink& link, Messenger& messages)
{
    return CDCMove(target.RAHour, target.RAMinute, target.DecSign, target.DecDeg, target.DecMinute,
                   fov, link, messages);
}

} // namespace stelvane
