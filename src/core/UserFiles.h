#pragma once

#include "platform/AppError.h"
#include "platform/Database.h"

#include <QString>

// The databases that users keep, bring and exchange: observing lists
// ("*.svl") and the user catalog. Anyone can send such a file, so each is
// opened only when its schema is the one the program makes; any other file
// is refused before anything in it runs or changes.
namespace stelvane {

// A list file with its table Objects.
Result<DatabasePtr> openListFile(const QString& path);
// The user catalog with its table UserObjects.
Result<DatabasePtr> openUserCatalog(const QString& path);

} // namespace stelvane
