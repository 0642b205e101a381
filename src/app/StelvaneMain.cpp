/*
 * The program's main window: it builds the menus, a toolbar of six buttons plus the quick-goto
 * bar, and the MDI area that holds the list windows. Menu items mostly emit signals or call
 * members, and the tool buttons trigger those same actions, which they find again by object name
 * through action(). Several public std::function hooks (setup, file pickers, list window creation,
 * screen height) are filled here and may be replaced before load() runs. Closing the window first
 * closes every child, while Exit skips that; either way the night palette is restored and
 * programEnds is emitted.
 */
#include "app/StelvaneMain.h"

#include "app/HandControlCommand.h"
#include "app/InfoWindows.h"
#include "app/PrintCommands.h"
#include "app/SetupDialog.h"
#include "app/ToolIcons.h"
#include "app/TransferCommands.h"
#include "app/UserListCommand.h"
#include "core/Catalogs.h"
#include "core/OpenLists.h"
#include "editor/EditList.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/BusyCursor.h"
#include "platform/Messenger.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "sky/SkyComputations.h"
#include "telescope/Planetarium.h"
#include "telescope/QuickGotoBar.h"
#include "widgets/ActiveAfterClose.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpWindow.h"
#include "widgets/MdiChildSizing.h"
#include "widgets/MenuBarFocusReturn.h"
#include "widgets/NightPalette.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace stelvane {

// m_links takes m_serial and m_handControl, which the class declares before it, so both are
// already built when m_links is.
StelvaneMain::StelvaneMain(ProgramState& state, ProgramFolder folder, Messenger& messages,
                           QWidget* parent)
    : QMainWindow(parent), m_state(state), m_folder(std::move(folder)), m_messages(messages),
      m_sky(std::make_unique<SkyComputations>(state, messages)), m_links{m_serial, m_handControl,
                                                                         &pauseMs},
      m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("StelvaneMain"));
    setWindowTitle(QStringLiteral("Stelvane"));
    setWindowIcon(icons::program());
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // Child windows keep their minimum sizes, also in a small main window:
    // what lies beyond the area's edge is reached by scrolling.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // The menus come first: buildToolBar and the connections below look their actions up by name
    // and use them without a null check.
    buildMenus();
    buildToolBar();
    // The print commands get a callback rather than a fixed list, so each print acts on whichever
    // list window is active at that moment.
    PrintContext printing{m_state, m_messages, *m_sky,
                          m_folder.suppliedFile(QStringLiteral("Stelvane.mdb"))};
    printing.filesInUse = [this] { return filesInUse(m_state, m_folder); };
    m_printCommands = new PrintCommands(
        std::move(printing), m_mdi, [this] { return activeListWindow(); }, this);
    connect(action(QStringLiteral("mnuPrint")), &QAction::triggered, m_printCommands,
            &PrintCommands::printActiveList);
    connect(action(QStringLiteral("mnuAlignStars")), &QAction::triggered, m_printCommands,
            &PrintCommands::showAlignStars);
    // Commands that need an open list stay off until a list window opens.
    setListCommandsEnabled(false);
    refreshRecentLists();

    // One factory for both pickers; they differ only in the accept mode captured by value, and
    // both filter for .svl files.
    const auto fileDialog = [](QFileDialog::AcceptMode mode) {
        return [mode](QWidget* owner, const QString& caption, const QString& startFolder,
                      const QString& remembered) {
            return pickFile(owner, mode, caption, startFolder,
                            QStringLiteral("Stelvane List Files (*.svl)"), remembered);
        };
    };
    pickNewListFile = fileDialog(QFileDialog::AcceptSave);
    pickExistingListFile = fileDialog(QFileDialog::AcceptOpen);
    // 1440 twips per inch: a 1080-pixel screen at 96 logical dpi gives 1080 * 1440 / 96 = 16200
    // twips; with no screen, 10000 is used.
    screenHeightTwips = [this] {
        const QScreen* screen = this->screen();
        return screen ? static_cast<int>(screen->geometry().height() * 1440.0 /
                                         screen->logicalDotsPerInchY())
                      : 10000;
    };
    // The owner is passed only while visible; during load() on a first run the window is not shown
    // yet, so the dialog opens without a parent. A true result leads to seeding the user catalog,
    // and a Status that holds something is shown as an error.
    showSetup = [this](QWidget* owner) {
        if (runSetupDialog(m_state.Setup, m_folder.file(QStringLiteral("Stelvane.ini")),
                           m_folder.canWrite(), m_messages, owner->isVisible() ? owner : nullptr,
                           [this] { emit setupChanged(); }))
            // A new data folder gets its empty user catalog at once.
            if (const Status seeded =
                    seedUserCatalog(m_state.Setup.DataFolder,
                                    m_folder.suppliedFile(QStringLiteral("StelvaneUserList.mdb"))))
                m_messages.showError(*seeded);
    };
    // exec() makes the editor modal, so this hook returns only after the editor has closed.
    showListEditor = [this](ListWindow& list) {
        EditList editor({list, m_state, *m_sky, m_messages,
                         m_folder.suppliedFile(QStringLiteral("Stelvane.mdb")),
                         userCatalogPath(m_state.Setup.DataFolder),
                         action(QStringLiteral("mnuEditUserList")),
                         m_folder.file(QStringLiteral("Filter.ini"))},
                        this);
        editor.exec();
    };
    // The compact request chooses the fixed layout; each new window follows setupChanged so a
    // changed marker colour reaches windows already open.
    createListWindow = [this](const ListWindowRequest& request) -> QWidget* {
        const auto kind = request.compact ? ObservingListWindow::Kind::CurrentListFixed
                                          : ObservingListWindow::Kind::CurrentList;
        auto* list = new ObservingListWindow(kind, request.path, request.title,
                                             m_folder.suppliedFile(QStringLiteral("Stelvane.mdb")),
                                             m_state, m_messages, listWindowServices());
        connect(this, &StelvaneMain::setupChanged, list, &ObservingListWindow::useMarkerColor);
        return list;
    };
    connectTransferCommands(*this);
    // Ctrl+F4 is the child window's close key on every MDI desktop, but the
    // desktop-neutral key scheme of Qt on X11 gives the child's close only
    // Ctrl+W; the main window therefore takes Ctrl+F4 itself.
    QApplication::instance()->installEventFilter(this);
    // The keys go back to the window that opened a box or dialog when it
    // closes, or here when that window closed with it.
    new ActiveAfterClose(this);
    // Left while the menu bar holds the keys, the window comes back with them
    // where they were before Alt.
    new MenuBarFocusReturn(menuBar());
    // The menu items emit request signals instead of calling the list commands directly, so the
    // same signals can start the commands from elsewhere.
    connect(this, &StelvaneMain::newListRequested, this, &StelvaneMain::newList);
    connect(this, &StelvaneMain::openListRequested, this, &StelvaneMain::openExistingList);
    connect(this, &StelvaneMain::recentListRequested, this, &StelvaneMain::openRecentList);
    connectUserListCommand(*this, m_state, m_messages);
    connectHandControlCommand(*this, m_state, m_folder, m_messages);

    // 9765 x 5850 twips of client area when restored.
    resize(651, 390 + 52 + menuBar()->sizeHint().height());
}

StelvaneMain::~StelvaneMain() = default;

// The object name is what action() and the toolbar use to find the item again; an empty shortcut
// is left unset. Parenting to this keeps the action alive and findable.
QAction* StelvaneMain::addCommand(QMenu* menu, const char* name, const QString& caption,
                                  const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

QAction* StelvaneMain::action(const QString& name) const
{
    // findChild searches recursively, so it also finds actions owned by submenus, such as the
    // Export menu's own action.
    return findChild<QAction*>(name);
}

void StelvaneMain::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(
        addCommand(file, "mnuNew", QStringLiteral("&New List"), QKeySequence(Qt::CTRL | Qt::Key_N)),
        &QAction::triggered, this, &StelvaneMain::newListRequested);
    connect(addCommand(file, "mnuOpen", QStringLiteral("&Open Existing List"),
                       QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &StelvaneMain::openListRequested);
    file->addSeparator();

    QMenu* import = file->addMenu(QStringLiteral("&Import"));
    import->menuAction()->setObjectName(QStringLiteral("mnuImport"));
    addCommand(import, "mnuImporthcTour",
               QStringLiteral("from &NexTour/hcTour File to Current List"));
    addCommand(import, "mnuImportCurrent", QStringLiteral("from &CSV File to Current List"));
    addCommand(import, "mnuImportUser", QStringLiteral("from CSV File to &User Supplied List"));

    QMenu* exportMenu = file->addMenu(QStringLiteral("&Export to"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("mnuExport"));
    addCommand(exportMenu, "mnuExportPSTVL", QStringLiteral("&PocketSTVL"));
    addCommand(exportMenu, "mnuExportPlanetarium", QStringLiteral("P&lanetarium for Palm"));
    addCommand(exportMenu, "mnuExporthcTour", QStringLiteral("&NexRemote/hcAnywhere"));
    addCommand(exportMenu, "mnuExportCSV", QStringLiteral("&CSV (Spreadsheet) File"));
    file->addSeparator();
    addCommand(file, "mnuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));

    m_recentSeparator = file->addSeparator();
    m_recentSeparator->setObjectName(QStringLiteral("mnuSepMRU"));
    // A fixed number of recent-list items is made once; refreshRecentLists only retitles and shows
    // or hides them. Each captures its index by value, so item i always requests entry i.
    for (int i = 0; i < kMaxRecentLists; ++i) {
        QAction* recent = addCommand(file, "", QStringLiteral("File"));
        recent->setObjectName(QStringLiteral("mnuMRU(%1)").arg(i));
        connect(recent, &QAction::triggered, this, [this, i] { Q_EMIT recentListRequested(i); });
        m_recentActions.push_back(recent);
    }
    file->addSeparator();
    connect(addCommand(file, "mnuExit", QStringLiteral("E&xit")), &QAction::triggered, this,
            &StelvaneMain::exitProgram);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    addCommand(tools, "mnuHHC", QStringLiteral("&Vodad Ovaz Adudovu"),
               QKeySequence(Qt::CTRL | Qt::Key_H));
    addCommand(tools, "mnuEditUserList", QStringLiteral("&Edit User Supplied Objects"));
    addCommand(tools, "mnuAlignStars", QStringLiteral("&Alignment Star Chart"));
    QAction* red = addCommand(tools, "mnuRedScreen", QStringLiteral("&Red Screen"),
                              QKeySequence(Qt::CTRL | Qt::Key_R));
    red->setCheckable(true);
    connect(red, &QAction::triggered, this, &StelvaneMain::toggleRedScreen);
    tools->addSeparator();
    // The hook is checked because it may have been replaced or cleared.
    connect(addCommand(tools, "mnuSetup", QStringLiteral("&Setup")), &QAction::triggered, this,
            [this] {
                if (showSetup)
                    showSetup(this);
            });

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    // The Window menu is rebuilt on every opening so it lists the children as they are then; the
    // first fill gives it items before it is ever opened.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &StelvaneMain::fillWindowMenu);
    fillWindowMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(
        addCommand(help, "mnuHelpTopics", QStringLiteral("&Help Topics"), QKeySequence(Qt::Key_F1)),
        &QAction::triggered, this, &StelvaneMain::showHelpPage);
    help->addSeparator();
    connect(addCommand(help, "mnuTechSupport", QStringLiteral("&Technical Support")),
            &QAction::triggered, this, [this] { showTechSupportDialog(this); });
    connect(addCommand(help, "mnuLicense", QStringLiteral("Software &License")),
            &QAction::triggered, this, [this] {
                showLicenseWindow(m_folder.suppliedFile(QStringLiteral("License.rtf")), m_messages,
                                  this);
            });
    help->addSeparator();
    connect(addCommand(help, "mnuAbout", QStringLiteral("&About Stelvane...")), &QAction::triggered,
            this, [this] { showAboutDialog(this); });
}

void StelvaneMain::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Picture1"));
    bar->setObjectName(QStringLiteral("Picture1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    // Each tool button runs exactly its menu item's command.
    const struct
    {
        const char* button;
        const char* menu;
        const char* tip;
        QIcon icon;
    } buttons[] = {
        {"cmdNew", "mnuNew", "New List", icons::newList()},
        {"cmdOpen", "mnuOpen", "Open Existing List", icons::openList()},
        {"cmdPrint", "mnuPrint", "Print", icons::print()},
        {"cmdHHC", "mnuHHC", "Vodad Ovaz Adudovu", icons::handControl()},
        {"cmdAlignStars", "mnuAlignStars", "Alignment Star Chart", icons::alignmentStars()},
        {"cmdRedScreen", "mnuRedScreen", "Red Screen", icons::redScreen()},
    };
    // Two rows of three, as the toolbar has always had them.
    auto* grid = new QWidget(bar);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    gridLayout->setSpacing(2);
    int position = 0;
    // Each button triggers its menu action and copies its enabled state. The explicit setEnabled
    // covers the state at build time, since enabledChanged fires only on later changes.
    for (const auto& b : buttons) {
        QAction* menuAction = action(QString::fromLatin1(b.menu));
        auto* button = new QToolButton(grid);
        button->setObjectName(QString::fromLatin1(b.button));
        button->setIcon(b.icon);
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, menuAction, &QAction::trigger);
        connect(menuAction, &QAction::enabledChanged, button, &QToolButton::setEnabled);
        button->setEnabled(menuAction->isEnabled());
        // Three per row: the fifth button (position 4) goes to row 1, column 1.
        gridLayout->addWidget(button, position / 3, position % 3);
        ++position;
    }
    bar->addWidget(grid);
    bar->addSeparator();

    m_quickGoto = new QuickGotoBar(
        m_state.Setup, m_messages, m_links,
        [this](double raHour, double raMinute, const QString& decSign, double decDeg,
               double decMinute) {
            return m_sky->AltitudeNow({raHour, raMinute, decSign, decDeg, decMinute});
        },
        bar);
    bar->addWidget(m_quickGoto);

    // Under a non-GUI application the cast fails, no night palette exists and toggleRedScreen does
    // nothing.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_nightPalette = new NightPalette(*app, this);
        // Only the tool buttons that exist in the bar now are registered, including any inside the
        // quick-goto bar.
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            m_nightPalette->addToolButton(button);
        m_nightPalette->addWorkspace(m_mdi);
    }
}

// A fresh set for each list window. Every lambda captures this, so none may outlive the main
// window.
ListWindowServices StelvaneMain::listWindowServices()
{
    ListWindowServices services;
    services.altitudeNow = [this](const SkyPosition& p) { return m_sky->AltitudeNow(p); };
    services.azimuthNow = [this](const SkyPosition& p) { return m_sky->AzimuthNow(p); };
    services.siteNow = [this] { return m_sky->frameNow(); };
    services.scopeGoTo = [this](const SkyPosition& p) {
        return ScopeGoTo(scopeTarget(p), m_state.Setup, m_messages, m_links);
    };
    services.editList = [this] {
        // Edit acts on the active child, which is not necessarily the window that asked.
        if (ListWindow* list = activeListWindow(); list && showListEditor)
            showListEditor(*list);
    };
    services.planetariumMove = [this](const SkyPosition& p) {
        // The planetarium's window comes to the top; without one of that
        // title the main window steps aside, so that whatever lies behind
        // it, the planetarium included, comes into view.
        if (CDCMove(scopeTarget(p), 5, m_planetarium, m_messages) &&
            !activateWindowTitled(QStringLiteral("Cartes du Ciel")))
            showMinimized();
    };
    // A replaced beep hook wins; without one the system beep sounds.
    services.beep = [this] {
        if (beep)
            beep();
        else
            QApplication::beep();
    };
    return services;
}

void StelvaneMain::toggleRedScreen()
{
    if (!m_nightPalette)
        return;
    // The state stores what the palette reports after toggling, and the check mark is set to match
    // that rather than the click's own toggle.
    m_state.RedScreenOn = m_nightPalette->toggle();
    action(QStringLiteral("mnuRedScreen"))->setChecked(m_state.RedScreenOn);
}

void StelvaneMain::showHelpPage()
{
    showHelp(m_help, m_folder.suppliedFile(QStringLiteral("help.htm")), m_messages, this);
}

void StelvaneMain::fillWindowMenu()
{
    // Clearing drops the previous Cascade, Tile and window items before they are added again.
    m_windowMenu->clear();
    QAction* cascade = m_windowMenu->addAction(QStringLiteral("&Cascade"));
    cascade->setObjectName(QStringLiteral("mnuCascade"));
    connect(cascade, &QAction::triggered, this, [this] { cascadeFromVisibleCorner(*m_mdi); });
    QAction* tile = m_windowMenu->addAction(QStringLiteral("&Tile"));
    tile->setObjectName(QStringLiteral("mnuTile"));
    connect(tile, &QAction::triggered, this, [this] { tileOneBelowAnother(*m_mdi); });

    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // Only the number is an access key: a "&" in a list's name is shown.
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        item->setCheckable(true);
        // The check mark shows which child is active at the moment the menu opens.
        item->setChecked(window == m_mdi->activeSubWindow());
        connect(item, &QAction::triggered, m_mdi,
                [this, window] { m_mdi->setActiveSubWindow(window); });
    }
}

void StelvaneMain::load(const QDateTime& now)
{
    // The settings bring the recent-list entries with them, so the recent-list items are redrawn
    // from them.
    initSettings(m_state, m_folder, now, m_messages);
    refreshRecentLists();
    if (m_state.Setup.FirstRun == 1 && showSetup)
        showSetup(this);
    // This runs after Setup, so commands stay off even if the dialog changed their state.
    setListCommandsEnabled(false);
}

void StelvaneMain::setListCommandsEnabled(bool enabled)
{
    // "mnuExport" is the submenu's own action; turning it off disables the whole Export menu.
    for (const char* name : {"mnuPrint", "mnuExport", "mnuImportCurrent", "mnuImporthcTour"})
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setEnabled(enabled);
}

void StelvaneMain::refreshRecentLists()
{
    const auto& lists = m_state.MRUList;
    // With no recent lists, their separator is hidden too.
    m_recentSeparator->setVisible(!lists.empty());
    for (size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* item = m_recentActions[i];
        // Items beyond the number of stored lists are hidden.
        if (i < lists.size()) {
            // The title as it is: a "&" in a file name is not an access key.
            QString caption = lists[i].title;
            item->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
}

void StelvaneMain::exitProgram()
{
    if (m_nightPalette)
        m_nightPalette->restore();
    // The flag lets the closeEvent that follows skip closing the children one by one.
    m_exiting = true;
    Q_EMIT programEnds();
}

ListWindow* StelvaneMain::activeListWindow() const
{
    const QMdiSubWindow* active = m_mdi->activeSubWindow();
    // Null both when there is no active child and when the active child is not a ListWindow.
    return active ? dynamic_cast<ListWindow*>(active->widget()) : nullptr;
}

void StelvaneMain::closeActiveChild()
{
    if (QMdiSubWindow* active = m_mdi->activeSubWindow())
        active->close();
}

bool StelvaneMain::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride arrives before KeyPress; handling it is what keeps shortcuts from taking
    // the key.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key)
        return QMainWindow::eventFilter(watched, event);
    const auto* pressed = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Only exactly Ctrl+F4, since Ctrl+Shift+F4 passes through, and only for widgets in this
    // window, so a separate dialog keeps the key.
    if (pressed->key() != Qt::Key_F4 || pressed->modifiers() != Qt::ControlModifier || !widget ||
        widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    // Accepting the override makes Qt deliver the key as a KeyPress instead of matching it against
    // shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken as a key, so that no shortcut of a child claims it too.
        event->accept();
        return true;
    }
    // On the KeyPress itself the active child closes; returning true stops further delivery.
    closeActiveChild();
    return true;
}

void StelvaneMain::closeEvent(QCloseEvent* event)
{
    // A child that refuses to close stays in the list; the main window then stays open and the
    // close is ignored.
    if (!m_exiting) {
        // The list windows close first, each entering the recent lists.
        m_mdi->closeAllSubWindows();
        if (!m_mdi->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
    }
    // The palette is restored and the help window closed before programEnds tells the event loop's
    // owner to finish.
    event->accept();
    if (m_nightPalette)
        m_nightPalette->restore();
    if (m_help)
        m_help->close();
    Q_EMIT programEnds();
}

} // namespace stelvane
