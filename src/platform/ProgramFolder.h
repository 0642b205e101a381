#pragma once

#include <QString>

namespace stelvane {

// Answers every path the program builds from its own folders.
//
// The program folder holds the settings files and the default data folder.
// It is the executable's folder when that is writable (the build tree, a
// portable copy), else the per-user data location. The supplied read-only
// files are found beside the executable, else in ../share/stelvane.
class ProgramFolder
{
public:
    // Folders as found for the running executable.
    static ProgramFolder forRunningProgram();
    // Both folders in one place (tests, portable copies).
    explicit ProgramFolder(const QString& folder);
    ProgramFolder(const QString& writableFolder, const QString& suppliedFolder);

    // The folder that holds Stelvane.ini, Filter.ini, STVLMRU.dat and Data/.
    QString path() const { return m_writable; }
    // A file of the program folder (settings and recent lists).
    QString file(const QString& name) const;
    // A file supplied with the program (databases, licence, help page).
    QString suppliedFile(const QString& name) const;
    // The default data folder, ending with "/".
    QString defaultDataFolder() const;

private:
    QString m_writable;
    QString m_supplied;
};

// A folder path that ends with exactly one "/" (an empty path stays empty).
QString withTrailingSlash(const QString& folder);

} // namespace stelvane
