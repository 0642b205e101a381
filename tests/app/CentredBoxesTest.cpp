// The boxes the program opens stand centred where they belong, frame and
// all, with the main window maximised and restored: a box over the window
// it belongs to, the folder picker, the licence window and "Importing" on
// the screen. Run under a window manager by centred_boxes_under_window_manager.
#include "app/StelvaneMain.h"
#include "core/UserFiles.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/DialogMessenger.h"
#include "support/FixtureDatabase.h"
#include "support/UserCatalogFixture.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace stelvane;

namespace {

using Answer = std::function<void(QDialog&)>;

// Watches the modal boxes a command opens. The one titled `wanted` is
// measured once it has shown a while (frame and all, as the screen shows
// it) and closed; each box on the way to it is answered as `onTheWay` says
// for its title, and where it stood is kept. A box that nobody answers is
// closed after a while, so that the command ends.
class BoxWatch
{
public:
    BoxWatch(QString wanted, QMap<QString, Answer> onTheWay)
        : m_wanted(std::move(wanted)), m_onTheWay(std::move(onTheWay))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(50);
    }

    std::optional<QRect> measured;
    QRect before; // where the last box on the way stood

private:
    void look()
    {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            m_box = nullptr;
            return;
        }
        if (box != m_box) {
            m_box = box;
            m_shown.start();
        }
        const QString title = box->windowTitle();
        if (title == m_wanted && !measured && m_shown.elapsed() >= 800) {
            measured = test::frameOnScreen(*box).value_or(QRect());
            // Closed past its own Esc handling: some boxes take no Esc.
            box->done(QDialog::Rejected);
        } else if (m_onTheWay.contains(title) && m_shown.elapsed() >= 800) {
            before = test::frameOnScreen(*box).value_or(QRect());
            // Answered from the loop: an answer may open the next box and
            // wait for it.
            Answer answer = m_onTheWay.take(title);
            QTimer::singleShot(0, box, [box, answer] { answer(*box); });
        } else if (m_shown.elapsed() > 6000) {
            box->done(QDialog::Rejected);
        }
    }

    QString m_wanted;
    QMap<QString, Answer> m_onTheWay;
    QTimer m_timer;
    QPointer<QDialog> m_box;
    QElapsedTimer m_shown;
};

// Presses a button of a box, then closes the box if it is still open.
Answer pressThenClose(const char* button)
{
    return [button](QDialog& box) {
        const QPointer<QDialog> open = &box;
        box.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        if (open)
            open->done(QDialog::Rejected);
    };
}

enum class Place
{
    OverTheMainWindow,
    OnTheScreen,
    OverTheBoxBefore, // the box on the way that opened it
};

class CentredBoxesWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        ASSERT_TRUE(dir.isValid());
        test::writeProgramFolderFiles(dir.path());
        listPath = dir.filePath(QStringLiteral("tonight.svl"));
        test::writeListTemplate(listPath);
        test::Entry mira;
        mira.displayOrder = 1;
        mira.name = QStringLiteral("Mira");
        test::insertEntries(listPath, {mira});
        importPath = dir.filePath(QStringLiteral("in.csv"));
        QFile import(importPath);
        ASSERT_TRUE(import.open(QIODevice::WriteOnly));

        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), boxes);
        boxes.setParent(window.get());
        // No Setup at the first start: the test opens it itself.
        const auto showSetup = std::exchange(window->showSetup, [](QWidget*) {});
        window->load();
        window->showSetup = showSetup;
        ASSERT_TRUE(QDir().mkpath(state.Setup.DataFolder));
        test::writeUserCatalog(userCatalogPath(state.Setup.DataFolder), 3);
        window->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                              const QString&) { return listPath; };
        realImportPicker = window->pickImportFile;
        window->screenHeightTwips = [] { return 12000; };
        window->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->openExistingList();
        ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
        list = qobject_cast<ObservingListWindow*>(window->mdiArea()->subWindowList()[0]->widget());
        ASSERT_NE(list, nullptr);
        test::settle();
    }

    void trigger(const char* item) { window->action(QString::fromLatin1(item))->trigger(); }

    // Every box, with the main window as it stands now.
    void expectEveryBoxCentred()
    {
        test::settle(500);
        const std::optional<QRect> mainFrame = test::frameOnScreen(*window);
        ASSERT_TRUE(mainFrame);
        const QRect screen = window->screen()->availableGeometry();
        const Answer accept = [](QDialog& box) { box.accept(); };

        const struct
        {
            const char* title;
            Place place;
            std::function<void()> open;
            QMap<QString, Answer> onTheWay;
        } cases[] = {
            {"Confirm",
             Place::OverTheMainWindow,
             [&] { list->findChild<QPushButton*>(QStringLiteral("cmdClearGoto"))->click(); },
             {}},
            // A list on the recent list that is gone.
            {"Error",
             Place::OverTheMainWindow,
             [&] {
                 state.MRUList = {
                     {QStringLiteral("gone.svl"), dir.filePath(QStringLiteral("gone.svl"))}};
                 window->openRecentList(0);
             },
             {}},
            {"Export to CSV", Place::OverTheMainWindow, [&] { trigger("mnuExportCSV"); }, {}},
            {"Export Complete",
             Place::OverTheMainWindow,
             [&] { trigger("mnuExportCSV"); },
             {{"Export to CSV", accept}}},
            {"Print List", Place::OverTheMainWindow, [&] { trigger("mnuPrint"); }, {}},
            {"Select file to import from...",
             Place::OverTheMainWindow,
             [&] {
                 window->pickImportFile = realImportPicker;
                 trigger("mnuImportCurrent");
             },
             {}},
            {"User Supplied Objects",
             Place::OverTheMainWindow,
             [&] { trigger("mnuEditUserList"); },
             {}},
            {"Search User Supplied List",
             Place::OverTheBoxBefore,
             [&] { trigger("mnuEditUserList"); },
             {{"User Supplied Objects", pressThenClose("cmdFind")}}},
            {"Select Directory",
             Place::OnTheScreen,
             [&] { trigger("mnuSetup"); },
             {{"Setup", pressThenClose("cmmdBrowse")}}},
            {"Select Color",
             Place::OverTheBoxBefore,
             [&] { trigger("mnuSetup"); },
             {{"Setup", pressThenClose("cmdColor")}}},
            {"Software License", Place::OnTheScreen, [&] { trigger("mnuLicense"); }, {}},
            {"Importing",
             Place::OnTheScreen,
             [&] {
                 window->pickImportFile = [this](QWidget*, const QString&, const QString&) {
                     return importPath;
                 };
                 trigger("mnuImportCurrent");
             },
             {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.title);
            BoxWatch watch(QString::fromLatin1(c.title), c.onTheWay);
            c.open();
            test::settle();
            ASSERT_TRUE(watch.measured) << "never shown";
            ASSERT_TRUE(watch.measured->isValid()) << "not on the screen";
            const QRect over = c.place == Place::OverTheMainWindow ? *mainFrame
                               : c.place == Place::OnTheScreen     ? screen
                                                                   : watch.before;
            const QPoint off = watch.measured->center() - over.center();
            EXPECT_LE(std::abs(off.x()), 2) << off.x() << "," << off.y() << " px off centre";
            EXPECT_LE(std::abs(off.y()), 2) << off.x() << "," << off.y() << " px off centre";
        }
    }

    QTemporaryDir dir;
    QString listPath;
    QString importPath;
    ProgramState state;
    DialogMessenger boxes;
    std::unique_ptr<StelvaneMain> window;
    ImportFilePicker realImportPicker;
    ObservingListWindow* list = nullptr;
};

TEST_F(CentredBoxesWindowTest, OverTheMaximisedMainWindow)
{
    expectEveryBoxCentred();
}

TEST_F(CentredBoxesWindowTest, OverTheMainWindowRestoredAndMoved)
{
    window->showNormal();
    window->setGeometry(140, 110, 820, 620);
    test::settle(500);
    ASSERT_FALSE(window->isMaximized());
    expectEveryBoxCentred();
}

} // namespace
