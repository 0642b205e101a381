#pragma once

#include "transfer/ListObjects.h"

#include <QString>
#include <vector>

// Planetarium for Palm memo files: a title line and one line per object,
// at most 40 objects a file.
namespace stelvane::transfer {

constexpr int kPalmObjectsPerFile = 40;

QString palmDesignation(const QString& category, const QString& objectNum);
// The program's type code; any category beginning with "double" gives "3".
QString palmTypeCode(const QString& type, const QString& category);
// One object's eight ";"-separated fields, without the line end; Overflow
// when a coordinate is not a finite number.
Result<QString> palmObjectLine(const ListObject& object);

// The files of a list: stem + ".txt", or with more than 40 objects
// stem + " 1.txt", " 2.txt" and so on. stem is the list path without its
// extension. An empty list gives no file; an object that cannot be written
// fails them all.
Result<std::vector<ExportFile>> palmFiles(const std::vector<ListObject>& objects,
                                          const QString& stem);

} // namespace stelvane::transfer
