/*
 * Drives the user-object editor window and its search dialog with Qt test events against a small
 * user catalog written by the fixture. The tests check the record counter, the button states, the
 * messages recorded on the messenger and the stored catalog itself, read by value or as raw bytes.
 * Each test writes some objects and opens the window through open(), which waits until the window
 * is active so that focus and key events land. It then types, tabs, clicks or pages as a user
 * would. The shared ProgramState carries the data folder into each window and the search text and
 * column back out, and answers queued on the messenger decide the confirmation prompts.
 */
#include "filter/EditUserList.h"

#include "core/Catalogs.h"
#include "core/UserFiles.h"
#include "filter/SearchUser.h"
#include "platform/RecordSet.h"
#include "support/RecordingMessenger.h"
#include "support/ScreenGrab.h"
#include "support/UserCatalogFixture.h"
#include "support/WindowManager.h"
#include "widgets/NightPalette.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using namespace userobjects;
using test::contrast;
using test::RecordingMessenger;

// Fixture holding the state and messenger shared by every window it opens; the constructor sets
// the data folder before any window can read it.
class EditUserListTest : public test::UserCatalogFixture
{
protected:
    EditUserListTest() { state.Setup.DataFolder = dataFolder(); }

    // Builds the editor over a freshly opened catalog and waits until it is the active window,
    // because the keyClicks and hasFocus checks need the window to hold focus.
    std::unique_ptr<EditUserList> open()
    {
        auto db = openUserCatalog(catalogPath());
        EXPECT_TRUE(db.ok());
        auto window = std::make_unique<EditUserList>(db.value(), state, messages);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    // Finds a child of type W by object name; a miss is reported with the name and returns null.
    template <typename W> static W* child(QWidget& parent, const char* name)
    {
        auto* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The counter label's text carries a leading blank, as in " Record: 1 of 5", and is empty when
    // there are no records.
    static QString counter(QWidget& window) { return child<QLabel>(window, "datUserRS")->text(); }
    // Types into a box and leaves it for the next one, as a user tabs on.
    static void typeAndLeave(EditUserList& window, int field, const QString& text, int next)
    {
        window.field(field)->setFocus();
        // Selecting everything first makes the typed text replace the box's content rather than
        // being inserted at the cursor.
        window.field(field)->selectAll();
        QTest::keyClicks(window.field(field), text);
        // Moving focus away is what runs the window's leave handling, which the tests see as
        // reformatting or error messages.
        window.field(next)->setFocus();
    }

    // Gives the first object in order a text longer than its box lets one
    // type in every limited field, as an import may store them.
    void storeLongValues()
    {
        // The name goes last: it is what finds the object.
        for (const LongValue& v : longValues())
            setStoredValue(objectName(0), columnOf(v.field), v.text);
    }

    // One limited field: its field index, the most characters its box lets one type, and the text
    // stored for the first object, which is always longer than that limit.
    struct LongValue
    {
        int field;
        int limit;
        QString text;
    };
    // A stored text of size characters, its last one a blank.
    static QString overLimit(const char* head, int size)
    {
        QString text = QString::fromLatin1(head);
        // Digits 0 to 9 repeat after the head until the text is one short of size; "Separation "
        // has 11 characters, so size 64 adds 52 digits and the closing blank makes 64.
        for (int i = 0; text.size() < size - 1; ++i)
            text += QChar(u'0' + i % 10);
        // The trailing blank lets the whole-text checks catch any trimming of a stored value.
        return text + QLatin1Char(' ');
    }
    // Listed in the order storeLongValues writes them, so Name comes last; the tests also reach
    // the Name entry through back().
    static std::vector<LongValue> longValues()
    {
        return {
            {Category, 15, QStringLiteral("A Catalogue of Bright Nebulae")},
            {ObjectNum, 10, QStringLiteral("NGC 12345678")},
            {Magnitude, 20, overLimit("5.1,6.3 variable ", 27)},
            {Type, 30, overLimit("Planetary nebula with halo ", 35)},
            {Constellation, 30, overLimit("Canes Venatici ", 33)},
            {Info, 60, overLimit("Separation ", 64)},
            {Name, 60, overLimit("The faint galaxy ", 81)},
        };
    }

    // Its data folder is set in the constructor, and the search tests read the text and column it
    // holds after a dialog closes.
    ProgramState state;
    // Collects every message shown, with its title and text; the answers set on it reply to the
    // yes/no prompts.
    RecordingMessenger messages;
};

TEST_F(EditUserListTest, AddShowsNewOfSixAndSaveStoresIt)
{
    // Five objects start the counter at 1 of 5, so Add gives New of 6.
    writeObjects(5);
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("User Supplied Objects"));
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 1 of 5"));

    // Add clears the form for a new record: focus goes to Category, Magnitude holds a single blank
    // and the sign button shows +.
    child<QPushButton>(*window, "cmdAdd")->click();
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: New of 6"));
    EXPECT_TRUE(window->field(Category)->hasFocus());
    EXPECT_EQ(window->field(Magnitude)->text(), QStringLiteral(" "));
    EXPECT_EQ(child<QPushButton>(*window, "cmdDecSign")->text(), QStringLiteral("+"));
    // While a new object is pending, every control that would leave the record is disabled and the
    // refresh button reads Save.
    for (const char* name : {"cmdAdd", "cmdDelete", "cmdFind", "cmdClose", "datUserRSNext"})
        EXPECT_FALSE(child<QWidget>(*window, name)->isEnabled()) << name;
    auto* refresh = child<QPushButton>(*window, "cmdRefresh");
    EXPECT_EQ(refresh->text(), QStringLiteral("&Save"));

    typeAndLeave(*window, Category, QStringLiteral("AAA"), ObjectNum);
    // A padded number comes back right-justified in ten characters: " 42 " becomes eight blanks
    // and 42.
    typeAndLeave(*window, ObjectNum, QStringLiteral(" 42 "), RAHour);
    EXPECT_EQ(window->field(ObjectNum)->text(), QStringLiteral("        42"));
    // Double quotes are dropped when the box is left, so the object is stored, and later found,
    // under "My own galaxy".
    typeAndLeave(*window, Name, QStringLiteral("My \"own\" galaxy"), Magnitude);
    EXPECT_EQ(window->field(Name)->text(), QStringLiteral("My own galaxy"));
    // Saving raises no message, shows the new record among six and restores the Re-sort label and
    // the Close button.
    refresh->click();
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(refresh->text(), QStringLiteral("&Re-sort"));
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 1 of 6"));
    EXPECT_EQ(storedObjectNum(QStringLiteral("My own galaxy")), QStringLiteral("        42"));
    EXPECT_TRUE(child<QWidget>(*window, "cmdClose")->isEnabled());
}

TEST_F(EditUserListTest, LeavingACoordinateBoxChecksItsRule)
{
    writeObjects(2);
    auto window = open();
    // Each case types into one box and leaves it for Name, where shown is the box's text
    // afterwards and message is the single error expected, if any. A minus typed in RA Hour is
    // dropped, so -7 shows as 7. The cases run in order: the Declination Minute case relies on the
    // Degree of 90 left by the case before it.
    const struct
    {
        int field;
        const char* typed;
        const char* shown;
        const char* message;
    } cases[] = {
        {RAHour, "23", "23", nullptr},
        {RAHour, "23.5", "23.5", "RA Hour must be a value between 0 and 23"},
        {RAHour, "-7", "7", nullptr},
        {RAMinute, "60", "60", "RA Minute must be a value between 0 and 59.99"},
        {DecDeg, "90", "90", nullptr},
        {DecMinute, "0.5", "0.5", "Declination Minute must be a value of 0 when Degree is 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.messages.clear();
        typeAndLeave(*window, c.field, QString::fromLatin1(c.typed), Name);
        EXPECT_EQ(window->field(c.field)->text(), QString::fromLatin1(c.shown));
        // After an error the focus stays in the bad box, so both the box text and the editor's
        // value for it are set to 0 before the next case.
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
            EXPECT_EQ(messages.messages[0].text, QString::fromLatin1(c.message));
            EXPECT_TRUE(window->field(c.field)->hasFocus());
            window->field(c.field)->setText(QStringLiteral("0"));
            window->editor().setBox(c.field, QStringLiteral("0"));
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
    }
    // A bad value typed and left by a page key is refused at the move.
    window->field(RAHour)->setFocus();
    window->field(RAHour)->clear();
    QTest::keyClicks(window->field(RAHour), QStringLiteral("25"));
    // PageDown with 25 in RA Hour gives the same error, stays on record 1 and leaves the stored
    // RAHour at its original 1.
    QTest::keyClick(window->field(RAHour), Qt::Key_PageDown);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("RA Hour must be a value between 0 and 23"));
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 1 of 2"));
    EXPECT_EQ(storedValue(objectName(0), QStringLiteral("RAHour")), QStringLiteral("1"));

    // The decimal box follows each change of the seconds box at once: 30 seconds is 0.5 and 45 is
    // 0.75 of a minute.
    child<QLineEdit>(*window, "txtSeconds")->setText(QStringLiteral("30"));
    EXPECT_EQ(child<QLineEdit>(*window, "txtDecimal")->text(), QStringLiteral("0.5"));
    child<QLineEdit>(*window, "txtSeconds")->setText(QStringLiteral("45"));
    EXPECT_EQ(child<QLineEdit>(*window, "txtDecimal")->text(), QStringLiteral("0.75"));
}

// The converter writes a plain decimal number whatever its size, and a
// number beyond a double is the standard overflow box, as in the coordinate
// boxes, with the last result left standing.
TEST_F(EditUserListTest, SecondsToDecimalWritesPlainNumbersAndReportsAnOverflow)
{
    writeObjects(1);
    auto window = open();
    auto* seconds = child<QLineEdit>(*window, "txtSeconds");
    auto* decimal = child<QLineEdit>(*window, "txtDecimal");
    // Each result is the seconds divided by 60. An empty box counts as 0, 1 gives 0.02, and 1e300
    // gives about 1.6666666666666668e298, written out in full as 17 digits and 282 zeros.
    const struct
    {
        const char* seconds;
        QString minutes;
    } cases[] = {
        {"30", QStringLiteral("0.5")},
        {"", QStringLiteral("0")},
        {"1", QStringLiteral("0.02")},
        {"-90", QStringLiteral("-1.5")},
        {"1e300", QStringLiteral("16666666666666668") + QString(282, QLatin1Char('0'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        seconds->setText(QString::fromLatin1(c.seconds));
        EXPECT_EQ(decimal->text(), c.minutes);
        EXPECT_TRUE(messages.messages.empty());
    }
    // Setting 30 first gives a known result, so the check after the 1e400 overflow can show that
    // the result was kept.
    seconds->setText(QStringLiteral("30"));
    seconds->setText(QStringLiteral("1e400"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Overflow - 6")});
    EXPECT_EQ(decimal->text(), QStringLiteral("0.5"));
}

TEST_F(EditUserListTest, DeleteAsksAndEscGivesUpANewObject)
{
    writeObjects(6);
    auto window = open();
    // Ctrl+PageDown jumps to the last record.
    QTest::keyClick(window->field(Name), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 6 of 6"));
    // The first prompt is answered no, so the row count stays at 6; the second click deletes, and
    // the counter moves to the new last record, 5 of 5.
    messages.answers = {false};
    child<QPushButton>(*window, "cmdDelete")->click();
    EXPECT_EQ(messages.messages.back().text, QStringLiteral("Delete this object?"));
    EXPECT_EQ(rowCount(), 6);
    child<QPushButton>(*window, "cmdDelete")->click();
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 5 of 5"));
    EXPECT_EQ(rowCount(), 5);

    // These bytes are taken before the add, to show that giving up the new object writes nothing.
    const QByteArray before = catalogBytes();
    child<QPushButton>(*window, "cmdAdd")->click();
    QTest::keyClicks(window->field(Category), QStringLiteral("Pending"));
    // Esc with a pending new object asks a question; answering yes leaves add mode and returns to
    // the record that was shown before.
    messages.answers = {true};
    QTest::keyClick(window->field(Category), Qt::Key_Escape);
    EXPECT_FALSE(window->editor().addMode());
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 5 of 5"));
    EXPECT_TRUE(window->isVisible());
    child<QPushButton>(*window, "cmdClose")->click();
    EXPECT_FALSE(window->isVisible());
    // The window is destroyed before the comparison, so nothing it writes on destruction can
    // escape the check.
    window.reset();
    EXPECT_EQ(catalogBytes(), before);
}

// What the list editor's User tab does after the user editor closes: its
// own query, read again, shows the new object.
TEST_F(EditUserListTest, AnObjectAddedShowsInAUserTabReadAgain)
{
    writeObjects(2);
    auto db = openUserCatalog(catalogPath());
    ASSERT_TRUE(db.ok());
    // The tab's query uses the User catalog with no filter and an ORDER BY taken from the start
    // queries.
    RecordSet tab(db.value(), catalogQueryText(Catalog::User, unfilteredWhere(),
                                               startCatalogQueries()[5].OrderBy));
    // requery returns a value only on failure, so an empty optional means the read worked.
    ASSERT_FALSE(tab.requery().has_value());
    EXPECT_EQ(tab.recordCount(), 2);

    auto window = open();
    child<QPushButton>(*window, "cmdAdd")->click();
    typeAndLeave(*window, Name, QStringLiteral("Late addition"), Info);
    child<QPushButton>(*window, "cmdRefresh")->click();
    child<QPushButton>(*window, "cmdClose")->click();
    // Read again after the window closes, the same query sees the saved object, three rows in all.
    ASSERT_FALSE(tab.requery().has_value());
    EXPECT_EQ(tab.recordCount(), 3);
}

TEST_F(EditUserListTest, SearchRemembersItsTextAndColumnAndReportsAMissInItsLabel)
{
    writeObjects(12);
    auto window = open();
    {
        // The dialog lives in its own scope so that it is destroyed before the checks of the
        // remembered text and column below.
        SearchUser search(window->editor(), state, messages, window.get());
        search.show();
        // With nothing remembered, the first option, the number search, is checked.
        EXPECT_TRUE(child<QRadioButton>(search, "Option1")->isChecked());
        auto* text = child<QLineEdit>(search, "txtSearchString");
        text->setText(QStringLiteral("11"));
        // Enter runs Find First; the number search trims the stored blanks.
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(counter(*window), QStringLiteral(" Record: 11 of 12"));
        EXPECT_FALSE(child<QLabel>(search, "Label3")->isVisible());
        // After a first find, Find Next becomes the default button, so each later Return runs Find
        // Next.
        EXPECT_TRUE(child<QPushButton>(search, "cmdFindNext")->isDefault());

        // Option2 searches names: "ject 1" matches Object 1, 10, 11 and 12, visited in record
        // order.
        child<QRadioButton>(search, "Option2")->click();
        text->setText(QStringLiteral("ject 1"));
        QTest::keyClick(text, Qt::Key_Return); // Find First: "Object 1"
        EXPECT_EQ(counter(*window), QStringLiteral(" Record: 1 of 12"));
        QTest::keyClick(text, Qt::Key_Return); // Find Next: "Object 10"
        EXPECT_EQ(counter(*window), QStringLiteral(" Record: 10 of 12"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(counter(*window), QStringLiteral(" Record: 12 of 12"));
        // Past the last match: no wrap, the label, no message box.
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(counter(*window), QStringLiteral(" Record: 12 of 12"));
        EXPECT_TRUE(child<QLabel>(search, "Label3")->isVisible());
        EXPECT_EQ(child<QLabel>(search, "Label3")->text(), QStringLiteral("Not found."));
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(child<QPushButton>(search, "cmdClose")->isEnabled());
        // A text holding an apostrophe gives an ordinary miss, with no error message.
        text->setText(QStringLiteral("it's"));
        search.find(0);
        EXPECT_TRUE(child<QLabel>(search, "Label3")->isVisible());
        EXPECT_TRUE(messages.messages.empty());
    }
    EXPECT_EQ(state.SearchUserText, QStringLiteral("it's"));
    EXPECT_EQ(state.SearchUserColumn, QStringLiteral("Name"));
    // Reopened, the dialog shows the remembered text with the name option checked, and the Not
    // found label is hidden again.
    SearchUser again(window->editor(), state, messages, window.get());
    again.show();
    EXPECT_EQ(child<QLineEdit>(again, "txtSearchString")->text(), QStringLiteral("it's"));
    EXPECT_TRUE(child<QRadioButton>(again, "Option2")->isChecked());
    EXPECT_FALSE(child<QLabel>(again, "Label3")->isVisible());
}

// A miss's "Not found." is drawn in the highlight colour, which the red
// scheme makes the window's own face: at night it takes the selected text's
// bright red, readable against the face.
TEST_F(EditUserListTest, NotFoundIsReadableInBothPalettes)
{
    writeObjects(3);
    auto window = open();
    // Switches the application's palette; restore at the end brings the day palette back for later
    // tests.
    NightPalette palette(*qApp);
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            palette.toggle();
        SearchUser search(window->editor(), state, messages, window.get());
        search.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
        auto* text = child<QLineEdit>(search, "txtSearchString");
        text->setText(QStringLiteral("zzz"));
        search.find(0);
        auto* label = child<QLabel>(search, "Label3");
        ASSERT_TRUE(label->isVisible());
        // Under a window manager the label needs longer to reach the screen and is grabbed from
        // it; otherwise it is rendered directly.
        QTest::qWait(test::underWindowManager() ? 300 : 20);
        const QImage image =
            test::underWindowManager() ? test::onScreen(label) : test::rendered(label);
        // The face is what most of the label shows; the text is the pixel
        // farthest from it.
        const QColor face = search.palette().color(QPalette::Window);
        // best starts at 1 and keeps the largest contrast any pixel has with the face; at least
        // 2.7 is required.
        double best = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = std::max(best, contrast(image.pixelColor(x, y), face));
        EXPECT_GE(best, 2.7);
        // At night the label is pure red, and no pixel carries more than 40 of green or blue.
        if (night) {
            EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(255, 0, 0));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_TRUE(image.pixelColor(x, y).green() <= 40 &&
                                image.pixelColor(x, y).blue() <= 40);
        } else {
            // By day the label takes the dialog's Highlight colour.
            EXPECT_EQ(label->palette().color(label->foregroundRole()),
                      search.palette().color(QPalette::Highlight));
        }
    }
    palette.restore();
}

// What showing, browsing and leaving do not change is never written: a
// stored text longer than its box lets one type survives all of it whole.
TEST_F(EditUserListTest, StoredTextsLongerThanTheirBoxesAreKeptWhole)
{
    writeObjects(2);
    storeLongValues();
    // The bytes are taken after the long values are stored and before the window opens, so any
    // write the window makes shows up.
    const QByteArray before = catalogBytes();
    auto window = open();
    const auto expectWhole = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const LongValue& v : longValues())
            EXPECT_EQ(window->field(v.field)->text(), v.text) << columnOf(v.field).toStdString();
    };
    expectWhole("opened");

    // Each limited box gets focus and then loses it to RA Hour, which runs its enter and leave
    // handling.
    for (const LongValue& v : longValues()) {
        window->field(v.field)->setFocus();
        QApplication::processEvents();
        window->field(RAHour)->setFocus();
    }
    expectWhole("focus in and out");
    // The object number is too long to right-justify in ten characters.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Invalid procedure call or argument - 5")});

    // Paging to record 2 and back shows record 1 again, which must still hold every long text.
    QTest::keyClick(window->field(Name), Qt::Key_PageDown);
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 2 of 2"));
    QTest::keyClick(window->field(Name), Qt::Key_PageUp);
    expectWhole("page keys");
    // Re-sort must leave the texts whole too.
    child<QPushButton>(*window, "cmdRefresh")->click();
    expectWhole("Re-sort");
    child<QPushButton>(*window, "cmdClose")->click();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    EXPECT_EQ(catalogBytes(), before);
    // The only message is still the object number's, so none of the later steps raised another.
    EXPECT_EQ(messages.messages.size(), 1u);
}

// A Name, Type or Constellation wider than its box is shown from its start,
// as each record is shown.
TEST_F(EditUserListTest, LongTextsAreShownFromTheirStart)
{
    writeObjects(2);
    storeLongValues();
    auto window = open();
    const auto expectFromStart = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const LongValue& v : longValues()) {
            QLineEdit* box = window->field(v.field);
            // A focused box may have its cursor placed for editing, so only unfocused boxes are
            // checked.
            if (box->hasFocus())
                continue;
            EXPECT_EQ(box->cursorPosition(), 0) << columnOf(v.field).toStdString();
        }
    };
    // The test means something only where a text is wider than its box.
    ASSERT_GT(window->field(Name)->fontMetrics().horizontalAdvance(longValues().back().text),
              window->field(Name)->width());
    expectFromStart("opened");
    // Paging away and back shows record 1 afresh, whose boxes must again start at position 0.
    QTest::keyClick(window->field(Category), Qt::Key_PageDown);
    QTest::keyClick(window->field(Category), Qt::Key_PageUp);
    expectFromStart("page keys");
}

// The limit only stops typing: a full box takes no more, a long stored text
// can be shortened, and what was shortened is stored as edited.
TEST_F(EditUserListTest, LimitedBoxesTakeDeletingButNoTypingPastTheirLimit)
{
    writeObjects(2);
    storeLongValues();
    auto window = open();

    // The second object holds short texts: typing stops at each limit.
    QTest::keyClick(window->field(Name), Qt::Key_PageDown);
    // Typing limit + 3 characters over a selected short text leaves exactly limit of them in the
    // box.
    for (const LongValue& v : longValues()) {
        SCOPED_TRACE(columnOf(v.field).toStdString());
        QLineEdit* box = window->field(v.field);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString(v.limit + 3, QLatin1Char('w')));
        EXPECT_EQ(box->text(), QString(v.limit, QLatin1Char('w')));
    }
    QTest::keyClick(window->field(Info), Qt::Key_PageUp);
    EXPECT_EQ(counter(*window), QStringLiteral(" Record: 1 of 2"));

    // The typed x is refused at the end of each over-long text. Two Backspaces then leave the text
    // two short, which is still at least its limit (the 12-character object number drops to
    // exactly its ten), so the second x is refused as well.
    for (const LongValue& v : longValues()) {
        SCOPED_TRACE(columnOf(v.field).toStdString());
        QLineEdit* box = window->field(v.field);
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_EQ(box->text(), v.text);
        // Two off the object number brings it to the ten it may hold.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_EQ(box->text(), v.text.chopped(2));
    }
    // Leaving the last box and closing stores the edits without a message; the record is then
    // found by its shortened name.
    window->field(RAHour)->setFocus();
    child<QPushButton>(*window, "cmdClose")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString name = longValues().back().text.chopped(2);
    for (const LongValue& v : longValues())
        EXPECT_EQ(storedValue(name, columnOf(v.field)), v.text.chopped(2))
            << columnOf(v.field).toStdString();
}

// A number too large for the program is the runtime's overflow: the
// standard error message, the text left as typed, and the record not
// stored with it, however it is left.
TEST_F(EditUserListTest, ANumberOutOfRangeIsReportedAndNeverStored)
{
    writeObjects(2);
    auto window = open();
    const QString name = objectName(0);
    // Two texts too large for a number: 2e458 in decimal, and &H followed by 300 hexadecimal
    // digits.
    const QString tooLarge[] = {QStringLiteral("2e458"),
                                QStringLiteral("&H") + QString(300, QLatin1Char('F'))};
    const struct
    {
        int field;
        const char* stored;
    } boxes[] = {{RAHour, "1"}, {RAMinute, "30.5"}, {DecDeg, "10"}, {DecMinute, "0"}};
    for (const auto& b : boxes) {
        for (const QString& text : tooLarge) {
            SCOPED_TRACE(columnOf(b.field).toStdString() + " " + text.left(8).toStdString());
            messages.messages.clear();
            typeAndLeave(*window, b.field, text, Name);
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
            EXPECT_EQ(messages.messages[0].text, QStringLiteral("Overflow - 6"));
            EXPECT_EQ(window->field(b.field)->text(), text);

            // Paging down and closing each raise the overflow again, three messages in all, and
            // the window stays open on record 1 with focus back in the bad box.
            QTest::keyClick(window->field(Name), Qt::Key_PageDown);
            child<QPushButton>(*window, "cmdClose")->click();
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(counter(*window), QStringLiteral(" Record: 1 of 2"));
            EXPECT_EQ(messages.texts(), QStringList(3, QStringLiteral("Overflow - 6")));
            EXPECT_TRUE(window->field(b.field)->hasFocus());
            EXPECT_EQ(storedValue(name, columnOf(b.field)), QString::fromLatin1(b.stored));
            // Typing the stored value back clears the error before the next case.
            typeAndLeave(*window, b.field, QString::fromLatin1(b.stored), Name);
        }
    }
    child<QPushButton>(*window, "cmdClose")->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EditUserListTest, AnEmptyCatalogOpensWithThePlusSignAndReSortRelabelsItsButton)
{
    writeObjects(0);
    auto window = open();
    auto* sign = child<QPushButton>(*window, "cmdDecSign");
    auto* refresh = child<QPushButton>(*window, "cmdRefresh");
    EXPECT_EQ(sign->text(), QStringLiteral("+"));
    // With no records the counter is empty.
    EXPECT_EQ(counter(*window), QString());
    // Before any re-sort the button reads Re-Sort with a capital S; a click sets it to Re-sort,
    // the label the other tests see.
    EXPECT_EQ(refresh->text(), QStringLiteral("&Re-Sort"));
    refresh->click();
    EXPECT_EQ(refresh->text(), QStringLiteral("&Re-sort"));
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace stelvane
