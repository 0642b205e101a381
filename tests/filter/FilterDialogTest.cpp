/*
 * Tests of the filter dialog and of pressFilterButton. Each test builds dialogs over a temporary
 * data folder, a ProgramState and a RecordingMessenger, so every message box is recorded and
 * answered from a list instead of being shown. The file pickers are replaced by lambdas that
 * record the title they were given and return `picked`, so a test sets `picked` before it clicks
 * Open or Save As. A test arranges state or files, opens a dialog, clicks buttons found by object
 * name, and then checks the recorded messages, the dialog result, `state.Filter` and the bytes on
 * disk. The pressFilterButton tests answer the modal dialog through WhenModal.
 */
#include "filter/FilterDialog.h"

#include "support/FileLimits.h"
#include "support/RecordingMessenger.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using filter::Box;
using filter::Check;
using test::RecordingMessenger;

class FilterDialogTest : public ::testing::Test
{
protected:
    // The trailing slash matters because the open picker's lambda compares the folder it is given
    // with this exact string.
    FilterDialogTest() { state.Setup.DataFolder = dir.path() + QLatin1Char('/'); }

    std::unique_ptr<FilterDialog> open()
    {
        // Each call builds a fresh dialog from the current `state` and whatever Filter.ini holds
        // now, so a second `open()` shows what the first one stored or left alone.
        auto dialog = std::make_unique<FilterDialog>(state, iniPath(), messages);
        dialog->setOpenPicker(
            [this](QWidget*, const QString& title, const QString& folder, const QString&) {
                titles << title;
                // An Open picker that starts anywhere but the data folder fails the test from
                // inside the lambda.
                EXPECT_EQ(folder, state.Setup.DataFolder);
                return picked;
            });
        dialog->setSavePicker(
            [this](QWidget*, const QString& title, const QString&, const QString&) {
                titles << title;
                return picked;
            });
        return dialog;
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("Filter.ini")); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A file that is missing or cannot be read gives an empty array, so a comparison with
        // expected content fails rather than crashes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        // A failed ASSERT in a void helper only leaves the helper; the calling test still runs,
        // with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray defaultRecord()
    {
        // Twenty-five comma-separated values ending in CRLF. Saving the untouched default form
        // with the altitude set to 20 writes exactly these bytes, and opening the dialog over them
        // shows 12 for GalMin.
        return QByteArrayLiteral("#TRUE#,20,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,#TRUE#,0,12,"
                                 "#TRUE#,0,12,30,2,-2,10,10,0,-2,12\r\n");
    }
    static void click(FilterDialog& dialog, const char* name)
    {
        // Buttons are looked up by object name, e.g. "OKButton", "cmdCancel", "cmdSave" or
        // "cmdOpen".
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    QTemporaryDir dir;
    ProgramState state;
    RecordingMessenger messages;
    QString picked;
    QStringList titles;
};

TEST_F(FilterDialogTest, LoadShowsTheStoredValuesAndDisablesUntickedGroups)
{
    // 0.1f has to show as "0.1", not as the longer decimal of the nearest float, and 11.5f as
    // "11.5".
    state.Filter.GalMax = 0.1f;
    state.Filter.OCOn = false;
    state.Filter.OCMin = 11.5f;
    state.Filter.AltFilterOn = false;
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filter Settings"));
    EXPECT_EQ(dialog->box(Box::GalMax)->text(), QStringLiteral("0.1"));
    EXPECT_EQ(dialog->box(Box::OCMin)->text(), QStringLiteral("11.5"));
    EXPECT_FALSE(dialog->checkBox(Check::OC)->isChecked());
    EXPECT_FALSE(dialog->box(Box::OCMin)->isEnabled());
    EXPECT_FALSE(dialog->box(Box::OCMax)->isEnabled());
    // With the altitude group unticked, both the box and its up arrow are disabled.
    EXPECT_FALSE(dialog->box(Box::MinAlt)->isEnabled());
    EXPECT_FALSE(dialog->findChild<QToolButton*>(QStringLiteral("UpDown1Up"))->isEnabled());
    EXPECT_TRUE(dialog->box(Box::GCMin)->isEnabled());

    // Ticking enables, never changes the text.
    dialog->checkBox(Check::OC)->click();
    EXPECT_TRUE(dialog->box(Box::OCMin)->isEnabled());
    EXPECT_EQ(dialog->box(Box::OCMin)->text(), QStringLiteral("11.5"));
    // Ticks the altitude group. The text 79 steps up to 80, and the second click leaves it at 80
    // because 80 is the upper bound.
    dialog->checkBox(Check::AltFilter)->click();
    auto* up = dialog->findChild<QToolButton*>(QStringLiteral("UpDown1Up"));
    dialog->box(Box::MinAlt)->setText(QStringLiteral("79"));
    up->click();
    up->click();
    EXPECT_EQ(dialog->box(Box::MinAlt)->text(), QStringLiteral("80"));
}

TEST_F(FilterDialogTest, OkIsRefusedForABadAltitudeEvenWhileItsBoxIsDisabled)
{
    auto dialog = open();
    // The altitude group starts ticked, so this click unticks it and disables MinAlt.
    dialog->checkBox(Check::AltFilter)->click();
    ASSERT_FALSE(dialog->box(Box::MinAlt)->isEnabled());
    dialog->box(Box::MinAlt)->setText(QStringLiteral("90"));
    // Set to true so that a refused OK can be seen to leave it untouched.
    state.FilterCancelled = true;
    click(*dialog, "OKButton");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Please select a value between 0 and 80"));
    // A zero result means the dialog was neither accepted nor rejected, and no Filter.ini may be
    // written.
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_TRUE(state.FilterCancelled);
    EXPECT_FALSE(QFile::exists(iniPath()));

    // 80 is the highest value accepted; OK then clears FilterCancelled and writes Filter.ini so
    // that it reads back equal to `state.Filter`.
    dialog->box(Box::MinAlt)->setText(QStringLiteral("80"));
    click(*dialog, "OKButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(state.FilterCancelled);
    EXPECT_FALSE(state.Filter.AltFilterOn);
    EXPECT_EQ(state.Filter.MinAlt, 80);
    EXPECT_EQ(readFilterSettings(iniPath()).values, state.Filter);
}

TEST_F(FilterDialogTest, CancelChangesNothing)
{
    write(iniPath(), defaultRecord());
    state.CatalogQuery[0].FilterWhere = QStringLiteral("WHERE True");
    auto dialog = open();
    dialog->box(Box::GalMin)->setText(QStringLiteral("5"));
    dialog->checkBox(Check::PN)->click();
    // Set to false so that Cancel can be seen setting it.
    state.FilterCancelled = false;
    click(*dialog, "cmdCancel");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(state.FilterCancelled);
    EXPECT_EQ(state.Filter, FilterSettings{});
    EXPECT_EQ(state.CatalogQuery[0].FilterWhere, QStringLiteral("WHERE True"));
    EXPECT_EQ(bytes(iniPath()), defaultRecord());
    // The next opening shows the earlier values.
    EXPECT_EQ(open()->box(Box::GalMin)->text(), QStringLiteral("12"));
}

TEST_F(FilterDialogTest, SaveAsThenOpenBringsBackAllTwentyFiveValues)
{
    auto dialog = open();
    for (int i = 0; i < filter::kBoxCount; ++i)
        dialog->box(static_cast<Box>(i))->setText(QStringLiteral("%1.50").arg(i + 3));
    // Save As does no range check: 95 is written even though OK refuses it.
    dialog->box(Box::MinAlt)->setText(QStringLiteral("95")); // saved as it stands
    // These three groups start ticked, so the clicks untick them; every other check stays ticked.
    for (Check c : {Check::AltFilter, Check::GC, Check::Neb})
        dialog->checkBox(c)->click();
    picked = file("evening"); // no extension: the name as typed
    click(*dialog, "cmdSave");
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(picked));
    EXPECT_EQ(titles.value(0), QStringLiteral("Name filter settings file..."));
    // Save As changes neither the stored values nor Filter.ini.
    EXPECT_EQ(state.Filter, FilterSettings{}); // Save As stores nothing
    EXPECT_FALSE(QFile::exists(iniPath()));

    // A second dialog over the default state shows that Open alone brings the saved values back.
    auto other = open();
    click(*other, "cmdOpen");
    EXPECT_EQ(titles.value(1), QStringLiteral("Open filter settings file..."));
    for (int i = 1; i < filter::kBoxCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(other->box(static_cast<Box>(i))->text(), QStringLiteral("%1.5").arg(i + 3));
    }
    EXPECT_EQ(other->box(Box::MinAlt)->text(), QStringLiteral("95"));
    for (int i = 0; i < filter::kCheckCount; ++i) {
        const auto c = static_cast<Check>(i);
        const bool off = c == Check::AltFilter || c == Check::GC || c == Check::Neb;
        EXPECT_EQ(other->checkBox(c)->isChecked(), !off);
    }
    // GC was saved unticked, so after Open its boxes are disabled, just as after loading.
    EXPECT_FALSE(other->box(Box::GCMin)->isEnabled());
    // The opened altitude is out of range: OK refuses it.
    click(*other, "OKButton");
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Please select a value between 0 and 80")});
    EXPECT_NE(other->result(), QDialog::Accepted);
}

// A filter file is outside input: anything but 25 values of their types is
// refused whole, with the standard error box, and no control changes.
TEST_F(FilterDialogTest, ABadFilterFileIsRefusedWhole)
{
    const QByteArray good = defaultRecord();
    const struct
    {
        const char* what;
        QByteArray content;
        const char* error;
    } cases[] = {
        {"24 values", good.left(good.lastIndexOf(',')) + "\r\n", "Input past end of file - 62"},
        {"text", QByteArray(good).replace(",12,30,", ",12,\"30\","), "Type mismatch - 13"},
        {"words", QByteArray(good).replace(",12,30,", ",12,thirty,"), "Type mismatch - 13"},
        {"NaN", QByteArray(good).replace(",12,30,", ",12,NaN,"), "Type mismatch - 13"},
        {"infinity", QByteArray(good).replace(",12,30,", ",12,inf,"), "Type mismatch - 13"},
        {"SQL", QByteArray(good).replace(",12,30,", ",12,1) or (1=1,"), "Type mismatch - 13"},
        {"beyond single", QByteArray(good).replace(",12,30,", ",12,1e39,"), "Overflow - 6"},
        {"beyond 16 bits", QByteArray(good).replace("#TRUE#,20,", "#TRUE#,40000,"), "Overflow - 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        picked = file("bad.flt");
        write(picked, c.content);
        auto dialog = open();
        // Moves the form away from its defaults, so the check below shows that a refused file
        // neither resets the form nor loads any part of itself.
        dialog->box(Box::DSSepMax)->setText(QStringLiteral("7"));
        const filter::FilterForm before = dialog->form();
        click(*dialog, "cmdOpen");
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
        EXPECT_EQ(messages.messages[0].text, QString::fromLatin1(c.error));
        EXPECT_EQ(dialog->form().boxes, before.boxes);
        EXPECT_EQ(dialog->form().checks, before.checks);
    }
}

TEST_F(FilterDialogTest, SavingOverAFileAsksAndAFailedSaveLeavesItWhole)
{
    picked = file("kept.flt");
    const QByteArray old = QByteArrayLiteral("old content\r\n");
    write(picked, old);
    auto dialog = open();
    // The Confirm box is declined, so the existing file must keep its bytes.
    messages.answers = {false};
    click(*dialog, "cmdSave");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("This file\r%1\ralready exists.  Overwrite?").arg(picked));
    EXPECT_EQ(bytes(picked), old);

    // An altitude beyond 16 bits fails before the file is touched, and says so.
    dialog->box(Box::MinAlt)->setText(QStringLiteral("40000"));
    messages.answers = {true};
    click(*dialog, "cmdSave");
    // One Confirm from before, then this save's Confirm, then its error: the Confirm is asked
    // before the altitude is checked, and the overflow still leaves the file untouched.
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[2].text, QStringLiteral("Overflow - 6"));
    EXPECT_EQ(bytes(picked), old);

    dialog->box(Box::MinAlt)->setText(QStringLiteral("20"));
    messages.answers = {true};
    click(*dialog, "cmdSave");
    // With every box at its default and the altitude at 20, the overwrite produces exactly the
    // default record.
    EXPECT_EQ(bytes(picked), defaultRecord());

    // A file that cannot be written is reported.
    picked = dir.filePath(QStringLiteral("missing/folder/x.flt"));
    messages.messages.clear();
    click(*dialog, "cmdSave");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_TRUE(messages.messages[0].text.endsWith(QStringLiteral(" - 75")));
}

// Filter.ini at OK and a saved filter at Save As, marked read-only or a link
// that leads round in a loop: the standard error box, the dialog stays open,
// the stored values stay as they were, the file stays as it was, also for
// the superuser, and the links stay links.
TEST_F(FilterDialogTest, AFilterFileThatCannotBeWrittenIsReportedAndKept)
{
    const struct
    {
        const char* name;
        const char* button;
        bool loop; // else a file marked read-only
        const char* reason;
    } cases[] = {
        {"Filter.ini", "OKButton", false, "Permission denied"},
        {"kept.flt", "cmdSave", false, "Permission denied"},
        {"Filter.ini", "OKButton", true, "Too many levels of symbolic links"},
        {"kept.flt", "cmdSave", true, "Too many levels of symbolic links"},
    };
    const QString loop = file("loop.flt");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.loop ? " at a link loop" : " marked read-only"));
        const QString path = file(c.name);
        QFile::remove(path);
        QFile::remove(loop);
        const QByteArray old = defaultRecord();
        if (c.loop) {
            // Two links pointing at each other, so opening either path fails with too many levels
            // of symbolic links.
            ASSERT_TRUE(QFile::link(loop, path));
            ASSERT_TRUE(QFile::link(path, loop));
        } else {
            write(path, old);
            // Read-only for every user; the check that follows requires the mode to still be 0444
            // afterwards.
            test::setMode(path, 0444);
        }
        picked = path;
        messages.messages.clear();
        // Answers the overwrite question for kept.flt. For Filter.ini no Confirm is expected, so
        // the error is taken from the last message.
        messages.answers = {true}; // overwrite the saved filter
        auto dialog = open();
        // Shown, so that the visibility check afterwards proves the failed write keeps the dialog
        // open.
        dialog->show();
        dialog->box(Box::GalMin)->setText(QStringLiteral("9"));
        click(*dialog, c.button);
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_EQ(messages.messages.back().title, QStringLiteral("Stelvane"));
        EXPECT_EQ(messages.messages.back().text,
                  QStringLiteral("Path/File access error: cannot write %1 (%2) - 75")
                      .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.reason)));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(state.Filter, FilterSettings{});
        if (c.loop) {
            // Each link must still point at the other rather than be replaced by a written file.
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), loop);
            EXPECT_EQ(QFileInfo(loop).symLinkTarget(), path);
        } else {
            EXPECT_EQ(bytes(path), old);
            EXPECT_EQ(test::modeOf(path), 0444) << std::oct << test::modeOf(path);
        }
    }
}

// The up-down steps the box's number as OK reads it, taken to a whole
// number (halves to even), never past 0 to 80.
TEST_F(FilterDialogTest, TheAltitudeArrowsStepTheWholeNumberOfTheBox)
{
    // Ticked, so the arrows are enabled and can be clicked.
    state.Filter.AltFilterOn = true;
    auto dialog = open();
    auto* up = dialog->findChild<QToolButton*>(QStringLiteral("UpDown1Up"));
    auto* down = dialog->findChild<QToolButton*>(QStringLiteral("UpDown1Down"));
    const struct
    {
        const char* text;
        const char* afterUp;
        const char* afterDown;
    } cases[] = {
        {"21.5", "23", "21"}, {"20.5", "21", "19"}, {"20abc", "21", "19"},
        {" 7", "8", "6"},     {"abc", "1", "0"},    {"0", "1", "0"},
        {"80", "80", "79"},   {"90", "80", "80"},   {"-5", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialog->box(Box::MinAlt)->setText(QString::fromLatin1(c.text));
        up->click();
        EXPECT_EQ(dialog->box(Box::MinAlt)->text().toStdString(), c.afterUp);
        dialog->box(Box::MinAlt)->setText(QString::fromLatin1(c.text));
        down->click();
        EXPECT_EQ(dialog->box(Box::MinAlt)->text().toStdString(), c.afterDown);
    }
}

// Opened by a window's Filter button, the dialog's bottom edge lines up with
// the window's, whatever height the dialog and its frame have. Offscreen and
// once more under a window manager, which frames both windows.
TEST_F(FilterDialogTest, WindowManagerTheDialogsBottomEdgeLinesUpWithTheCallers)
{
    QWidget caller(nullptr, Qt::Window);
    // The caller is 600 pixels tall, more than the dialog, so lining up the bottom edges moves the
    // dialog down from the caller's top.
    caller.setGeometry(100, 100, 300, 600);
    caller.show();
    test::settle();
    QRect shown;
    test::WhenModal<FilterDialog> look([&](FilterDialog& dialog) {
        shown = dialog.frameGeometry();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    look.shownFor = test::underWindowManager() ? 1500 : 0;
    // The last argument is the catalogs' reopening step, which does nothing here.
    pressFilterButton(state, iniPath(), messages, &caller, [] {});
    ASSERT_TRUE(shown.isValid());
    // One pixel of slack for the rounding of frame sizes.
    EXPECT_NEAR(shown.bottom(), caller.frameGeometry().bottom(), 1);
}

// Placed once each time it opens: moved by the user, it stays where it was
// put when it is active again (after one of its message boxes, or back
// from another window).
TEST_F(FilterDialogTest, AMovedDialogStaysWhereTheUserPutIt)
{
    auto dialog = open();
    QWidget other(nullptr, Qt::Window);
    other.show();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    // 37 pixels below where the dialog was first placed.
    const QPoint putThere = dialog->pos() + QPoint(0, 37);
    dialog->move(putThere);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Getting active again must not place the dialog once more.
    EXPECT_EQ(dialog->pos(), putThere);

    // Opened again, it is placed again.
    dialog->hide();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // After hide and show, the dialog is placed again and so sits 37 pixels above the point the
    // user chose.
    EXPECT_EQ(dialog->pos(), putThere - QPoint(0, 37));
}

TEST_F(FilterDialogTest, TheFilterButtonSwitchesOnThroughTheDialogAndOffWithoutIt)
{
    QWidget caller;
    caller.setGeometry(100, 100, 600, 500);
    int reopened = 0;
    // The pointer while the catalogs open again: the custom busy pointer
    // for the filtered ones, the standard hourglass for the whole ones.
    Qt::CursorShape pointer = Qt::ArrowCursor;
    // Each press counts the catalog reopenings and records the override pointer shape seen during
    // them, or the arrow when none is set.
    const auto press = [&] {
        return pressFilterButton(state, iniPath(), messages, &caller, [&] {
            ++reopened;
            const QCursor* shown = QApplication::overrideCursor();
            pointer = shown ? shown->shape() : Qt::ArrowCursor;
        });
    };
    // The button pressed, and the dialog that opens answered: OK or Cancel.
    const auto pressAnswering = [&](const char* button) {
        test::WhenModal<FilterDialog> user([button](FilterDialog& dialog) {
            dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        // The handler clicks the given button once the dialog is modal; `acted()` confirms that a
        // dialog actually opened.
        const FilterSwitch result = press();
        EXPECT_TRUE(user.acted());
        return result;
    };

    // Cancel leaves the filter off and reopens no catalog.
    EXPECT_EQ(pressAnswering("cmdCancel"), FilterSwitch::Cancelled);
    EXPECT_EQ(reopened, 0);
    EXPECT_FALSE(state.FilterOn);

    EXPECT_EQ(pressAnswering("OKButton"), FilterSwitch::On);
    EXPECT_EQ(reopened, 1);
    // BitmapCursor is the custom busy pointer, shown while the filtered catalogs open.
    EXPECT_EQ(pointer, Qt::BitmapCursor);
    EXPECT_TRUE(state.FilterOn);
    // With the default settings, SAOStars gets a clause that lets every row through.
    EXPECT_EQ(state.CatalogQuery[static_cast<size_t>(indexOf(Catalog::SAOStars))].FilterWhere,
              QStringLiteral("WHERE True"));
    EXPECT_GE(state.FilterTop, 0);

    // No dialog this time: a modal one would fail the test's handler.
    EXPECT_EQ(press(), FilterSwitch::Off);
    EXPECT_EQ(reopened, 2);
    EXPECT_EQ(pointer, Qt::WaitCursor);
    EXPECT_FALSE(state.FilterOn);
    // The override pointer is removed again once the catalogs are open.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace stelvane
