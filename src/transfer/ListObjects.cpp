/*
 * Stores imported objects into a list file or the user catalog, and reads a list file's entries
 * back for the exports. appendToList and appendToUserCatalog open their file and pass it to
 * appendRows. appendRows writes every object with one prepared INSERT inside a single transaction.
 * The list's table also gets a DisplayOrder column, and the catalog's does not. readListObjects
 * returns rows as raw QVariants, which textOf, numberOf and finiteCoordinates turn into the text
 * and numbers the export writers use.
 */
#include "transfer/ListObjects.h"

#include "core/EntryPosition.h"
#include "core/UserFiles.h"
#include "platform/Database.h"
#include "platform/NumberRules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace stelvane::transfer {

namespace {

const QString kObjects = QStringLiteral("Objects");
const QString kUserObjects = QStringLiteral("UserObjects");

// The twelve catalog fields in the order the imports write them.
const QStringList& writtenFields()
{
    // bindObject binds its values in this same order, so a field added or moved here must be added
    // or moved there too.
    static const QStringList fields = {
        QStringLiteral("Category"), QStringLiteral("ObjectNum"), QStringLiteral("Name"),
        QStringLiteral("Type"),     QStringLiteral("Magnitude"), QStringLiteral("Constellation"),
        QStringLiteral("RAHour"),   QStringLiteral("RAMinute"),  QStringLiteral("DecSign"),
        QStringLiteral("DecDeg"),   QStringLiteral("DecMinute"), QStringLiteral("Info")};
    return fields;
}

void bindObject(QSqlQuery& insert, const ImportedObject& o)
{
    for (const QVariant& v : {QVariant(o.Category), QVariant(o.ObjectNum), QVariant(o.Name),
                              QVariant(o.Type), QVariant(o.Magnitude), QVariant(o.Constellation),
                              QVariant(o.RAHour), QVariant(o.RAMinute), QVariant(o.DecSign),
                              QVariant(o.DecDeg), QVariant(o.DecMinute), QVariant(o.Info)})
        insert.addBindValue(v);
}

// A write the file refuses (a full disk, a read-only list) ends the import
// as every failed import ends, with nothing stored.
Status appendRows(const DatabasePtr& db, const QString& table, bool numbered,
                  const std::vector<ImportedObject>& objects)
{
    const QSqlDatabase connection = db->connection();
    const Status failed = inTransaction(connection, [&]() -> Status {
        // With no rows, MAX gives null and numbering starts at 1. With rows at places 2, 7 and 5,
        // the first new row gets 8.
        qint64 next = 1;
        QStringList columns = writtenFields();
        if (numbered) {
            // After the largest place, not the last stored row: after a sort
            // or moves the last row may sit anywhere in the list.
            QSqlQuery max(connection);
            // The table is named here rather than taken from table, because only the list's
            // Objects table is numbered.
            if (!max.exec(QStringLiteral("SELECT MAX(DisplayOrder) FROM Objects")))
                return databaseError(max.lastError());
            if (max.next() && !max.value(0).isNull())
                next = max.value(0).toLongLong() + 1;
            // Prepended because each row's number is bound before its twelve fields.
            columns.prepend(QStringLiteral("DisplayOrder"));
        }
        QSqlQuery insert(connection);
        // One mark per column: twelve for the catalog, thirteen with DisplayOrder.
        const QString marks = QStringLiteral("?, ").repeated(columns.size() - 1) + QLatin1Char('?');
        if (!insert.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")), marks)))
            return databaseError(insert.lastError());
        for (const ImportedObject& object : objects) {
            // The counter goes up once per row, so the imported objects keep their file order in
            // consecutive places.
            if (numbered)
                insert.addBindValue(next++);
            bindObject(insert, object);
            if (!insert.exec())
                return databaseError(insert.lastError());
        }
        return std::nullopt;
    });
    if (failed)
        return incorrectFileFormat();
    return std::nullopt;
}

} // namespace

QString textOf(const QVariant& field)
{
    return field.isNull() ? QString() : field.toString();
}

double numberOf(const QVariant& field)
{
    // A null field in a coordinate counts as 0 rather than failing.
    if (field.isNull())
        return 0;
    bool ok = false;
    const double value = field.toDouble(&ok);
    // A value that QVariant cannot convert to a number falls back to numbers::val on its text.
    return ok ? value : numbers::val(field.toString());
}

Status finiteCoordinates(const ListObject& object)
{
    return position::finitePosition(numberOf(object.RAHour), numberOf(object.RAMinute),
                                    numberOf(object.DecDeg), numberOf(object.DecMinute));
}

Result<std::vector<ListObject>> readListObjects(const QString& listPath)
{
    auto db = openListFile(listPath);
    if (!db)
        return db.error();
    QSqlQuery query(db.value()->connection());
    query.setForwardOnly(true);
    // The columns come in ListObject's member order, which puts Constellation before Magnitude,
    // unlike writtenFields. The struct is filled by position. rowid orders rows that share a
    // DisplayOrder.
    if (!query.exec(QStringLiteral(
            "SELECT Category, ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
            "RAMinute, DecSign, DecDeg, DecMinute FROM Objects ORDER BY DisplayOrder, rowid")))
        return databaseError(query.lastError());
    std::vector<ListObject> objects;
    while (query.next()) {
        objects.push_back({query.value(0), query.value(1), query.value(2), query.value(3),
                           query.value(4), query.value(5), query.value(6), query.value(7),
                           query.value(8), query.value(9), query.value(10), query.value(11)});
    }
    return objects;
}

AppError incorrectFileFormat()
{
    return AppError::make(AppError::TypeMismatch,
                          QStringLiteral("Incorrect File Format\rCheck the contents of the file "
                                         "and re-read the operating instructions."));
}

Status appendToList(const QString& listPath, const std::vector<ImportedObject>& objects)
{
    auto db = openListFile(listPath);
    if (!db)
        return db.error();
    // Passing true numbers the rows, because only the list's Objects table carries DisplayOrder.
    return appendRows(db.value(), kObjects, true, objects);
}

Status appendToUserCatalog(const QString& catalogPath, const std::vector<ImportedObject>& objects)
{
    auto db = openUserCatalog(catalogPath);
    if (!db)
        return db.error();
    // Catalog rows take no place number, so nothing is read before inserting.
    return appendRows(db.value(), kUserObjects, false, objects);
}

} // namespace stelvane::transfer
