/*
 * Chooses and holds the two folders that the program's paths start from: a writable one for
 * settings and data, and one holding the supplied files. forProgramIn picks both starting from the
 * executable's folder. It falls back to ../share/stelvane for the supplied files and to the
 * per-user location for the writable one. The constructors store both folders absolute and
 * cleaned, and file, suppliedFile and defaultDataFolder join names onto them.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace stelvane {

namespace {

QString cleanFolder(const QString& folder)
{
    // Resolved against the current folder and cleaned, so "a/./b/.." becomes one absolute path
    // ending in "/a".
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool isWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

ProgramFolder ProgramFolder::forRunningProgram()
{
    return forProgramIn(QCoreApplication::applicationDirPath(),
                        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

ProgramFolder ProgramFolder::forProgramIn(const QString& programDir, const QString& perUserFolder)
{
    const QDir exeDir(programDir);
    QString supplied = programDir;
    const QString shared = exeDir.filePath(QStringLiteral("../share/stelvane"));
    // The shared folder wins only when the executable's folder lacks Stelvane.mdb and the shared
    // one has it.
    if (!QFileInfo::exists(exeDir.filePath(QStringLiteral("Stelvane.mdb"))) &&
        QFileInfo::exists(QDir(shared).filePath(QStringLiteral("Stelvane.mdb"))))
        supplied = shared;

    // An existing Stelvane.ini keeps even a read-only executable folder as the program folder.
    if (isWritableFolder(programDir) ||
        QFileInfo::exists(exeDir.filePath(QStringLiteral("Stelvane.ini"))))
        return ProgramFolder(programDir, supplied);
    // A folder that cannot be made is reported by the first write into it.
    QDir().mkpath(perUserFolder);
    return ProgramFolder(perUserFolder, supplied);
}

ProgramFolder::ProgramFolder(const QString& folder) : ProgramFolder(folder, folder) {}

ProgramFolder::ProgramFolder(const QString& writableFolder, const QString& suppliedFolder)
    : m_writable(cleanFolder(writableFolder)), m_supplied(cleanFolder(suppliedFolder))
{}

QString ProgramFolder::file(const QString& name) const
{
    return QDir(m_writable).filePath(name);
}

QString ProgramFolder::suppliedFile(const QString& name) const
{
    return QDir(m_supplied).filePath(name);
}

QString ProgramFolder::defaultDataFolder() const
{
    return withTrailingSlash(QDir(m_writable).filePath(QStringLiteral("Data")));
}

bool ProgramFolder::canWrite() const
{
    return isWritableFolder(m_writable);
}

QString withTrailingSlash(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString result = folder;
    // Strips trailing slashes but never the last character: "a//" becomes "a" and then "a/", while
    // "/" and "//" both end as "/".
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (result != QLatin1String("/"))
        result += QLatin1Char('/');
    return result;
}

} // namespace stelvane
