/*
 * Checks the filter dialog's logic without any widgets. formOf builds a FilterForm from
 * FilterSettings, holding box texts and checks; readForm turns the form into readings, and
 * filterWhereClauses builds one WHERE clause per catalog from them. applyFilterForm is the OK
 * path: it reads the form, stores the settings, writes Filter.ini and replaces each catalog's
 * FilterWhere, or changes none of these when it fails. Further tests cover where the dialog's top
 * is placed and switching the filter on and off through a dialog callback.
 */
#include "filter/FilterCriteria.h"

#include "core/Catalogs.h"
#include "core/ProgramState.h"
#include "filter/FilterSwitch.h"
#include "platform/RecordSet.h"
#include "support/FixtureDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stelvane::filter {
namespace {

// Picks one catalog's clause from the per-catalog array by its index.
QString clauseOf(const std::array<QString, kCatalogCount>& clauses, Catalog c)
{
    return clauses[static_cast<size_t>(indexOf(c))];
}

// A failed read is reported and gives default readings, so the test can carry on.
FilterReadings readingsOf(const FilterForm& form)
{
    const auto read = readForm(form);
    EXPECT_TRUE(read.ok());
    return read.ok() ? read.value() : FilterReadings{};
}

std::array<QString, kCatalogCount> clausesOf(const FilterForm& form)
{
    return filterWhereClauses(readingsOf(form));
}

// Each test gets its own temporary folder for Filter.ini, plus default settings and start queries,
// which applyFilterForm updates in place.
class FilterOkTest : public ::testing::Test
{
protected:
    QString iniPath() const { return dir.filePath(QStringLiteral("Filter.ini")); }
    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    FilterOk ok(const FilterForm& form)
    {
        return applyFilterForm(form, iniPath(), settings, queries);
    }

    QTemporaryDir dir;
    FilterSettings settings;
    CatalogQueries queries = startCatalogQueries();
};

// The clauses a fresh Filter.ini gives, written out in full: two blanks
// after "between" and "and" come from the number form of 12 and 0.
TEST(FilterClauses, TheDefaultsGiveTheWrittenClauses)
{
    // With the defaults, each type term runs from 12 to 0. NGC and IC also count Cluster
    // Nebulosity as an open cluster, the user clause runs from 12 to -2, and the star catalog is
    // not filtered.
    const auto clauses = clausesOf(formOf(FilterSettings{}));
    const QString messier =
        QStringLiteral("WHERE (False or (Type = 'Galaxy' and val(Magnitude) between  12 and  0)"
                       " or (Type = 'Globular Cluster' and val(Magnitude) between  12 and  0)"
                       " or (Type = 'Open Cluster' and val(Magnitude) between  12 and  0)"
                       " or (Type = 'Planetary Nebula' and val(Magnitude) between  12 and  0)"
                       " or (Type = 'Nebula' and val(Magnitude) between  12 and  0))");
    const QString ngc = QStringLiteral(
        "WHERE (False or (Type = 'Galaxy' and val(Magnitude) between  12 and  0)"
        " or (Type = 'Globular Cluster' and val(Magnitude) between  12 and  0)"
        " or ((Type = 'Open Cluster' or Type = 'Cluster Nebulosity') and val(Magnitude) between "
        " 12 and  0)"
        " or (Type = 'Planetary Nebula' and val(Magnitude) between  12 and  0)"
        " or (Type = 'Nebula' and val(Magnitude) between  12 and  0))");
    EXPECT_EQ(clauseOf(clauses, Catalog::Messier), messier);
    EXPECT_EQ(clauseOf(clauses, Catalog::Caldwell), messier);
    EXPECT_EQ(clauseOf(clauses, Catalog::NGC), ngc);
    EXPECT_EQ(clauseOf(clauses, Catalog::IC), ngc);
    EXPECT_EQ(clauseOf(clauses, Catalog::DSO),
              QStringLiteral("WHERE (False or (val(Magnitude) between  12 and  0))"));
    EXPECT_EQ(clauseOf(clauses, Catalog::User),
              QStringLiteral("WHERE (val(Magnitude) between  12 and -2)"));
    // The doubles clause bounds three things: the first magnitude, the second magnitude (after the
    // comma) less the first, and the number in Info.
    EXPECT_EQ(clauseOf(clauses, Catalog::Doubles),
              QStringLiteral("WHERE (val(Magnitude) between  10 and -2) and "
                             "((Val(Mid(Magnitude, Instr(Magnitude, ',') + 1, 100)) - "
                             "Val(Magnitude)) between  0 and  10) and (val(Info) between  2 and  "
                             "30)"));
    EXPECT_EQ(clauseOf(clauses, Catalog::SAOStars), QStringLiteral("WHERE True"));
}

TEST(FilterClauses, UntickedTypesLeaveTheirClausesOut)
{
    FilterForm none = formOf(FilterSettings{});
    // With every type box cleared, each type-based catalog gets WHERE True and so is not filtered.
    for (Check c : {Check::Gal, Check::GC, Check::OC, Check::PN, Check::Neb})
        none.check(c) = false;
    const auto unfiltered = clausesOf(none);
    for (Catalog c :
         {Catalog::Messier, Catalog::Caldwell, Catalog::NGC, Catalog::IC, Catalog::DSO}) {
        SCOPED_TRACE(catalogInfo(c).caption);
        EXPECT_EQ(clauseOf(unfiltered, c), QStringLiteral("WHERE True"));
    }
    // The user and double-star clauses do not depend on the type boxes.
    const auto defaults = clausesOf(formOf(FilterSettings{}));
    EXPECT_EQ(clauseOf(unfiltered, Catalog::User), clauseOf(defaults, Catalog::User));
    EXPECT_EQ(clauseOf(unfiltered, Catalog::Doubles), clauseOf(defaults, Catalog::Doubles));

    FilterForm noGalaxy = formOf(FilterSettings{});
    noGalaxy.check(Check::Gal) = false;
    const auto clauses = clausesOf(noGalaxy);
    // DSO's only term hangs on the galaxy box, so clearing that box alone unfilters DSO.
    EXPECT_EQ(clauseOf(clauses, Catalog::DSO), QStringLiteral("WHERE True"));
    for (Catalog c : {Catalog::Messier, Catalog::Caldwell, Catalog::NGC, Catalog::IC}) {
        SCOPED_TRACE(catalogInfo(c).caption);
        const QString galaxy =
            QStringLiteral(" or (Type = 'Galaxy' and val(Magnitude) between  12 and  0)");
        // For the other catalogs only the galaxy term is removed from the default clause.
        EXPECT_EQ(clauseOf(clauses, c), QString(clauseOf(defaults, c)).remove(galaxy));
        EXPECT_FALSE(clauseOf(clauses, c).contains(QStringLiteral("Galaxy")));
    }
}

// Bounds are written from the box's number, never from its text.
TEST(FilterClauses, BoundsComeFromTheNumberNotTheText)
{
    // Reading stops at the first character that cannot continue a number, so 12,5 gives 12 and
    // everything after 3 is dropped. Blanks inside the number are skipped, &H reads hexadecimal,
    // and a text with no number gives 0. A positive bound is written with a leading blank, and a
    // fraction below one loses its zero.
    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {
        {"-2", "-2"},       {"0.5", " .5"},     {"12,5", " 12"},
        {"1e1", " 10"},     {"  7 .5", " 7.5"}, {"abc", " 0"},
        {"", " 0"},         {"&H10", " 16"},    {"3); DROP TABLE", " 3"},
        {"-0.25x", "-.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FilterForm form = formOf(FilterSettings{});
        form.box(Box::UserMagMin) = QString::fromLatin1(c.text);
        EXPECT_EQ(clauseOf(clausesOf(form), Catalog::User),
                  QStringLiteral("WHERE (val(Magnitude) between %1 and -2)")
                      .arg(QString::fromLatin1(c.written)));
    }
}

TEST(FilterClauses, StoredValuesShowInTheirBoxForm)
{
    // Stored floats show in their short form, so 0.1f shows as 0.1; untouched fields show their
    // defaults, such as 30 for DSSepMax.
    FilterSettings settings;
    settings.GalMax = 0.1f;
    settings.GalMin = 12.5f;
    settings.DSSepMin = -2;
    settings.MinAlt = 35;
    settings.NebOn = false;
    const FilterForm form = formOf(settings);
    EXPECT_EQ(form.box(Box::GalMax), QStringLiteral("0.1"));
    EXPECT_EQ(form.box(Box::GalMin), QStringLiteral("12.5"));
    EXPECT_EQ(form.box(Box::DSSepMin), QStringLiteral("-2"));
    EXPECT_EQ(form.box(Box::MinAlt), QStringLiteral("35"));
    EXPECT_EQ(form.box(Box::DSSepMax), QStringLiteral("30"));
    EXPECT_FALSE(form.check(Check::Neb));
    EXPECT_TRUE(form.check(Check::AltFilter));
}

// The magnitude bounds stand faintest first; the engine's between takes
// them in either order, so swapping a pair changes no row.
TEST(FilterClauses, BoundsInEitherOrderSelectTheSameRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
    std::vector<test::FixtureObject> rows;
    const char* types[] = {"Galaxy", "Open Cluster", "Nebula", "Double Star"};
    // Forty objects cycle through four types, with magnitudes rising from -1 in steps of 0.4 to
    // 14.6.
    for (int i = 0; i < 40; ++i) {
        test::FixtureObject o;
        // Object numbers are right-justified in ten characters, so sorting by ObjectNum follows
        // the number.
        o.objectNum = QStringLiteral("%1").arg(i + 1, 10);
        o.type = QString::fromLatin1(types[i % 4]);
        o.magnitude = QString::number(-1 + i * 0.4, 'f', 1);
        o.raHour = 1;
        o.raMinute = 0;
        o.decSign = QStringLiteral("+");
        o.decDeg = 10;
        o.decMinute = 0;
        rows.push_back(o);
    }
    test::writeCatalogDatabase(path, QStringLiteral("MessierObjects"), rows);
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());

    const auto countRows = [&](const FilterForm& form) {
        const QString where = clauseOf(clausesOf(form), Catalog::Messier);
        RecordSet set(db.value(), catalogQueryText(Catalog::Messier, where,
                                                   QStringLiteral("ORDER BY ObjectNum")));
        EXPECT_FALSE(set.requery().has_value()) << where.toStdString();
        QStringList numbers;
        for (int r = 0; r < set.recordCount(); ++r)
            numbers << set.value(r, QStringLiteral("ObjectNum")).toString();
        return numbers;
    };
    // Galaxies sit at -1, 0.6, 2.2 and so on in steps of 1.6, so the range 2 to 10 keeps 2.2, 3.8,
    // 5.4, 7.0 and 8.6; open clusters and nebulae each have seven magnitudes between 0 and 12.
    FilterForm ordinary = formOf(FilterSettings{});
    ordinary.box(Box::GalMin) = QStringLiteral("10");
    ordinary.box(Box::GalMax) = QStringLiteral("2");
    FilterForm swapped = ordinary;
    std::swap(swapped.box(Box::GalMin), swapped.box(Box::GalMax));
    const QStringList passed = countRows(ordinary);
    EXPECT_EQ(passed, countRows(swapped));
    // Galaxies from 2 to 10, open clusters and nebulae up to 12; never the
    // double stars, whose type is not ticked.
    EXPECT_EQ(passed.size(), 5 + 7 + 7);
}

TEST_F(FilterOkTest, TheAltitudeIsCheckedFirstEvenWhileItsBoxIsDisabled)
{
    // 80.5 is refused, even though it would round to 80, so the range is checked before rounding.
    // An accepted value is rounded half to even: 20.5 stores 20 and 21.5 stores 22. A text with no
    // number reads as 0 and is accepted.
    const struct
    {
        const char* text;
        bool accepted;
        qint16 stored;
    } cases[] = {
        {"80", true, 80}, {"0", true, 0},     {"80.5", false, 0}, {"-1", false, 0},
        {"90", false, 0}, {"20.5", true, 20}, {"21.5", true, 22}, {"12,5", true, 12},
        {"", true, 0},    {"abc", true, 0},
    };
    // Every case must give the same result with the altitude box on and off.
    for (bool altitudeOn : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (altitudeOn ? " on" : " off"));
            // The settings start each case at an altitude of 33, so a refused case can show that
            // 33 was kept.
            settings = FilterSettings{};
            settings.MinAlt = 33;
            FilterForm form = formOf(FilterSettings{});
            form.check(Check::AltFilter) = altitudeOn;
            form.box(Box::MinAlt) = QString::fromLatin1(c.text);
            const FilterOk result = ok(form);
            if (c.accepted) {
                EXPECT_EQ(result.outcome, FilterOk::Outcome::Applied);
                EXPECT_EQ(settings.MinAlt, c.stored);
                EXPECT_EQ(settings.AltFilterOn, altitudeOn);
            } else {
                EXPECT_EQ(result.outcome, FilterOk::Outcome::AltitudeRefused);
                EXPECT_EQ(settings.MinAlt, 33);
            }
        }
    }
    EXPECT_EQ(altitudeRefusal(), QStringLiteral("Please select a value between 0 and 80"));
}

TEST_F(FilterOkTest, OkStoresWritesAndReopensInTheBoxForm)
{
    // MinAlt 12.50 is stored rounded to 12, while GalMin keeps 12.5 and GalMax 1e1 becomes 10, as
    // the reopened form shows.
    FilterForm form = formOf(FilterSettings{});
    form.box(Box::MinAlt) = QStringLiteral("12.50");
    form.box(Box::GalMin) = QStringLiteral("12.50");
    form.box(Box::GalMax) = QStringLiteral("1e1");
    form.check(Check::PN) = false;
    form.box(Box::PNMin) = QStringLiteral("9.5"); // a disabled box is still stored
    ASSERT_EQ(ok(form).outcome, FilterOk::Outcome::Applied);

    EXPECT_EQ(queries[static_cast<size_t>(indexOf(Catalog::SAOStars))].FilterWhere,
              QStringLiteral("WHERE True"));
    EXPECT_EQ(queries[static_cast<size_t>(indexOf(Catalog::Messier))].FilterWhere,
              clauseOf(clausesOf(form), Catalog::Messier));
    // The settings read back from the file must equal those in memory.
    const auto written = readFilterSettings(iniPath());
    ASSERT_FALSE(written.error.has_value());
    EXPECT_EQ(written.values, settings);

    const FilterForm reopened = formOf(settings);
    EXPECT_EQ(reopened.box(Box::MinAlt), QStringLiteral("12"));
    EXPECT_EQ(reopened.box(Box::GalMin), QStringLiteral("12.5"));
    EXPECT_EQ(reopened.box(Box::GalMax), QStringLiteral("10"));
    EXPECT_EQ(reopened.box(Box::PNMin), QStringLiteral("9.5"));
    EXPECT_FALSE(reopened.check(Check::PN));
}

// A failing OK changes nothing: not the settings, not one clause, not the file.
TEST_F(FilterOkTest, AFailingOkChangesNothing)
{
    // A first successful OK gives a written file and clauses for later attempts to be compared
    // against.
    ASSERT_EQ(ok(formOf(FilterSettings{})).outcome, FilterOk::Outcome::Applied);
    const FilterSettings before = settings;
    const CatalogQueries queriesBefore = queries;
    const QByteArray fileBefore = iniBytes();

    const struct
    {
        Box box;
        const char* text;
    } tooLarge[] = {
        {Box::NebMin, "1e39"},      // beyond single precision when stored
        {Box::UserMagMax, "1e400"}, // beyond double precision when read
        {Box::MinAlt, "1e400"},
    };
    for (const auto& c : tooLarge) {
        SCOPED_TRACE(c.text);
        FilterForm form = formOf(FilterSettings{});
        // Clearing the galaxy box makes these clauses differ from the stored ones, so a failure
        // that still wrote its clauses would be caught.
        form.check(Check::Gal) = false;
        form.box(c.box) = QString::fromLatin1(c.text);
        const FilterOk result = ok(form);
        EXPECT_EQ(result.outcome, FilterOk::Outcome::Failed);
        EXPECT_EQ(result.error.number, AppError::Overflow);
        EXPECT_EQ(settings, before);
        EXPECT_EQ(iniBytes(), fileBefore);
        for (size_t i = 0; i < queries.size(); ++i)
            EXPECT_EQ(queries[i].FilterWhere, queriesBefore[i].FilterWhere);
    }

    // Filter.ini cannot be written: a directory stands in its place.
    QFile::remove(iniPath());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Filter.ini")));
    FilterForm form = formOf(FilterSettings{});
    form.check(Check::Gal) = false;
    EXPECT_EQ(ok(form).outcome, FilterOk::Outcome::Failed);
    EXPECT_EQ(settings, before);
    // The DSO clause, which clearing the galaxy box would change, is still the old one.
    EXPECT_EQ(queries[static_cast<size_t>(indexOf(Catalog::DSO))].FilterWhere,
              queriesBefore[static_cast<size_t>(indexOf(Catalog::DSO))].FilterWhere);
}

TEST(FilterTop, TheDialogStaysOnTheScreen)
{
    // Each expected top is top plus height less 5800, held between the third argument (0) and the
    // fourth less the fifth (16200 - 5430 = 10770). So 0 + 3000 - 5800 = -2800 becomes 0, and
    // 40000 + 9000 - 5800 = 43200 becomes 10770.
    const struct
    {
        qint64 top, height;
        int expected;
    } cases[] = {
        {1000, 9000, 4200},          // the caller's bottom edge less 5800
        {0, 3000, 0},                // above the screen: the top edge
        {40000, 9000, 16200 - 5430}, // a low caller on a tall desktop: no overflow
        {qint64{1} << 40, 9000, 16200 - 5430},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(filterTop(c.top, c.height, 0, 16200, 5430), c.expected);
    }
}

TEST(FilterSwitchTest, OnThroughTheDialogOffWithoutIt)
{
    // With the filter off, switchFilter calls the callback and turns the filter on only when the
    // callback leaves FilterCancelled cleared; otherwise it answers Cancelled.
    ProgramState state;
    int shown = 0;
    // Cancel, or a dialog closed without OK.
    EXPECT_EQ(switchFilter(state, [&] { ++shown; }), FilterSwitch::Cancelled);
    EXPECT_FALSE(state.FilterOn);
    EXPECT_TRUE(state.FilterCancelled);

    EXPECT_EQ(switchFilter(state,
                           [&] {
                               ++shown;
                               state.FilterCancelled = false;
                           }),
              FilterSwitch::On);
    EXPECT_TRUE(state.FilterOn);
    EXPECT_EQ(shown, 2);

    // With the filter on, switching turns it off and clears FilterCancelled without calling the
    // callback, so shown stays at 2.
    EXPECT_EQ(switchFilter(state, [&] { ++shown; }), FilterSwitch::Off);
    EXPECT_FALSE(state.FilterOn);
    EXPECT_FALSE(state.FilterCancelled);
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace stelvane::filter
