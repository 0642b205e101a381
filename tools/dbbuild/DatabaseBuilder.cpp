/*
 * Builds the program's SQLite databases from tab-separated source tables. buildDatabases writes
 * each file through writeDatabase, which opens a temporary ".part" file, runs a fill callback
 * inside one transaction and renames it over the target only when every step succeeded. The fill
 * for the main database creates each catalog table from the schema, loads it with loadTable, and
 * indexes it. loadTable checks each cell against a Field description in bindCell. It then loads
 * the map stars and runs checkContent's queries against a temporary Bright Star table. Each
 * function reports failure as a non-empty message, where empty means success, and callers stop at
 * the first message.
 */
#include "DatabaseBuilder.h"

#include "platform/FileReplace.h"
#include "platform/Schema.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace stelvane::dbbuild {

namespace {

// Names of every catalog table, used both to build them in buildDatabases and to form the
// per-table checks in checkContent.
const QStringList kCatalogTables = schema::catalogTables();

struct Closer
{
    // Lets a unique_ptr close the connection on every return path, including the failed open in
    // writeDatabase.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

// What a source field may hold. Every field is checked before it is stored,
// so a damaged source table stops the build instead of shipping bad rows.
struct Field
{
    enum class Kind
    {
        Text,    // at most maxLength characters; empty is a null unless required
        Number,  // a decimal number with min <= x < max
        Integer, // a whole number with min <= x <= max
        Sign,    // "+" or "-"
    };
    // Column name in the source header, in the INSERT and in error messages.
    const char* name;
    Kind kind;
    // An empty cell in a required field is an error; in an optional field it is stored as NULL.
    bool required;
    // Only Text fields use the length bounds; a zero minLength makes only maxLength count.
    int minLength; // texts
    int maxLength;
    // Only Number and Integer use these; max is exclusive for Number and inclusive for Integer, as
    // bindCell compares them.
    double min; // numbers
    double max;
};

using Kind = Field::Kind;

constexpr Field textField(const char* name, int maxLength, bool required = false)
{
    return {name, Kind::Text, required, 0, maxLength, 0, 0};
}
// ObjectNum: right-justified in exactly ten characters, so that sorting the
// text orders plain numbers numerically.
constexpr Field fixedTextField(const char* name, int length)
{
    // Required, with minimum and maximum both set to length, so a cell must have exactly that many
    // characters: with 10, "M31" is rejected as shorter.
    return {name, Kind::Text, true, length, length, 0, 0};
}
// below is the exclusive upper bound: with 0 and 60, "59.99" passes and "60" fails.
constexpr Field numberField(const char* name, double min, double below)
{
    return {name, Kind::Number, true, 0, 0, min, below};
}
// Both bounds inclusive: RAHour with 0 and 23 accepts "23" and rejects "24".
constexpr Field integerField(const char* name, int min, int max)
{
    return {name, Kind::Integer, true, 0, 0, double(min), double(max)};
}
constexpr Field signField(const char* name)
{
    return {name, Kind::Sign, true, 0, 0, 0, 0};
}

// Order matters: it must match each catalog .tsv header column for column. Magnitude is text here,
// so it may hold several values, while MapStars stores it as a number.
const std::vector<Field>& catalogFields()
{
    static const std::vector<Field> fields = {
        textField("Category", 15, true), fixedTextField("ObjectNum", 10),
        textField("Name", 60),           textField("Type", 30),
        textField("Constellation", 30),  textField("Magnitude", 20),
        textField("Info", 60),           integerField("RAHour", 0, 23),
        numberField("RAMinute", 0, 60),  signField("DecSign"),
        integerField("DecDeg", 0, 90),   numberField("DecMinute", 0, 60),
    };
    return fields;
}

const std::vector<Field>& mapStarFields()
{
    static const std::vector<Field> fields = {
        textField("Name", 60),
        numberField("Magnitude", -2, 20),
        integerField("RAHour", 0, 23),
        numberField("RAMinute", 0, 60),
        signField("DecSign"),
        integerField("DecDeg", 0, 90),
        numberField("DecMinute", 0, 60),
        integerField("Alignment", 0, 1),
        integerField("autoalignment", 0, 1),
        textField("AlignmentName", 12),
    };
    return fields;
}

// The Bright Star Catalogue extract the star checks compare with.
const std::vector<Field>& brightStarFields()
{
    // HD and SAO are the only optional fields, so either may be left empty. Dec's bound of 90.0001
    // lets exactly +90 through.
    static const std::vector<Field> fields = {
        integerField("HR", 1, 9110),
        {"HD", Kind::Integer, false, 0, 0, 1, 400000},
        {"SAO", Kind::Integer, false, 0, 0, 1, 258997},
        numberField("RA", 0, 24),
        numberField("Dec", -90, 90.0001),
        numberField("V", -2, 9),
        textField("Variable", 20),
    };
    return fields;
}

// Returns an empty string on success, or SQLite's message otherwise. Because sqlite3_exec runs
// every statement in the text, callers pass several statements separated by semicolons.
QString exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString reason = QString::fromUtf8(message ? message : "unknown error");
    sqlite3_free(message);
    return reason;
}

// Binds one cell as its field's kind; returns what is wrong with it, if anything.
QString bindCell(sqlite3_stmt* stmt, int index, const Field& field, const QByteArray& cell)
{
    // Emptiness is decided before the kind, so an optional field of any kind becomes NULL without
    // parsing.
    if (cell.isEmpty()) {
        if (field.required)
            return QStringLiteral("%1 is empty").arg(QLatin1String(field.name));
        sqlite3_bind_null(stmt, index);
        return {};
    }
    const QString cellText = QString::fromUtf8(cell);
    switch (field.kind) {
    case Kind::Text:
        // Lengths count QString characters, while the bound text is the UTF-8 bytes;
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        if (cellText.size() > field.maxLength)
            return QStringLiteral("%1 \"%2\" is longer than %3 characters")
                .arg(QLatin1String(field.name), cellText)
                .arg(field.maxLength);
        if (cellText.size() < field.minLength)
            return QStringLiteral("%1 \"%2\" is shorter than %3 characters")
                .arg(QLatin1String(field.name), cellText)
                .arg(field.minLength);
        sqlite3_bind_text(stmt, index, cell.constData(), static_cast<int>(cell.size()),
                          SQLITE_TRANSIENT);
        return {};
    case Kind::Sign:
        if (cellText != QLatin1String("+") && cellText != QLatin1String("-"))
            return QStringLiteral("%1 \"%2\" is neither + nor -")
                .arg(QLatin1String(field.name), cellText);
        // The check above guarantees the cell is exactly one byte.
        sqlite3_bind_text(stmt, index, cell.constData(), 1, SQLITE_TRANSIENT);
        return {};
    case Kind::Integer: {
        bool ok = false;
        const int value = cellText.toInt(&ok);
        // toInt rejects fractions and stray characters, so "12.5" and "12a" fail as well as
        // out-of-range values such as DecDeg "91".
        if (!ok || value < field.min || value > field.max)
            return QStringLiteral("%1 \"%2\" is not a whole number from %3 to %4")
                .arg(QLatin1String(field.name), cellText)
                .arg(field.min)
                .arg(field.max);
        sqlite3_bind_int(stmt, index, value);
        return {};
    }
    case Kind::Number: {
        bool ok = false;
        const double value = cellText.toDouble(&ok);
        // Written as a negation so that a NaN, which fails every comparison, is rejected too.
        if (!ok || !(value >= field.min && value < field.max))
            return QStringLiteral("%1 \"%2\" is not a number from %3 to below %4")
                .arg(QLatin1String(field.name), cellText)
                .arg(field.min)
                .arg(field.max);
        sqlite3_bind_double(stmt, index, value);
        return {};
    }
    }
    // Reached only for a Kind value outside the four cases.
    return {};
}

// Loads one source table into the open database. The header must name the
// table's fields in its order.
QString loadTable(sqlite3* db, const QString& sourceDir, const QString& table,
                  const std::vector<Field>& fields, const QString& target = {})
{
    // Each source table lives in sourceDir as <table>.tsv.
    const QString path = QDir(sourceDir).filePath(table + QStringLiteral(".tsv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());

    QStringList expected;
    QStringList marks;
    for (const Field& f : fields) {
        expected << QLatin1String(f.name);
        marks << QStringLiteral("?");
    }
    QByteArray headerLine = file.readLine();
    // Strips LF and CR so both Unix and Windows line endings give the same header.
    while (headerLine.endsWith('\n') || headerLine.endsWith('\r'))
        headerLine.chop(1);
    // The header must equal the field names exactly, in order and case, or nothing is loaded.
    if (QString::fromUtf8(headerLine).split(QLatin1Char('\t')) != expected)
        return QStringLiteral("%1:1: the header is not the fields %2")
            .arg(path, expected.join(QStringLiteral(", ")));

    // target overrides the quoted table name, for example "temp.BrightStars", which needs its
    // schema prefix outside the quotes. MapStars gives INSERT INTO "MapStars"
    // (Name,...,AlignmentName) VALUES with ten ?.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(target.isEmpty() ? QStringLiteral("\"%1\"").arg(table) : target,
                                    expected.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
    // Finalizes the statement on every return below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);

    int lineNo = 1;
    while (!file.atEnd()) {
        ++lineNo;
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split('\t');
        // A trailing tab adds an empty cell and so fails this count.
        if (cells.size() != static_cast<qsizetype>(fields.size()))
            return QStringLiteral("%1:%2: %3 fields, expected %4")
                .arg(path)
                .arg(lineNo)
                .arg(cells.size())
                .arg(fields.size());
        // Reuses one prepared statement for every row; each parameter is bound again below because
        // the cell count equals the field count.
        sqlite3_reset(stmt.get());
        for (int i = 0; i < cells.size(); ++i) {
            const QString problem = bindCell(stmt.get(), i + 1, fields[i], cells[i]);
            if (!problem.isEmpty())
                return QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(problem);
        }
        // Each row is one INSERT; constraint errors from the table schema surface here with the
        // row's line.
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            return QStringLiteral("%1:%2: %3")
                .arg(path)
                .arg(lineNo)
                .arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // atEnd also ends the loop after a read error, so the error is checked here.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return {};
}

// Creates a database at target through a temporary file; fill() adds its
// content. The target is replaced only when everything succeeded.
template <typename Fill> QString writeDatabase(const QString& target, Fill fill)
{
    // Removing any leftover .part file first means a failed earlier run cannot leak into this one.
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    QString problem;
    {
        // This block closes the connection before the temporary file is removed or renamed.
        sqlite3* raw = nullptr;
        if (sqlite3_open(temp.toUtf8().constData(), &raw) != SQLITE_OK) {
            Connection guard(raw);
            return QStringLiteral("%1: cannot create").arg(target);
        }
        Connection db(raw);
        // journal_mode=OFF is acceptable because a failed build deletes the file. BEGIN puts all
        // of fill's work into one transaction.
        problem = exec(db.get(), QStringLiteral("PRAGMA journal_mode=OFF; BEGIN"));
        if (problem.isEmpty())
            problem = fill(db.get());
        if (problem.isEmpty())
            problem = exec(db.get(), QStringLiteral("COMMIT"));
        if (problem.isEmpty())
            problem = exec(db.get(), QStringLiteral("ANALYZE; VACUUM"));
    }
    if (!problem.isEmpty()) {
        QFile::remove(temp);
        return problem;
    }
    // renameOver's Status tests true on failure and carries a description, which is returned after
    // the temporary file is removed.
    if (const Status replaced = renameOver(temp, target)) {
        QFile::remove(temp);
        return replaced->description;
    }
    return {};
}

// The orders the catalog grids ask for (number, category and number, name,
// type, constellation, position) and the searches by number and name. Text
// columns compare without regard to case, and so do these indexes.
QString createIndexes(sqlite3* db, const QString& table)
{
    // Index names carry the table as a prefix, for example "MessierObjects_Name", so each catalog
    // table gets its own set.
    return exec(db, QStringLiteral("CREATE INDEX \"%1_ObjectNum\" ON \"%1\" (ObjectNum);"
                                   "CREATE INDEX \"%1_Category\" ON \"%1\" (Category, ObjectNum);"
                                   "CREATE INDEX \"%1_Name\" ON \"%1\" (Name);"
                                   "CREATE INDEX \"%1_Type\" ON \"%1\" (Type);"
                                   "CREATE INDEX \"%1_Constellation\" ON \"%1\" (Constellation);"
                                   "CREATE INDEX \"%1_RA\" ON \"%1\" (RAHour, RAMinute)")
                        .arg(table));
}

// What the build can check of the content itself; each problem names the row.
QString checkContent(sqlite3* db, const QString& sourceDir)
{
    // A TEMP table is kept apart from the main database, so the reference stars never reach the
    // output file. Its HR primary key makes a duplicate HR fail the load.
    QString p = exec(db, QStringLiteral("CREATE TEMP TABLE BrightStars (HR INTEGER PRIMARY KEY, "
                                        "HD INTEGER, SAO INTEGER, RA REAL, Dec REAL, V REAL, "
                                        "Variable TEXT)"));
    if (p.isEmpty())
        p = loadTable(db, sourceDir, QStringLiteral("BrightStars"), brightStarFields(),
                      QStringLiteral("temp.BrightStars"));
    if (!p.isEmpty())
        return p;

    // Each rule's query must give three columns (table, ObjectNum, a note), which the report below
    // reads.
    struct Rule
    {
        QString sql; // yields the offending rows' table, number and a note
        QString problem;
    };
    QStringList placeholders;
    QStringList negativeZero;
    // One query per catalog table, joined with UNION ALL so each rule runs as one statement.
    for (const QString& table : kCatalogTables) {
        placeholders << QStringLiteral("SELECT '%1', ObjectNum, '' FROM \"%1\" WHERE RAHour = 0 "
                                       "AND RAMinute = 0 AND DecDeg = 0 AND DecMinute = 0")
                            .arg(table);
        // Magnitude may list several comma-separated values; wrapping it in commas lets one GLOB
        // match an item anywhere. ",3.2,-0.00," matches, while ",-0.05," does not.
        negativeZero << QStringLiteral("SELECT '%1', ObjectNum, Magnitude FROM \"%1\" WHERE "
                                       "',' || Magnitude || ',' GLOB '*,-0.0,*' OR "
                                       "',' || Magnitude || ',' GLOB '*,-0.00,*' OR "
                                       "',' || Magnitude || ',' GLOB '*,-0,*'")
                            .arg(table);
    }
    // Stars whose brightness swings by magnitudes (Miras, semiregular and
    // slow irregular variables, novae) are not held to the catalogue's V.
    const QString steady = QStringLiteral(
        "(b.Variable IS NULL OR NOT (b.Variable GLOB 'M*' OR b.Variable GLOB 'SR*' OR "
        "b.Variable GLOB 'L*' OR b.Variable GLOB 'N*'))");
    // The only Messier and Caldwell types accepted by the last rule.
    const QString filterTypes = QStringLiteral(
        "('Galaxy', 'Globular Cluster', 'Open Cluster', 'Planetary Nebula', 'Nebula')");
    // In the HR rule, Info "HR 1713" gives substr "1713" and CAST 1713. With the LEFT JOIN, an
    // unmatched HR leaves b.V NULL, so only the 8.0 limit applies. A magnitude of 5.2 against V
    // 3.9 is flagged because 5.2 > 4.9. trim lets the ten-character ObjectNum compare with '40'.
    const Rule rules[] = {
        {placeholders.join(QStringLiteral(" UNION ALL ")),
         QStringLiteral("is at the placeholder position 0h 0m +0 0'")},
        {negativeZero.join(QStringLiteral(" UNION ALL ")),
         QStringLiteral("has the magnitude text \"-0.0\"")},
        {QStringLiteral("SELECT 'StarObjects', s.ObjectNum, s.Magnitude || ' (V ' || b.V || ')' "
                        "FROM StarObjects s LEFT JOIN temp.BrightStars b ON b.HR = "
                        "CAST(substr(s.Info, instr(s.Info, 'HR ') + 3) AS INTEGER) "
                        "WHERE instr(s.Info, 'HR ') > 0 AND %1 AND "
                        "(CAST(s.Magnitude AS REAL) > 8.0 OR CAST(s.Magnitude AS REAL) > b.V + 1)")
             .arg(steady),
         QStringLiteral("is an HR star too faint for the Bright Star Catalogue")},
        {QStringLiteral("SELECT 'MessierObjects', ObjectNum, Type FROM MessierObjects WHERE "
                        "(Type NOT IN %1 AND trim(ObjectNum) <> '40') OR Magnitude IS NULL "
                        "UNION ALL SELECT 'CaldwellObjects', ObjectNum, Type FROM CaldwellObjects "
                        "WHERE Type NOT IN %1 OR Magnitude IS NULL")
             .arg(filterTypes),
         QStringLiteral("has a type the filter does not select, or no magnitude")},
    };
    // Rules run in order, and the first one that finds a row ends the check.
    for (const Rule& rule : rules) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, rule.sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        // Only the first offending row is reported.
        if (sqlite3_step(stmt.get()) == SQLITE_ROW) {
            const auto text = [&](int i) {
                return QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), i)));
            };
            const QString table = text(0);
            // The message names the source file, then the table, the trimmed number, the rule's
            // problem and its note in parentheses.
            return QStringLiteral("%1: %2 %3 %4 (%5)")
                .arg(QDir(sourceDir).filePath(table + QStringLiteral(".tsv")), table,
                     text(1).trimmed(), rule.problem, text(2));
        }
    }
    return {};
}

} // namespace

// Writes three files in order: the main catalog database, the list template and the user-list
// seed. Any failure returns at once and leaves the files already written in place.
QString buildDatabases(const QString& sourceDir, const QString& outputDir,
                       const QString& userListDir)
{
    // Both folders are created before any database is written.
    if (!QDir().mkpath(outputDir))
        return QStringLiteral("%1: cannot create the folder").arg(outputDir);
    if (!QDir().mkpath(userListDir))
        return QStringLiteral("%1: cannot create the folder").arg(userListDir);

    QString problem = writeDatabase(
        QDir(outputDir).filePath(QStringLiteral("Stelvane.mdb")), [&](sqlite3* db) -> QString {
            // Each catalog table is created, filled and then indexed, stopping at the first
            // message.
            for (const QString& table : kCatalogTables) {
                QString p = exec(db, schema::catalogTable(table));
                if (p.isEmpty())
                    p = loadTable(db, sourceDir, table, catalogFields());
                if (p.isEmpty())
                    p = createIndexes(db, table);
                if (!p.isEmpty())
                    return p;
            }
            QString p = exec(db, schema::mapStarsTable());
            if (p.isEmpty())
                p = loadTable(db, sourceDir, QStringLiteral("MapStars"), mapStarFields());
            // The view is created only after its table has been filled.
            if (p.isEmpty())
                p = exec(db, schema::mapStarsView());
            if (p.isEmpty())
                p = checkContent(db, sourceDir);
            return p;
        });
    if (!problem.isEmpty())
        return problem;

    // The template database holds only the list table and no rows.
    problem = writeDatabase(QDir(outputDir).filePath(QStringLiteral("StelvaneTemplate.tmp")),
                            [](sqlite3* db) { return exec(db, schema::listTable()); });
    if (!problem.isEmpty())
        return problem;

    // The empty user catalog is supplied beside the program; the data folder
    // gets its copy only when it has none, so a rebuild never touches the
    // user's own objects.
    const QString seed = QDir(outputDir).filePath(QStringLiteral("StelvaneUserList.mdb"));
    // The seed holds an empty UserObjects table with the catalog schema and the same indexes.
    problem = writeDatabase(seed, [](sqlite3* db) {
        QString p = exec(db, schema::catalogTable(QStringLiteral("UserObjects")));
        return p.isEmpty() ? createIndexes(db, QStringLiteral("UserObjects")) : p;
    });
    if (!problem.isEmpty())
        return problem;
    const QString userList = QDir(userListDir).filePath(QStringLiteral("StelvaneUserList.mdb"));
    if (!QFile::exists(userList))
        if (const Status copied = copyOver(seed, userList))
            return copied->description;
    return {};
}

} // namespace stelvane::dbbuild
