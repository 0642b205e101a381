#include "StelvaneMain.h"

#include "ToolIcons.h"
#include "platform/Messenger.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace stelvane {

StelvaneMain::StelvaneMain(ProgramState& state, ProgramFolder folder, Messenger& messages,
                           QWidget* parent)
    : QMainWindow(parent), m_state(state), m_folder(std::move(folder)), m_messages(messages),
      m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("StelvaneMain"));
    setWindowTitle(QStringLiteral("Stelvane"));
    setWindowIcon(icons::program());
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolBar();
    setListCommandsEnabled(false);
    refreshRecentLists();
    // 9765 x 5850 twips of client area when restored.
    resize(651, 390 + 52 + menuBar()->sizeHint().height());
}

StelvaneMain::~StelvaneMain() = default;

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
    connect(red, &QAction::triggered, this, &StelvaneMain::redScreenToggled);
    tools->addSeparator();
    connect(addCommand(tools, "mnuSetup", QStringLiteral("&Setup")), &QAction::triggered, this,
            [this] {
                if (showSetup)
                    showSetup(this);
            });

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &StelvaneMain::fillWindowMenu);
    fillWindowMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(
        addCommand(help, "mnuHelpTopics", QStringLiteral("&Help Topics"), QKeySequence(Qt::Key_F1)),
        &QAction::triggered, this, &StelvaneMain::helpRequested);
    help->addSeparator();
    addCommand(help, "mnuTechSupport", QStringLiteral("&Technical Support"));
    addCommand(help, "mnuLicense", QStringLiteral("Software &License"));
    help->addSeparator();
    addCommand(help, "mnuAbout", QStringLiteral("&About Stelvane..."));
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
    for (const auto& b : buttons) {
        QAction* menuAction = action(QString::fromLatin1(b.menu));
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(b.button));
        button->setIcon(b.icon);
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, menuAction, &QAction::trigger);
        connect(menuAction, &QAction::enabledChanged, button, &QToolButton::setEnabled);
        button->setEnabled(menuAction->isEnabled());
        bar->addWidget(button);
    }
    bar->addSeparator();
}

void StelvaneMain::fillWindowMenu()
{
    m_windowMenu->clear();
    QAction* cascade = m_windowMenu->addAction(QStringLiteral("&Cascade"));
    cascade->setObjectName(QStringLiteral("mnuCascade"));
    connect(cascade, &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    QAction* tile = m_windowMenu->addAction(QStringLiteral("&Tile"));
    tile->setObjectName(QStringLiteral("mnuTile"));
    connect(tile, &QAction::triggered, this, &StelvaneMain::tileVertically);

    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* item =
            m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == m_mdi->activeSubWindow());
        connect(item, &QAction::triggered, m_mdi,
                [this, window] { m_mdi->setActiveSubWindow(window); });
    }
}

// One above the other, each as wide as the client area.
void StelvaneMain::tileVertically()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (!w->isMinimized() && w->isVisible())
            windows << w;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int height = area.height() / static_cast<int>(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(0, i * height, area.width(), height);
    }
}

void StelvaneMain::load(const QDateTime& now)
{
    initSettings(m_state, m_folder, now, m_messages);
    refreshRecentLists();
    if (m_state.Setup.FirstRun == 1 && showSetup)
        showSetup(this);
    setListCommandsEnabled(false);
}

void StelvaneMain::setListCommandsEnabled(bool enabled)
{
    for (const char* name : {"mnuPrint", "mnuExport", "mnuImportCurrent", "mnuImporthcTour"})
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setEnabled(enabled);
}

void StelvaneMain::refreshRecentLists()
{
    const auto& lists = m_state.MRUList;
    m_recentSeparator->setVisible(!lists.empty());
    for (size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* item = m_recentActions[i];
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
    m_exiting = true;
    QApplication::exit(0);
}

void StelvaneMain::closeEvent(QCloseEvent* event)
{
    if (!m_exiting) {
        // The list windows close first, each entering the recent lists.
        m_mdi->closeAllSubWindows();
        if (!m_mdi->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    QApplication::exit(0);
}

} // namespace stelvane
