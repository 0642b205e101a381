#pragma once

#include <QString>
#include <array>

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

struct CatalogInfo
{
    Catalog id;
    const char* caption;   // the tab's caption
    const char* word;      // the word in the names of its controls
    const char* queryWord; // the word in the names of its query variables
    const char* table;
    bool categoryFirst; // its SELECT puts Category first
    bool userDatabase;  // its table lies in the user catalog, not Stelvane.mdb
};

const std::array<CatalogInfo, kCatalogCount>& catalogs();
const CatalogInfo& catalogInfo(Catalog catalog);

// The catalog's fixed SELECT text, ending with one blank.
QString catalogSelect(Catalog catalog);

// The four query texts each catalog keeps for the run.
struct CatalogQueryTexts
{
    QString OrderBy;
    QString Where;
    QString FilterWhere;
    QString SortKey;
};

using CatalogQueries = std::array<CatalogQueryTexts, kCatalogCount>;

// The start values: "ORDER BY ObjectNum" ("ORDER BY Category, ObjectNum"
// for the deep-sky and user catalogs), "WHERE True", no filter clause,
// sort key "ObjectNum".
CatalogQueries startCatalogQueries();

// SELECT text, WHERE, one blank, ORDER BY and ";".
QString catalogQueryText(Catalog catalog, const CatalogQueryTexts& texts);

inline int indexOf(Catalog c)
{
    return static_cast<int>(c);
}

} // namespace stelvane
