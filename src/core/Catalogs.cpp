/*
 * Holds the fixed description of each catalog and builds the SQL text the list editor and the hand
 * control run against it. A catalog's layout decides its SELECT field order, its default ORDER BY
 * and how grid columns shift. catalogQueryText joins that SELECT with a WHERE from effectiveWhere
 * and an ORDER BY. A header click becomes a sort that flips between two clauses by the stored sort
 * key, and finds are matched row by row in C++ by CatalogSearch. seedUserCatalog copies an empty
 * user catalog into a data folder that lacks one.
 */
#include "core/Catalogs.h"

#include "platform/JetSql.h"
#include "platform/NumberRules.h"

#include <QDir>
#include <QFile>

namespace stelvane {

const std::array<CatalogInfo, kCatalogCount>& catalogs()
{
    using enum GridLayoutKind;
    using enum MagnitudeOrder;
    using enum SearchKind;
    // Rows must stay in Catalog enum order, because catalogInfo indexes this array by the enum's
    // value.
    static const std::array<CatalogInfo, kCatalogCount> table = {{
        {Catalog::Messier, "Messier", "Messier", "Messier", "MessierObjects", CategoryLast,
         Magnitude, NumberOrName, false},
        {Catalog::Caldwell, "Caldwell", "Caldwell", "Caldwell", "CaldwellObjects", CategoryLast,
         Magnitude, NumberOrName, false},
        {Catalog::NGC, "NGC", "NGC", "NGC", "NGCObjects", CategoryLast, Magnitude, NumberOrName,
         false},
        {Catalog::IC, "IC", "IC", "IC", "ICObjects", CategoryLast, Magnitude, NumberOrName, false},
        {Catalog::DSO, "Deep-sky", "DSO", "DSO", "DeepSpaceObjects", CategoryFirst, ValMagnitude,
         NumberOrName, false},
        {Catalog::User, "User Supplied", "User", "User", "UserObjects", CategoryFirst, ValMagnitude,
         NumberOrName, true},
        {Catalog::SAOStars, "SAO Stars", "SAO", "SAOStars", "StarObjects", CategoryLast, Magnitude,
         NumberOrName, false},
        {Catalog::Doubles, "Double Stars", "Double", "Doubles", "DoubleStarObjects", DoubleStars,
         ValMagnitude, DoubleStarName, false},
    }};
    return table;
}

const CatalogInfo& catalogInfo(Catalog catalog)
{
    return catalogs()[static_cast<size_t>(indexOf(catalog))];
}

QString catalogSelect(Catalog catalog)
{
    const CatalogInfo& info = catalogInfo(catalog);
    // With Category first, every later column sits one place to the right, which sortColumnAt and
    // searchColumn both allow for.
    const QString fields =
        info.categoryFirst()
            ? QStringLiteral("Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, "
                             "RAHour, RAMinute, DecSign, DecDeg, DecMinute")
            : QStringLiteral("ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                             "RAMinute, DecSign, DecDeg, DecMinute, Category");
    // The trailing blank lets a WHERE be appended directly.
    return QStringLiteral("SELECT %1 From %2 ").arg(fields, QString::fromLatin1(info.table));
}

CatalogQueries startCatalogQueries()
{
    CatalogQueries queries;
    for (const CatalogInfo& info : catalogs()) {
        CatalogQueryTexts& q = queries[static_cast<size_t>(indexOf(info.id))];
        // Every catalog starts with the key ObjectNum, so the first click on the number column
        // gives the descending clause.
        q.OrderBy = info.categoryFirst() ? QStringLiteral("ORDER BY Category, ObjectNum")
                                         : QStringLiteral("ORDER BY ObjectNum");
        q.SortKey = QStringLiteral("ObjectNum");
    }
    return queries;
}

QString altitudeWhereSuffix(bool altitudeFilterOn, int minAltitude, double latitudeDegrees,
                            double siderealDegrees)
{
    if (!altitudeFilterOn)
        return {};
    // The latitude enters in radians by this constant, so that borderline
    // objects fall on the same side of the limit as they always have.
    const QString condition = jetsql::altitudeCondition(
        numbers::strForm(latitudeDegrees * 0.017453), numbers::strForm(siderealDegrees));
    return QStringLiteral(" and ") + condition + QStringLiteral(" >= ") +
           numbers::strForm(minAltitude);
}

QString effectiveWhere(const CatalogQueryTexts& texts, bool filterOn, const QString& altitudeSuffix)
{
    // With the filter off, the altitude suffix is ignored too.
    return filterOn ? texts.FilterWhere + altitudeSuffix : unfilteredWhere();
}

QString catalogQueryText(Catalog catalog, const QString& where, const QString& orderBy)
{
    // For Messier with "WHERE True" and "ORDER BY ObjectNum", the text ends "From MessierObjects
    // WHERE True ORDER BY ObjectNum;". The blank before WHERE comes from catalogSelect.
    return catalogSelect(catalog) + where + QLatin1Char(' ') + orderBy + QLatin1Char(';');
}

namespace {

enum class SortColumn
{
    Number,
    Name,
    Type,
    Constellation,
    Magnitude,
    Info,
    RA,
    Dec
};

// Maps a grid column to its sort. In a category-last grid, columns 0 to 10 are number, name, type,
// constellation, magnitude, info, two RA columns and three Dec columns, and column 11 (Category)
// has no sort. In a category-first grid, columns 0 and 1 both give Number and column 2 gives Name.
// Any other column, negative ones included, gives nullopt.
std::optional<SortColumn> sortColumnAt(const CatalogInfo& info, int column)
{
    // Category-first grids: Category and ObjectNum both sort by number, the
    // rest sits one column further right.
    const int position = info.categoryFirst() ? column - 1 : column;
    if (info.categoryFirst() && column == 0)
        return SortColumn::Number;
    switch (position) {
    case 0:
        return SortColumn::Number;
    case 1:
        return SortColumn::Name;
    case 2:
        return SortColumn::Type;
    case 3:
        return SortColumn::Constellation;
    case 4:
        return SortColumn::Magnitude;
    case 5:
        return SortColumn::Info;
    case 6:
    case 7:
        return SortColumn::RA;
    case 8:
    case 9:
    case 10:
        return SortColumn::Dec;
    default:
        return std::nullopt;
    }
}

struct SortTexts
{
    // first is the clause of a first click, second the reversed one.
    CatalogSort first;
    CatalogSort second;
};

SortTexts sortTexts(const CatalogInfo& info, SortColumn sort)
{
    // Only the Constellation and Magnitude sorts use this text; Type ties on plain Magnitude.
    const QString magnitude = info.magnitudeOrder == MagnitudeOrder::ValMagnitude
                                  ? QStringLiteral("val(Magnitude)")
                                  : QStringLiteral("Magnitude");
    const auto pair = [](QString firstClause, QString firstKey, QString secondClause,
                         QString secondKey) {
        return SortTexts{{std::move(firstClause), std::move(firstKey)},
                         {std::move(secondClause), std::move(secondKey)}};
    };
    switch (sort) {
    case SortColumn::Number:
        // In category-first catalogs, the reversed number sort reverses Category as well.
        return info.categoryFirst()
                   ? pair(QStringLiteral("ORDER BY Category, ObjectNum"),
                          QStringLiteral("ObjectNum"),
                          QStringLiteral("ORDER BY Category DESC, ObjectNum DESC"),
                          QStringLiteral("ObjectNumDesc"))
                   : pair(QStringLiteral("ORDER BY ObjectNum"), QStringLiteral("ObjectNum"),
                          QStringLiteral("ORDER BY ObjectNum DESC"),
                          QStringLiteral("ObjectNumDesc"));
    case SortColumn::Name:
        return pair(QStringLiteral("ORDER BY Name"), QStringLiteral("Name"),
                    QStringLiteral("ORDER BY Name DESC"), QStringLiteral("NameDesc"));
    case SortColumn::Type:
        // Ties by the stored Magnitude in every catalog.
        return pair(QStringLiteral("ORDER BY Type, Magnitude"), QStringLiteral("Type"),
                    QStringLiteral("ORDER BY Type DESC, Magnitude"), QStringLiteral("TypeDesc"));
    case SortColumn::Constellation:
        return pair(QStringLiteral("ORDER BY Constellation, ") + magnitude, QStringLiteral("Const"),
                    QStringLiteral("ORDER BY Constellation DESC, ") + magnitude,
                    QStringLiteral("ConstDesc"));
    case SortColumn::Magnitude:
        return pair(QStringLiteral("ORDER BY ") + magnitude, QStringLiteral("Mag"),
                    QStringLiteral("ORDER BY ") + magnitude + QStringLiteral(" DESC"),
                    QStringLiteral("MagDesc"));
    case SortColumn::Info:
        return pair(QStringLiteral("ORDER BY Info"), QStringLiteral("Info"),
                    QStringLiteral("ORDER BY Info DESC"), QStringLiteral("InfoDesc"));
    case SortColumn::RA:
        return pair(QStringLiteral("ORDER BY RAHour, RAMinute"), QStringLiteral("RA"),
                    QStringLiteral("ORDER BY RAHour DESC, RAMinute DESC"),
                    QStringLiteral("RADesc"));
    case SortColumn::Dec:
        // North first on the first click; the second clause keeps its
        // trailing blank.
        return pair(QStringLiteral("ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) DESC"),
                    QStringLiteral("DEC"),
                    QStringLiteral("ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) "),
                    QStringLiteral("DECDesc"));
    }
    // A value outside the enum gives empty clauses and keys.
    return {};
}

} // namespace

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only spaces are removed, not tabs: "  12 " gives "12", and a string of blanks gives an empty
    // string.
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

std::optional<CatalogSort> headerClickSort(Catalog catalog, int column,
                                           const QString& storedSortKey)
{
    const CatalogInfo& info = catalogInfo(catalog);
    const std::optional<SortColumn> sort = sortColumnAt(info, column);
    if (!sort)
        return std::nullopt;
    SortTexts texts = sortTexts(info, *sort);
    // The toggle compares only with the first key. For Name, stored "ObjectNum" gives ORDER BY
    // Name, stored "Name" gives the DESC clause, and stored "NameDesc" gives ORDER BY Name again.
    return storedSortKey == texts.first.SortKey ? texts.second : texts.first;
}

SearchCaptions searchCaptions(Catalog catalog)
{
    if (catalogInfo(catalog).search == SearchKind::DoubleStarName)
        return {"Search Common Name", "Exact Match", "Close Match"};
    return {"Column to Search", "Object Number", "Common/Alt Name"};
}

int searchColumn(Catalog catalog, SearchOption option)
{
    const CatalogInfo& info = catalogInfo(catalog);
    // For example, DSO with the first option searches column 1, its ObjectNum; Doubles use column
    // 1, Name, for both options.
    const int shift = info.categoryFirst() ? 1 : 0;
    if (info.search == SearchKind::DoubleStarName)
        return 1 + shift;
    return (option == SearchOption::First ? 0 : 1) + shift;
}

CatalogSearch::CatalogSearch(Catalog catalog, SearchOption option, QString typed)
    : m_text(std::move(typed))
{
    // The second option is Contains in every catalog, so the double stars' Close Match is a
    // contains search too.
    if (option == SearchOption::Second)
        m_rule = Rule::Contains;
    else if (catalogInfo(catalog).search == SearchKind::DoubleStarName)
        m_rule = Rule::ExactName;
    else
        m_rule = Rule::Number;
}

bool CatalogSearch::matches(const QVariant& objectNum, const QVariant& name) const
{
    switch (m_rule) {
    case Rule::Number:
        return !objectNum.isNull() &&
               trimBlanks(objectNum.toString()).compare(m_text, Qt::CaseInsensitive) == 0;
    case Rule::Contains:
        // The typed text is wrapped in stars and matched as a Like pattern.
        return !name.isNull() &&
               jetsql::likeMatch(name.toString(), QLatin1Char('*') + m_text + QLatin1Char('*'));
    case Rule::ExactName: {
        if (name.isNull())
            return false;
        const QString trimmed = trimBlanks(m_text);
        const QString text = name.toString();
        // Three tests, as the criterion has always had them: the name equal
        // to "*T" (the star a plain character), T before a comma, T at the end.
        return text.compare(QLatin1Char('*') + trimmed, Qt::CaseInsensitive) == 0 ||
               jetsql::likeMatch(text, QLatin1Char('*') + trimmed + QStringLiteral(",*")) ||
               jetsql::likeMatch(text, QLatin1Char('*') + trimmed);
    }
    }
    return false;
}

Records::Predicate CatalogSearch::predicate() const
{
    // The lambda owns a copy of the search, so the predicate stays valid after this object is
    // gone. Each row reads only the field its rule uses.
    return [search = *this](const Records& records, int row) {
        const QVariant objectNum = search.m_rule == Rule::Number
                                       ? records.value(row, QStringLiteral("ObjectNum"))
                                       : QVariant();
        const QVariant name =
            search.m_rule == Rule::Number ? QVariant() : records.value(row, QStringLiteral("Name"));
        return search.matches(objectNum, name);
    };
}

QString userCatalogPath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("StelvaneUserList.mdb"));
}

Status seedUserCatalog(const QString& dataFolder, const QString& suppliedEmptyCatalog)
{
    // Nothing to do without a folder to fill or a file to copy; opening the
    // user catalog then reports what is missing.
    const QString target = userCatalogPath(dataFolder);
    // An existing target returns before any copy, so that file is left as it is.
    if (QFile::exists(target) || !QDir(dataFolder).exists() || !QFile::exists(suppliedEmptyCatalog))
        return std::nullopt;
    // QFile::copy never replaces an existing file, so a catalog that
    // appears meanwhile is kept too.
    if (!QFile::copy(suppliedEmptyCatalog, target))
        return AppError::make(AppError::PathAccess,
                              QStringLiteral("Path/File access error: cannot copy %1 to %2")
                                  .arg(suppliedEmptyCatalog, target));
    // The supplied copy may sit in a read-only install folder.
    QFile::setPermissions(target,
                          QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    // The permission change's result is not checked; only a failed copy is reported.
    return std::nullopt;
}

} // namespace stelvane
