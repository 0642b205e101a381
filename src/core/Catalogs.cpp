#include "core/Catalogs.h"

namespace stelvane {

const std::array<CatalogInfo, kCatalogCount>& catalogs()
{
    static const std::array<CatalogInfo, kCatalogCount> table = {{
        {Catalog::Messier, "Messier", "Messier", "Messier", "MessierObjects", false, false},
        {Catalog::Caldwell, "Caldwell", "Caldwell", "Caldwell", "CaldwellObjects", false, false},
        {Catalog::NGC, "NGC", "NGC", "NGC", "NGCObjects", false, false},
        {Catalog::IC, "IC", "IC", "IC", "ICObjects", false, false},
        {Catalog::DSO, "Deep-sky", "DSO", "DSO", "DeepSpaceObjects", true, false},
        {Catalog::User, "User Supplied", "User", "User", "UserObjects", true, true},
        {Catalog::SAOStars, "SAO Stars", "SAO", "SAOStars", "StarObjects", false, false},
        {Catalog::Doubles, "Double Stars", "Double", "Doubles", "DoubleStarObjects", false, false},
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
    const QString fields =
        info.categoryFirst
            ? QStringLiteral("Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, "
                             "RAHour, RAMinute, DecSign, DecDeg, DecMinute")
            : QStringLiteral("ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                             "RAMinute, DecSign, DecDeg, DecMinute, Category");
    return QStringLiteral("SELECT %1 From %2 ").arg(fields, QString::fromLatin1(info.table));
}

CatalogQueries startCatalogQueries()
{
    CatalogQueries queries;
    for (const CatalogInfo& info : catalogs()) {
        CatalogQueryTexts& q = queries[static_cast<size_t>(indexOf(info.id))];
        q.OrderBy = info.categoryFirst ? QStringLiteral("ORDER BY Category, ObjectNum")
                                       : QStringLiteral("ORDER BY ObjectNum");
        q.Where = QStringLiteral("WHERE True");
        q.SortKey = QStringLiteral("ObjectNum");
    }
    return queries;
}

QString catalogQueryText(Catalog catalog, const CatalogQueryTexts& texts)
{
    return catalogSelect(catalog) + texts.Where + QLatin1Char(' ') + texts.OrderBy +
           QLatin1Char(';');
}

} // namespace stelvane
