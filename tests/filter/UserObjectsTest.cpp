/*
 * Checks how the user-object field rules turn typed text into stored text, and how the editor
 * moves through, adds, stores, abandons and deletes records of a fixture user catalog.
 * `checkField` gives back the box text, a refusal message for a broken coordinate rule, and an
 * error only for a value the box can't hold. The editor tests open a catalog written by the
 * fixture, drive the editor the way its buttons do, and then read the file back through the
 * fixture's `rowCount`, `storedValue` and `catalogBytes`. They check that the counter caption, the
 * boxes and the stored rows agree after each step.
 */
#include "filter/UserObjects.h"

#include "core/ProgramState.h"
#include "core/UserFiles.h"
#include "support/FixtureDatabase.h"
#include "support/UserCatalogFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using namespace userobjects;

// Each case gives the field, the typed text, the Degree box it is checked against, the text the
// box ends up with, and the refusal. A refused value keeps its text, so "23.5" stays "23.5". "-7"
// loses its sign and "abc" or an empty box reads as "0".
TEST(UserObjectRules, EachBoxKeepsItsRule)
{
    const struct
    {
        int field;
        const char* text;
        // Only DecMinute's rule reads this: at 90 only a minute of 0 passes, while 45 and -45
        // allow up to 59.99.
        const char* decDeg;
        const char* becomes;
        const char* refusal;
    } cases[] = {
        {ObjectNum, "42", "", "        42", ""},
        {ObjectNum, "  42 ", "", "        42", ""},
        {ObjectNum, "NGC1234567", "", "NGC1234567", ""},
        {RAHour, "23", "", "23", ""},
        {RAHour, "23.5", "", "23.5", "RA Hour must be a value between 0 and 23"},
        {RAHour, "24", "", "24", "RA Hour must be a value between 0 and 23"},
        {RAHour, "-7", "", "7", ""},
        {RAHour, "abc", "", "0", ""},
        {RAHour, "", "", "0", ""},
        {RAMinute, "59.99", "", "59.99", ""},
        {RAMinute, "60", "", "60", "RA Minute must be a value between 0 and 59.99"},
        {RAMinute, "7.50", "", "7.5", ""},
        {RAMinute, "12h", "", "12", ""},
        {DecDeg, "90", "", "90", ""},
        {DecDeg, "90.5", "", "90.5", "Declination Degree must be a value between 0 and 90"},
        {DecMinute, "0", "90", "0", ""},
        {DecMinute, "0.5", "90", "0.5",
         "Declination Minute must be a value of 0 when Degree is 90"},
        {DecMinute, "75", "90", "75", "Declination Minute must be a value of 0 when Degree is 90"},
        {DecMinute, "75", "45", "75", "Declination Minute must be a value between 0 and 59.99"},
        {DecMinute, "59.99", "-45", "59.99", ""},
        {Name, " Crab \"M1\" ", "", " Crab \"M1\" ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + columnOf(c.field).toStdString());
        // Each case here, refused or not, must come back without an error.
        const FieldCheck check =
            checkField(c.field, QString::fromLatin1(c.text), QString::fromLatin1(c.decDeg));
        EXPECT_EQ(check.text, QString::fromLatin1(c.becomes));
        EXPECT_EQ(check.refusal, QString::fromLatin1(c.refusal));
        EXPECT_FALSE(check.error.has_value());
    }
    // Only a stored number can be longer than the box lets one type.
    const FieldCheck tooLong = checkField(ObjectNum, QStringLiteral(" ABCDEFGHIJK"), {});
    EXPECT_TRUE(tooLong.error.has_value());
    EXPECT_EQ(tooLong.text, QStringLiteral(" ABCDEFGHIJK"));

    // Every double quote is dropped, doubled ones too, so the nested quotes collapse into "Crab
    // Nebula".
    EXPECT_EQ(withoutQuotes(QStringLiteral("\"Crab\" \"\"Neb\"ula")),
              QStringLiteral("Crab Nebula"));
    // Seconds become a fraction of a minute: 30 / 60 = 0.5, 45 / 60 = 0.75, and an empty text
    // gives 0.
    EXPECT_DOUBLE_EQ(secondsToDecimal(QStringLiteral("30")).value(), 0.5);
    EXPECT_DOUBLE_EQ(secondsToDecimal(QStringLiteral("45")).value(), 0.75);
    EXPECT_DOUBLE_EQ(secondsToDecimal(QString()).value(), 0);
}

class UserObjectEditorTest : public test::UserCatalogFixture
{
protected:
    // `EXPECT` rather than `ASSERT` lets a failed open be recorded while an editor is still
    // returned to the test.
    std::unique_ptr<UserObjectEditor> open()
    {
        auto db = openUserCatalog(catalogPath());
        EXPECT_TRUE(db.ok());
        auto editor = std::make_unique<UserObjectEditor>(db.value());
        EXPECT_FALSE(editor->open().has_value());
        return editor;
    }
};

TEST_F(UserObjectEditorTest, AddShowsANewRecordThatSaveStoresInItsPlace)
{
    writeObjects(5);
    auto editor = open();
    // The counter caption keeps its leading blank and counts from 1.
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 1 of 5"));

    // In add mode the counter shows "New" and a count one above the stored rows. Magnitude shows a
    // single blank and the sign shows "+", while the other boxes start empty.
    ASSERT_TRUE(editor->add().ok());
    EXPECT_TRUE(editor->addMode());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: New of 6"));
    EXPECT_EQ(editor->box(Magnitude), QStringLiteral(" "));
    EXPECT_EQ(editor->signCaption(), QStringLiteral("+"));
    for (int field : {Category, ObjectNum, Name, RAHour, DecDeg, Info})
        EXPECT_TRUE(editor->box(field).isEmpty());
    EXPECT_EQ(rowCount(), 5); // nothing is written before Save

    editor->setBox(Category, QStringLiteral("AAA"));
    editor->setBox(ObjectNum, QStringLiteral("42"));
    editor->setBox(Name, QStringLiteral("Mine"));
    editor->setBox(RAHour, QStringLiteral("5"));
    // The save writes the row and leaves add mode. The new record then shows at its sorted place,
    // here 1 of 6.
    ASSERT_TRUE(editor->saveOrResort().ok());
    EXPECT_FALSE(editor->addMode());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 1 of 6"));
    EXPECT_EQ(editor->box(Name), QStringLiteral("Mine"));
    // The stored number carries the same ten-character padding that `checkField` gives.
    EXPECT_EQ(storedObjectNum(QStringLiteral("Mine")), QStringLiteral("        42"));
    EXPECT_EQ(storedValue(QStringLiteral("Mine"), QStringLiteral("Magnitude")),
              QStringLiteral(" "));
    EXPECT_EQ(storedValue(QStringLiteral("Mine"), QStringLiteral("DecSign")), QStringLiteral("+"));
}

TEST_F(UserObjectEditorTest, AnEmptyCatalogTakesItsFirstObject)
{
    // With no rows the counter is empty rather than "0 of 0".
    writeObjects(0);
    auto editor = open();
    EXPECT_EQ(editor->counterText(), QString());
    EXPECT_TRUE(editor->box(Magnitude).isEmpty());
    ASSERT_TRUE(editor->add().ok());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: New of 1"));
    editor->setBox(Name, QStringLiteral("First"));
    ASSERT_TRUE(editor->saveOrResort().ok());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 1 of 1"));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(UserObjectEditorTest, AnAbandonedNewRecordLeavesTheFileAsItWas)
{
    writeObjects(5);
    const QByteArray before = catalogBytes();
    auto editor = open();
    ASSERT_TRUE(editor->moveNext().ok());
    ASSERT_TRUE(editor->moveNext().ok());
    ASSERT_TRUE(editor->add().ok());
    editor->setBox(Name, QStringLiteral("Pending"));
    // RA Hour 24 breaks its rule, so the save is refused and the editor stays in add mode.
    editor->setBox(RAHour, QStringLiteral("24"));
    // The database would take it; its coordinates are refused.
    const auto refused = editor->saveOrResort();
    EXPECT_EQ(refused.outcome, UserObjectEditor::Store::Outcome::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("RA Hour must be a value between 0 and 23"));
    EXPECT_EQ(refused.field, RAHour);
    EXPECT_TRUE(editor->addMode());

    // Abandoning goes back to the record shown before Add, which is 3 after two moves from 1.
    editor->abandonNew();
    EXPECT_FALSE(editor->addMode());
    EXPECT_FALSE(editor->pendingNew());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 3 of 5"));
    // The editor is destroyed before the file is compared, so anything written at teardown would
    // also change the bytes.
    editor.reset();
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(catalogBytes(), before);
}

// A record whose coordinates break their rules is never stored, however it
// is left; the boxes keep what was typed so it can be mended.
TEST_F(UserObjectEditorTest, BadCoordinatesAreNeverStored)
{
    writeObjects(3);
    auto editor = open();
    const QString name = editor->box(Name);
    const struct
    {
        int field;
        const char* text;
    } bad[] = {{RAHour, "24"}, {RAMinute, "60"}, {DecDeg, "95"}, {DecMinute, "75"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        editor->setBox(c.field, QString::fromLatin1(c.text));
        // Each way of leaving the record is tried in turn: Next, Last, Save and Add. Every one
        // must refuse and stay on record 1.
        for (auto leave : {&UserObjectEditor::moveNext, &UserObjectEditor::moveLast,
                           &UserObjectEditor::saveOrResort, &UserObjectEditor::add}) {
            const auto store = (editor.get()->*leave)();
            EXPECT_EQ(store.outcome, UserObjectEditor::Store::Outcome::Refused);
            EXPECT_EQ(store.field, c.field);
            EXPECT_EQ(editor->box(c.field), QString::fromLatin1(c.text));
            EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 1 of 3"));
        }
        EXPECT_NE(storedValue(name, columnOf(c.field)), QString::fromLatin1(c.text));
        // "1" passes every field's rule. The DecMinute value set last is what the final `moveNext`
        // stores.
        editor->setBox(c.field, QStringLiteral("1"));
    }
    ASSERT_TRUE(editor->moveNext().ok());
    EXPECT_EQ(storedValue(name, QStringLiteral("DecMinute")), QStringLiteral("1"));
}

TEST_F(UserObjectEditorTest, DeleteShowsTheNextOrTheNewLast)
{
    writeObjects(6);
    auto editor = open();
    ASSERT_TRUE(editor->moveLast().ok());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 6 of 6"));
    // An empty optional means the delete worked. Deleting record 6 of 6 shows the new last, 5 of
    // 5.
    ASSERT_FALSE(editor->deleteCurrent().has_value());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 5 of 5"));

    ASSERT_TRUE(editor->moveFirst().ok());
    ASSERT_TRUE(editor->moveNext().ok());
    // Row 2 in `objectName` counts from 0, so it is the third record, which moves up to position 2
    // once the second is deleted.
    const QString third = objectName(2);
    ASSERT_FALSE(editor->deleteCurrent().has_value());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 2 of 4"));
    EXPECT_EQ(editor->box(Name), third);
    EXPECT_EQ(rowCount(), 4);

    // The page keys stop at either end; an empty set makes no move.
    ASSERT_TRUE(editor->moveLast().ok());
    ASSERT_TRUE(editor->moveNext().ok());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 4 of 4"));
    ASSERT_TRUE(editor->moveFirst().ok());
    ASSERT_TRUE(editor->movePrevious().ok());
    EXPECT_EQ(editor->counterText(), QStringLiteral(" Record: 1 of 4"));
    // Deleting all four leaves an empty counter. After that, moves and saves succeed without
    // changing anything.
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(editor->deleteCurrent().has_value());
    EXPECT_EQ(editor->counterText(), QString());
    EXPECT_TRUE(editor->moveNext().ok());
    EXPECT_TRUE(editor->saveOrResort().ok());
    EXPECT_EQ(editor->counterText(), QString());
}

TEST_F(UserObjectEditorTest, BrowsingAndEditingKeepOtherFieldsAndBlankAnEmptyMagnitude)
{
    // With no magnitude stored, the box shows a single blank, and saving writes that blank back.
    writeObjects(2, /*withMagnitude=*/false);
    auto editor = open();
    EXPECT_EQ(editor->box(Magnitude), QStringLiteral(" "));
    EXPECT_EQ(editor->signCaption(), QStringLiteral("+"));
    editor->flipSign();
    EXPECT_EQ(editor->signCaption(), QStringLiteral("-"));
    const QString name = editor->box(Name);
    // The quotes are stripped when the record is stored on leaving it, giving "bright core".
    editor->setBox(Info, QStringLiteral("\"bright\" core"));
    ASSERT_TRUE(editor->moveNext().ok());
    EXPECT_EQ(storedValue(name, QStringLiteral("Info")), QStringLiteral("bright core"));
    EXPECT_EQ(storedValue(name, QStringLiteral("DecSign")), QStringLiteral("-"));
    EXPECT_EQ(storedValue(name, QStringLiteral("Magnitude")), QStringLiteral(" "));
    // The fixture's RA Minute of 30.5 comes through untouched by the edit.
    EXPECT_EQ(storedValue(name, QStringLiteral("RAMinute")), QStringLiteral("30.5"));
}

// The sign button shows the side every other reader of the object takes it
// to: only "-", with blanks around it or not, is south.
TEST_F(UserObjectEditorTest, TheSignButtonShowsTheSideGoToTakes)
{
    const struct
    {
        const char* stored;
        const char* caption;
    } cases[] = {{"+", "+"}, {"-", "-"}, {" - ", "-"}, {" + ", "+"}, {"", "+"},
                 {" ", "+"}, {"N", "+"}, {"-x", "+"},  {"- 5", "+"}};
    writeObjects(1);
    const QString name = objectName(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\"");
        setStoredValue(name, QStringLiteral("DecSign"), QString::fromLatin1(c.stored));
        // A new editor is opened for each case so that it reads the stored sign afresh.
        auto editor = open();
        EXPECT_EQ(editor->signCaption(), QLatin1String(c.caption));
        // A press of the button gives the other side.
        editor->flipSign();
        const bool south = *c.caption == '-';
        EXPECT_EQ(editor->signCaption(), south ? "+" : "-");
        EXPECT_EQ(editor->box(DecSign), south ? "+" : "-");
    }
}

} // namespace
} // namespace stelvane
