#pragma once

#include "platform/AppError.h"

#include <QSaveFile>
#include <QString>

namespace stelvane {

// A file the program writes for the user (an export, a new list, a PDF
// printout), written whole or not at all through QSaveFile: the new content
// goes to a temporary file beside the target and takes the target's place
// only when it is complete, so a failure leaves an older file whole and no
// temporary file behind. An existing file keeps its permissions; a new one
// gets those the umask allows.
//
// A file marked read-only (no write permission for anyone) is refused, also
// when the superuser could write it: QSaveFile alone would replace it and
// leave it writable.
//
// A symbolic link at the path is handled as the caller says. An export is
// a new file beside the others: the link is replaced by the new file, never
// written through, so nothing is written outside the folder the path names
// (the file the link named stays as it was). The program's own record
// files are the user's to place: a link there is written through, its
// target rewritten under the same rules and the link kept; a link that
// leads nowhere (a loop of links) is refused with the system's reason.
enum class AtALink
{
    ReplaceTheLink,
    WriteThrough,
};

class ReplacedFile
{
public:
    explicit ReplacedFile(const QString& path, AtALink link = AtALink::ReplaceTheLink);
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Starts the temporary file; refuses a file that may not be replaced.
    Status open();
    // Where the content goes between open() and commit(). A write the
    // system cuts short (a disk that fills) is carried on until it fails
    // with the system's reason, so that no file is put in place short.
    QIODevice& device() { return m_writes; }
    // Puts the finished file in place of the old one; the first failure of
    // any write since open() is reported here.
    Status commit();
    // Throws away what was written; the old file stays. Destroying the
    // object before commit() does the same.
    void cancel();

private:
    AppError failure(const QString& reason) const;

    // Hands every byte to the file, or keeps the reason it could not.
    class WholeWrites : public QIODevice
    {
    public:
        explicit WholeWrites(QSaveFile& file) : m_file(file) {}
        QString reason; // empty while every write went through

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 length) override;

    private:
        QSaveFile& m_file;
    };

    QString m_path;
    AtALink m_link;
    QSaveFile m_file;
    WholeWrites m_writes{m_file};
};

// Writes all of data to a file opened unbuffered, carrying on a write the
// system cuts short (a disk that fills) until it fails; false then, with the
// file's errorString() saying why. A buffered QSaveFile would lose the
// failure of its last flush and commit a file cut short.
bool writeWhole(QFileDevice& file, const char* data, qint64 length);

// Moves a finished temporary file over its target in one step, so that at
// every moment the target is either the old file whole or the new one: for
// a file another library writes by name (a database built with SQLite),
// where QSaveFile cannot hand it a device.
Status renameOver(const QString& finished, const QString& target);

// Writes the bytes to path as a ReplacedFile.
Status replaceFile(const QString& path, const QByteArray& bytes,
                   AtALink link = AtALink::ReplaceTheLink);

// Copies source over target as a ReplacedFile.
Status copyOver(const QString& source, const QString& target);

} // namespace stelvane
