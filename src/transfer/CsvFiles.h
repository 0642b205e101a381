#pragma once

#include "transfer/ListObjects.h"

#include <QString>
#include <vector>

// The comma-separated exchange files: the plain CSV file for spreadsheets,
// the PocketSTVL file for the handheld edition, and the CSV import that
// reads what the CSV export writes.
namespace stelvane::transfer {

// The title line and one line per object; Overflow when a coordinate is
// not a finite number.
Result<QString> listCsvText(const std::vector<ListObject>& objects);
// The kind line with the count, the title line and one line per object
// with its two mark columns; fails as listCsvText.
Result<QString> pocketStvlText(const std::vector<ListObject>& objects);

// The objects of a CSV file, twelve values each, read across line ends;
// with hasHeader the first twelve values are a title record. Any object
// that cannot be read fails the whole file.
Result<std::vector<ImportedObject>> readCsvObjects(const QString& text, bool hasHeader);

} // namespace stelvane::transfer
