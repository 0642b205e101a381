#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// How the program reads the position a list entry holds: its declination
// sign, the declination as one sign and a size, and the hour of the day its
// right ascension names. GoTo, the charts, the altitudes and the exports all
// read a position this way, and the planetarium command and the exports
// write it this way, so that none of them sends the telescope north to an
// object another writes south.
namespace stelvane::position {

// "-" is south, with blanks around it too: a hand-edited list may hold
// " - ". Any other text, an empty one or none is north.
bool isSouthSign(QStringView sign);
inline bool isSouthSign(const QString& sign)
{
    return isSouthSign(QStringView(sign));
}
bool isSouthSign(const QVariant& sign);

// A declination as the list means it, with the sign of the whole angle:
// degrees and minutes together are never negative.
struct SignedDeclination
{
    bool south = false;
    double degrees = 0;
    double minutes = 0;
};

// A south sign makes the whole of degrees and minutes south, whatever the
// degrees' own sign: "-", -1 degree, 20' is 1 degree 20' south. Any other
// sign lets the degrees and minutes count with their own signs (an import
// may store any number): "+", -1 degree, 20' is 40' south. The parts are
// kept apart, not summed, so that the minutes stay exact for rounding.
SignedDeclination signedDeclination(QStringView sign, double degrees, double minutes);

// An hour count brought into the day by whole days, 0 to below 24: 24 h is
// 0, -0.45 h is 23.55. The hours are finite.
double hourOfDay(double hours);

// hourOfDay for an hour count written in 15 significant digits: taking off
// whole days cancels the count's leading digits, and what lay past its
// fifteenth digit would come up (23.9 h 60 min is 24.899999999999999 h, whose
// hour of the day would be written 0.899999999999999). The hour keeps the
// places the count's own text had: 0.9.
double writtenHourOfDay(double hours);

// Overflow when a part of a position is not a finite number: nothing may be
// sent or written for it, since no reader takes "inf" or "nan" back.
Status finitePosition(double raHour, double raMinute, double decDeg, double decMinute);

} // namespace stelvane::position
