#pragma once

#include "core/ProgramState.h"
#include "platform/ProgramFolder.h"

#include <QMainWindow>
#include <functional>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QToolButton;

namespace stelvane {

class Messenger;

// The program's main window: the frame of the list windows, the menus and
// tool buttons that start every command, and the telescope toolbar.
class StelvaneMain : public QMainWindow
{
    Q_OBJECT

public:
    StelvaneMain(ProgramState& state, ProgramFolder folder, Messenger& messages,
                 QWidget* parent = nullptr);
    ~StelvaneMain() override;

    // The start: reads the settings, shows Setup on a first run and sets the
    // start states of the commands. Runs before the window is shown.
    void load(const QDateTime& now = QDateTime::currentDateTime());

    QMdiArea* mdiArea() const { return m_mdi; }
    // The menu item or tool button of that name ("mnuNew", "cmdPrint").
    QAction* action(const QString& name) const;

    // The commands that need an open list.
    void setListCommandsEnabled(bool enabled);
    // Rebuilds the recent-list items from the program state.
    void refreshRecentLists();

    // How the set-up dialog is shown; replaceable so the start can be
    // tested without a person at the keyboard.
    std::function<void(QWidget* parent)> showSetup;

    // Ends the run at once: the list windows are not closed one by one.
    void exitProgram();

Q_SIGNALS:
    void newListRequested();
    void openListRequested();
    void recentListRequested(int index);
    void redScreenToggled();
    void helpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = {});
    void buildMenus();
    void buildToolBar();
    void fillWindowMenu();
    void tileVertically();

    ProgramState& m_state;
    ProgramFolder m_folder;
    Messenger& m_messages;
    QMdiArea* m_mdi;
    QMenu* m_windowMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    bool m_exiting = false;
};

} // namespace stelvane
