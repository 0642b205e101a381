#pragma once

#include "platform/AppError.h"

#include <QString>

// Reading exchange files into a list or into the user catalog. Each import
// adds the whole file or, when any part of it cannot be read or stored,
// nothing.
namespace stelvane::transfer {

Status importCsvIntoList(const QString& listPath, const QString& csvPath, bool hasHeader);
Status importCsvIntoUserCatalog(const QString& catalogPath, const QString& csvPath, bool hasHeader);
Status importTourIntoList(const QString& listPath, const QString& tourPath);

} // namespace stelvane::transfer
