#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// How the program reads the position a list entry holds: its declination
// sign, the declination as one sign and a size, and the hour of the day its
// right ascension names. GoTo, the charts, the altitudes and the exports all
// read a position this way, so that none of them sends the telescope north
// to an object another writes south.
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

} // namespace stelvane::position
