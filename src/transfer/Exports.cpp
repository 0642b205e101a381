/*
 * Turns a list file into the files of each export kind and writes them beside it. exportList reads
 * the list's objects and builds every file's text first: one HCT file for a tour, whatever
 * palmFiles returns for Palm, or one CSV file for CSV and PocketSTVL, each path starting from
 * exportStem. Only after all the texts are built does it write them, one by one. A set with no
 * files becomes emptyList instead of a write. tourPlacement and emptyListText supply the texts the
 * dialogs show afterwards.
 */
#include "transfer/Exports.h"

#include "platform/FileReplace.h"
#include "transfer/CsvFiles.h"
#include "transfer/PalmFile.h"
#include "transfer/TextEncoding.h"
#include "transfer/TourFile.h"

#include <QDir>
#include <QFileInfo>

namespace stelvane::transfer {

namespace {

// Every export file is encoded in Windows-1252 and written through replaceFile.
Status writeExportFile(const ExportFile& file)
{
    return replaceFile(file.path, toWindows1252(file.text));
}

} // namespace

QString exportStem(const QString& listPath)
{
    const QFileInfo info(listPath);
    // completeBaseName drops only the last suffix, and absolutePath makes a relative list path
    // absolute: "/data/My.list.txt" gives "/data/My.list".
    return QDir(info.absolutePath()).filePath(info.completeBaseName());
}

QString emptyListText()
{
    return QStringLiteral("The list is empty: there is nothing to export.");
}

QString tourPlacement(const QString& listPath, int leftOut)
{
    const QFileInfo info(listPath);
    return tourPlacementText(info.completeBaseName() + QStringLiteral(".hct"),
                             info.absolutePath() + QLatin1Char('/'), leftOut);
}

Result<ExportResult> exportList(ExportKind kind, const QString& listPath)
{
    auto objects = readListObjects(listPath);
    if (!objects)
        return objects.error();
    const QString stem = exportStem(listPath);
    ExportResult result;

    std::vector<ExportFile> files;
    switch (kind) {
    case ExportKind::Tour: {
        Result<TourText> tour = tourFileText(objects.value());
        if (!tour)
            return tour.error();
        result.leftOut = tour->leftOut;
        files.push_back({stem + QStringLiteral(".hct"), std::move(tour->text)});
        break;
    }
    case ExportKind::Palm: {
        Result<std::vector<ExportFile>> palm = palmFiles(objects.value(), stem);
        if (!palm)
            return palm.error();
        files = std::move(palm.value());
        break;
    }
    case ExportKind::PocketStvl:
    case ExportKind::Csv: {
        // An empty list gives no PocketSTVL file, so it ends as emptyList; the plain CSV is still
        // written, with its title line only.
        if (kind == ExportKind::PocketStvl && objects->empty())
            break;
        Result<QString> text = kind == ExportKind::Csv ? listCsvText(objects.value())
                                                       : pocketStvlText(objects.value());
        if (!text)
            return text.error();
        files.push_back({stem + QStringLiteral(".csv"), std::move(text.value())});
        break;
    }
    }
    // Only Palm (when palmFiles returns none) or PocketSTVL with an empty list reach here with no
    // files.
    if (files.empty()) {
        result.emptyList = true;
        return result;
    }
    // The first write that fails returns its error at once: files written before it stay on disk,
    // and no ExportResult is returned.
    for (const ExportFile& file : files) {
        if (Status failed = writeExportFile(file))
            return *failed;
        result.files.push_back(file.path);
    }
    return result;
}

} // namespace stelvane::transfer
