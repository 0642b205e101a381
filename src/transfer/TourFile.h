#pragma once

#include "transfer/ListObjects.h"

#include <QString>
#include <vector>

// The tour files (".hct") of the hand-control programs: one line of 19
// "#"-separated fields per object, at most 200 objects.
namespace stelvane::transfer {

constexpr int kTourObjectLimit = 200;

QString tourDesignation(const QString& category, const QString& objectNum);
// "0".."10" from the type's first three letters; any category beginning
// with "double" makes it a double star ("2").
QString tourTypeCode(const QString& type, const QString& category);
// "HH:MM:SS.S", a fraction of the hours carried into the minutes (19.5 h
// 10 min is 19:40), minutes outside 0..59 and the rounded seconds carried
// into the hours, and the hour brought into 0..23 (24 h is 0, -1 h is 23).
// The values are finite.
QString tourRightAscension(double hours, double minutes);
// One sign, that of the whole angle, then "DD:MM:SS": a "-" sign makes the
// degrees and minutes south whatever the degrees' own sign, otherwise they
// count with their own signs. A fraction of the degrees is carried into the
// arcminutes, the arcseconds into arcminutes and degrees; however large, the
// degrees are written whole.
QString tourDeclination(const QString& sign, double degrees, double minutes);
// Whole tenths of the number the magnitude text begins with, rounded down,
// as text ("4.5" gives "45", "1E+20" gives 1 and 21 zeros); Overflow when
// that number is not finite.
Result<QString> tourMagnitude(const QString& magnitude);

// One object's line, without its line end; Overflow when a coordinate or
// the magnitude is not a finite number.
Result<QString> tourLine(const ListObject& object);

struct TourText
{
    QString text;    // the lines, each ended by CR LF
    int leftOut = 0; // objects past the limit
};
// Fails as the first object that cannot be written.
Result<TourText> tourFileText(const std::vector<ListObject>& objects);

// What the export says when the file lies beside the list: fileName is the
// tour file's name, folder the list's folder.
QString tourPlacementText(const QString& fileName, const QString& folder, int leftOut);

// The objects of a tour file; a line that cannot be read fails the whole
// file. Blank lines are skipped.
Result<std::vector<ImportedObject>> readTourFile(const QString& text);

} // namespace stelvane::transfer
