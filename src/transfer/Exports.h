#pragma once

#include "platform/AppError.h"

#include <QString>
#include <vector>

// Writing a list to the files the other programs read: what each export
// writes where, and what it has to say afterwards.
namespace stelvane::transfer {

enum class ExportKind
{
    Tour,
    Palm,
    PocketStvl,
    Csv,
};

// The list path without its extension: the start of every export's path.
QString exportStem(const QString& listPath);

struct ExportResult
{
    std::vector<QString> files; // the paths written
    int leftOut = 0;            // objects a tour could not hold
    // The list was empty and the format cannot say so: nothing was written.
    bool emptyList = false;
};

// Reads the list and writes its export files beside it, each in
// Windows-1252 as a ReplacedFile: whole or not at all, an older file kept
// whole on a failure, its permissions kept, a read-only one refused.
Result<ExportResult> exportList(ExportKind kind, const QString& listPath);

// What the user is told about an empty list that was not exported.
QString emptyListText();

// The text the tour export's wait window shows when it is done.
QString tourPlacement(const QString& listPath, int leftOut);

} // namespace stelvane::transfer
