// The import and export commands of the main window act on the active list
// window, and an import leaves that window showing the new rows.
#include "app/PrintCommands.h"
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/DialogMessenger.h"
#include "platform/RecordSet.h"
#include "support/FixtureDatabase.h"
#include "support/ModalClicker.h"
#include "support/RecordingMessenger.h"
#include "support/WindowManager.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

class TransferCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeProgramFolderFiles(dir.path());
        listPath = dir.filePath(QStringLiteral("tonight.svl"));
        test::writeListTemplate(listPath);
        test::Entry mira, zeta;
        mira.displayOrder = 1;
        mira.name = QStringLiteral("Mira");
        zeta.displayOrder = 2;
        zeta.name = QStringLiteral("Zeta");
        test::insertEntries(listPath, {zeta, mira});

        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), *windowMessages);
        window->showSetup = [](QWidget*) {};
        window->load();
        window->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                              const QString&) { return listPath; };
        window->pickImportFile = [this](QWidget*, const QString&, const QString&) {
            ++picks;
            return importFile;
        };
        window->screenHeightTwips = [] { return 12000; };
        window->show();
        window->openExistingList();
        ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
        list = qobject_cast<ObservingListWindow*>(window->mdiArea()->subWindowList()[0]->widget());
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
    }

    QString gridName(int row) const
    {
        const QAbstractItemModel* model = list->grdDataGrid()->model();
        return model->index(row, 5).data().toString();
    }

    void writeImport(const QByteArray& bytes)
    {
        importFile = dir.filePath(QStringLiteral("in.csv"));
        QFile file(importFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString listPath;
    QString importFile;
    int picks = 0;
    ProgramState state;
    test::RecordingMessenger messages;
    Messenger* windowMessages = &messages; // the program's boxes
    std::unique_ptr<StelvaneMain> window;
    ObservingListWindow* list = nullptr;
};

} // namespace

TEST_F(TransferCommandsTest, ImportShowsTheNewRowsInTheWindowsOwnSort)
{
    // Sorted by name; the window stands on its second entry.
    Q_EMIT list->grdDataGrid()->horizontalHeader()->sectionClicked(5);
    list->datPrimary()->setCurrentRow(1);
    ASSERT_EQ(gridName(0), "Mira");
    state.ImportHasHeader = false;
    writeImport("\"Messier\",\"1\",\"Alpha\",\"Galaxy\",\"8\",\"Tau\",5,34.5,\"+\",22,0,\"\"\r\n");
    test::ModalClicker clicker;
    window->action(QStringLiteral("mnuImportCurrent"))->trigger();

    EXPECT_EQ(clicker.seen, QStringList({"frmImportCurrent"}));
    EXPECT_EQ(messages.texts(), QStringList({"Import to current list is complete."}));
    ASSERT_EQ(list->grdDataGrid()->model()->rowCount(), 3);
    EXPECT_EQ(gridName(0), "Alpha");
    EXPECT_EQ(gridName(2), "Zeta");
    EXPECT_EQ(list->datPrimary()->currentRow(), 0);
    EXPECT_EQ(list->panelBox(3)->text(), "Alpha");
    EXPECT_TRUE(list->altitudeTimerEnabled());
    // Numbered after the list's largest place.
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("DisplayOrder")),
              QStringList({"2", "1", "3"}));
}

TEST_F(TransferCommandsTest, CancelledImportLeavesTheWindowAsItWas)
{
    list->datPrimary()->setCurrentRow(1);
    importFile.clear(); // the file dialog cancelled
    window->ImporthcTourCurrent();
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(list->datPrimary()->currentRow(), 1);
    EXPECT_TRUE(list->altitudeTimerEnabled());
}

TEST_F(TransferCommandsTest, WithoutAnActiveListWindowNothingOpens)
{
    // Another child window (the alignment chart) is the active one.
    QMdiSubWindow* other = window->mdiArea()->addSubWindow(new QWidget);
    other->show();
    window->mdiArea()->setActiveSubWindow(other);
    writeImport("");
    test::ModalClicker clicker;
    for (const char* item : {"mnuImportCurrent", "mnuImporthcTour", "mnuExportCSV",
                             "mnuExporthcTour", "mnuExportPlanetarium", "mnuExportPSTVL"})
        window->action(QString::fromLatin1(item))->trigger();
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(clicker.seen.isEmpty());
    ASSERT_EQ(messages.messages.size(), 6u);
    for (const auto& m : messages.messages)
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("This command works on a list window.")));
    EXPECT_TRUE(list->altitudeTimerEnabled());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tonight.csv"))));
}

TEST_F(TransferCommandsTest, ExportCommandWritesTheActiveList)
{
    test::ModalClicker clicker;
    window->action(QStringLiteral("mnuExportCSV"))->trigger();
    EXPECT_EQ(clicker.seen, QStringList({"CSVExport", "ExportComplete"}));
    QFile csv(dir.filePath(QStringLiteral("tonight.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // In the order the user built, not the stored order.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains("\"Mira\""));
    EXPECT_TRUE(lines[2].contains("\"Zeta\""));
}

TEST_F(TransferCommandsTest, AListWindowClosedDuringTheImportIsLeftAlone)
{
    // The window closes while the import dialog holds it; the rows still go
    // into its file and nothing touches the window afterwards.
    state.ImportHasHeader = false;
    writeImport("\"Messier\",\"1\",\"Alpha\",\"Galaxy\",\"8\",\"Tau\",5,34.5,\"+\",22,0,\"\"\r\n");
    test::ModalClicker clicker;
    clicker.answer(QStringLiteral("frmImportCurrent"), [this](QDialog& d) {
        window->closeActiveChild();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window->action(QStringLiteral("mnuImportCurrent"))->trigger();
    EXPECT_EQ(clicker.seen, QStringList({"frmImportCurrent"}));
    EXPECT_EQ(messages.texts(), QStringList({"Import to current list is complete."}));
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("Name")),
              QStringList({"Zeta", "Mira", "Alpha"}));
}

namespace {

// A user closes the list window with Ctrl+F4 just after pressing Enter in
// the print or export dialog, while the command still holds the window.
class ClosingDuringPauses : public TransferCommandsTest
{
protected:
    // Sends the keys while the command runs its own dialogs, and lets it
    // run until they are done.
    void typeMeanwhile(const QStringList& xdotool)
    {
        window->activateWindow();
        list->grdDataGrid()->setFocus();
        ASSERT_TRUE(test::waitForKeys(*window));
        test::settle();
        ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), xdotool));
    }

    bool listOpen() const { return !window->mdiArea()->subWindowList().isEmpty(); }
};

} // namespace

TEST_F(ClosingDuringPauses, CtrlF4JustAfterPrintWaitsForThePrinting)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    PrintContext& print = window->printCommands()->context();
    print.printers = [] { return QStringList{kPdfPrinterName}; };
    const QString pdf = dir.filePath(QStringLiteral("tonight.pdf"));
    print.pickPdfFile = [&pdf](QWidget*, const QString&) { return pdf; };
    bool openAfterPause = false;
    print.pause = [this, &openAfterPause, pause = print.pause](int ms) {
        pause(ms);
        openAfterPause = listOpen();
    };
    typeMeanwhile(
        {"key", "ctrl+p", "sleep", "0.8", "key", "Return", "sleep", "0.1", "key", "ctrl+F4"});
    test::settle(3000);
    EXPECT_TRUE(openAfterPause) << "the pause took the key";
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), state.OpenListCount);
}

TEST_F(ClosingDuringPauses, CtrlF4JustAfterExportWaitsForTheExport)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    // The last Enter closes "The file has been created.".
    typeMeanwhile({"sleep", "0.8", "key", "Return", "sleep", "0.1", "key", "ctrl+F4", "sleep",
                   "1.5", "key", "Return"});
    window->action(QStringLiteral("mnuExportCSV"))->trigger();
    test::settle(1000);
    EXPECT_TRUE(listOpen()) << "the wait took the key";
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("tonight.csv"))));
    EXPECT_TRUE(messages.messages.empty());
}

namespace {

// The program's own boxes on a real X server with openbox, answered with
// Enter through the X server (transfer_activation_under_window_manager).
class TransferActivationWindowTest : public TransferCommandsTest
{
protected:
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        windowMessages = &boxes;
        TransferCommandsTest::SetUp();
        boxes.setParent(window.get());
        window->activateWindow();
        ASSERT_TRUE(activeSoon(window.get()));
        test::settle();
        answering.setInterval(30);
        QObject::connect(&answering, &QTimer::timeout, [this] { answer(); });
        answering.start();
    }

    static bool activeSoon(QWidget* expected)
    {
        return QTest::qWaitFor([expected] { return QApplication::activeWindow() == expected; },
                               3000);
    }

    // Every box and dialog is answered with Enter once it has the keys, as a
    // user answers it. One that never gets them is clicked after a while,
    // so the command ends, and noted.
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal != waitingFor) {
            waitingFor = modal && modal->isVisible() ? modal : nullptr;
            waiting.start();
        }
        if (!waitingFor || waitingFor == answered)
            return;
        QPushButton* defaultButton = nullptr;
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled())
                defaultButton = b;
        auto* message = qobject_cast<QMessageBox*>(modal);
        if (!message && !defaultButton)
            return; // a wait form at work
        // Qt names the window active a moment before the X server sends it
        // the keys.
        const bool active = QApplication::activeWindow() == modal && test::keysGoTo(*modal);
        if (!active && waiting.elapsed() < 3000)
            return;
        answered = modal;
        answers << (message ? message->text() : modal->objectName()) +
                       (active ? QString() : QStringLiteral(" (never active)"));
        if (!active && defaultButton)
            defaultButton->click();
        else if (!active)
            message->button(QMessageBox::Ok)->click();
        else
            QProcess::startDetached(QStringLiteral("xdotool"),
                                    {QStringLiteral("key"), QStringLiteral("Return")});
    }

    // Alt+F opens the main window's File menu: the keys reach the program.
    static bool fileMenuOpens()
    {
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("alt+f")}) != 0)
            return false;
        const bool opened = QTest::qWaitFor(
            [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->title() == QLatin1String("&File");
            },
            2000);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("Escape")});
        const bool closed =
            QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000);
        return opened && closed;
    }

    DialogMessenger boxes;
    QTimer answering;
    QPointer<QWidget> waitingFor;
    QElapsedTimer waiting;
    QPointer<QWidget> answered;
    QStringList answers; // what each window said (a box's text, else its name)
};

} // namespace

// The import window closes right after the box that ends the import, the
// export's wait form right before its box: each time, whatever the window
// manager did in between, the main window is active again and takes keys.
TEST_F(TransferActivationWindowTest, AfterEveryImportAndExportTheMainWindowTakesTheKeys)
{
    const QString tour = dir.filePath(QStringLiteral("in.hct"));
    const QString badTour = dir.filePath(QStringLiteral("bad.hct"));
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    state.ImportHasHeader = false;
    for (const auto& [path, text] :
         {std::pair{tour, QByteArray("00:42:42.0#+41:16:00#M31#       Andromeda Galaxy - "
                                     "Sb####34####4#######\r\n")},
          std::pair{badTour, QByteArray("not a tour\r\n")},
          std::pair{csv, QByteArray("\"Messier\",\"1\",\"Alpha\",\"Galaxy\",\"8\",\"Tau\",5,34.5,"
                                    "\"+\",22,0,\"\"\r\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const struct
    {
        const char* command;
        const char* item;
        QString file;
        const char* box;
    } commands[] = {
        {"tour import", "mnuImporthcTour", tour, "Import to current list is complete."},
        {"tour import of a bad file", "mnuImporthcTour", badTour, "Incorrect File Format"},
        {"CSV import", "mnuImportCurrent", csv, "Import to current list is complete."},
        {"CSV export", "mnuExportCSV", QString(), "ExportComplete"},
        {"tour export", "mnuExporthcTour", QString(), "ExportWait"},
    };
    constexpr int kRounds = 30;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        int failures = 0;
        for (int round = 0; round < kRounds && failures < 3; ++round) {
            importFile = c.file;
            answers.clear();
            window->action(QString::fromLatin1(c.item))->trigger();
            ASSERT_FALSE(answers.isEmpty());
            EXPECT_TRUE(answers.last().startsWith(QString::fromLatin1(c.box)))
                << answers.join('|').toStdString();
            EXPECT_FALSE(answers.join('|').contains(QStringLiteral("never active")))
                << answers.join('|').toStdString();
            const bool active = activeSoon(window.get());
            // The keys typed before the X server moves its focus to the
            // window would go to no window of the program.
            const bool keys = active && test::waitForKeys(*window) && fileMenuOpens();
            if (!active || !keys)
                ++failures;
            EXPECT_TRUE(active) << "round " << round << ": active window "
                                << (QApplication::activeWindow()
                                        ? QApplication::activeWindow()->objectName().toStdString()
                                        : std::string("none"));
            EXPECT_TRUE(keys) << "round " << round;
        }
    }
}
