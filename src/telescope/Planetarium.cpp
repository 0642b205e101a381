#include "telescope/Planetarium.h"

#include "core/EntryPosition.h"
#include "platform/Messenger.h"
#include "platform/NumberRules.h"
#include "platform/PlanetariumLink.h"
#include "telescope/ScopeCommands.h"

namespace stelvane {

namespace {

// Units and minutes with the minutes rounded to whole ones and, where they
// or the units are out of the usual ranges, brought into them first: the
// command says "h" and "m" (or degrees and minutes) and has no place for a
// second sign or for minutes of 60 or more.
numbers::UnitsAndMinutes commandParts(double units, double minutes)
{
    numbers::UnitsAndMinutes parts{units, minutes};
    if (units < 0 || minutes < 0 || minutes >= 60)
        parts = numbers::minutesWithinUnit(units, minutes);
    return numbers::carryMinutes(parts.units, parts.minutes);
}

} // namespace

QString CDCMoveCommand(double raHour, double raMinute, const QString& decSign, double decDeg,
                       double decMinute, double fov)
{
    // Hours past the day, a carried 24 or negative ones name an hour of the
    // day: 23 h 59.6 min is 0 h 0 min, 0 h -27 min is 23 h 33 min. Fractional
    // hours are sent as they are.
    numbers::UnitsAndMinutes ra = commandParts(raHour, raMinute);
    ra.units = position::writtenHourOfDay(ra.units);
    // One sign for the whole angle: "-" with -1 degree is one degree south,
    // never "--1"; "+", -1 degree, 20' is 40' south. What rounds to no angle
    // at all is north.
    const position::SignedDeclination declination =
        position::signedDeclination(decSign, decDeg, decMinute);
    const numbers::UnitsAndMinutes dec = commandParts(declination.degrees, declination.minutes);
    const bool south = declination.south && (dec.units != 0 || dec.minutes != 0);

    using numbers::strFormTrimmed;
    return QStringLiteral("MOVE RA:") + strFormTrimmed(ra.units) + QLatin1Char('h') +
           strFormTrimmed(ra.minutes) + QStringLiteral("m00.00s DEC:") +
           QLatin1Char(south ? '-' : '+') + strFormTrimmed(dec.units) + QChar(0x00B0) +
           strFormTrimmed(dec.minutes) + QStringLiteral("'00\" FOV:+") + strFormTrimmed(fov) +
           QChar(0x00B0) + QStringLiteral("00'00\"");
}

bool CDCMove(double raHour, double raMinute, const QString& decSign, double decDeg,
             double decMinute, double fov, PlanetariumLink& link, Messenger& messages)
{
    if (Status overflow = position::finitePosition(raHour, raMinute, decDeg, decMinute)) {
        messages.showError(*overflow);
        return false;
    }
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
