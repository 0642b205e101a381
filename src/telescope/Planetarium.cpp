#include "telescope/Planetarium.h"

#include "core/EntryPosition.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/PlanetariumLink.h"
#include "telescope/ScopeCommands.h"

#include <cmath>

namespace stelvane {

QString CDCMoveCommand(double raHour, double raMinute, const QString& decSign, double decDeg,
                       double decMinute, double fov)
{
    numbers::UnitsAndMinutes ra = numbers::carryMinutes(raHour, raMinute);
    if (ra.units == 24)
        ra.units = 0;
    // One sign for the whole angle: "-" with -1 degree is one degree south,
    // never "--1".
    const position::SignedDeclination declination =
        position::signedDeclination(decSign, decDeg, decMinute);
    double decDegrees = declination.degrees;
    double decMinutes = declination.minutes;
    if (decMinutes < 0) {
        // "+", -1 degree, 20' is 40' south: the command wants both parts
        // positive. Only then are they summed, so common minutes stay exact.
        const double total = decDegrees * 60 + decMinutes;
        decDegrees = std::floor(total / 60);
        decMinutes = total - decDegrees * 60;
    }
    const numbers::UnitsAndMinutes dec = numbers::carryMinutes(decDegrees, decMinutes);

    using numbers::strFormTrimmed;
    return QStringLiteral("MOVE RA:") + strFormTrimmed(ra.units) + QLatin1Char('h') +
           strFormTrimmed(ra.minutes) + QStringLiteral("m00.00s DEC:") +
           QLatin1Char(declination.south ? '-' : '+') + strFormTrimmed(dec.units) + QChar(0x00B0) +
           strFormTrimmed(dec.minutes) + QStringLiteral("'00\" FOV:+") + strFormTrimmed(fov) +
           QChar(0x00B0) + QStringLiteral("00'00\"");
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
