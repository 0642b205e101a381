#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;

// The catalog, filter and list queries are composed in the classic desktop
// database dialect (Val, Atn, Sqr, Mid, "&" for concatenation, Like with "*",
// Between with its bounds in either order). This layer runs them on SQLite.
namespace stelvane::jetsql {

// Rewrites a query text for SQLite just before it runs. Nothing inside a
// literal is ever rewritten: a name or a note may hold "&" or "order by".
//  - "&" becomes "||";
//  - "Between a And b" takes its bounds in either order: two plain numbers
//    are put in order here, other bounds become min(a, b) and max(a, b);
//  - the altitude condition that altitudeCondition() composes becomes one
//    call of the registered altitude() function (same rows, a fraction of
//    the cost);
//  - "ORDER BY ... Magnitude" sorts by the magnitude's value.
// Like patterns keep their wildcards: the registered like() reads them.
QString translate(QStringView jetSql);

// Registers Val, Atn, Sqr, Mid, Sin, Cos, like() with the classic wildcards
// (case-insensitive) and altitude() on a connection, for the program's own
// statements only: no view, trigger or index of a file can call them.
bool registerFunctions(sqlite3* db);

// The altitude of an object, in degrees, as the composed condition computes
// it (same constants), with its argument clamped so that an object at the
// zenith gives 90 instead of failing. lat in radians, lst in degrees.
double altitudeDegrees(double lat, double lst, double raHour, double raMinute, double decSign,
                       double decDeg, double decMinute);

// The SQL text of an object's altitude in degrees for a site latitude text
// (radians) and a sidereal time text (degrees), composed exactly as the
// catalog filters have always written it.
QString altitudeCondition(const QString& latitudeText, const QString& siderealText);

// Case-insensitive match with the classic wildcards: "*" any run, "?" one
// character, "#" one digit, "[abc]", "[!abc]", "[a-z]". A malformed "["
// matches itself.
bool likeMatch(QStringView value, QStringView pattern);

} // namespace stelvane::jetsql
