#pragma once

#include <QString>

// Centring the planetarium program, Cartes du Ciel, on a position.
namespace stelvane {

class Messenger;
class PlanetariumLink;
struct ScopeTarget;

// The MOVE command: whole minutes (rounded half to even, 60 carried into the
// hour or degree), the hour one of the day, one sign for the whole angle
// reduced to "+" or "-", and only numbers the program formats itself, so no
// stored text reaches the planetarium. The numbers are finite.
QString CDCMoveCommand(double raHour, double raMinute, const QString& decSign, double decDeg,
                       double decMinute, double fov);

// Sends the MOVE command; true only when the planetarium answered "OK!".
// False, with nothing sent, after the standard error box "Overflow - 6" when
// a part of the position is not a finite number, as the exports refuse it.
// False, after "Start CDC before using this feature.", when it cannot be
// reached, and after "Unable to communicate with CDC -", its answer line (or
// that none came) and the error's number when it refused the command or did
// not answer.
bool CDCMove(double raHour, double raMinute, const QString& decSign, double decDeg,
             double decMinute, double fov, PlanetariumLink& link, Messenger& messages);
bool CDCMove(const ScopeTarget& target, double fov, PlanetariumLink& link, Messenger& messages);

} // namespace stelvane
