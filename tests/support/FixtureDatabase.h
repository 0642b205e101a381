#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace stelvane::test {

// A catalog row as the fixtures write it (null where a QVariant is null).
struct FixtureObject
{
    QVariant category, objectNum, name, type, constellation, magnitude, info;
    QVariant raHour, raMinute, decSign, decDeg, decMinute;
};

// Writes a catalog database at path with the given rows in table
// (and the other catalog tables empty).
void writeCatalogDatabase(const QString& path, const QString& table,
                          const std::vector<FixtureObject>& rows);
// Appends rows to a catalog table of a database written as above.
void insertCatalogRows(const QString& path, const QString& table,
                       const std::vector<FixtureObject>& rows);
// Writes an empty list file (a copy of what the template holds).
void writeListTemplate(const QString& path);
// Writes the supplied files a program folder needs for lists: the list
// template and a catalog database with empty tables.
void writeProgramFolderFiles(const QString& folder);

// One row of a list file's table Objects.
struct Entry
{
    QVariant displayOrder;
    QVariant gotoMark;
    QVariant observed;
    QString name;
    QVariant magnitude = QStringLiteral("5");
    QVariant raHour = 1;
    QVariant raMinute = 0;
    QVariant decSign = QStringLiteral("+");
    QVariant decDeg = 45;
    QVariant decMinute = 0;
    QString category = QStringLiteral("Messier");
    QString objectNum = QStringLiteral("         1");
};

// Runs statements on a database file as any other program could (a file
// someone sent, changed with another tool).
void runStatements(const QString& path, const QStringList& statements);

void insertEntries(const QString& listPath, const std::vector<Entry>& entries);
// One field of every row, in stored order.
QStringList storedColumn(const QString& listPath, const QString& field);
void writeMapStars(const QString& catalogPath, const std::vector<QVariantList>& rows);

} // namespace stelvane::test
