#pragma once

#include <QByteArray>
#include <QString>

// The character sets of the exchange files. The peer programs (the
// hand-control programs, the handhelds, spreadsheets on Windows) read
// Windows-1252; files coming in may be UTF-8 or Windows-1252.
namespace stelvane::transfer {

// The text in Windows-1252; a character the code page lacks becomes "?".
QByteArray toWindows1252(const QString& text);

// Bytes of an imported file: UTF-8 (a byte-order mark is dropped) when they
// are valid UTF-8, else Windows-1252.
QString decodeImported(const QByteArray& bytes);

} // namespace stelvane::transfer
