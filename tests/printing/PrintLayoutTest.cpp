/*
 * Unit tests for the layout functions behind printing. They cover how one entry's fields become
 * printed text, how entries split into pages, the list title, the order and labels of plotted
 * objects, magnitude classes and pen widths, and the parsing of the copies field. No test draws or
 * opens a file.
 */
#include "printing/PrintLayout.h"

#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// Builds an entry with only its category and object number set; every other field keeps its
// default.
PrintEntry entry(const QString& category, const QString& objectNum)
{
    PrintEntry e;
    e.Category = category;
    e.ObjectNum = objectNum;
    return e;
}

} // namespace

TEST(PrintLayout, EntryLinesAsPrinted)
{
    // Each field is cut to its printed width: the type to 20 characters, the magnitude to 16 and
    // the info to 35. The name and constellation lose their blanks, and Double Star becomes Dbl *
    // with the number's leading blanks dropped.
    PrintEntry dbl = entry(QStringLiteral("Double Star"), QStringLiteral("       123"));
    dbl.Type = QStringLiteral("1234567890123456789012345");
    dbl.Magnitude = QStringLiteral("12345678901234567890");
    dbl.Info = QString(50, u'i');
    dbl.Name = QStringLiteral("  Albireo ");
    dbl.Constellation = QStringLiteral("Cyg ");
    dbl.position = {19, 30.7, QStringLiteral("+"), 27, 57.6};
    const EntryLines l = entryLines(dbl);
    EXPECT_EQ(l.object, QStringLiteral("Dbl * 123"));
    EXPECT_EQ(l.type, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(l.magnitude, QStringLiteral("1234567890123456"));
    EXPECT_EQ(l.info, QString(35, u'i'));
    EXPECT_EQ(l.name, QStringLiteral("Albireo"));
    EXPECT_EQ(l.raText, QStringLiteral("19h 30.7m"));
    EXPECT_EQ(l.decText, QStringLiteral("+27d 57.6m"));
    EXPECT_EQ(l.constellation, QStringLiteral("Cyg"));

    PrintEntry ngc = entry(QStringLiteral("NGC"), QStringLiteral("       224"));
    ngc.position = {0, 42.7, QStringLiteral("-"), 5, 23};
    EXPECT_EQ(entryLines(ngc).object, QStringLiteral("NGC 224"));
    // Whole minutes print without a decimal, so 23 gives 23m.
    EXPECT_EQ(entryLines(ngc).decText, QStringLiteral("-5d 23m"));
    // Null fields print as nothing.
    EXPECT_EQ(entryLines(PrintEntry{}).type, QString());
}

TEST(PrintLayout, PagesBreakOnlyBeforeAnEntryThatDoesNotFit)
{
    struct Case
    {
        size_t entries;
        int perPage;
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        {0, 15, {0}}, {15, 15, {15}}, {16, 15, {15, 1}}, {30, 15, {15, 15}}, {6, 5, {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<size_t> sizes;
        for (const auto& page : pagesOf(c.entries, c.perPage))
            sizes.push_back(page.size());
        EXPECT_EQ(sizes, c.sizes);
    }
    EXPECT_EQ(entriesPerPage(printstyle::Compact), 15);
    EXPECT_EQ(entriesPerPage(printstyle::Comments), 5);
}

TEST(PrintLayout, TitleIsTheFileNameWithoutItsExtension)
{
    EXPECT_EQ(listTitle(QStringLiteral("/data/Autumn.svl")), QStringLiteral("Autumn"));
    EXPECT_EQ(listTitle(QStringLiteral("/data/M.svl")), QStringLiteral("M"));
    EXPECT_EQ(listTitle(QStringLiteral("/data/Late.autumn.svl")), QStringLiteral("Late.autumn"));
}

TEST(PrintLayout, PlottedObjectsSortByLetterThenRightJustifiedNumber)
{
    std::vector<PlottedObject> objects;
    for (const auto& [category, number] :
         std::vector<std::pair<QString, QString>>{{"NGC", "       891"},
                                                  {"NGC", "98"},
                                                  {"Messier", "        31"},
                                                  {"NGC", "98"},
                                                  {"User", "123456789012345"}}) {
        const PrintEntry e = entry(category, number);
        // Each object's y is its insertion index, so the order of the two equal N 98 keys shows
        // whether sorting keeps the plotting order.
        objects.push_back({plottedLabel(e), plottedSortKey(e), 0, objects.size() * 1.0});
    }
    sortPlotted(objects);
    std::vector<QString> labels;
    for (const auto& o : objects)
        labels.push_back(o.label);
    EXPECT_EQ(labels, (std::vector<QString>{"M 31", "N 98", "N 98", "N 891", "U 123456789012345"}));
    EXPECT_LT(objects[1].y, objects[2].y) << "equal keys keep their plotting order";
    // The key is the category's first letter followed by the number right-justified. That is why
    // 98 sorts ahead of 891, although compared as plain text it would come after.
    EXPECT_EQ(plottedSortKey(entry(QStringLiteral("NGC"), QStringLiteral("98"))),
              QStringLiteral("N         98"));
}

TEST(PrintLayout, MagnitudeClassesAndPenWidths)
{
    struct Case
    {
        std::optional<double> magnitude;
        int expected;
    };
    // Each whole magnitude closes its class. Zero and below give 0, anything above 0 up to 1 gives
    // 1, and 3 gives 3. Anything above 3, or an unknown magnitude, gives 4.
    const Case cases[] = {{-1.4, 0}, {0, 0}, {0.5, 1}, {1, 1},
                          {2, 2},    {3, 3}, {3.2, 4}, {std::nullopt, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(magnitudeClass(c.magnitude), c.expected) << c.magnitude.value_or(99);
    // The width is the product rounded half to even: 11520 times 0.0004 is 4.608, which gives 5.
    EXPECT_EQ(penWidth(11520, 0.0004), 5); // 4.608
    EXPECT_EQ(penWidth(11250, 0.0004), 4); // 4.5 goes to the even 4
    EXPECT_EQ(penWidth(13750, 0.0004), 6); // 5.5 goes to the even 6
}

TEST(PrintLayout, CopiesAreWholeNumbersOfSixteenBits)
{
    struct Case
    {
        const char* text;
        std::optional<qint16> copies;
    };
    // Surrounding blanks, zero and negatives all parse. A value beyond 32767, an empty field,
    // letters or a fraction give no value.
    const Case cases[] = {{"1", 1},
                          {" 25 ", 25},
                          {"0", 0},
                          {"-2", -2},
                          {"32767", 32767},
                          {"32768", std::nullopt},
                          {"abc", std::nullopt},
                          {"", std::nullopt},
                          {"2.5", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(parseCopies(QString::fromLatin1(c.text)), c.copies) << c.text;
}
