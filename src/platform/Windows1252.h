#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Windows code page 1252, the character set of the files the program trades
// with Windows programs (and of RTF's \'hh escapes).
namespace stelvane::cp1252 {

// The character of a byte; the five bytes the code page leaves undefined
// give U+FFFD.
QChar toChar(unsigned char byte);
QString decode(const QByteArray& bytes);
// The text in Windows-1252; a character the code page lacks becomes "?".
QByteArray encode(const QString& text);

} // namespace stelvane::cp1252
