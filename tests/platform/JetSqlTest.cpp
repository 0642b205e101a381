/*
 * Tests jetsql, which rewrites Jet-style SQL into SQLite SQL: & for concatenation, Like with * and
 * ?, Between with bounds in either order, a bare ORDER BY Magnitude, and the composed altitude
 * condition. The tests rely on the dialect's functions (Val, Mid, Instr, Atn, Sqr) being available
 * on the connection. The fixture writes about twenty NGC objects into a catalog database and opens
 * it in Catalog mode. column() runs a statement, translated unless told otherwise, and returns its
 * first column as trimmed text. The altitude tests check the filter against plainAltitude, an
 * independent computation, at a site and sidereal time fixed by kLatRad and kLst.
 */
#include "platform/JetSql.h"

#include "platform/Database.h"
#include "platform/NumberRules.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace stelvane;
using stelvane::test::FixtureObject;

namespace {

// ObjectNum is right-justified to 10 characters, so object 1 is stored as nine spaces then 1, and
// queries match that padded text. The constellation is fixed and the seventh field is left null.
FixtureObject object(const char* num, QVariant name, const char* type, QVariant magnitude,
                     QVariant raH, QVariant raM, QVariant sign, QVariant decD, QVariant decM)
{
    return {QStringLiteral("NGC"),
            QString::fromLatin1(num).rightJustified(10),
            name,
            QString::fromLatin1(type),
            QStringLiteral("Orion"),
            magnitude,
            QVariant(),
            raH,
            raM,
            sign,
            decD,
            decM};
}

// About twenty objects spread over the sky, with nulls, an object at the
// zenith of the test site and a southern object with 0 degrees.
std::vector<FixtureObject> fixtureRows()
{
    return {
        object("1", QStringLiteral("alpha"), "Galaxy", QStringLiteral("9.1"), 0, 10,
               QStringLiteral("+"), 20, 0),
        object("2", QStringLiteral("Beta"), "Galaxy", QStringLiteral("10.2"), 1, 30,
               QStringLiteral("+"), 45, 30),
        object("3", QStringLiteral("gamma Nebula"), "Nebula", QStringLiteral("4"), 2, 0,
               QStringLiteral("-"), 10, 0),
        object("4", QStringLiteral("Delta"), "Open Cluster", QStringLiteral("6.5"), 3, 15,
               QStringLiteral("-"), 0, 30),
        object("5", QVariant(), "Globular Cluster", QVariant(), 4, 45, QStringLiteral("+"), 5, 0),
        object("6", QStringLiteral("Zenith"), "Planetary Nebula", QStringLiteral("8"), 6, 0,
               QStringLiteral("+"), 26, 20),
        object("7", QStringLiteral("epsilon"), "Galaxy", QStringLiteral("11.9"), 7, 20,
               QStringLiteral("-"), 40, 0),
        object("8", QStringLiteral("Zeta Nebula"), "Nebula", QStringLiteral("12"), 8, 0,
               QStringLiteral("+"), 70, 0),
        object("9", QStringLiteral("eta"), "Galaxy", QStringLiteral("0"), 9, 40,
               QStringLiteral("-"), 70, 0),
        object("10", QStringLiteral("theta"), "Open Cluster", QStringLiteral("3.3"), 10, 0,
               QStringLiteral("+"), 89, 59),
        object("11", QStringLiteral("iota"), "Galaxy", QStringLiteral("13"), 12, 0,
               QStringLiteral("+"), 0, 0),
        object("12", QStringLiteral("kappa"), "Nebula", QStringLiteral("5"), 14, 30,
               QStringLiteral("-"), 25, 0),
        object("13", QStringLiteral("lambda"), "Galaxy", QStringLiteral("7.7"), 16, 0,
               QStringLiteral("+"), 30, 0),
        object("14", QStringLiteral("mu"), "Globular Cluster", QStringLiteral("5.8"), 18, 0,
               QStringLiteral("-"), 60, 0),
        object("15", QStringLiteral("nu"), "Galaxy", QStringLiteral("8.8"), 20, 0,
               QStringLiteral("+"), 10, 0),
        object("16", QStringLiteral("xi"), "Open Cluster", QStringLiteral("6"), 22, 0,
               QStringLiteral("-"), 5, 0),
        object("17", QStringLiteral("omicron"), "Galaxy", QStringLiteral("9.5"), 5, 35.3,
               QStringLiteral("-"), 5, 23),
        object("18", QStringLiteral("pi"), "Nebula", QStringLiteral("10"), 6, 30,
               QStringLiteral("+"), 0, 10),
        object("19", QStringLiteral("rho"), "Galaxy", QStringLiteral("2"), 23, 59.9,
               QStringLiteral("-"), 89, 0),
        object("20", QStringLiteral("sigma"), "Galaxy", QStringLiteral("11"), QVariant(),
               QVariant(), QVariant(), QVariant(), QVariant()),
    };
}

// The altitude as the condition's formula gives it, computed independently.
double plainAltitude(double latRad, double lstDeg, const FixtureObject& o)
{
    // DecSign holds '+' or '-'; anything else counts as north.
    const double sign = o.decSign.toString() == QLatin1String("-") ? -1 : 1;
    // Degrees and minutes become radians with the same 0.017453 factor the composed condition
    // uses, so both round alike.
    const double d = (o.decDeg.toDouble() + o.decMinute.toDouble() / 60) * sign * 0.017453;
    // Hour angle in radians: the sidereal time in degrees minus the RA in degrees (hours * 15).
    const double h = (lstDeg - (o.raHour.toDouble() + o.raMinute.toDouble() / 60) * 15) * 0.017453;
    const double x = std::sin(latRad) * std::sin(d) + std::cos(latRad) * std::cos(d) * std::cos(h);
    // Clamped so that rounding just past ±1 near the zenith cannot make asin return NaN; the
    // result is in degrees.
    return std::asin(std::clamp(x, -1.0, 1.0)) * 57.2958;
}

class JetSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Stelvane.mdb"));
        test::writeCatalogDatabase(path, QStringLiteral("NGCObjects"), fixtureRows());
        auto opened = Database::open(path, Database::Mode::Catalog);
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        db = opened.value();
    }

    // Runs a query and returns the first column of every row, as text.
    QStringList column(const QString& sql, bool translate = true)
    {
        QSqlQuery q(db->connection());
        const QString text = translate ? jetsql::translate(sql) : sql;
        // On failure, the text sent and the driver's error are printed, which shows what the
        // translation produced.
        EXPECT_TRUE(q.exec(text)) << text.toStdString() << "\n"
                                  << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString().trimmed();
        return out;
    }

    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
};

// 26° 20′ in radians.
const double kLatRad = (26 + 20.0 / 60) * 0.017453;
// Object 6 is at RA 6h 0m, and 6 * 15 = 90 equals kLst. Its declination of +26° 20′ equals the
// latitude, so its altitude is 90.
const double kLst = 90; // puts RA 6h on the meridian: object 6 is at the zenith

// numbers::strForm gives the number as the filters write it into the condition text.
QString latText()
{
    return numbers::strForm(kLatRad);
}
QString lstText()
{
    return numbers::strForm(kLst);
}

} // namespace

TEST_F(JetSqlTest, AltitudeConditionIsComposedAsTheFiltersWriteIt)
{
    // L and S are only text spliced into the condition; the expected string shows each appears
    // verbatim, leading space included.
    const QString L = QStringLiteral(" .459593");
    const QString S = QStringLiteral(" 77.66");
    // The shape is Atn(X / Sqr(-1*X*X + 1)) * 57.2958, the arcsine of X in degrees, with X =
    // sin(lat) sin(dec) + cos(lat) cos(dec) cos(hour angle) written out three times.
    const QString expected =
        QStringLiteral("(Atn((Sin(") + L +
        QStringLiteral(") * Sin(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453)") +
        QStringLiteral(" + Cos(") + L +
        QStringLiteral(") * Cos(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453)") +
        QStringLiteral(" * Cos((") + S +
        QStringLiteral(" - ((RAHour + RAMinute / 60) * 15)) * 0.017453)) / Sqr(-1*(Sin(") + L +
        QStringLiteral(")") +
        QStringLiteral(
            " * Sin(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) + Cos(") +
        L + QStringLiteral(")") +
        QStringLiteral(
            " * Cos(((DecDeg + DecMinute / 60) * Val(DecSign & '1')) * 0.017453) * Cos((") +
        S + QStringLiteral(" - ((RAHour + RAMinute / 60) * 15)) * 0.017453)) * (Sin(") + L +
        QStringLiteral(") * Sin(((DecDeg + DecMinute / 60)") +
        QStringLiteral(" * Val(DecSign & '1')) * 0.017453) + Cos(") + L +
        QStringLiteral(") * Cos(((DecDeg + DecMinute / 60) * Val(DecSign & '1'))") +
        QStringLiteral(" * 0.017453) * Cos((") + S +
        QStringLiteral(" - ((RAHour + RAMinute / 60) * 15)) * 0.017453)) + 1)) * 57.2958)");
    EXPECT_EQ(jetsql::altitudeCondition(L, S), expected);
    // translate recognises the whole composed expression and replaces it with one altitude() call,
    // without the numbers' leading spaces.
    EXPECT_EQ(
        jetsql::translate(expected),
        QStringLiteral("altitude(.459593, 77.66, RAHour, RAMinute, DecSign, DecDeg, DecMinute)"));
}

TEST_F(JetSqlTest, AltitudeFilterReturnsTheObjectsAboveTheLimit)
{
    const QString condition = jetsql::altitudeCondition(latText(), lstText());
    // Limits from the horizon up to near the zenith; object 6 is above every one of them.
    for (int limit : {0, 20, 45, 80}) {
        SCOPED_TRACE(limit);
        const QString where = QStringLiteral("SELECT ObjectNum FROM NGCObjects WHERE True and ") +
                              condition + QStringLiteral(" >= ") + numbers::strForm(limit) +
                              QStringLiteral(" ORDER BY ObjectNum");
        std::set<QString> expected;
        // Object 20 has no RA or Dec and is never expected.
        for (const FixtureObject& o : fixtureRows())
            if (!o.raHour.isNull() && plainAltitude(kLatRad, kLst, o) >= limit)
                expected.insert(o.objectNum.toString().trimmed());

        const QStringList translated = column(where);
        EXPECT_EQ(std::set<QString>(translated.begin(), translated.end()), expected);
        EXPECT_TRUE(translated.contains(QStringLiteral("6"))) << "the object at the zenith";

        // Run literally, the composed text gives the same rows, except that
        // an object exactly at the zenith may drop out (a division by zero).
        QString literal = where;
        // In SQLite & is bitwise AND, so the untranslated text needs || for DecSign & '1' to
        // concatenate.
        literal.replace(QLatin1Char('&'), QStringLiteral("||"));
        QStringList raw = column(literal, false);
        std::set<QString> rawSet(raw.begin(), raw.end());
        // Object 6 is added back regardless, so the sets compare equal whether or not the literal
        // run kept it.
        rawSet.insert(QStringLiteral("6"));
        EXPECT_EQ(rawSet, expected);
    }
}

TEST_F(JetSqlTest, BetweenTakesItsBoundsInEitherOrder)
{
    const auto rows = [this](const char* where) {
        return column(QStringLiteral("SELECT ObjectNum FROM NGCObjects WHERE %1 ORDER BY ObjectNum")
                          .arg(QString::fromLatin1(where)));
    };
    // Galaxies with magnitude 0 to 12 are objects 1, 2, 7, 9, 13, 15, 17, 19 and 20, nine in all;
    // object 11, at 13, is outside.
    const QStringList descending = rows("(Type = 'Galaxy' and val(Magnitude) between  12 and  0)");
    const QStringList ascending = rows("(Type = 'Galaxy' and val(Magnitude) between  0 and  12)");
    EXPECT_EQ(descending, ascending);
    EXPECT_EQ(descending.size(), 9);
    EXPECT_EQ(rows("(val(Magnitude) between  12 and -2)"),
              rows("(val(Magnitude) between -2 and  12)"));

    // Bounds that are expressions are ordered whole, never by their leading
    // number ("12 And 2 * 3" is not "2 And 12 * 3").
    const QStringList sixToTwelve = rows("val(Magnitude) Between 6 And 12");
    ASSERT_EQ(sixToTwelve.size(), 12);
    // Each form has a reversed or expression bound, or a trailing And/Or clause that must not be
    // taken into the bound.
    for (const char* where :
         {"val(Magnitude) Between 12 And 2 * 3", "val(Magnitude) Between 2 * 3 And 12",
          "val(Magnitude) Between Val('12') And (6) and Type <> 'x'",
          "val(Magnitude) Between 12 And Val('6' & '') Or Name = 'nobody'",
          "(val(Magnitude) Between Sqr(144) And 6)"}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(rows(where), sixToTwelve);
    }
    // Two plain numbers are put in order in the text itself.
    EXPECT_EQ(jetsql::translate(u"x Between 12 And -2 and y = 1"),
              QStringLiteral("x Between -2 And 12 and y = 1"));
}

// Names and notes are free text: whatever a literal holds reaches SQLite
// byte for byte, and the query still finds its row.
TEST_F(JetSqlTest, NothingInsideALiteralIsRewritten)
{
    // Each literal holds text that would be rewritten outside quotes: &, *, order by, between,
    // doubled quotes and a piece of the altitude expression.
    const char* literals[] = {
        "'a & b'",
        "'*nebula*'",
        "'order by magnitude'",
        "'Order By Name, Magnitude'",
        "'between 12 and 2 * 3'",
        "'it''s & between 9 and 1 order by magnitude'",
        "'(Atn((Sin(0.4) & ''1'''",
    };
    for (const char* literal : literals) {
        const QString text = QString::fromLatin1(literal);
        SCOPED_TRACE(literal);
        // The literal appears three times: selected, compared with Name and used as a sort key.
        // Object 1 matches through ObjectNum, so exactly one row comes back.
        const QString sql = QStringLiteral("SELECT %1 FROM NGCObjects WHERE Name = %1 OR "
                                           "ObjectNum = '         1' ORDER BY Magnitude, %1")
                                .arg(text);
        const QString translated = jetsql::translate(sql);
        // The translation keeps every occurrence of the literal.
        EXPECT_EQ(translated.count(text), sql.count(text)) << translated.toStdString();
        // SQLite returns the literal without its quotes and with each '' reduced to '.
        QString expected = text.mid(1, text.size() - 2);
        expected.replace(QStringLiteral("''"), QStringLiteral("'"));
        EXPECT_EQ(column(sql), QStringList{expected});
    }
    // Double-quoted text is left alone too, while the & outside it becomes ||.
    EXPECT_EQ(jetsql::translate(u"Name = \"x & y\" & 'z'"),
              QStringLiteral("Name = \"x & y\" || 'z'"));
    EXPECT_EQ(jetsql::translate(u"SELECT Name FROM T WHERE Info = 'order by magnitude'"),
              QStringLiteral("SELECT Name FROM T WHERE Info = 'order by magnitude'"));
}

TEST_F(JetSqlTest, MidKeepsWithinTheText)
{
    // Mid takes a 1-based start and an optional length. A start past the end or very large gives
    // empty text. A start below 1, a negative length, an infinite argument (1e999 overflows) or
    // NULL text gives NULL. Halves round to even: 2.5 takes the 2nd character and 3.5 the 4th.
    const struct
    {
        const char* call;
        QVariant result; // null for NULL
    } cases[] = {
        {"Mid('abcdef', 2, 2)", QStringLiteral("bc")},
        {"Mid('abcdef', 3)", QStringLiteral("cdef")},
        {"Mid('abcdef', 7)", QStringLiteral("")},
        {"Mid('abcdef', 1e300)", QStringLiteral("")},
        {"Mid('abcdef', 3, 1e300)", QStringLiteral("cdef")},
        {"Mid('abcdef', 5, 10)", QStringLiteral("ef")},
        {"Mid('abcdef', 2.5, 1)", QStringLiteral("b")},
        {"Mid('abcdef', 3.5, 1)", QStringLiteral("d")},
        {"Mid('abcdef', 2, 0)", QStringLiteral("")},
        {"Mid('abcdef', 0)", QVariant()},
        {"Mid('abcdef', -1e300)", QVariant()},
        {"Mid('abcdef', 2, -1)", QVariant()},
        {"Mid('abcdef', 1e999)", QVariant()},
        {"Mid('abcdef', 1, 1e999)", QVariant()},
        {"Mid('abcdef', -1e999)", QVariant()},
        {"Mid(NULL, 1)", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        QSqlQuery q(db->connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ") + QString::fromLatin1(c.call)))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        // Nullness is compared first, since a null and an empty string both read as empty text.
        EXPECT_EQ(q.value(0).isNull(), c.result.isNull());
        if (!c.result.isNull()) {
            EXPECT_EQ(q.value(0).toString(), c.result.toString());
        }
    }
}

TEST_F(JetSqlTest, DialectFunctionsWork)
{
    // DecSign & '1' joins the sign and 1, so object 3's '-' gives '-1', which Val turns into the
    // number -1.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT DecSign & '1' FROM NGCObjects WHERE ObjectNum = '         3'")),
              QStringList{QStringLiteral("-1")});
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT Val(DecSign & '1') FROM NGCObjects WHERE ObjectNum = '         3'")),
              QStringList{QStringLiteral("-1")});
    // Like with * wildcards ignores case: gamma Nebula and Zeta Nebula both match *nebula*.
    EXPECT_EQ(
        column(QStringLiteral(
            "SELECT ObjectNum FROM NGCObjects WHERE Name Like '*nebula*' ORDER BY ObjectNum")),
        (QStringList{QStringLiteral("3"), QStringLiteral("8")}));
    // Instr finds the comma at position 5, so Mid from 6 gives the text after it.
    EXPECT_EQ(column(QStringLiteral("SELECT Mid('12.5,8.1', Instr('12.5,8.1', ',') + 1, 100)")),
              QStringList{QStringLiteral("8.1")});
    // Atn(1) is π/4, so four times it starts 3.14159.
    EXPECT_EQ(column(QStringLiteral("SELECT Atn(1) * 4")).value(0).left(7),
              QStringLiteral("3.14159"));
    EXPECT_EQ(column(QStringLiteral("SELECT Sqr(16)")), QStringList{QStringLiteral("4")});
}

TEST_F(JetSqlTest, TextSortsWithoutRegardToCaseAndMagnitudeByValue)
{
    // Text compares without regard to case: alpha, Beta, Delta, gamma Nebula in that order, and
    // 'GALAXY' matches 'Galaxy'.
    const QStringList names =
        column(QStringLiteral("SELECT Name FROM NGCObjects WHERE Name In ('alpha', 'Beta', 'gamma "
                              "Nebula', 'Delta') ORDER BY Name"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"),
                                  QStringLiteral("Delta"), QStringLiteral("gamma Nebula")}));
    // Magnitude is stored as text yet sorts by value: 4, 9.1, 10.2, where text order would put
    // 10.2 first.
    const QStringList mags =
        column(QStringLiteral("SELECT Magnitude FROM NGCObjects WHERE Magnitude In ('9.1', '10.2', "
                              "'4') ORDER BY Magnitude"));
    EXPECT_EQ(mags,
              (QStringList{QStringLiteral("4"), QStringLiteral("9.1"), QStringLiteral("10.2")}));
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT ObjectNum FROM NGCObjects WHERE Type = 'GALAXY' and Name = 'BETA'")),
              QStringList{QStringLiteral("2")});
}

TEST(JetLike, ManyStarsStayFast)
{
    // Typed patterns reach this matcher; a backtracking one would take
    // practically forever here.
    const QString value(4000, QLatin1Char('a'));
    // The value has no b, so there is no match.
    EXPECT_FALSE(jetsql::likeMatch(value, u"*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(jetsql::likeMatch(value + QLatin1Char('b'), u"*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(JetSqlTranslate, OnlyABareMagnitudeColumnSortsByValue)
{
    // Only an unqualified Magnitude sort key is wrapped in Val; a qualified column, or one already
    // inside Val, is left as written.
    EXPECT_EQ(jetsql::translate(u"SELECT * FROM MapStars ORDER BY Magnitude DESC"),
              QStringLiteral("SELECT * FROM MapStars ORDER BY Val(Magnitude) DESC"));
    EXPECT_EQ(jetsql::translate(u"SELECT * FROM MapStars ORDER BY MapStars.Magnitude"),
              QStringLiteral("SELECT * FROM MapStars ORDER BY MapStars.Magnitude"));
    EXPECT_EQ(jetsql::translate(u"SELECT * FROM T ORDER BY Val(Magnitude), Name"),
              QStringLiteral("SELECT * FROM T ORDER BY Val(Magnitude), Name"));
}

TEST(JetLike, MatchesTheClassicWildcards)
{
    // Jet wildcards: * matches any run, ? one character and # one digit; [a-c] is a range and
    // [!a-c] its negation. An unclosed [ is taken literally, and matching ignores case.
    const struct
    {
        const char16_t* value;
        const char16_t* pattern;
        bool matches;
    } cases[] = {
        {u"Orion Nebula", u"*nebula*", true},
        {u"Orion Nebula", u"*nebula", true},
        {u"Orion Nebula", u"nebula*", false},
        {u"M42", u"M##", true},
        {u"M4a", u"M##", false},
        {u"abc", u"a?c", true},
        {u"abc", u"[a-c]bc", true},
        {u"dbc", u"[!a-c]bc", true},
        {u"[x", u"[x", true},
        {u"Albireo, beta Cyg", u"*beta Cyg,*", false},
        {u"", u"*", true},
        {u"Sirius", u"sirius", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.pattern).toStdString());
        EXPECT_EQ(jetsql::likeMatch(c.value, c.pattern), c.matches);
    }
}
