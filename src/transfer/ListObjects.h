#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace stelvane::transfer {

// The twelve catalog fields of one list entry as the list file holds them;
// a null QVariant is a field without a value.
struct ListObject
{
    QVariant Category, ObjectNum, Name, Type, Constellation, Magnitude, Info;
    QVariant RAHour, RAMinute, DecSign, DecDeg, DecMinute;
};

// The entries of a list file in the order the user built (DisplayOrder,
// then the order of adding for equal places).
Result<std::vector<ListObject>> readListObjects(const QString& listPath);
// Overflow when a coordinate of the object is not a finite number: a list
// file can hold an infinity that no exchange file can say.
Status finiteCoordinates(const ListObject& object);

// A field as text: a null is the empty text.
QString textOf(const QVariant& field);
// A field as a number: a null or a text without a number is 0.
double numberOf(const QVariant& field);

// An object read from an exchange file, converted for the tables.
struct ImportedObject
{
    QString Category, ObjectNum, Name, Type, Magnitude, Constellation;
    double RAHour = 0;
    double RAMinute = 0;
    QString DecSign;
    double DecDeg = 0;
    double DecMinute = 0;
    QString Info;
};

// One file an export writes: where, and its text before encoding.
struct ExportFile
{
    QString path;
    QString text;
};

// The failure every import reports for a file it cannot read whole.
AppError incorrectFileFormat();

// Appends the objects to a list file's table Objects, numbered after the
// largest DisplayOrder (an empty list starts at 1); all or nothing.
Status appendToList(const QString& listPath, const std::vector<ImportedObject>& objects);
// Appends the objects to the user catalog's table UserObjects; all or nothing.
Status appendToUserCatalog(const QString& catalogPath, const std::vector<ImportedObject>& objects);

} // namespace stelvane::transfer
