#include "core/Catalogs.h"
#include "platform/Database.h"
#include "platform/JetSql.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

TEST(CatalogQueries, TheStartQueriesOfEveryCatalogRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    test::writeCatalogDatabase(
        path, QStringLiteral("MessierObjects"),
        {{QStringLiteral("Messier"), QStringLiteral("        31"),
          QStringLiteral("Andromeda Galaxy"), QStringLiteral("Galaxy"), QStringLiteral("Andromeda"),
          QStringLiteral("3.4"), QVariant(), 0, 42.7, QStringLiteral("+"), 41, 16}});
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());

    const CatalogQueries queries = startCatalogQueries();
    for (const CatalogInfo& info : catalogs()) {
        SCOPED_TRACE(info.table);
        const QString sql =
            catalogQueryText(info.id, queries[static_cast<size_t>(indexOf(info.id))]);
        QSqlQuery q(db.value()->connection());
        EXPECT_TRUE(q.exec(jetsql::translate(sql))) << q.lastError().text().toStdString();
        if (info.id == Catalog::Messier) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(QStringLiteral("Name")).toString(),
                      QStringLiteral("Andromeda Galaxy"));
        }
    }
    EXPECT_EQ(
        catalogQueryText(Catalog::Messier, queries[0]),
        QStringLiteral("SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                       "RAMinute, DecSign, DecDeg, DecMinute, Category From MessierObjects "
                       "WHERE True ORDER BY ObjectNum;"));
    EXPECT_EQ(
        catalogQueryText(Catalog::User, queries[indexOf(Catalog::User)]),
        QStringLiteral("SELECT Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, "
                       "RAHour, RAMinute, DecSign, DecDeg, DecMinute From UserObjects WHERE "
                       "True ORDER BY Category, ObjectNum;"));
}
