#pragma once

#include <QString>

namespace stelvane::dbbuild {

// Builds Stelvane.mdb, StelvaneTemplate.tmp and the empty user catalog
// StelvaneUserList.mdb in outputDir, and copies the user catalog into
// userListDir when that has none, from the tab-separated source tables
// in sourceDir (one file per table, named after it, a header line of field
// names; an empty field is a null). Each file is written beside its target
// and renamed over it only when complete. Returns an empty text on success,
// else what went wrong, naming the file.
QString buildDatabases(const QString& sourceDir, const QString& outputDir,
                       const QString& userListDir);

} // namespace stelvane::dbbuild
