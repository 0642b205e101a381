#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace stelvane {

namespace {

QString cleanFolder(const QString& folder)
{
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
    const QString exeDir = QCoreApplication::applicationDirPath();
    QString supplied = exeDir;
    const QString shared = QDir(exeDir).filePath(QStringLiteral("../share/stelvane"));
    if (!QFileInfo::exists(QDir(exeDir).filePath(QStringLiteral("Stelvane.mdb"))) &&
        QFileInfo::exists(QDir(shared).filePath(QStringLiteral("Stelvane.mdb"))))
        supplied = shared;

    QString writable = exeDir;
    if (!isWritableFolder(exeDir)) {
        writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(writable);
    }
    return ProgramFolder(writable, supplied);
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

QString withTrailingSlash(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString result = folder;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (result != QLatin1String("/"))
        result += QLatin1Char('/');
    return result;
}

} // namespace stelvane
