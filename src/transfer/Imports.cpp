/*
 * Reads files chosen for import and appends their objects to a list or to the user catalog. Each
 * entry point reads the file through readImported, parses the whole text, and calls the append
 * only when parsing succeeded. A file that fails to read or parse therefore never reaches
 * appendToList or appendToUserCatalog.
 */
#include "transfer/Imports.h"

#include "transfer/CsvFiles.h"
#include "transfer/ListObjects.h"
#include "transfer/TextEncoding.h"
#include "transfer/TourFile.h"

#include <QFile>

namespace stelvane::transfer {

namespace {

// A file that cannot be read (gone since it was chosen, unreadable) is
// reported like one that cannot be understood.
Result<QString> readImported(const QString& path)
{
    QFile file(path);
    // Both an open failure and a read error become incorrectFileFormat, which the import dialogs
    // show as a warning instead of an error.
    if (!file.open(QIODevice::ReadOnly))
        return incorrectFileFormat();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return incorrectFileFormat();
    return decodeImported(bytes);
}

Result<std::vector<ImportedObject>> csvObjects(const QString& csvPath, bool hasHeader)
{
    auto text = readImported(csvPath);
    if (!text)
        return text.error();
    // With hasHeader, readCsvObjects takes the first twelve values as the title record, not as an
    // object.
    return readCsvObjects(text.value(), hasHeader);
}

} // namespace

Status importCsvIntoList(const QString& listPath, const QString& csvPath, bool hasHeader)
{
    auto objects = csvObjects(csvPath, hasHeader);
    if (!objects)
        return objects.error();
    // Reached only when every object of the file was read, so nothing is appended from a partly
    // readable file.
    return appendToList(listPath, objects.value());
}

Status importCsvIntoUserCatalog(const QString& catalogPath, const QString& csvPath, bool hasHeader)
{
    auto objects = csvObjects(csvPath, hasHeader);
    if (!objects)
        return objects.error();
    return appendToUserCatalog(catalogPath, objects.value());
}

Status importTourIntoList(const QString& listPath, const QString& tourPath)
{
    auto text = readImported(tourPath);
    if (!text)
        return text.error();
    // The tour text is decoded by the same decodeImported as a CSV file before it is parsed.
    auto objects = readTourFile(text.value());
    if (!objects)
        return objects.error();
    return appendToList(listPath, objects.value());
}

} // namespace stelvane::transfer
