/*
 * Builds the world each editor test runs in: SetUp writes a list template, an empty Messier
 * catalog database and a user catalog with an empty UserObjects table into a fresh temporary
 * directory, and fixes the chart date and time zone. Tests may add catalog rows or replace the
 * user catalog before calling open, which builds the editor on those paths.
 */
#include "EditorFixture.h"

#include "platform/RecordSet.h"
#include "platform/Schema.h"

#include <QTableView>

namespace stelvane::test {

// Returns an empty rectangle when the day is not in the shown month.
QRect dayCell(QTableView& days, int day)
{
    const QAbstractItemModel* model = days.model();
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            // Each "1" toggles the flag, so the first one starts the shown month and the next one
            // ends it; for a grid of 23 to 28, then 1 to 31, then 1 to 5, only the middle run can
            // match day 20 or day 3.
            if (text == QLatin1String("1"))
                inMonth = !inMonth;
            if (inMonth && text == QString::number(day))
                return days.visualRect(index);
        }
    return {};
}

FixtureObject object(const char* category, const char* number, const char* name, double raHour,
                     const char* sign, double decDeg)
{
    // Type, constellation, magnitude and info are fixed; the two zeros follow the hour and the
    // degrees.
    return {QString::fromLatin1(category),
            QString::fromLatin1(number),
            QString::fromUtf8(name),
            QStringLiteral("Galaxy"),
            QStringLiteral("And"),
            QStringLiteral("8.5"),
            QStringLiteral("info"),
            raHour,
            0,
            QString::fromLatin1(sign),
            decDeg,
            0};
}

void EditorFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    listPath = dir.filePath(QStringLiteral("Spring galaxies.svl"));
    catalogPath = dir.filePath(QStringLiteral("Stelvane.mdb"));
    writeListTemplate(listPath);
    writeCatalogDatabase(catalogPath, QStringLiteral("MessierObjects"), {});
    userCatalogPath = dir.filePath(QStringLiteral("StelvaneUserList.mdb"));
    runStatements(userCatalogPath, {schema::catalogTable(QStringLiteral("UserObjects"))});
    list.path = listPath;
    list.title = QStringLiteral("Spring galaxies.svl");
    state.UserDate = QDateTime(QDate(2026, 3, 20), QTime(22, 0));
    state.Setup.UseWindowsTimeZone = false;
    state.Setup.MyTimeZone = 9;
    // The clock returns the same moment as UserDate, and the zone is UTC, so the results never
    // depend on the real time.
    sky = std::make_unique<SkyComputations>(
        state, messages, [] { return QDateTime(QDate(2026, 3, 20), QTime(22, 0)); },
        [] { return QTimeZone::utc(); });
}

void EditorFixture::addCatalogRows(const QString& table, const std::vector<FixtureObject>& rows)
{
    insertCatalogRows(catalogPath, table, rows);
}

void EditorFixture::open()
{
    // The user catalog's table lies in the same fixture file.
    editor = std::make_unique<EditList>(
        EditListContext{list, state, *sky, messages, catalogPath, userCatalogPath, &editUserObjects,
                        dir.filePath(QStringLiteral("Filter.ini"))});
    // Every page's beep is counted in beeps, so tests can check it.
    for (Catalog c : {Catalog::Messier, Catalog::Caldwell, Catalog::NGC, Catalog::IC, Catalog::DSO,
                      Catalog::User, Catalog::SAOStars, Catalog::Doubles})
        editor->page(c)->beep = [this] { ++beeps; };
    editor->show();
}

QStringList EditorFixture::listNames() const
{
    QStringList names;
    const RecordSet* rs = editor->listRecords();
    for (int row = 0; row < rs->recordCount(); ++row)
        names << rs->value(row, QStringLiteral("Name")).toString();
    return names;
}

QString EditorFixture::currentName(Catalog catalog) const
{
    return page(catalog).records()->value(QStringLiteral("Name")).toString();
}

} // namespace stelvane::test
