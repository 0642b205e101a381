/*
 * Converts between Windows-1252 bytes and Qt text one UTF-16 unit at a time. Bytes outside 0x80 to
 * 0x9F keep their value as the code point, and those inside go through kHigh. Encoding searches
 * kHigh in the other direction.
 */
#include "platform/Windows1252.h"

#include <array>

namespace stelvane::cp1252 {

namespace {

// 0x80 to 0x9F, where the code page differs from Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Codes below 0x80 and from 0xA0 to 0xFF pass through as the same byte, so 0xE9 gives byte 0xE9.
// Anything else is looked up in the 32 entries of kHigh. The U+FFFD entries are skipped, so U+FFFD
// itself never encodes to an undefined byte; it becomes "?".
char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0xFFFD && kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QChar toChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

QString decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += toChar(static_cast<unsigned char>(byte));
    return text;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the basic plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // 0xFFFF is in neither pass-through range nor in kHigh, so every surrogate, paired or
        // lone, gives one "?".
        out += encodeOne(c.isSurrogate() ? char16_t(0xFFFF) : c.unicode());
    }
    return out;
}

} // namespace stelvane::cp1252
