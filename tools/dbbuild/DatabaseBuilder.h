#pragma once

#include <QString>

namespace stelvane::dbbuild {

// Builds Stelvane.mdb, StelvaneTemplate.tmp and the empty user catalog
// StelvaneUserList.mdb in outputDir, and copies the user catalog into
// userListDir when that has none, from the tab-separated source tables
// in sourceDir (one file per table, named after it, a header line of the
// table's field names in its order; an empty field is a null). Every field
// is checked against its kind, range and length before it is stored, and the
// content as a whole against the Bright Star Catalogue extract
// BrightStars.tsv in sourceDir (HR stars no fainter than the catalogue
// allows), against placeholder positions, "-0.0" magnitudes, and Messier and
// Caldwell types the filter cannot select; a failed check names the row. Each
// file is written beside its target and renamed over it only when complete,
// so a failed build leaves the earlier files as they were. Returns an empty
// text on success, else what went wrong, naming the source file and line.
QString buildDatabases(const QString& sourceDir, const QString& outputDir,
                       const QString& userListDir);

} // namespace stelvane::dbbuild
