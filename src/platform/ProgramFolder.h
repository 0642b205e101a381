#pragma once

#include <QString>

namespace stelvane {

// Answers every path the program builds from its own folders.
//
// The program folder holds the settings files and the default data folder.
// It is the executable's folder when that is writable (the build tree, a
// portable copy) or already holds Stelvane.ini (a portable copy made
// read-only, whose files are read where they are), else the per-user data
// location. The supplied read-only files are found beside the executable,
// else in ../share/stelvane.
class ProgramFolder
{
public:
    // Folders as found for the running executable.
    static ProgramFolder forRunningProgram();
    // Folders for an executable in programDir, perUserFolder being the
    // per-user data location (made when it is the one chosen).
    static ProgramFolder forProgramIn(const QString& programDir, const QString& perUserFolder);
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
    // Whether the program folder can be written now. When it cannot, the
    // program runs with what it read there (or the defaults) and reports
    // each write it cannot make.
    bool canWrite() const;

private:
    QString m_writable;
    QString m_supplied;
};

// A folder path that ends with exactly one "/" (an empty path stays empty).
QString withTrailingSlash(const QString& folder);

} // namespace stelvane
