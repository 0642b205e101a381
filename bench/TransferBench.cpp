// Exporting a list of 1,000 entries in each format, and importing a CSV file
// of 10,000 objects into the user catalog.
#include "platform/Database.h"
#include "platform/Schema.h"
#include "transfer/Exports.h"
#include "transfer/Imports.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace stelvane;

namespace {

void createTable(const QString& path, const QString& createText)
{
    // Opening for writing creates or empties the file, and SQLite accepts a zero-length file as an
    // empty database. The temporary QFile closes at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly); // an empty file is an empty database
    auto db = Database::open(path, Database::Mode::UserFile);
    // Calls value() without checking, so a failed open is not handled here.
    QSqlQuery(db.value()->connection()).exec(createText);
}

// A list of 1,000 entries that look like catalog rows.
struct ThousandEntryList
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("thousand.svl"));

    ThousandEntryList()
    {
        createTable(path, schema::listTable());
        auto db = Database::open(path, Database::Mode::UserFile);
        QSqlDatabase connection = db.value()->connection();
        // One transaction round all 1,000 inserts commits once instead of once per row.
        connection.transaction();
        QSqlQuery insert(connection);
        insert.prepare(QStringLiteral(
            "INSERT INTO Objects (DisplayOrder, Goto, Observed, Category, ObjectNum, Name, Type, "
            "Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, DecDeg, DecMinute) "
            "VALUES (?, ' ', ' ', 'NGC', ?, ?, 'Galaxy', 'And', ?, 'Sb', ?, ?, '+', ?, ?)"));
        for (int i = 1; i <= 1000; ++i) {
            // The bound values fill the placeholders in order: DisplayOrder, ObjectNum, Name,
            // Magnitude, RAHour, RAMinute, DecDeg, DecMinute. For i = 123 that is 123, "123"
            // padded to 10 characters, "Object number 123", "7.3", 3, 12.3, 33 and 3.5.
            for (const QVariant& v :
                 {QVariant(i), QVariant(QString::number(i).rightJustified(10, QLatin1Char(' '))),
                  QVariant(QStringLiteral("Object number %1").arg(i)),
                  QVariant(QString::number(5 + i % 100 / 10.0)), QVariant(i % 24),
                  QVariant(i % 600 / 10.0), QVariant(i % 90), QVariant(i % 60 + 0.5)})
                insert.addBindValue(v);
            insert.exec();
        }
        connection.commit();
    }
};

void BM_ExportThousandEntries(benchmark::State& state)
{
    // Static, so the list is built once and shared by all four export runs.
    static ThousandEntryList list;
    // DenseRange(0, 3) runs this for 0, 1, 2 and 3, cast straight to ExportKind; the ArgName gives
    // the order.
    const auto kind = static_cast<transfer::ExportKind>(state.range(0));
    for (auto _ : state) {
        auto result = transfer::exportList(kind, list.path);
        // An export counts as failed if it returns no result or writes no files.
        if (!result || result->files.empty())
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportThousandEntries)
    ->ArgName("tour0_palm1_pstvl2_csv3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

void BM_CsvImportTenThousandIntoUserCatalog(benchmark::State& state)
{
    // The CSV is written once, before timing starts, and reused by every iteration.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("objects.csv"));
    {
        QFile file(csv);
        file.open(QIODevice::WriteOnly);
        file.write(
            "\"Category\",\"Object Number\",\"Name\",\"Type\",\"Magnitude\",\"Constellation\","
            "\"RA Hour\",\"RA Minute\",\"Dec Sign\",\"Dec Degree\",\"Dec Arcminute\","
            "\"Info\"\r\n");
        // Text fields are quoted and numbers are not. For i = 123 the magnitude is 6 + 23/10.0 =
        // 8.3, the RA is 3 h 12.3 m and the declination is 33 degrees 3 minutes.
        for (int i = 1; i <= 10000; ++i)
            file.write(QStringLiteral("\"User\",\"%1\",\"My object %1\",\"Open Cluster\",\"%2\","
                                      "\"Cas\",%3,%4,\"-\",%5,%6,\"a few stars\"\r\n")
                           .arg(i)
                           .arg(6 + i % 50 / 10.0)
                           .arg(i % 24)
                           .arg(i % 600 / 10.0)
                           .arg(i % 90)
                           .arg(i % 60)
                           .toUtf8());
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round gets a new empty catalog (user0.mdb, user1.mdb, ...), made while timing is
        // paused, so no import lands on rows from an earlier round.
        const QString catalog = dir.filePath(QStringLiteral("user%1.mdb").arg(round++));
        createTable(catalog, schema::catalogTable(QStringLiteral("UserObjects")));
        state.ResumeTiming();
        // A truthy return is treated as failure, in the same way as the Status results used
        // elsewhere in the program.
        if (transfer::importCsvIntoUserCatalog(catalog, csv, true))
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_CsvImportTenThousandIntoUserCatalog)->Unit(benchmark::kMillisecond);

} // namespace
