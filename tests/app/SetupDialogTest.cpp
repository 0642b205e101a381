/*
 * Tests for the setup dialog and its folder picker. Each test builds a SetupDialog on the
 * fixture's settings, an ini path in a temporary folder and a recording messenger. It then drives
 * the form's widgets and presses OK, Cancel or Escape. The checks cover the dialog's settings, the
 * messages recorded in place of message boxes, and the ini file, read back through
 * loadSetupSettings. Tests that need real keyboard focus and window placement call
 * STELVANE_REQUIRE_WINDOW_MANAGER and are skipped without one.
 */
#include "app/SetupDialog.h"

#include "app/SelectDir.h"
#include "support/FileLimits.h"
#include "support/RecordingMessenger.h"
#include "support/WindowManager.h"
#include "ui_SetupDialog.h"

#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using test::RecordingMessenger;

// gtest builds a fresh fixture for each test, so every test starts with default settings, an empty
// message record and a temporary folder holding only Data.
class SetupDialogTest : public ::testing::Test
{
protected:
    SetupDialogTest()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        // The data folder is given with a trailing slash, the form OK stores, so an unchanged OK
        // leaves DataFolder equal to the fixture's value.
        settings.DataFolder = dir.filePath(QStringLiteral("Data")) + QLatin1Char('/');
    }

    // Reads the fixture's settings at call time, so a test changes settings before calling open;
    // each call gives an independent dialog on the same ini path and messenger.
    std::unique_ptr<SetupDialog> open()
    {
        auto dialog = std::make_unique<SetupDialog>(settings, iniPath(), messages);
        return dialog;
    }
    // The ini lives in the temporary folder, so it is absent until a dialog or the test writes it.
    QString iniPath() const { return dir.filePath(QStringLiteral("Stelvane.ini")); }
    bool iniExists() const { return QFile::exists(iniPath()); }
    // Fails the current test if loading reports an error; call it only once OK or a first-run
    // Cancel has written the file.
    SetupSettings readBack() const
    {
        const auto loaded = loadSetupSettings(iniPath(), QStringLiteral("/nowhere/"));
        EXPECT_FALSE(loaded.error.has_value());
        return loaded.values;
    }

    QTemporaryDir dir;
    SetupSettings settings;
    // Collects every title and text the dialog would show, so tests assert on messages without any
    // box opening.
    RecordingMessenger messages;
};

// Only the nine upper-case codes map to indexes 0 to 8; lower case, unknown codes and the empty
// string all fall to 0, and scopeTypeCode falls back to "GT" outside 0..8.
TEST(SetupScopeTypes, CodesAreMatchedExactly)
{
    const std::pair<const char*, int> cases[] = {
        {"GT", 0},    {"BIG", 1},    {"I", 2},  {"GPS", 3}, {"CGE", 4},   {"ASC", 5}, {"OLDGT", 6},
        {"TASCO", 7}, {"ULTIMA", 8}, {"gt", 0}, {"gps", 0}, {"LX200", 0}, {"", 0},
    };
    for (const auto& [code, index] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(setup::scopeTypeIndex(QString::fromLatin1(code)), index);
    }
    EXPECT_EQ(setup::scopeTypeCode(8), QStringLiteral("ULTIMA"));
    EXPECT_EQ(setup::scopeTypeCode(-1), QStringLiteral("GT"));
    EXPECT_EQ(setup::scopeTypeCode(9), QStringLiteral("GT"));
}

// An unmatched code opens the combo on entry 0, so an OK without touching it stores and writes
// "GT" in place of the old text.
TEST_F(SetupDialogTest, UnknownOrLowerCaseScopeTypeOpensOnTheFirstAndStoresGT)
{
    for (const char* code : {"gps", "NEXSTAR"}) {
        SCOPED_TRACE(code);
        settings.ScopeType = QString::fromLatin1(code);
        auto dialog = open();
        // One entry per code matched in SetupScopeTypes.
        EXPECT_EQ(dialog->form().cmbScopeType->count(), 9);
        EXPECT_EQ(dialog->form().cmbScopeType->currentIndex(), 0);
        dialog->form().OKButton->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->settings().ScopeType, QStringLiteral("GT"));
        EXPECT_EQ(readBack().ScopeType, QStringLiteral("GT"));
    }
}

// What the port part of the dialog shows for each CommPort, and what OK
// stores back.
TEST_F(SetupDialogTest, PortOrDirectLink)
{
    // commPort is the stored value, portChosen which option the dialog should open on, boxText
    // what the port box then shows.
    struct Case
    {
        const char* commPort;
        bool portChosen;
        const char* boxText;
    };
    // "HCD", zero and negative numbers open on the direct link with an empty, disabled box; a
    // positive number or a device path opens on the port option with the value in the box.
    const Case cases[] = {
        {"HCD", false, ""},
        {"0", false, ""},
        {"-2", false, ""},
        {"3", true, "3"},
        {"/dev/ttyUSB0", true, "/dev/ttyUSB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commPort);
        settings.CommPort = QString::fromLatin1(c.commPort);
        auto dialog = open();
        Ui::SetupDialog& ui = dialog->form();
        EXPECT_EQ(ui.optCommPort->isChecked(), c.portChosen);
        EXPECT_EQ(ui.optHCD->isChecked(), !c.portChosen);
        EXPECT_EQ(ui.txtCommPort->isEnabled(), c.portChosen);
        EXPECT_EQ(ui.txtCommPort->text(), QString::fromLatin1(c.boxText));
        ui.OKButton->click();
        EXPECT_EQ(dialog->settings().CommPort,
                  c.portChosen ? QString::fromLatin1(c.commPort) : QStringLiteral("HCD"));
    }
}

// Choosing the port with an empty box puts 1 in it; the arrows step within 1 to 1000, so Down at 1
// and Up at 1000 leave the box as it was.
TEST_F(SetupDialogTest, ChoosingThePortPutsOneIntoAnEmptyBox)
{
    settings.CommPort = QStringLiteral("HCD");
    auto dialog = open();
    Ui::SetupDialog& ui = dialog->form();
    ui.optCommPort->click();
    EXPECT_TRUE(ui.txtCommPort->isEnabled());
    EXPECT_EQ(ui.txtCommPort->text(), QStringLiteral("1"));
    ui.UpDown1Down->click();
    EXPECT_EQ(ui.txtCommPort->text(), QStringLiteral("1"));
    ui.UpDown1Up->click();
    EXPECT_EQ(ui.txtCommPort->text(), QStringLiteral("2"));
    ui.txtCommPort->setText(QStringLiteral("1000"));
    ui.UpDown1Up->click();
    EXPECT_EQ(ui.txtCommPort->text(), QStringLiteral("1000"));
}

// An empty or unusable port box would silently turn into the direct link
// next time; OK refuses it and stores nothing.
TEST_F(SetupDialogTest, UnusablePortIsRefused)
{
    // Empty, zero, above 1000, a name that is neither a number nor a device path, a path with
    // "..", a path outside /dev and a path with a space are all refused.
    for (const char* text : {"", "0", "1001", "COM3", "/dev/../etc/passwd", "/tmp", "/dev/a b"}) {
        SCOPED_TRACE(text);
        // The messenger lives in the fixture and is shared by all loop rounds, so it is cleared
        // before each.
        messages.messages.clear();
        auto dialog = open();
        dialog->form().optCommPort->click();
        dialog->form().txtCommPort->setText(QString::fromLatin1(text));
        dialog->form().OKButton->click();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
        // The settings compared are the fixture's, so not even the port choice reached the
        // dialog's settings.
        EXPECT_EQ(dialog->settings(), settings);
        EXPECT_FALSE(iniExists());
    }
}

// 15.5 lies halfway between 15 and 16 and goes to the even 16; the whole 85 is kept as is.
TEST_F(SetupDialogTest, AltitudeLimitsRoundHalfToEvenOrTakeTheDefaults)
{
    auto dialog = open();
    Ui::SetupDialog& ui = dialog->form();
    ui.txtMinAlt->setText(QStringLiteral("15.5"));
    ui.txtMaxAlt->setText(QStringLiteral("85"));
    ui.OKButton->click();
    EXPECT_EQ(dialog->settings().MinAltLimit, 16);
    EXPECT_EQ(dialog->settings().MaxAltLimit, 85);
    EXPECT_EQ(readBack().MinAltLimit, 16);

    // With the limit unticked the boxes are disabled and their text is ignored: OK stores 20 and
    // 90 whatever was typed.
    settings.UseAltLimit = false;
    auto unticked = open();
    EXPECT_FALSE(unticked->form().txtMinAlt->isEnabled());
    unticked->form().txtMinAlt->setText(QStringLiteral("5"));
    unticked->form().txtMaxAlt->setText(QStringLiteral("45"));
    unticked->form().OKButton->click();
    EXPECT_EQ(unticked->settings().MinAltLimit, 20);
    EXPECT_EQ(unticked->settings().MaxAltLimit, 90);
}

// FirstRun is set so that a successful OK would have changed it; the unchanged settings then show
// the whole OK was dropped.
TEST_F(SetupDialogTest, MissingDataFolderShowsProblemAndStoresNothing)
{
    settings.FirstRun = 1;
    auto dialog = open();
    Ui::SetupDialog& ui = dialog->form();
    // Index 3 is "GPS", not the fixture's code, so a partial store would show up in the
    // comparison.
    ui.cmbScopeType->setCurrentIndex(3);
    ui.txtLatDeg->setText(QStringLiteral("40"));
    const QString missing = dir.filePath(QStringLiteral("NoSuchFolder"));
    ui.txtDataDir->setText(missing);
    ui.OKButton->click();

    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Problem"));
    // The path sits between carriage returns, one line each for the lead-in, the path and the
    // ending.
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("This folder: \r") + missing + QStringLiteral("\rdoes not exist."));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // Nothing of this OK took effect: not the type, not the latitude.
    EXPECT_EQ(dialog->settings(), settings);
    EXPECT_FALSE(iniExists());
}

// OK appends '/' to the folder and puts the result back in the box as well as the file; a
// successful OK also writes FirstRun as 0.
TEST_F(SetupDialogTest, FolderGetsATrailingSlash)
{
    QDir(dir.path()).mkpath(QStringLiteral("Lists"));
    auto dialog = open();
    dialog->form().txtDataDir->setText(dir.filePath(QStringLiteral("Lists")));
    dialog->form().OKButton->click();
    const QString expected = dir.filePath(QStringLiteral("Lists")) + QLatin1Char('/');
    EXPECT_EQ(dialog->settings().DataFolder, expected);
    EXPECT_EQ(dialog->form().txtDataDir->text(), expected);
    EXPECT_EQ(readBack().DataFolder, expected);
    EXPECT_EQ(readBack().FirstRun, 0);

    // The root already ends in '/', so it is kept as "/" and does not become "//".
    auto root = open();
    root->form().txtDataDir->setText(QStringLiteral("/"));
    root->form().OKButton->click();
    EXPECT_EQ(root->settings().DataFolder, QStringLiteral("/"));
}

// A box that is not a number stops OK with the standard error box; nothing
// is stored, not even the boxes before it.
TEST_F(SetupDialogTest, SiteBoxThatIsNotANumberStoresNothing)
{
    // box is a pointer to the member of the form, so one loop can put the bad text into a
    // different line edit each round.
    struct Case
    {
        QLineEdit* Ui::SetupDialog::*box;
        const char* text;
        const char* message;
    };
    // Empty or letters give "Type mismatch - 13"; a number too large for the field, here 40000 and
    // 99999, gives "Overflow - 6".
    const Case cases[] = {
        {&Ui::SetupDialog::txtLatDeg, "", "Type mismatch - 13"},
        {&Ui::SetupDialog::txtLongMin, "abc", "Type mismatch - 13"},
        {&Ui::SetupDialog::txtLatMin, "40000", "Overflow - 6"},
        {&Ui::SetupDialog::txtMaxAlt, "99999", "Overflow - 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.messages.clear();
        auto dialog = open();
        Ui::SetupDialog& ui = dialog->form();
        // These valid edits come before the bad box, so the settings check also proves they were
        // not stored.
        ui.cmbScopeType->setCurrentIndex(2);
        ui.txtLongDeg->setText(QStringLiteral("10"));
        (ui.*c.box)->setText(QString::fromLatin1(c.text));
        ui.OKButton->click();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
        EXPECT_EQ(messages.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(dialog->settings(), settings);
        EXPECT_FALSE(iniExists());
    }
}

// An offset or a limit too large for its number is refused at OK: never
// "inf" in Stelvane.ini (refused at the next start, which lost the site),
// never 0 in its place. The file the user had stays as it was.
TEST_F(SetupDialogTest, ANumberTooLargeForItsBoxIsRefusedAndTheFileKept)
{
    // A manual offset and ticked limits make the offset and limit boxes take part; the file is
    // written once and its bytes kept for comparison after every refused OK.
    settings.UseWindowsTimeZone = false;
    settings.MyTimeZone = 5.5F;
    settings.UseAltLimit = true;
    ASSERT_FALSE(saveSetupSettings(iniPath(), settings));
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    ini.close();
    struct Case
    {
        QLineEdit* Ui::SetupDialog::*box;
        const char* text;
    };
    // 1e40 and -1e39 fit a double but not a float; 1e400 fits neither, and is tried in each of the
    // three boxes.
    const Case cases[] = {
        {&Ui::SetupDialog::txtMyTimeZone, "1e40"}, // a double, beyond a single
        {&Ui::SetupDialog::txtMyTimeZone, "-1e39"},
        {&Ui::SetupDialog::txtMyTimeZone, "1e400"}, // beyond a double
        {&Ui::SetupDialog::txtMinAlt, "1e400"},
        {&Ui::SetupDialog::txtMaxAlt, "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.messages.clear();
        auto dialog = open();
        Ui::SetupDialog& ui = dialog->form();
        (ui.*c.box)->setText(QString::fromLatin1(c.text));
        ui.OKButton->click();
        // Exactly one message, and the overflow one, for each case.
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Overflow - 6")});
        EXPECT_EQ(dialog->settings(), settings);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        // The refused OK must leave the file byte for byte as written before the loop.
        EXPECT_EQ(ini.readAll(), written);
        ini.close();
    }
    // The largest offset a single holds is still stored, and read back.
    messages.messages.clear();
    auto dialog = open();
    // 3.4e38 lies just below the largest float, about 3.40282e38, so it must pass the overflow
    // check.
    dialog->form().txtMyTimeZone->setText(QStringLiteral("3.4e38"));
    dialog->form().OKButton->click();
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(readBack().MyTimeZone, 3.4e38F);
}

// A settings file that cannot be written stops OK with the standard error
// box: the dialog stays open, the settings stay as they were, and a file
// marked read-only stays so, also for the superuser; a link that leads
// round in a loop stays a link.
TEST_F(SetupDialogTest, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    // What sits at the ini path in each case: a file with mode 0444, a directory, or one of two
    // symbolic links pointing at each other.
    enum class InItsPlace
    {
        ReadOnlyFile,
        Folder,
        LinkLoop,
    };
    const struct
    {
        const char* name;
        InItsPlace place;
        const char* message;
    } cases[] = {
        {"read-only file", InItsPlace::ReadOnlyFile,
         "Path/File access error: cannot write Stelvane.ini (Permission denied) - 75"},
        {"folder in its place", InItsPlace::Folder,
         "Path/File access error: cannot write Stelvane.ini (Is a directory) - 75"},
        {"link loop", InItsPlace::LinkLoop,
         "Path/File access error: cannot write Stelvane.ini (Too many levels of symbolic links) - "
         "75"},
    };
    // Two links at loop.ini and Stelvane.ini, each naming the other, make every open of the ini
    // fail with a link loop.
    const QString loop = dir.filePath(QStringLiteral("loop.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left at both paths, file, link or directory, before
        // setting up the next.
        QFile::remove(iniPath());
        QFile::remove(loop);
        QDir(dir.path()).rmdir(QStringLiteral("Stelvane.ini"));
        QByteArray before;
        switch (c.place) {
        case InItsPlace::ReadOnlyFile: {
            ASSERT_FALSE(saveSetupSettings(iniPath(), settings));
            QFile ini(iniPath());
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            before = ini.readAll();
            // Read-only for owner, group and others; the check after OK shows the failed write did
            // not change the mode.
            test::setMode(iniPath(), 0444);
            break;
        }
        case InItsPlace::Folder:
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Stelvane.ini")));
            break;
        case InItsPlace::LinkLoop:
            ASSERT_TRUE(QFile::link(loop, iniPath()));
            ASSERT_TRUE(QFile::link(iniPath(), loop));
            break;
        }
        messages.messages.clear();
        auto dialog = open();
        // Shown so that isVisible can tell whether the failed OK kept the dialog open.
        dialog->show();
        dialog->form().txtLatDeg->setText(QStringLiteral("48"));
        dialog->form().OKButton->click();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
        EXPECT_EQ(messages.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->settings(), settings);
        switch (c.place) {
        case InItsPlace::ReadOnlyFile: {
            QFile ini(iniPath());
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            EXPECT_EQ(ini.readAll(), before);
            // On failure the actual mode is printed in octal, in the notation used to set it.
            EXPECT_EQ(test::modeOf(iniPath()), 0444) << std::oct << test::modeOf(iniPath());
            break;
        }
        case InItsPlace::Folder:
            break;
        case InItsPlace::LinkLoop:
            EXPECT_EQ(QFileInfo(iniPath()).symLinkTarget(), loop);
            EXPECT_EQ(QFileInfo(loop).symLinkTarget(), iniPath());
            break;
        }
    }
    // Removes the links of the last case.
    QFile::remove(iniPath());
    QFile::remove(loop);
}

// Where the settings folder cannot be written at all (a read-only copy of
// the program, nothing writable for this user), a write that fails is
// reported and the dialog closes all the same: OK's settings hold for this
// run, and Cancel leaves them as they were, so the program goes on.
TEST_F(SetupDialogTest, WhereNothingCanBeWrittenTheFailureIsReportedAndTheDialogCloses)
{
    // A regular file in place of the settings folder fails every write, also
    // the superuser's.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // An empty regular file named blocker; the ini path below it cannot be created, and the error
    // is "Not a directory".
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString ini = dir.filePath(QStringLiteral("blocker/Stelvane.ini"));
    // On a first run Cancel also writes the file, so both cases produce exactly one error message.
    settings.FirstRun = 1;
    // OK keeps the typed latitude 48 for this run; Cancel keeps the fixture's latitude.
    const struct
    {
        const char* name;
        bool ok;
        int result;
        qint16 latDeg;
    } cases[] = {
        {"OK", true, QDialog::Accepted, 48},
        {"Cancel", false, QDialog::Rejected, settings.LatDeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        SetupDialog dialog(settings, ini, messages);
        // Marks the settings folder as unwritable, so a failed write closes the dialog rather than
        // keeping it open as in the test before.
        dialog.setSettingsFolderWritable(false);
        dialog.show();
        dialog.form().txtLatDeg->setText(QStringLiteral("48"));
        (c.ok ? dialog.form().OKButton : dialog.form().CancelButton)->click();
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Path/File access error: cannot write Stelvane.ini (Not a "
                                 "directory) - 75"));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.settings().LatDeg, c.latDeg);
        EXPECT_FALSE(QFile::exists(ini));
    }
}

// The longitude box shows the default 127. 26.5 stores 26 and 27.5 stores 28: halves go to the
// even neighbour, as for the altitude limits.
TEST_F(SetupDialogTest, SiteAndTimeZoneAreStored)
{
    settings.UseWindowsTimeZone = false;
    settings.MyTimeZone = 9.5F;
    auto dialog = open();
    Ui::SetupDialog& ui = dialog->form();
    // The box shows the offset in the default locale's notation, which the next test changes to a
    // comma.
    EXPECT_EQ(ui.txtMyTimeZone->text(), QLocale().toString(9.5));
    EXPECT_EQ(ui.txtLongDeg->text(), QStringLiteral("127"));
    ui.txtLongDeg->setText(QStringLiteral("26.5"));
    ui.txtLatDeg->setText(QStringLiteral("27.5"));
    ui.txtMyTimeZone->setText(QStringLiteral("-3.5"));
    ui.OKButton->click();
    EXPECT_EQ(dialog->settings().LongDeg, 26);
    EXPECT_EQ(dialog->settings().LatDeg, 28);
    EXPECT_EQ(dialog->settings().MyTimeZone, -3.5F);

    // With the system zone in use the box opens empty and OK clears the
    // manual offset.
    settings = dialog->settings();
    // With the system zone the offset box is empty and disabled, and OK stores 0.
    settings.UseWindowsTimeZone = true;
    auto second = open();
    EXPECT_TRUE(second->form().txtMyTimeZone->text().isEmpty());
    EXPECT_FALSE(second->form().txtMyTimeZone->isEnabled());
    second->form().OKButton->click();
    EXPECT_EQ(second->settings().MyTimeZone, 0.0F);
}

// Under a comma locale the box shows "5,5"; OK without an edit must store
// 5.5 again, not 5 (which moved every altitude by about 7.5 degrees).
TEST_F(SetupDialogTest, AnOffsetSurvivesOkUnderACommaLocale)
{
    // setDefault is process-wide, so the previous default is kept and restored at the end for the
    // tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    settings.UseWindowsTimeZone = false;
    // Offsets like 9.3 and -9.123457 are not exact in a float; they must survive float to box text
    // and back, in the dialog and in the file.
    for (const float offset : {5.5F, -3.5F, 9.3F, 5.75F, -9.123457F}) {
        SCOPED_TRACE(offset);
        settings.MyTimeZone = offset;
        auto dialog = open();
        EXPECT_TRUE(dialog->form().txtMyTimeZone->text().contains(QLatin1Char(',')))
            << dialog->form().txtMyTimeZone->text().toStdString();
        dialog->form().OKButton->click();
        EXPECT_EQ(dialog->settings().MyTimeZone, offset);
        EXPECT_EQ(readBack().MyTimeZone, offset);
    }
    // Either separator reads.
    for (const char* typed : {"-3,5", "-3.5", "-3,5 h"}) {
        SCOPED_TRACE(typed);
        auto dialog = open();
        // "-3,5 h" has trailing text after the number and still reads as -3.5.
        dialog->form().txtMyTimeZone->setText(QString::fromLatin1(typed));
        dialog->form().OKButton->click();
        EXPECT_EQ(readBack().MyTimeZone, -3.5F);
    }
    QLocale::setDefault(before);
}

TEST_F(SetupDialogTest, TheTimeZoneBoxNamesTheSystem)
{
    auto dialog = open();
    EXPECT_EQ(dialog->form().chkUseWindowsTimeZone->text(),
              QStringLiteral("Use System Time Zone Setting?"));
}

// East/West, North/South, the altitude tick and the colour act at once and emit settingsChanged;
// the latitude box reaches the settings only on OK.
TEST_F(SetupDialogTest, ImmediateControlsTakeEffectAtOnceAndSurviveCancel)
{
    auto dialog = open();
    // An empty ini already exists, so the run is not a first run and Cancel must leave the file
    // untouched.
    QFile(iniPath()).open(QIODevice::WriteOnly); // not a first run
    QFile(iniPath()).close();
    QSignalSpy changed(dialog.get(), &SetupDialog::settingsChanged);
    Ui::SetupDialog& ui = dialog->form();
    ui.cmdEastWest->click();
    EXPECT_EQ(ui.cmdEastWest->text(), QStringLiteral("West"));
    ui.cmdNorthSouth->click();
    EXPECT_EQ(ui.cmdNorthSouth->text(), QStringLiteral("South"));
    ui.chkUseAltLimit->click();
    EXPECT_FALSE(ui.txtMinAlt->isEnabled());
    // The injected picker returns pure green, stored as R + 256*G + 65536*B = 256*255 = 65280.
    dialog->setColorPicker([](const QColor&, QWidget*) { return QColor(0, 255, 0); });
    ui.cmdColor->click();
    dialog->setColorPicker([](const QColor&, QWidget*) { return std::nullopt; });
    ui.cmdColor->click();                        // cancelled: nothing changes
    ui.txtLatDeg->setText(QStringLiteral("50")); // reaches the settings only on OK
    ui.CancelButton->click();

    // Four signals: East/West, North/South, the altitude tick and the green colour; the cancelled
    // picker and the typed latitude emit none.
    EXPECT_EQ(changed.count(), 4);
    const SetupSettings& kept = dialog->settings();
    EXPECT_EQ(kept.EastWest, QStringLiteral("W"));
    EXPECT_EQ(kept.NorthSouth, QStringLiteral("S"));
    EXPECT_FALSE(kept.UseAltLimit);
    EXPECT_EQ(kept.ObjectColor, 256 * 255);
    // 26 is the default latitude, so the typed 50 was dropped by Cancel.
    EXPECT_EQ(kept.LatDeg, 26);
    EXPECT_EQ(QFileInfo(iniPath()).size(), 0); // the existing file is left alone
}

// Cancel on a first start writes every value, the colour chosen in this run
// included, and keeps FirstRun so that Setup opens again next time.
TEST_F(SetupDialogTest, CancelOnAFirstRunWritesTheFile)
{
    // Escape cancels the dialog; on a first run that still writes every value.
    settings.FirstRun = 1;
    auto dialog = open();
    dialog->setColorPicker([](const QColor&, QWidget*) { return QColor(10, 20, 30); });
    dialog->form().cmdColor->click();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    ASSERT_TRUE(iniExists());
    const SetupSettings written = readBack();
    EXPECT_EQ(written.FirstRun, 1);
    // 10 + 256*20 + 65536*30 = 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(written.ObjectColor, 10 + 256 * 20 + 65536 * 30);
    EXPECT_EQ(written.DataFolder, settings.DataFolder);
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Sixteen comma-separated values in one line need fifteen commas; the temporary data path
    // contains none.
    EXPECT_EQ(file.readAll().count(','), 15) << "sixteen values";
}

// Unlike Cancel, the window's close box on a first run writes no file.
TEST_F(SetupDialogTest, CloseBoxOnAFirstRunWritesNothing)
{
    settings.FirstRun = 1;
    auto dialog = open();
    dialog->show();
    dialog->close();
    EXPECT_FALSE(iniExists());
}

// The injected picker is handed the current data folder as its start; a picker that returns
// nothing leaves the box as it was.
TEST_F(SetupDialogTest, BrowsePutsThePickedFolderIntoTheBox)
{
    auto dialog = open();
    QString askedFor;
    dialog->setFolderPicker([&askedFor](const QString& start, QWidget*) {
        askedFor = start;
        return std::optional<QString>(QStringLiteral("/srv/lists"));
    });
    dialog->form().cmmdBrowse->click();
    EXPECT_EQ(askedFor, settings.DataFolder);
    EXPECT_EQ(dialog->form().txtDataDir->text(), QStringLiteral("/srv/lists"));
    dialog->setFolderPicker([](const QString&, QWidget*) { return std::nullopt; });
    dialog->form().cmmdBrowse->click();
    EXPECT_EQ(dialog->form().txtDataDir->text(), QStringLiteral("/srv/lists"));
}

// SelectDir opens on the data folder without its trailing slash; only a double-click or openFolder
// moves it, a highlighted row does not.
TEST_F(SetupDialogTest, FolderPickerReturnsTheOpenedFolderNotTheHighlightedOne)
{
    QDir(dir.path()).mkpath(QStringLiteral("Data/Spring"));
    QDir(dir.path()).mkpath(QStringLiteral("Data/Autumn"));
    SelectDir picker(settings.DataFolder, messages);
    EXPECT_EQ(picker.folder(), dir.filePath(QStringLiteral("Data")));
    QListWidget* list = picker.folderList();
    // ".." comes first, then the subfolders in name order, so Autumn is row 1 and Spring row 2.
    ASSERT_EQ(list->count(), 3); // "..", Autumn, Spring
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Autumn"));
    list->setCurrentRow(2); // highlighted only
    EXPECT_EQ(picker.folder(), dir.filePath(QStringLiteral("Data")));
    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(picker.folder(), dir.filePath(QStringLiteral("Data/Spring")));
    ASSERT_TRUE(picker.openFolder(QStringLiteral("/")));
    EXPECT_EQ(picker.folder(), QStringLiteral("/"));
    EXPECT_TRUE(messages.messages.empty());

    // A missing folder is refused with "Path not found - 76" and the picker stays where it was.
    EXPECT_FALSE(picker.openFolder(dir.filePath(QStringLiteral("Gone"))));
    EXPECT_EQ(picker.folder(), QStringLiteral("/"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Path not found - 76"));
}

// A long folder path is shortened in the middle rather than widening the
// picker: its size stays the one it opened with, OK and Cancel stay in it
// and on the screen. Offscreen, and once more under a window manager.
TEST_F(SetupDialogTest, WindowManagerTheFolderPickerKeepsItsSizeForALongPath)
{
    // Repeats one segment until the path has at least 230 characters, far wider than the label.
    QString longPath = dir.filePath(QStringLiteral("Data"));
    while (longPath.size() < 230)
        longPath += QStringLiteral("/an observing season");
    ASSERT_TRUE(QDir().mkpath(longPath));
    SelectDir picker(settings.DataFolder, messages);
    picker.show();
    // Under a window manager the wait is longer, so the picker's final size is the one measured.
    test::settle(test::underWindowManager() ? 300 : 0);
    const QSize opened = picker.size();
    auto* path = picker.findChild<QLabel*>(QStringLiteral("lblPath"));
    ASSERT_NE(path, nullptr);
    // The label shows the folder without its trailing slash.
    EXPECT_EQ(path->text(), settings.DataFolder.chopped(1));

    ASSERT_TRUE(picker.openFolder(longPath));
    test::settle(test::underWindowManager() ? 300 : 0);
    EXPECT_EQ(picker.size(), opened);
    EXPECT_TRUE(path->text().startsWith(longPath.left(8))) << path->text().toStdString();
    EXPECT_TRUE(path->text().endsWith(QStringLiteral("season"))) << path->text().toStdString();
    // U+2026 is the ellipsis that replaces the middle of the path, between its start and its last
    // segment.
    EXPECT_TRUE(path->text().contains(QChar(0x2026)));
    // The shortened text must fit the label's width, so the label cannot push the picker wider.
    EXPECT_LE(path->fontMetrics().horizontalAdvance(path->text()), path->contentsRect().width());
    const QRect screen = picker.screen()->availableGeometry();
    for (const char* name : {"OKButton", "CancelButton"}) {
        SCOPED_TRACE(name);
        auto* button = picker.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(picker.rect().contains(button->geometry()));
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(onScreen)) << onScreen.x() << "," << onScreen.y();
    }
    // Back to a short path, it shows whole again.
    ASSERT_TRUE(picker.openFolder(settings.DataFolder));
    EXPECT_EQ(path->text(), settings.DataFolder.chopped(1));
}

// A device path typed into the port box keeps every character, also when
// the suggestion list opens on the first characters and closes again at the
// first one that no device has: its closing must not select the box's text
// for the next key to replace.
TEST_F(SetupDialogTest, WindowManagerTypedDevicePathKeepsEveryCharacter)
{
    // Needs real keyboard focus and a completer popup, so it runs only under a window manager.
    STELVANE_REQUIRE_WINDOW_MANAGER();
    // The first list offers two devices that match "/dev/ttyS" and no longer match at the "U" of
    // ttyUSB0; the empty list never opens the popup.
    const QStringList suggestionCases[] = {
        {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")},
        {},
    };
    settings.CommPort = QStringLiteral("1");
    for (const QStringList& suggestions : suggestionCases) {
        SCOPED_TRACE(suggestions.join(QLatin1Char(' ')).toStdString());
        auto dialog = open();
        QLineEdit* box = dialog->form().txtCommPort;
        ASSERT_NE(box->completer(), nullptr);
        // The completer takes ownership of the new model through its parent.
        box->completer()->setModel(new QStringListModel(suggestions, box->completer()));
        dialog->show();
        dialog->activateWindow();
        test::settle();
        // A real click gives the box focus, and waitForKeys waits until key events reach the
        // dialog before typing.
        test::clickAt(box, box->rect().center());
        ASSERT_TRUE(test::waitForKeys(*dialog));
        // The text goes in key by key through the window system, so the popup opening and closing
        // acts on each character as for a user.
        test::typeText(QStringLiteral("/dev/ttyUSB0"));
        EXPECT_EQ(box->text().toStdString(), "/dev/ttyUSB0");
        dialog->form().OKButton->click();
        EXPECT_EQ(dialog->settings().CommPort, QStringLiteral("/dev/ttyUSB0"));
    }
}

} // namespace
} // namespace stelvane
