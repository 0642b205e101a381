/*
 * Keeps the list window's query text and its sort table, with no widget involved. A sort is a
 * clause plus a key. sortAfterHeaderClick() compares the window's current key with the clicked
 * column's first key to choose between that column's two clauses. listQuery() appends the chosen
 * clause and a rowid tiebreak to the fixed field list. The grid layout, the observed-mark toggle
 * and the counter text are small helpers that keep no state.
 */
#include "listwindow/ListRules.h"

namespace stelvane::listrules {

namespace {

// Two directions of one sort: the clause and key of the first click, then those of the second.
struct SortRule
{
    const char* firstOrder;
    const char* firstKey;
    const char* secondOrder;
    const char* secondKey;
};

// This is also the opening sort, read by initialSort().
constexpr SortRule kDisplayOrderSort{"ORDER BY DisplayOrder", "DisplayOrder",
                                     "ORDER BY DisplayOrder Desc", "DisplayOrderDesc"};
constexpr SortRule kNumberSort{"ORDER BY Category, ObjectNum", "ObjectNum",
                               "ORDER BY Category Desc, ObjectNum DESC", "ObjectNumDesc"};
constexpr SortRule kRaSort{"ORDER BY RAHour, RAMinute", "RA", "ORDER BY RAHour DESC, RAMinute DESC",
                           "RADesc"};
// Signed declination in degrees; the first click lists the north first.
constexpr SortRule kDecSort{"ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) DESC", "DEC",
                            "ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) ", "DECDesc"};

// Indexed by column. Columns sharing a rule toggle one another.
constexpr std::array<SortRule, kColumnCount> kSortRules{{
    kDisplayOrderSort,
    {"ORDER BY GoTo, DisplayOrder", "GoTo", "ORDER BY GoTo Desc, DisplayOrder DESC", "GoToDesc"},
    {"ORDER BY Observed, DisplayOrder", "Observed", "ORDER BY Observed Desc, DisplayOrder DESC",
     "ObservedDesc"},
    kNumberSort,
    kNumberSort,
    {"ORDER BY Name", "Name", "ORDER BY Name DESC", "NameDesc"},
    {"ORDER BY Type, Magnitude", "Type", "ORDER BY Type DESC, Magnitude", "TypeDesc"},
    {"ORDER BY Constellation, Magnitude", "Const", "ORDER BY Constellation DESC, Magnitude",
     "ConstDesc"},
    {"ORDER BY Magnitude", "Mag", "ORDER BY Magnitude DESC", "MagDesc"},
    {"ORDER BY Info", "Info", "ORDER BY Info DESC", "InfoDesc"},
    kRaSort,
    kRaSort,
    kDecSort,
    kDecSort,
    kDecSort,
}};

} // namespace

QString listQueryText()
{
    return QStringLiteral("SELECT DisplayOrder, Goto, Observed, Category, ObjectNum, Name, Type, "
                          "Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, DecDeg, "
                          "DecMinute From Objects");
}

// The order text goes in as given, so it has to carry its own ORDER BY. "ORDER BY Name" ends the
// query with "From Objects ORDER BY Name, rowid".
QString listQuery(const QString& sortOrder)
{
    // rowid last: entries may share a DisplayOrder, and the order they were
    // added in is the one the user built.
    return listQueryText() + QLatin1Char(' ') + sortOrder + QStringLiteral(", rowid");
}

Sort initialSort()
{
    return {QString::fromLatin1(kDisplayOrderSort.firstOrder),
            QString::fromLatin1(kDisplayOrderSort.firstKey)};
}

std::optional<Sort> sortAfterHeaderClick(int column, const QString& currentKey)
{
    if (column < 0 || column >= kColumnCount)
        return std::nullopt;
    const SortRule& rule = kSortRules[static_cast<size_t>(column)];
    // With key "DisplayOrder", a click on Number gives "ORDER BY Category, ObjectNum" and key
    // "ObjectNum". A click on Category then finds that key and gives the descending clause. A
    // third click on either column returns to the first clause, since "ObjectNumDesc" matches no
    // first key.
    if (currentKey == QLatin1String(rule.firstKey))
        return Sort{QString::fromLatin1(rule.secondOrder), QString::fromLatin1(rule.secondKey)};
    return Sort{QString::fromLatin1(rule.firstOrder), QString::fromLatin1(rule.firstKey)};
}

const std::array<GridColumn, kColumnCount>& listGridLayout()
{
    using C = GridColumn;
    const auto f = [](const char* name) { return QString::fromLatin1(name); };
    // The layout is built on first call and returned by reference, and its entries follow the
    // field order of listQueryText().
    static const std::array<GridColumn, kColumnCount> layout{{
        C{f("DisplayOrder"), QStringLiteral("#"), 300, Qt::AlignRight},
        C{f("Goto"), QStringLiteral("Go"), 300, Qt::AlignHCenter},
        C{f("Observed"), QStringLiteral("Ob"), 300, Qt::AlignHCenter},
        C{f("Category"), std::nullopt, 1050, std::nullopt},
        C{f("ObjectNum"), QStringLiteral("Number"), 1000, Qt::AlignRight},
        C{f("Name"), std::nullopt, 2300, std::nullopt},
        C{f("Type"), std::nullopt, 1650, std::nullopt},
        C{f("Constellation"), std::nullopt, 1350, std::nullopt},
        C{f("Magnitude"), std::nullopt, 1250, std::nullopt},
        C{f("Info"), std::nullopt, 2500, std::nullopt},
        C{f("RAHour"), QStringLiteral("RA"), 600, std::nullopt},
        C{f("RAMinute"), QStringLiteral("RA"), 600, std::nullopt},
        C{f("DecSign"), QString(), 300, Qt::AlignHCenter},
        C{f("DecDeg"), QStringLiteral("Dec"), 600, std::nullopt},
        C{f("DecMinute"), QStringLiteral("Dec"), 600, std::nullopt},
    }};
    return layout;
}

QString toggledObserved(const QVariant& current)
{
    // A null value counts as unmarked, so it becomes "Y".
    if (!current.isNull() && current.toString() == QLatin1String("Y"))
        return QStringLiteral(" ");
    return QStringLiteral("Y");
}

QString recordCounterText(int row, int count)
{
    // Row 0 of 5 gives " Object: 1 of 5", leading space included.
    return QStringLiteral(" Object: %1 of %2").arg(row + 1).arg(count);
}

} // namespace stelvane::listrules
