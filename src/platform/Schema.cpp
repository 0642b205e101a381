/*
 * Builds SQL identifiers and CREATE TABLE texts for the catalog, list and map-star tables. The
 * field lists fix the column order and column picks each field's type. quoted makes a table name
 * usable as an identifier, while column names from the lists are inserted unquoted.
 */
#include "platform/Schema.h"

namespace stelvane::schema {

namespace {

// Texts compare and sort without regard to case, as users expect of names.
QString column(const QString& name)
{
    // The four position fields get REAL and DisplayOrder gets INTEGER, so they sort by value;
    // every other field falls through to TEXT.
    static const QStringList numeric = {QStringLiteral("RAHour"), QStringLiteral("RAMinute"),
                                        QStringLiteral("DecDeg"), QStringLiteral("DecMinute")};
    if (name == QLatin1String("DisplayOrder"))
        return name + QStringLiteral(" INTEGER");
    if (numeric.contains(name))
        return name + QStringLiteral(" REAL");
    return name + QStringLiteral(" TEXT COLLATE NOCASE");
}

QString createTable(const QString& table, const QStringList& fields)
{
    QStringList columns;
    for (const QString& f : fields)
        columns << column(f);
    // The table name is quoted, but the generated column definitions are not.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoted(table), columns.join(QStringLiteral(", ")));
}

} // namespace

QString quoted(const QString& name)
{
    // Each inner quote is doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QStringList catalogTables()
{
    return {QStringLiteral("MessierObjects"),   QStringLiteral("CaldwellObjects"),
            QStringLiteral("NGCObjects"),       QStringLiteral("ICObjects"),
            QStringLiteral("DeepSpaceObjects"), QStringLiteral("StarObjects"),
            QStringLiteral("DoubleStarObjects")};
}

QStringList catalogObjectFields()
{
    return {
        QStringLiteral("Category"), QStringLiteral("ObjectNum"),     QStringLiteral("Name"),
        QStringLiteral("Type"),     QStringLiteral("Constellation"), QStringLiteral("Magnitude"),
        QStringLiteral("Info"),     QStringLiteral("RAHour"),        QStringLiteral("RAMinute"),
        QStringLiteral("DecSign"),  QStringLiteral("DecDeg"),        QStringLiteral("DecMinute")};
}

QStringList listEntryFields()
{
    return {QStringLiteral("DisplayOrder"), QStringLiteral("Goto"),
            QStringLiteral("Category"),     QStringLiteral("ObjectNum"),
            QStringLiteral("Name"),         QStringLiteral("Type"),
            QStringLiteral("Magnitude"),    QStringLiteral("Constellation"),
            QStringLiteral("RAHour"),       QStringLiteral("RAMinute"),
            QStringLiteral("DecSign"),      QStringLiteral("DecDeg"),
            QStringLiteral("DecMinute"),    QStringLiteral("Info"),
            QStringLiteral("Observed")};
}

QString catalogTable(const QString& table)
{
    return createTable(table, catalogObjectFields());
}

QString listTable()
{
    return createTable(QStringLiteral("Objects"), listEntryFields());
}

QString mapStarsTable()
{
    // Written out by hand because column would not give these types: DecSign is plain TEXT, and
    // Alignment and autoalignment are INTEGER.
    return QStringLiteral(
        "CREATE TABLE MapStars (Name TEXT COLLATE NOCASE, Magnitude REAL, RAHour REAL, "
        "RAMinute REAL, DecSign TEXT, DecDeg REAL, DecMinute REAL, Alignment INTEGER, "
        "autoalignment INTEGER, AlignmentName TEXT COLLATE NOCASE)");
}

QString mapStarsView()
{
    // The view's name contains blanks, so it is written as a double-quoted identifier.
    return QStringLiteral(
        "CREATE VIEW \"MapStars to 4_5\" AS SELECT * FROM MapStars WHERE Magnitude <= 4.5");
}

} // namespace stelvane::schema
