#pragma once

#include "platform/AppError.h"
#include "platform/Records.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace stelvane {

// The eight catalogs of the list editor and the hand control, in tab order.
enum class Catalog
{
    Messier,
    Caldwell,
    NGC,
    IC,
    DSO,
    User,
    SAOStars,
    Doubles
};
constexpr int kCatalogCount = 8;

// The grid layout a catalog's query gets. CategoryLast and DoubleStars share
// the field order (Category last); the double stars hide their number and
// widen the name. CategoryFirst puts Category before ObjectNum.
enum class GridLayoutKind
{
    CategoryLast,
    DoubleStars,
    CategoryFirst
};

// How a header click on Magnitude orders a catalog: by the column as written
// ("Magnitude") or by its value ("val(Magnitude)"). Both sort by value when
// they run (magnitudes are text); the clause texts differ per catalog.
enum class MagnitudeOrder
{
    Magnitude,
    ValMagnitude
};

// What the two search options of a catalog's search frame do.
enum class SearchKind
{
    NumberOrName,   // "Object Number" / "Common/Alt Name"
    DoubleStarName, // "Exact Match" / "Close Match", both on Name
};

struct CatalogInfo
{
    Catalog id;
    const char* caption;   // the tab's caption
    const char* word;      // the word in the names of its controls
    const char* queryWord; // the word in the names of its query variables
    const char* table;
    GridLayoutKind layout;
    MagnitudeOrder magnitudeOrder;
    SearchKind search;
    bool userDatabase; // its table lies in the user catalog, not Stelvane.mdb

    // Its SELECT puts Category first.
    bool categoryFirst() const { return layout == GridLayoutKind::CategoryFirst; }
};

const std::array<CatalogInfo, kCatalogCount>& catalogs();
const CatalogInfo& catalogInfo(Catalog catalog);

inline int indexOf(Catalog c)
{
    return static_cast<int>(c);
}

// The catalog's fixed SELECT text, ending with one blank.
QString catalogSelect(Catalog catalog);

// The query texts each catalog keeps for the run, shared by the editor and
// the hand control. The effective WHERE is not among them: each window
// composes its own (effectiveWhere), since its altitude condition belongs
// to that window's time.
struct CatalogQueryTexts
{
    QString OrderBy;
    QString FilterWhere;
    QString SortKey;
};

using CatalogQueries = std::array<CatalogQueryTexts, kCatalogCount>;

// The start values: "ORDER BY ObjectNum" ("ORDER BY Category, ObjectNum"
// for the deep-sky and user catalogs), no filter clause, sort key
// "ObjectNum".
CatalogQueries startCatalogQueries();

// The WHERE of an unfiltered catalog.
inline QString unfilteredWhere()
{
    return QStringLiteral("WHERE True");
}

// The altitude condition's part of a filtered WHERE for one window's moment:
// " and ", the altitude expression for the site latitude (degrees, north
// positive) and the local sidereal time (degrees), " >= " and MinAlt in the
// SQL number form. Empty when the altitude filter is off.
QString altitudeWhereSuffix(bool altitudeFilterOn, int minAltitude, double latitudeDegrees,
                            double siderealDegrees);

// A window's effective WHERE for one catalog: "WHERE True" while the filter
// is off; else the catalog's filter clause followed by that window's
// altitude suffix.
QString effectiveWhere(const CatalogQueryTexts& texts, bool filterOn,
                       const QString& altitudeSuffix);

// SELECT text, WHERE, one blank, ORDER BY and ";".
QString catalogQueryText(Catalog catalog, const QString& where, const QString& orderBy);

// The sort a header click asks for: the clause and the token to store once
// the query with that clause has run.
struct CatalogSort
{
    QString OrderBy;
    QString SortKey;
    bool operator==(const CatalogSort&) const = default;
};

// The header click on a grid column: the column's first clause, or its
// second when the stored token is the column's first token. nullopt for a
// column without a sort (the order stays). Pure: the caller commits the
// result into CatalogQueryTexts only after the query has run, so a clause
// the database refuses never sticks.
std::optional<CatalogSort> headerClickSort(Catalog catalog, int column,
                                           const QString& storedSortKey);

// The two options of a catalog's search frame.
enum class SearchOption
{
    First,
    Second
};

struct SearchCaptions
{
    const char* frame;
    const char* first;
    const char* second;
};
SearchCaptions searchCaptions(Catalog catalog);

// The grid column a find puts the cursor in (the number or the name).
int searchColumn(Catalog catalog, SearchOption option);

// Trim as the database engine does it: blanks only.
QString trimBlanks(const QString& text);

// One press of Find First, Next or Prev: the criterion built from the typed
// text and matched against rows in C++. The text never enters SQL; typed
// wildcards ("*", "?", "#", "[..]") keep their meaning, and a malformed
// pattern is a literal, never an error.
class CatalogSearch
{
public:
    CatalogSearch(Catalog catalog, SearchOption option, QString typed);

    // A row's ObjectNum and Name; a null field never matches.
    bool matches(const QVariant& objectNum, const QVariant& name) const;
    // The same on a record set's row, reading the fields by name.
    Records::Predicate predicate() const;

private:
    enum class Rule
    {
        Number,    // trimmed ObjectNum equals the text as typed
        Contains,  // Name Like "*text*"
        ExactName, // Name Like "*T,*" or "*T", T the trimmed text
    };
    Rule m_rule;
    QString m_text;
};

// The user catalog in a data folder, with a separator whether or not the
// folder ends with one.
QString userCatalogPath(const QString& dataFolder);

// Copies the supplied empty user catalog into the data folder when it has
// none, so a new data folder works at once. An existing file is never
// touched. A missing folder or supplied file copies nothing (the open of the
// user catalog reports it).
Status seedUserCatalog(const QString& dataFolder, const QString& suppliedEmptyCatalog);

} // namespace stelvane
