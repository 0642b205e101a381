#include "platform/JetSql.h"

#include "platform/NumberRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace stelvane::jetsql {

namespace {

// The pieces of the altitude condition between the latitude (L) and
// sidereal time (S) texts. The order is L, L, S, L, L, S, L, L, S.
constexpr std::array<const char*, 10> kAltitudePieces = {
    "(Atn((Sin(",
    ") * Sin(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) + Cos(",
    ") * Cos(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) * Cos((",
    " - ((RAHour + RAMinute / 60) * 15)) * 0.017453)) / Sqr(-1*(Sin(",
    ") * Sin(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) + Cos(",
    ") * Cos(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) * Cos((",
    " - ((RAHour + RAMinute / 60) * 15)) * 0.017453)) * (Sin(",
    ") * Sin(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) + Cos(",
    ") * Cos(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) * Cos((",
    " - ((RAHour + RAMinute / 60) * 15)) * 0.017453)) + 1)) * 57.2958)",
};
constexpr int kAltitudePieceCount = static_cast<int>(kAltitudePieces.size());
// Which text follows piece i: 'L' or 'S'.
constexpr std::array<char, 9> kAltitudeSlots = {'L', 'L', 'S', 'L', 'L', 'S', 'L', 'L', 'S'};

const QRegularExpression& altitudePattern()
{
    static const QRegularExpression pattern = [] {
        const QString number = QStringLiteral("( ?-?[0-9.]+(?:E[-+]?[0-9]+)?)");
        QString text;
        bool haveL = false;
        bool haveS = false;
        for (int i = 0; i < kAltitudePieceCount; ++i) {
            text += QRegularExpression::escape(QString::fromLatin1(kAltitudePieces[i]));
            if (i < static_cast<int>(kAltitudeSlots.size())) {
                const bool isL = kAltitudeSlots[i] == 'L';
                bool& have = isL ? haveL : haveS;
                if (!have) {
                    text +=
                        (isL ? QStringLiteral("(?<L>") : QStringLiteral("(?<S>")) + number.mid(1);
                    have = true;
                } else {
                    text += isL ? QStringLiteral("\\g{L}") : QStringLiteral("\\g{S}");
                }
            }
        }
        return QRegularExpression(text);
    }();
    return pattern;
}

// Stands for every character of a literal, quotes included, in a masked
// text: no pattern of the translation matches it, so no rewrite can reach
// into a literal.
constexpr char16_t kMasked = u'\uFFFF';

// The text with every literal ('...' or "...", a doubled quote inside)
// masked, position for position, so that matches found in the mask can be
// cut from the text itself.
QString maskLiterals(QStringView sql)
{
    QString masked = sql.toString();
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar quote = sql[i];
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == quote) {
                if (j + 1 < sql.size() && sql[j + 1] == quote) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const qsizetype end = std::min(j + 1, sql.size());
        for (qsizetype k = i; k < end; ++k)
            masked[k] = QChar(kMasked);
        i = end;
    }
    return masked;
}

// Replaces the matches of pattern that start at or after from, found in the
// code only.
QString replaceInCode(const QString& sql, const QRegularExpression& pattern, const QString& with,
                      qsizetype from = 0)
{
    const QString masked = maskLiterals(sql);
    QString out;
    qsizetype last = 0;
    auto it = pattern.globalMatch(masked, from);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(sql).mid(last, m.capturedStart() - last);
        out += with;
        last = m.capturedEnd();
    }
    out += QStringView(sql).mid(last);
    return out;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The word (a name or a keyword) that starts at i, in lower case; empty when
// none starts there.
QString wordAt(const QString& masked, qsizetype i)
{
    if (i >= masked.size() || !(masked[i].isLetter() || masked[i] == QLatin1Char('_')))
        return {};
    if (i > 0 && isWordChar(masked[i - 1]))
        return {};
    qsizetype j = i;
    while (j < masked.size() && isWordChar(masked[j]))
        ++j;
    return masked.mid(i, j - i).toLower();
}

// Words that end the upper bound of a Between: what follows belongs to the
// enclosing condition or clause.
bool endsBound(const QString& word)
{
    static const QStringList words = {
        QStringLiteral("and"),     QStringLiteral("or"),     QStringLiteral("not"),
        QStringLiteral("xor"),     QStringLiteral("eqv"),    QStringLiteral("imp"),
        QStringLiteral("between"), QStringLiteral("is"),     QStringLiteral("in"),
        QStringLiteral("like"),    QStringLiteral("escape"), QStringLiteral("order"),
        QStringLiteral("group"),   QStringLiteral("having"), QStringLiteral("limit"),
        QStringLiteral("union"),   QStringLiteral("then"),   QStringLiteral("else"),
        QStringLiteral("when"),    QStringLiteral("end"),    QStringLiteral("asc"),
        QStringLiteral("desc"),    QStringLiteral("from"),   QStringLiteral("where")};
    return words.contains(word);
}

// Where an operand of a Between that starts at from ends: at the "And" that
// follows the lower bound, or at what ends the upper one. -1 when the text
// is not a complete Between.
qsizetype boundEnd(const QString& masked, qsizetype from, bool lower)
{
    int depth = 0;
    qsizetype i = from;
    while (i < masked.size()) {
        const QChar c = masked[i];
        if (const QString word = wordAt(masked, i); !word.isEmpty()) {
            if (depth == 0 && (lower ? word == QLatin1String("and") : endsBound(word)))
                return i;
            i += word.size();
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0)
                return lower ? -1 : i;
            --depth;
        } else if (c == QLatin1Char('[')) {
            // A bracketed name: its blanks and signs are no operators.
            const qsizetype close = masked.indexOf(QLatin1Char(']'), i);
            i = close < 0 ? masked.size() : close + 1;
            continue;
        } else if (depth == 0 && QStringView(u",;=<>!").contains(c)) {
            return lower ? -1 : i;
        }
        ++i;
    }
    return lower ? -1 : masked.size();
}

struct Span
{
    qsizetype start;
    qsizetype end;
};

Span trimmed(const QString& text, qsizetype start, qsizetype end)
{
    while (start < end && text[start].isSpace())
        ++start;
    while (end > start && text[end - 1].isSpace())
        --end;
    return {start, end};
}

bool isPlainNumber(QStringView text)
{
    static const QRegularExpression number(
        QStringLiteral("^[-+]?\\s*(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// Between takes its bounds in either order in the classic dialect, in
// SQLite only in ascending order. Two plain numbers are put in order here;
// any other bounds are ordered when the query runs, whole expression
// against whole expression.
QString orderBetweenBounds(const QString& sql)
{
    static const QRegularExpression between(QStringLiteral("\\bbetween\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString masked = maskLiterals(sql);
    QString out;
    qsizetype last = 0;
    auto it = between.globalMatch(masked);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() < last)
            continue; // inside a bound already written out
        const qsizetype andAt = boundEnd(masked, m.capturedEnd(), true);
        if (andAt < 0)
            continue;
        const qsizetype highFrom = andAt + 3;
        const qsizetype highEnd = boundEnd(masked, highFrom, false);
        const Span low = trimmed(sql, m.capturedEnd(), andAt);
        const Span high = trimmed(sql, highFrom, highEnd);
        if (low.start == low.end || high.start == high.end)
            continue;
        const QString lowText = sql.mid(low.start, low.end - low.start);
        const QString highText = sql.mid(high.start, high.end - high.start);
        QString lowOut = lowText;
        QString highOut = highText;
        if (isPlainNumber(lowText) && isPlainNumber(highText)) {
            if (numbers::val(lowText) > numbers::val(highText))
                std::swap(lowOut, highOut);
        } else {
            const QString both = lowText + QStringLiteral(", ") + highText;
            lowOut = QStringLiteral("min(") + both + QLatin1Char(')');
            highOut = QStringLiteral("max(") + both + QLatin1Char(')');
        }
        out += QStringView(sql).mid(last, low.start - last);
        out += lowOut;
        out += QStringView(sql).mid(low.end, high.start - low.end);
        out += highOut;
        last = high.end;
    }
    out += QStringView(sql).mid(last);
    return out;
}

// Text columns that hold numbers sort by value: "9.1" before "10.2".
QString magnitudeByValue(const QString& sql)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    auto it = orderBy.globalMatch(maskLiterals(sql));
    while (it.hasNext())
        at = it.next().capturedEnd();
    if (at < 0)
        return sql;
    static const QRegularExpression magnitude(QStringLiteral("(?<![(\\w.\\[\"])Magnitude\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return replaceInCode(sql, magnitude, QStringLiteral("Val(Magnitude)"), at);
}

QString concatenation(const QString& sql)
{
    static const QRegularExpression ampersand(QStringLiteral("&"));
    return replaceInCode(sql, ampersand, QStringLiteral("||"));
}

// The composed altitude condition is code with literals of its own
// ('1'); a match is taken only where it starts outside any literal, and
// then its quotes are exactly the condition's own.
QString replaceAltitude(QStringView sql)
{
    const QString text = sql.toString();
    const QString masked = maskLiterals(text);
    QString out;
    qsizetype last = 0;
    auto it = altitudePattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (masked[m.capturedStart()] == QChar(kMasked))
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QStringLiteral("altitude(%1, %2, RAHour, RAMinute, DecSign, DecDeg, DecMinute)")
                   .arg(m.captured(u"L").trimmed(), m.captured(u"S").trimmed());
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// ---- registered functions ----

QString argText(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

double argNumber(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return 0;
    default:
        return numbers::val(argText(v));
    }
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, argNumber(argv[0]));
}

template <double (*Op)(double)> void fnMath(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double r = Op(argNumber(argv[0]));
    if (std::isfinite(r))
        sqlite3_result_double(ctx, r);
    else
        sqlite3_result_null(ctx);
}

double atnOp(double x)
{
    return std::atan(x);
}
double sinOp(double x)
{
    return std::sin(x);
}
double cosOp(double x)
{
    return std::cos(x);
}
// A root of a slightly negative rounding residue is 0, not a failure.
double sqrOp(double x)
{
    return x < 0 && x > -1e-12 ? 0.0 : std::sqrt(x);
}

// A whole-number argument as the classic runtime takes it: halves to even.
// Values beyond any text's length are held at a bound that still says
// "past the end"; NaN and infinities give nullopt.
std::optional<qint64> wholeArgument(sqlite3_value* v)
{
    const double value = argNumber(v);
    if (!std::isfinite(value))
        return std::nullopt;
    constexpr double kBeyondAnyText = 1e15;
    return static_cast<qint64>(
        numbers::roundHalfEven(std::clamp(value, -kBeyondAnyText, kBeyondAnyText)));
}

// Mid(text, start[, length]): a start past the text gives "", a length past
// the rest gives the rest; a start below 1, a negative length or a value
// that is no finite number gives NULL.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const std::optional<qint64> start = wholeArgument(argv[1]);
    const std::optional<qint64> length =
        argc > 2 ? wholeArgument(argv[2]) : std::optional<qint64>(std::numeric_limits<int>::max());
    if (isNull(argv[0]) || !start || *start < 1 || !length || *length < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argText(argv[0]);
    const qint64 from = std::min<qint64>(*start - 1, s.size());
    const qint64 count = std::min<qint64>(*length, s.size() - from);
    const QByteArray out = s.mid(from, count).toUtf8();
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// SQLite calls like(pattern, value) for "value LIKE pattern".
void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(argText(argv[1]), argText(argv[0])) ? 1 : 0);
}

struct SiteTrig
{
    double latitude;
    double sinLat;
    double cosLat;
};

double altitudeFromTrig(double sinLat, double cosLat, double lst, double raHour, double raMinute,
                        double decSign, double decDeg, double decMinute)
{
    const double d = ((decDeg + decMinute / 60) * decSign) * 0.017453;
    const double h = (lst - ((raHour + raMinute / 60) * 15)) * 0.017453;
    const double x = sinLat * std::sin(d) + cosLat * std::cos(d) * std::cos(h);
    return std::asin(std::clamp(x, -1.0, 1.0)) * 57.2958;
}

void fnAltitude(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i : {0, 1, 2, 3, 5, 6})
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    // The sign column as the composed text reads it: Val(DecSign & '1').
    // "+", "-" and empty are read directly: this runs for every catalog row.
    double sign = 1;
    const int bytes = sqlite3_value_bytes(argv[4]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[4]));
    if (bytes == 1 && text[0] == '-')
        sign = -1;
    else if (!(bytes == 0 || (bytes == 1 && text[0] == '+')))
        sign = numbers::val(argText(argv[4]) + QLatin1Char('1'));
    // The site's latitude is the same for every row of a query: its sine and
    // cosine are kept with the statement.
    const double lat = argNumber(argv[0]);
    double sinLat = 0;
    double cosLat = 0;
    if (const auto* kept = static_cast<const SiteTrig*>(sqlite3_get_auxdata(ctx, 0));
        kept && kept->latitude == lat) {
        sinLat = kept->sinLat;
        cosLat = kept->cosLat;
    } else {
        sinLat = std::sin(lat);
        cosLat = std::cos(lat);
        // SQLite may free it at once; nothing here reads it afterwards.
        sqlite3_set_auxdata(ctx, 0, new SiteTrig{lat, sinLat, cosLat},
                            [](void* p) { delete static_cast<SiteTrig*>(p); });
    }
    sqlite3_result_double(ctx, altitudeFromTrig(sinLat, cosLat, argNumber(argv[1]),
                                                argNumber(argv[2]), argNumber(argv[3]), sign,
                                                argNumber(argv[5]), argNumber(argv[6])));
}

// Reads a "[...]" class at p[pi]; returns the index after it, or -1 when the
// bracket is not closed.
qsizetype matchClass(QStringView p, qsizetype pi, QChar c, bool& matched)
{
    qsizetype i = pi + 1;
    bool negate = false;
    if (i < p.size() && p[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    const QChar lc = c.toCaseFolded();
    while (i < p.size() && (first || p[i] != QLatin1Char(']'))) {
        first = false;
        const QChar lo = p[i].toCaseFolded();
        if (i + 2 < p.size() && p[i + 1] == QLatin1Char('-') && p[i + 2] != QLatin1Char(']')) {
            const QChar hi = p[i + 2].toCaseFolded();
            if (lc >= lo && lc <= hi)
                found = true;
            i += 3;
        } else {
            if (lc == lo)
                found = true;
            ++i;
        }
    }
    if (i >= p.size())
        return -1;
    matched = found != negate;
    return i + 1;
}

// Whether the single-character pattern item at p[pi] (not "*") matches c;
// next receives the index after the item.
bool itemMatches(QStringView p, qsizetype pi, QChar c, qsizetype& next)
{
    const QChar pc = p[pi];
    next = pi + 1;
    if (pc == QLatin1Char('?'))
        return true;
    if (pc == QLatin1Char('#'))
        return c.isDigit();
    if (pc == QLatin1Char('[')) {
        bool matched = false;
        const qsizetype after = matchClass(p, pi, c, matched);
        if (after >= 0) {
            next = after;
            return matched;
        }
        // An unclosed bracket stands for itself.
    }
    return c.toCaseFolded() == pc.toCaseFolded();
}

} // namespace

QString translate(QStringView jetSql)
{
    return magnitudeByValue(concatenation(orderBetweenBounds(replaceAltitude(jetSql))));
}

bool registerFunctions(sqlite3* db)
{
    // Direct-only: a view, trigger, index or check of a file cannot call
    // them, so a file's schema never runs the program's code.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    struct Fn
    {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    const Fn functions[] = {
        {"val", 1, fnVal},         {"atn", 1, fnMath<atnOp>}, {"sqr", 1, fnMath<sqrOp>},
        {"sin", 1, fnMath<sinOp>}, {"cos", 1, fnMath<cosOp>}, {"mid", 2, fnMid},
        {"mid", 3, fnMid},         {"like", 2, fnLike},       {"altitude", 7, fnAltitude},
    };
    for (const Fn& f : functions)
        if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            return false;
    return true;
}

double altitudeDegrees(double lat, double lst, double raHour, double raMinute, double decSign,
                       double decDeg, double decMinute)
{
    return altitudeFromTrig(std::sin(lat), std::cos(lat), lst, raHour, raMinute, decSign, decDeg,
                            decMinute);
}

QString altitudeCondition(const QString& latitudeText, const QString& siderealText)
{
    QString text;
    for (int i = 0; i < kAltitudePieceCount; ++i) {
        text += QString::fromLatin1(kAltitudePieces[i]);
        if (i < static_cast<int>(kAltitudeSlots.size()))
            text += kAltitudeSlots[i] == 'L' ? latitudeText : siderealText;
    }
    return text;
}

bool likeMatch(QStringView value, QStringView pattern)
{
    // Greedy matching that returns only to the last "*": time grows with
    // the text times the pattern, never exponentially, whatever is typed.
    qsizetype vi = 0;
    qsizetype pi = 0;
    qsizetype starPattern = -1;
    qsizetype starValue = 0;
    while (vi < value.size()) {
        qsizetype next = 0;
        if (pi < pattern.size() && pattern[pi] == QLatin1Char('*')) {
            starPattern = ++pi;
            starValue = vi;
        } else if (pi < pattern.size() && itemMatches(pattern, pi, value[vi], next)) {
            pi = next;
            ++vi;
        } else if (starPattern >= 0) {
            pi = starPattern;
            vi = ++starValue;
        } else {
            return false;
        }
    }
    while (pi < pattern.size() && pattern[pi] == QLatin1Char('*'))
        ++pi;
    return pi == pattern.size();
}

} // namespace stelvane::jetsql
