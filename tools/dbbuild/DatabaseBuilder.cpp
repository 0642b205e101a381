#include "DatabaseBuilder.h"

#include "platform/Schema.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <sqlite3.h>

namespace stelvane::dbbuild {

namespace {

const QStringList kCatalogTables = {
    QStringLiteral("MessierObjects"),   QStringLiteral("CaldwellObjects"),
    QStringLiteral("NGCObjects"),       QStringLiteral("ICObjects"),
    QStringLiteral("DeepSpaceObjects"), QStringLiteral("StarObjects"),
    QStringLiteral("DoubleStarObjects")};

struct Closer
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

QString exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString text = QString::fromUtf8(message ? message : "unknown error");
    sqlite3_free(message);
    return text;
}

// Loads one source table into the open database.
QString loadTable(sqlite3* db, const QString& sourceDir, const QString& table)
{
    const QString path = QDir(sourceDir).filePath(table + QStringLiteral(".tsv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("%1: %2").arg(path, file.errorString());

    const QStringList header =
        QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
    QStringList marks;
    for (qsizetype i = 0; i < header.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(table, header.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);

    int lineNo = 1;
    while (!file.atEnd()) {
        ++lineNo;
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() != header.size())
            return QStringLiteral("%1:%2: %3 fields, expected %4")
                .arg(path)
                .arg(lineNo)
                .arg(cells.size())
                .arg(header.size());
        sqlite3_reset(stmt.get());
        for (int i = 0; i < cells.size(); ++i) {
            const QByteArray& c = cells[i];
            if (c.isEmpty())
                sqlite3_bind_null(stmt.get(), i + 1);
            else
                sqlite3_bind_text(stmt.get(), i + 1, c.constData(), static_cast<int>(c.size()),
                                  SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            return QStringLiteral("%1:%2: %3")
                .arg(path)
                .arg(lineNo)
                .arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return {};
}

// Creates a database at target through a temporary file; fill() adds its
// content. The target is replaced only when everything succeeded.
template <typename Fill> QString writeDatabase(const QString& target, Fill fill)
{
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    QString problem;
    {
        sqlite3* raw = nullptr;
        if (sqlite3_open(temp.toUtf8().constData(), &raw) != SQLITE_OK) {
            Connection guard(raw);
            return QStringLiteral("%1: cannot create").arg(target);
        }
        Connection db(raw);
        problem = exec(db.get(), QStringLiteral("PRAGMA journal_mode=OFF; BEGIN"));
        if (problem.isEmpty())
            problem = fill(db.get());
        if (problem.isEmpty())
            problem = exec(db.get(), QStringLiteral("COMMIT"));
        if (problem.isEmpty())
            problem = exec(db.get(), QStringLiteral("VACUUM"));
    }
    if (!problem.isEmpty()) {
        QFile::remove(temp);
        return problem;
    }
    QFile::remove(target);
    if (!QFile::rename(temp, target))
        return QStringLiteral("%1: cannot replace").arg(target);
    return {};
}

QString createIndexes(sqlite3* db, const QString& table)
{
    return exec(db, QStringLiteral("CREATE INDEX \"%1_ObjectNum\" ON \"%1\" (ObjectNum);"
                                   "CREATE INDEX \"%1_Category\" ON \"%1\" (Category, ObjectNum);"
                                   "CREATE INDEX \"%1_Name\" ON \"%1\" (Name)")
                        .arg(table));
}

} // namespace

QString buildDatabases(const QString& sourceDir, const QString& outputDir,
                       const QString& userListDir)
{
    QDir().mkpath(outputDir);
    QDir().mkpath(userListDir);

    QString problem = writeDatabase(
        QDir(outputDir).filePath(QStringLiteral("Stelvane.mdb")), [&](sqlite3* db) -> QString {
            for (const QString& table : kCatalogTables) {
                QString p = exec(db, schema::catalogTable(table));
                if (p.isEmpty())
                    p = loadTable(db, sourceDir, table);
                if (p.isEmpty())
                    p = createIndexes(db, table);
                if (!p.isEmpty())
                    return p;
            }
            QString p = exec(db, schema::mapStarsTable());
            if (p.isEmpty())
                p = loadTable(db, sourceDir, QStringLiteral("MapStars"));
            if (p.isEmpty())
                p = exec(db, schema::mapStarsView());
            return p;
        });
    if (!problem.isEmpty())
        return problem;

    problem = writeDatabase(QDir(outputDir).filePath(QStringLiteral("StelvaneTemplate.tmp")),
                            [](sqlite3* db) { return exec(db, schema::listTable()); });
    if (!problem.isEmpty())
        return problem;

    // The empty user catalog is supplied beside the program; the data folder
    // gets its copy only when it has none, so a rebuild never touches the
    // user's own objects.
    const QString seed = QDir(outputDir).filePath(QStringLiteral("StelvaneUserList.mdb"));
    problem = writeDatabase(seed, [](sqlite3* db) {
        QString p = exec(db, schema::catalogTable(QStringLiteral("UserObjects")));
        return p.isEmpty() ? createIndexes(db, QStringLiteral("UserObjects")) : p;
    });
    if (!problem.isEmpty())
        return problem;
    const QString userList = QDir(userListDir).filePath(QStringLiteral("StelvaneUserList.mdb"));
    if (!QFile::exists(userList) && !QFile::copy(seed, userList))
        return QStringLiteral("%1: cannot create").arg(userList);
    return {};
}

} // namespace stelvane::dbbuild
