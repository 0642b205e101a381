#pragma once

#include <QString>
#include <array>
#include <span>

namespace stelvane::transfer {

// The peer programs know an object's kind by a number chosen from the first
// three letters of its type.
struct TypeCodeRule
{
    std::array<const char*, 7> prefixes; // unused places stay null
    const char* code;
};

// The code of the first rule that lists the type's first three letters (in
// capitals, blanks around the type removed); doubleCode for any category
// that begins with "double", otherCode when no rule matches.
inline QString typeCode(const QString& type, const QString& category,
                        std::span<const TypeCodeRule> rules, const char* doubleCode,
                        const char* otherCode)
{
    if (category.left(6).toUpper() == QLatin1String("DOUBLE"))
        return QString::fromLatin1(doubleCode);
    const QString prefix = type.trimmed().toUpper().left(3);
    for (const TypeCodeRule& rule : rules)
        for (const char* p : rule.prefixes)
            if (p && prefix == QLatin1String(p))
                return QString::fromLatin1(rule.code);
    return QString::fromLatin1(otherCode);
}

} // namespace stelvane::transfer
