#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace stelvane {

Status renameOver(const QString& finished, const QString& target)
{
    // rename() replaces an existing target atomically; QFile::rename would
    // need the old file removed first.
    if (std::rename(QFile::encodeName(finished).constData(),
                    QFile::encodeName(target).constData()) == 0)
        return std::nullopt;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    return AppError::make(
        AppError::PathAccess,
        QStringLiteral("Path/File access error: cannot replace %1 (%2)").arg(target, reason));
}

Status copyOver(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source))
        return AppError::make(AppError::FileNotFound,
                              QStringLiteral("File not found: %1").arg(source));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) ||
        !QFile(part).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther)) {
        QFile::remove(part);
        return AppError::make(
            AppError::PathAccess,
            QStringLiteral("Path/File access error: cannot write %1").arg(target));
    }
    Status renamed = renameOver(part, target);
    if (renamed)
        QFile::remove(part);
    return renamed;
}

} // namespace stelvane
