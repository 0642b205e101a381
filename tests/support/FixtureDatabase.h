#pragma once

#include <QString>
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
// Writes an empty list file (a copy of what the template holds).
void writeListTemplate(const QString& path);

} // namespace stelvane::test
