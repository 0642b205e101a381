#pragma once

#include "platform/AppError.h"

#include <QByteArrayView>
#include <QString>

// A small reader that turns an RTF document into its plain text: paragraphs,
// line breaks, tabs, special characters and Unicode escapes are kept; fonts,
// colours, pictures and other destinations are dropped. Enough for the
// licence text the program ships.
namespace stelvane::rtf {

QString toPlainText(QByteArrayView document);

// Reads an RTF file as plain text; a missing or unreadable file is reported
// as "File not found" or "Path/File access error".
Result<QString> readFile(const QString& path);

} // namespace stelvane::rtf
