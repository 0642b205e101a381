#include "platform/JetSql.h"

#include "platform/NumberRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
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

// Splits a text into alternating code and literal runs and applies fn to the
// code runs only.
template <typename Fn> QString mapCode(QStringView sql, Fn fn)
{
    QString out;
    QString code;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            out += fn(code);
            code.clear();
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = std::min(j + 1, sql.size());
            out += sql.mid(i, end - i);
            i = end;
        } else {
            code += c;
            ++i;
        }
    }
    out += fn(code);
    return out;
}

QString reorderBetween(const QString& code)
{
    static const QRegularExpression between(
        QStringLiteral("\\b(between)(\\s+)(-?\\s*[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)(\\s+)(and)"
                       "(\\s+)(-?\\s*[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = between.globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(code).mid(last, m.capturedStart() - last);
        QString low = m.captured(3);
        QString high = m.captured(7);
        if (numbers::val(low) > numbers::val(high))
            std::swap(low, high);
        out += m.captured(1) + m.captured(2) + low + m.captured(4) + m.captured(5) + m.captured(6) +
               high;
        last = m.capturedEnd();
    }
    out += QStringView(code).mid(last);
    return out;
}

QString translateCode(const QString& code)
{
    QString out = reorderBetween(code);
    out.replace(QLatin1Char('&'), QStringLiteral("||"));
    return out;
}

// Text columns that hold numbers sort by value: "9.1" before "10.2".
QString magnitudeByValue(const QString& sql)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    auto it = orderBy.globalMatch(sql);
    while (it.hasNext())
        at = it.next().capturedEnd();
    if (at < 0)
        return sql;
    static const QRegularExpression magnitude(QStringLiteral("(?<![(\\w.\\[\"])Magnitude\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString tail = sql.mid(at);
    tail.replace(magnitude, QStringLiteral("Val(Magnitude)"));
    return sql.left(at) + tail;
}

QString replaceAltitude(QStringView sql)
{
    QString out;
    qsizetype last = 0;
    const QString text = sql.toString();
    auto it = altitudePattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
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

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argText(argv[0]);
    const qsizetype start = std::max<qsizetype>(1, static_cast<qsizetype>(argNumber(argv[1])));
    qsizetype length = s.size();
    if (argc > 2)
        length = std::max<qsizetype>(0, static_cast<qsizetype>(argNumber(argv[2])));
    const QByteArray out = s.mid(start - 1, length).toUtf8();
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
    const QString withAltitude = replaceAltitude(jetSql);
    return magnitudeByValue(mapCode(withAltitude, translateCode));
}

bool registerFunctions(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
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
