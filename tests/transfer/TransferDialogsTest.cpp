/*
 * Tests the transfer dialogs: their captions, texts and layout, and what runExport, runCsvImport
 * and runTourImport do on accept, cancel, an empty list, a read-only target, a closed list window
 * and missing or malformed files. Each test fills the fixture's list with addToList, then installs
 * a ModalClicker that records the object name of each modal dialog shown and can answer chosen
 * ones. It then runs a transfer and checks the recorded dialog names, the RecordingMessenger's
 * messages and the files in the fixture folder. Several runners also take a work callback, which
 * tests wrap to inspect the wait window before calling the real work function.
 */
#include "core/Catalogs.h"
#include "core/ProgramState.h"
#include "support/FakeListWindow.h"
#include "support/FileDialogColumns.h"
#include "support/FileLimits.h"
#include "support/FixtureDatabase.h"
#include "support/ModalClicker.h"
#include "support/RecordingMessenger.h"
#include "support/ScreenGrab.h"
#include "support/TitleOnScreen.h"
#include "transfer/ExportDialogs.h"
#include "transfer/ImportDialogs.h"
#include "transfer/Imports.h"
#include "transfer/TransferFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

namespace stelvane::test {
namespace {

using transfer::ExportKind;

// One CRLF-ended record line in the tour format; the import tests count it as adding exactly one
// object, and the file-dialog test lists it as a .hct file.
const QByteArray kTourLine =
    "00:42:42.0#+41:16:00#M31#       Andromeda Galaxy - Sb####34####4#######\r\n";

// Adds to TransferTest the messenger, program state and picker records that the tests pass to the
// runners and then inspect.
class TransferDialogsTest : public TransferTest
{
protected:
    // Builds a picker that skips the real file dialog: it records the folder and filter it was
    // asked with and returns the fixed path. An empty path stands for a cancelled file dialog. It
    // captures this, so the fixture must outlive the picker, which holds for a single test body.
    ImportFilePicker pickerOf(const QString& path)
    {
        return [this, path](QWidget*, const QString& folder, const QString& filter) {
            pickedIn << folder;
            filters << filter;
            return path;
        };
    }

    // Collects every message box the runners raise, so tests can check titles and texts or assert
    // that none appeared.
    RecordingMessenger messages;
    ProgramState state;
    // Folders passed to each picker call, in call order; a later test checks that
    // state.ImportFolder arrives here.
    QStringList pickedIn;
    // Filters passed to each picker call, so the tour import's file-type filter can be checked
    // through filters.last().
    QStringList filters;
};

// Each export kind has its own object name, caption and opening sentence. Only the start of each
// text is compared, so the rest of the wording can change without breaking the test.
TEST_F(TransferDialogsTest, ExportDialogsSayWhatTheyWrite)
{
    const struct
    {
        ExportKind kind;
        const char* name;
        const char* caption;
        const char* start;
    } cases[] = {
        {ExportKind::Tour, "hcTourExport", "Export to NexTour/hcTour",
         "This operation creates an 'HCT' file which is compatible with NexRemote/hcAnywhere "
         "(NexTour/hcTour)."},
        {ExportKind::Palm, "PalmExport", "Export to Planetarium for Palm",
         "This operation creates a TXT file which is compatible with Planetarium for Palm.  The "
         "file will have"},
        {ExportKind::PocketStvl, "PSTVLExport", "Export to PocketSTVL",
         "This operation creates a CSV file which is compatible with PocketSTVL.  The file"},
        {ExportKind::Csv, "CSVExport", "Export to CSV",
         "This operation creates a CSV file which is compatible with most spreadsheet and "
         "database programs.  The file"},
    };
    for (const auto& c : cases) {
        ExportDialog dialog(c.kind);
        EXPECT_EQ(dialog.objectName(), QLatin1String(c.name));
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(c.caption));
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("Text1"));
        ASSERT_TRUE(text);
        // The label must lie inside the dialog and be at least as tall as its text needs at its
        // current width, so no wrapped line is cut off at the bottom.
        EXPECT_TRUE(dialog.rect().contains(text->geometry())) << c.name;
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << c.name;
        EXPECT_TRUE(text->text().startsWith(QLatin1String(c.start))) << c.name;
    }
}

TEST_F(TransferDialogsTest, WaitFormsAndCompletionBoxesShowTheirWholeTexts)
{
    // The boolean picks the single-file box or the several-files box. The second one carries the
    // extra Label3 advice checked below.
    ExportCompleteBox one(false);
    ExportCompleteBox several(true);
    ExportWaitForm wait(ExportKind::Csv);
    for (const QDialog* box : {static_cast<QDialog*>(&one), static_cast<QDialog*>(&several),
                               static_cast<QDialog*>(&wait)}) {
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // A label narrower than its size hint would cut off the end of its text, whatever font
            // the system uses.
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_TRUE(box->rect().contains(label->geometry())) << label->text().toStdString();
        }
        for (const QPushButton* b : box->findChildren<QPushButton*>())
            EXPECT_TRUE(box->rect().contains(b->geometry()));
    }
    EXPECT_EQ(one.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              "The file has been created.");
    EXPECT_EQ(several.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              "Import all of these files to the same category in Planetarium.");
}

// Rejecting the format dialog must end the export at once. No completion box is recorded and
// Autumn.csv, the file a CSV export of this list writes, is never created.
TEST_F(TransferDialogsTest, CancelWritesNothing)
{
    addToList({m31()});
    FakeListWindow list(listPath);
    ModalClicker clicker;
    clicker.answer(QStringLiteral("CSVExport"), [](QDialog& d) { d.reject(); });
    runExport(ExportKind::Csv, list, messages, nullptr);
    EXPECT_EQ(clicker.seen, QStringList({"CSVExport"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Autumn.csv"))));
}

TEST_F(TransferDialogsTest, ExportsEndInTheirCompletionBoxes)
{
    // 41 objects is enough for the Palm export to write numbered files, so 'Autumn 2.txt' exists
    // and the several-files completion box appears instead of the single one.
    addToList(numberedObjects(41));
    FakeListWindow list(listPath);
    {
        ModalClicker clicker;
        runExport(ExportKind::Csv, list, messages, nullptr);
        EXPECT_EQ(clicker.seen, QStringList({"CSVExport", "ExportComplete"}));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Autumn.csv"))));
        // A finished export makes the list window refresh at least once.
        EXPECT_GE(list.refreshes, 1);
    }
    {
        ModalClicker clicker;
        runExport(ExportKind::Palm, list, messages, nullptr);
        EXPECT_EQ(clicker.seen, QStringList({"PalmExport", "ExportMultiFileComplete"}));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Autumn 2.txt"))));
    }
    {
        ModalClicker clicker;
        runExport(ExportKind::Tour, list, messages, nullptr);
        // The tour export shows a wait form and then a plain message box titled Export Complete.
        // That box is recorded in titles and texts rather than as a named dialog, and texts[1]
        // names the file and the folder with a trailing slash.
        EXPECT_EQ(clicker.seen, QStringList({"hcTourExport", "ExportWait"}));
        EXPECT_EQ(clicker.titles.last(), "Export Complete");
        ASSERT_EQ(clicker.texts.size(), 2);
        EXPECT_TRUE(clicker.texts[1].startsWith(QStringLiteral("The file 'Autumn.hct' has been "
                                                               "placed in the folder '") +
                                                dir.path() + QStringLiteral("/'.")));
    }
    // A successful export sends nothing through the messenger; its completion boxes are modal
    // dialogs seen only by the clicker.
    EXPECT_TRUE(messages.messages.empty());
}

// The list is left empty. The format dialog still shows, but after it only the empty-list message
// appears and no file is written.
TEST_F(TransferDialogsTest, AnEmptyListIsSaidAndNotExported)
{
    FakeListWindow list(listPath);
    ModalClicker clicker;
    runExport(ExportKind::PocketStvl, list, messages, nullptr);
    EXPECT_EQ(clicker.seen, QStringList({"PSTVLExport"}));
    EXPECT_EQ(messages.texts(), QStringList({transfer::emptyListText()}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Autumn.csv"))));
}

TEST_F(TransferDialogsTest, AListWindowClosedDuringTheWaitIsNotUsedAgain)
{
    // The close is posted as OK is pressed: it comes while the export holds
    // the window, before the file is written. The list's file is exported.
    addToList({m31()});
    const struct
    {
        ExportKind kind;
        const char* dialog;
        const char* file;
    } cases[] = {{ExportKind::Csv, "CSVExport", "Autumn.csv"},
                 {ExportKind::Tour, "hcTourExport", "Autumn.hct"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // ClosableListWindow counts every use of the window after closeWindow, so usesAfterClose
        // above zero means the export touched a closed window.
        ClosableListWindow list(listPath);
        ModalClicker clicker;
        clicker.answer(QLatin1String(c.dialog), [&list](QDialog& d) {
            // A queued call runs only once the event loop spins again, which happens during the
            // export's wait and not inside accept().
            QMetaObject::invokeMethod(
                qApp, [&list] { list.closeWindow(); }, Qt::QueuedConnection);
            d.accept();
        });
        runExport(c.kind, list, messages, nullptr);
        // Even with the window gone, the export finishes: the file exists and two dialogs (format
        // and completion or wait) were recorded.
        ASSERT_TRUE(list.closed());
        EXPECT_EQ(list.usesAfterClose, 0);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QLatin1String(c.file))));
        EXPECT_EQ(clicker.seen.size(), 2);
    }
    EXPECT_TRUE(messages.messages.empty());
}

// The work callback runs while the wait form should be on screen. It grabs the label both from the
// screen and from the widget's own rendering, and the two images must match.
TEST_F(TransferDialogsTest, TheWaitFormShowsItsLabelWhileTheFileIsWritten)
{
    addToList(numberedObjects(3));
    FakeListWindow list(listPath);
    for (const ExportKind kind : {ExportKind::Csv, ExportKind::Tour}) {
        SCOPED_TRACE(static_cast<int>(kind));
        QImage seen, painted;
        ModalClicker clicker;
        runExport(kind, list, messages, nullptr, [&](ExportKind writing, const QString& path) {
            QWidget* wait = nullptr;
            // The wait form is found by object name among the visible top-level windows. If none
            // is visible, label stays null and the images stay empty, which makes the checks below
            // fail.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("ExportWait") && w->isVisible())
                    wait = w;
            auto* label = wait ? wait->findChild<QLabel*>(QStringLiteral("Label1")) : nullptr;
            if (label) {
                EXPECT_EQ(label->text(), "Creating file, please wait...");
                seen = onScreen(label);
                painted = rendered(label);
            }
            // Calls the real writer, so the export still produces its file after the inspection.
            return transfer::exportList(writing, path);
        });
        // More than 50 dark pixels shows that the rendered label really holds text and is not a
        // blank area.
        EXPECT_GT(darkPixels(painted), 50) << "the label's text";
        EXPECT_TRUE(seen == painted) << "the screen shows the label while the work blocks";
    }
    EXPECT_TRUE(messages.messages.empty());
}

// The window manager shows the whole title of every export dialog and
// completion box beside its title bar's buttons ("Export to Planetarium for
// Palm" is wider than the dialog was drawn).
TEST_F(TransferDialogsTest, WindowManagerTheExportBoxesShowTheirWholeTitles)
{
    // Needs a real window manager, because only a decorated window can show whether the title fits
    // beside the title bar buttons.
    STELVANE_REQUIRE_WINDOW_MANAGER();
    // Holds all six boxes at once; the unique_ptr owners delete each one when the test ends.
    std::vector<std::unique_ptr<QDialog>> boxes;
    for (const ExportKind kind :
         {ExportKind::Tour, ExportKind::Palm, ExportKind::PocketStvl, ExportKind::Csv})
        boxes.push_back(std::make_unique<ExportDialog>(kind));
    for (const bool several : {false, true})
        boxes.push_back(std::make_unique<ExportCompleteBox>(several));
    for (const std::unique_ptr<QDialog>& box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_TRUE(showsWholeTitle(*box));
        box->close();
    }
}

TEST_F(TransferDialogsTest, AReadOnlyExportFileIsRefusedWithTheErrorBox)
{
    addToList({m31()});
    // Creates Autumn.csv with known content and makes it read-only, so the export's attempt to
    // write it fails.
    const QString csv = writeFile(QStringLiteral("Autumn.csv"), "old");
    setMode(csv, 0444);
    FakeListWindow list(listPath);
    ModalClicker clicker;
    runExport(ExportKind::Csv, list, messages, nullptr);
    // The write fails after the format dialog, so no completion box follows.
    EXPECT_EQ(clicker.seen, QStringList({"CSVExport"})) << "no completion box";
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Stelvane");
    EXPECT_EQ(messages.messages[0].text,
              "Path/File access error: cannot write Autumn.csv (Permission denied) - 75");
    // The refused file keeps both its old bytes and its 0444 mode, so a failed export neither
    // truncates the target nor changes its permissions.
    EXPECT_EQ(readBytes(csv), QByteArray("old"));
    EXPECT_EQ(modeOf(csv), 0444);
}

// What the screen shows of an import window's label while the import holds
// the program, and how the window paints that place (the CSV dialog's
// disabled buttons reach into the label's lower edge).
struct LabelSeen
{
    QString text;
    int textPixels = 0;
    QImage onScreen;
    QImage painted;
};

// Scans the top-level windows for a visible one with the given name that has a visible Label1. If
// several match, the last one wins. If none matches, the result keeps its empty text, zero pixels
// and null images. painted uses the window's grab of the label's rectangle rather than the label
// alone, so siblings painted over that area are included.
LabelSeen importLabelOf(const QString& windowName)
{
    LabelSeen seen;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != windowName || !w->isVisible())
            continue;
        auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
        if (label && label->isVisible()) {
            seen.text = label->text();
            seen.textPixels = darkPixels(rendered(label));
            seen.onScreen = onScreen(label);
            seen.painted =
                w->grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        }
    }
    return seen;
}

TEST_F(TransferDialogsTest, TheImportWindowsShowTheirLabelWhileTheFileIsRead)
{
    // The list starts with one object. The CSV row and the tour line each add one, which is why
    // the final Name count is 3.
    addToList({m31()});
    const QString csv = writeFile(QStringLiteral("in.csv"),
                                  "\"NGC\",\"1\",\"a\",\"b\",\"1\",\"c\",1,2,\"+\",3,4,\"i\"\r\n");
    const QString tour = writeFile(QStringLiteral("in.hct"), kTourLine);
    // With no header, the single CSV row is read as data rather than skipped.
    state.ImportHasHeader = false;
    const struct
    {
        const char* window;
        std::function<bool(LabelSeen&)> run;
    } imports[] = {
        {"frmImportCurrent",
         [&](LabelSeen& seen) {
             ModalClicker clicker;
             clicker.answer(QStringLiteral("frmImportCurrent"), [](QDialog& d) {
                 d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
             });
             // The work callback reads the label while the import window is still open, then
             // delegates to importCsv so the row is really imported.
             return runCsvImport(CsvImportTarget::CurrentList, listPath, state, messages,
                                 pickerOf(csv), nullptr,
                                 [&](CsvImportTarget target, const QString& path,
                                     const QString& file, bool header) {
                                     seen = importLabelOf(QStringLiteral("frmImportCurrent"));
                                     return importCsv(target, path, file, header);
                                 });
         }},
        {"ImporthcTour",
         [&](LabelSeen& seen) {
             // No answer is installed for the tour window, so whatever the clicker does by default
             // must let the import go on.
             return runTourImport(listPath, state, messages, pickerOf(tour), nullptr,
                                  [&](const QString& path, const QString& file) {
                                      seen = importLabelOf(QStringLiteral("ImporthcTour"));
                                      return transfer::importTourIntoList(path, file);
                                  });
         }},
    };
    for (const auto& import : imports) {
        SCOPED_TRACE(import.window);
        LabelSeen seen;
        // The runner's result must be true; true here means the import ran, not only that a file
        // was picked.
        ASSERT_TRUE(import.run(seen));
        EXPECT_EQ(seen.text, "Importing, please wait...");
        EXPECT_GT(seen.textPixels, 50) << "the label's text";
        EXPECT_TRUE(seen.onScreen == seen.painted)
            << "the screen shows the label while the import works";
    }
    // Both the CSV and the tour import into the current list report the same completion text.
    EXPECT_EQ(messages.texts(), QStringList({"Import to current list is complete.",
                                             "Import to current list is complete."}));
    EXPECT_EQ(column(QStringLiteral("Name")).size(), 3);
}

// The header checkbox starts checked from the program state. Unchecking it makes the single row
// count as data, which DisplayOrder 1 and 2 confirms. The change is also written back to
// state.ImportHasHeader.
TEST_F(TransferDialogsTest, CsvImportKeepsTheHeaderOptionForTheRun)
{
    addToList({m31()});
    const QString csv = writeFile(QStringLiteral("in.csv"),
                                  "\"NGC\",\"1\",\"a\",\"b\",\"1\",\"c\",1,2,\"+\",3,4,\"i\"\r\n");
    state.ImportFolder = QStringLiteral("/data/");
    ModalClicker clicker;
    clicker.answer(QStringLiteral("frmImportCurrent"), [](QDialog& d) {
        auto* header = d.findChild<QCheckBox*>(QStringLiteral("chkImportHasHeader"));
        auto* prompt = d.findChild<QLabel*>(QStringLiteral("Label2"));
        EXPECT_EQ(prompt->text(), "Import File has header line:");
        // Whole whatever the system's font.
        EXPECT_GE(prompt->width(), prompt->sizeHint().width());
        EXPECT_TRUE(d.rect().contains(header->geometry()));
        // The prompt must end at or before the checkbox's left edge, so the two do not overlap.
        EXPECT_LE(prompt->geometry().right(), header->x());
        EXPECT_TRUE(header->isChecked());
        header->setChecked(false);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_TRUE(runCsvImport(CsvImportTarget::CurrentList, listPath, state, messages, pickerOf(csv),
                             nullptr));
    EXPECT_FALSE(state.ImportHasHeader);
    // The picker is opened in state.ImportFolder, so the folder set above is where the file dialog
    // starts.
    EXPECT_EQ(pickedIn, QStringList({"/data/"}));
    EXPECT_EQ(messages.texts(), QStringList({"Import to current list is complete."}));
    EXPECT_EQ(column(QStringLiteral("DisplayOrder")), QStringList({"1", "2"}));

    // The next dialog of either kind shows the option as it was left.
    const QString catalog = stelvane::userCatalogPath(dir.path());
    // A user catalog is written so the UserCatalog import has a target; that dialog's checkbox
    // must show the unchecked value left by the first run.
    writeUserCatalog(catalog);
    clicker.answer(QStringLiteral("frmImportUserList"), [](QDialog& d) {
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("chkImportHasHeader"))->isChecked());
        d.accept();
    });
    EXPECT_TRUE(runCsvImport(CsvImportTarget::UserCatalog, catalog, state, messages, pickerOf(csv),
                             nullptr));
    EXPECT_EQ(messages.texts().last(), "Import to User Supplied List is complete.");
}

// A cancelled picker makes both runners return false and say nothing. A picked file that is
// malformed or gone makes them return true and report the same format error, leaving the list at
// its single object.
TEST_F(TransferDialogsTest, ImportsCancelledOrFailingSayWhatTheyShould)
{
    addToList({m31()});
    // The file dialog cancelled: nothing shows, nothing is said.
    EXPECT_FALSE(runCsvImport(CsvImportTarget::CurrentList, listPath, state, messages,
                              pickerOf(QString()), nullptr));
    EXPECT_FALSE(runTourImport(listPath, state, messages, pickerOf(QString()), nullptr));
    EXPECT_TRUE(messages.messages.empty());

    const QString tour = writeFile(QStringLiteral("bad.hct"), "not a tour\r\n");
    EXPECT_TRUE(runTourImport(listPath, state, messages, pickerOf(tour), nullptr));
    // The tour picker asks only for .hct files.
    EXPECT_EQ(filters.last(), "hcAnywhere Tour Files (*.hct)");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Stelvane");
    EXPECT_EQ(messages.messages[0].text,
              "Incorrect File Format\rCheck the contents of the file and re-read the operating "
              "instructions.");
    EXPECT_EQ(column(QStringLiteral("Name")).size(), 1);

    // The chosen file deleted before Import is pressed.
    const QString gone = writeFile(QStringLiteral("gone.csv"), "");
    ModalClicker clicker;
    clicker.answer(QStringLiteral("frmImportCurrent"), [gone](QDialog& d) {
        QFile::remove(gone);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_TRUE(runCsvImport(CsvImportTarget::CurrentList, listPath, state, messages,
                             pickerOf(gone), nullptr));
    // Deleting the bad tour file makes the next tour import read a missing file.
    QFile::remove(tour);
    EXPECT_TRUE(runTourImport(listPath, state, messages, pickerOf(tour), nullptr));
    ASSERT_EQ(messages.messages.size(), 3u);
    // Both missing-file runs repeat the malformed-file message word for word. Index 0 is that
    // earlier message.
    for (size_t i : {1, 2}) {
        EXPECT_EQ(messages.messages[i].title, "Stelvane");
        EXPECT_EQ(messages.messages[i].text, messages.messages[0].text);
    }
    EXPECT_EQ(column(QStringLiteral("Name")).size(), 1);
}

// "Select file to import from...", as each of the three imports opens it:
// at the size it opens with, the type and the date show whole.
TEST_F(TransferDialogsTest, TheImportFileDialogShowsEveryColumnWhole)
{
    // Files with different names, sizes and types fill the folder, so the name, size, type and
    // date columns all have content to fit.
    FileDialogFolder files;
    files.add(QStringLiteral("autumn objects.csv"), QByteArray(2500, 'x'));
    files.add(QStringLiteral("winter.txt"), "M31\r\n");
    files.add(QStringLiteral("tour.hct"), kTourLine);
    state.ImportFolder = files.path();
    const auto check = [](QFileDialog& dialog, QTreeView& view) {
        EXPECT_EQ(dialog.windowTitle(), "Select file to import from...");
        EXPECT_EQ(hiddenColumns(view), 0);
        expectShownWhole(view);
    };
    // Uses the program's real file dialog picker instead of pickerOf, so the checks see the dialog
    // as the imports open it.
    const ImportFilePicker picker = importFileDialog();
    for (const auto target : {CsvImportTarget::CurrentList, CsvImportTarget::UserCatalog}) {
        SCOPED_TRACE(target == CsvImportTarget::CurrentList ? "into the list" : "into the catalog");
        whileFileDialogShows(2, check, [&] {
            // No file is chosen in the dialog, so each runner returns false and no import happens.
            EXPECT_FALSE(runCsvImport(target, listPath, state, messages, picker, nullptr));
            return QString();
        });
    }
    SCOPED_TRACE("a tour");
    whileFileDialogShows(1, check, [&] {
        EXPECT_FALSE(runTourImport(listPath, state, messages, picker, nullptr));
        return QString();
    });
    // Closing the file dialog without a choice raises no message for any of the three imports.
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace stelvane::test
