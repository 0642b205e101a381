#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace stelvane {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why an existing file may not be replaced, or nothing. A file without any
// write permission is marked read-only: that holds for the superuser too,
// whom access() lets write anything. A link that is to be written through
// is judged by the file it leads to (access() and QFileInfo follow it); one
// that is to be replaced stands in no file's way. A link that leads to no
// file for another reason than that its file is still to be made (a loop
// of links) has nothing to write through to: QSaveFile would put its new
// file in the link's place.
std::optional<QString> refusal(const QString& path, AtALink link)
{
    const QFileInfo info(path);
    if (info.isSymLink() && link == AtALink::ReplaceTheLink)
        return std::nullopt;
    if (!info.exists()) {
        struct stat followed;
        if (info.isSymLink() && ::stat(QFile::encodeName(path).constData(), &followed) != 0 &&
            errno != ENOENT)
            return systemReason(errno);
        return std::nullopt;
    }
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return systemReason(errno);
    if (info.isDir())
        return systemReason(EISDIR);
    if (!(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        return systemReason(EACCES);
    return std::nullopt;
}

// Why the temporary file beside path could not be made. QSaveFile says
// only "Unknown error" there; the folder, or the system's own error, says
// why (a missing folder, one without write permission, a full disk).
QString creationFailure(const QString& path, int openError, const QString& qtText)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return systemReason(errno);
    return openError != 0 ? systemReason(openError) : qtText;
}

} // namespace

ReplacedFile::ReplacedFile(const QString& path, AtALink link)
    : m_path(path), m_link(link), m_file(path)
{
    // Every write goes to the temporary file; the target is never written
    // in place, not even where no temporary file can be made.
    m_file.setDirectWriteFallback(false);
}

AppError ReplacedFile::failure(const QString& reason) const
{
    return AppError::make(AppError::PathAccess,
                          QStringLiteral("Path/File access error: cannot write %1 (%2)")
                              .arg(QFileInfo(m_path).fileName(), reason));
}

Status ReplacedFile::open()
{
    if (const auto refused = refusal(m_path, m_link))
        return failure(*refused);
    // QSaveFile writes through a link to the file it names (its temporary
    // file goes beside that file); to replace the link, the link goes first
    // and the new file takes its name.
    const QFileInfo info(m_path);
    QString written = m_path;
    if (info.isSymLink()) {
        if (m_link == AtALink::WriteThrough)
            written = info.symLinkTarget();
        else if (::unlink(QFile::encodeName(m_path).constData()) != 0)
            return failure(systemReason(errno));
    }
    // Unbuffered, every write reaches the system and one it cuts short is
    // seen; a buffered QSaveFile loses the failure of its last flush and
    // commits a file that a full disk cut short.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(creationFailure(written, errno, m_file.errorString()));
    m_writes.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return std::nullopt;
}

bool writeWhole(QFileDevice& file, const char* data, qint64 length)
{
    for (qint64 done = 0; done < length;) {
        const qint64 written = file.write(data + done, length - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

qint64 ReplacedFile::WholeWrites::writeData(const char* data, qint64 length)
{
    if (!reason.isEmpty())
        return -1;
    if (!writeWhole(m_file, data, length)) {
        reason = m_file.errorString();
        return -1;
    }
    return length;
}

Status ReplacedFile::commit()
{
    m_writes.close();
    // The first failed write says why; commit() would only say that the
    // file was not written.
    if (!m_writes.reason.isEmpty()) {
        cancel();
        return failure(m_writes.reason);
    }
    if (!m_file.commit())
        return failure(m_file.errorString());
    return std::nullopt;
}

void ReplacedFile::cancel()
{
    m_writes.close();
    if (!m_file.isOpen())
        return;
    // A cancelled commit removes the temporary file at once.
    m_file.cancelWriting();
    m_file.commit();
}

Status renameOver(const QString& finished, const QString& target)
{
    // rename() replaces an existing target atomically; QFile::rename would
    // need the old file removed first.
    if (std::rename(QFile::encodeName(finished).constData(),
                    QFile::encodeName(target).constData()) == 0)
        return std::nullopt;
    return AppError::make(AppError::PathAccess,
                          QStringLiteral("Path/File access error: cannot replace %1 (%2)")
                              .arg(target, systemReason(errno)));
}

Status replaceFile(const QString& path, const QByteArray& bytes, AtALink link)
{
    ReplacedFile file(path, link);
    if (Status failed = file.open())
        return failed;
    file.device().write(bytes);
    return file.commit();
}

Status copyOver(const QString& source, const QString& target)
{
    QFile from(source);
    if (!from.exists())
        return AppError::make(AppError::FileNotFound,
                              QStringLiteral("File not found: %1").arg(source));
    QByteArray bytes;
    if (from.open(QIODevice::ReadOnly))
        bytes = from.readAll();
    if (!from.isOpen() || from.error() != QFileDevice::NoError)
        return AppError::make(AppError::PathAccess,
                              QStringLiteral("Path/File access error: cannot read %1 (%2)")
                                  .arg(QFileInfo(source).fileName(), from.errorString()));
    return replaceFile(target, bytes);
}

} // namespace stelvane
