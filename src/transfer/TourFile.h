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
// 10 min is 19:40), the seconds carried into minutes and hours (24 h wraps
// to 0). The values are finite; however large, they are written whole.
QString tourRightAscension(double hours, double minutes);
// Sign, "DD:MM:SS", a fraction of the degrees carried into the arcminutes,
// the arcseconds carried into arcminutes and degrees.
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
