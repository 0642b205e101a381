#pragma once

#include "core/ProgramState.h"
#include "listwindow/ListWindowServices.h"
#include "platform/HandControlLink.h"
#include "platform/PlanetariumLink.h"
#include "platform/ProgramFolder.h"
#include "platform/SerialLink.h"
#include "telescope/ScopeControl.h"
#include "transfer/ExportDialogs.h"
#include "transfer/ImportDialogs.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QToolButton;

namespace stelvane {

class HelpWindow;
class ListWindow;
class Messenger;
class NightPalette;
class PrintCommands;
class QuickGotoBar;
class SkyComputations;

// What the main window asks of a new list window.
struct ListWindowRequest
{
    QString path;  // canonical full path of the list file
    QString title; // file name with extension
    int slot;      // window slot 1..9
    bool compact;  // the compact layout for low screens
};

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
    // The services the list windows and tools share with the main window.
    SkyComputations& sky() const { return *m_sky; }
    ScopeLinks& scopeLinks() { return m_links; }
    CdcTcpLink& planetarium() { return m_planetarium; }
    QuickGotoBar* quickGotoBar() const { return m_quickGoto; }
    // The print and alignment-star commands.
    PrintCommands* printCommands() const { return m_printCommands; }
    // The menu item or tool button of that name ("mnuNew", "cmdPrint").
    QAction* action(const QString& name) const;

    // The active child window as a list window; none when there is no child
    // or the active one is another kind (the alignment window).
    ListWindow* activeListWindow() const;
    // The list editor, opened by a list window's Edit List on that window's
    // list (the active child); returns when the editor closed. Nothing opens
    // while it is empty.
    std::function<void(ListWindow& list)> showListEditor;
    // Ctrl+F4: closes the active child window the way its close box does.
    void closeActiveChild();

    // The commands that need an open list.
    void setListCommandsEnabled(bool enabled);
    // Rebuilds the recent-list items from the program state.
    void refreshRecentLists();

    // How the set-up dialog is shown; replaceable so the start can be
    // tested without a person at the keyboard.
    std::function<void(QWidget* parent)> showSetup;
    // How list files are picked (a save and an open dialog); an empty
    // result is a cancel.
    using ListFilePicker = std::function<QString(QWidget* parent, const QString& caption,
                                                 const QString& folder, const QString& remembered)>;
    ListFilePicker pickNewListFile;
    ListFilePicker pickExistingListFile;
    // Makes the window that shows a list.
    std::function<QWidget*(const ListWindowRequest&)> createListWindow;
    // The screen's height in twips, which chooses the list window's layout.
    std::function<int()> screenHeightTwips;
    // The list windows' beep at either end of a list; the system beep when
    // empty (replaceable for tests).
    std::function<void()> beep;

    // The three list commands.
    void newList();
    void openExistingList();
    void openRecentList(int index);

    // File > Export to: writes the active list window's list.
    void exportList(transfer::ExportKind kind);
    // File > Import: into the active list window's list (CSV or tour file),
    // or into the user catalog.
    void ImportCurrent();
    void ImporthcTourCurrent();
    void ImportUserList();
    // How the import file is picked; replaceable for tests.
    ImportFilePicker pickImportFile = importFileDialog();

    // Ends the run at once: the list windows are not closed one by one.
    void exitProgram();
    void toggleRedScreen();
    void showHelpPage();

Q_SIGNALS:
    void newListRequested();
    void openListRequested();
    void recentListRequested(int index);
    // Setup changed a setting while it is open or at its OK.
    void setupChanged();
    // The user left the program, by Exit or by closing this window. Whoever
    // runs the program's event loop ends it: QApplication::exit called
    // outside the application's own loop would also end every loop begun
    // after it, modal dialogs' included, as soon as it began.
    void programEnds();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = {});
    void buildMenus();
    void buildToolBar();
    void fillWindowMenu();
    bool refuseWhenFull();
    bool refuseWhenOpen(const QString& path);
    // Shows a list dialog; the picked file's absolute path, or empty.
    QString pickList(const ListFilePicker& picker, const QString& caption);
    void openListWindow(const QString& title, const QString& path);
    void listWindowClosed(const QString& title, const QString& path);
    ListWindowServices listWindowServices();
    void importIntoActiveList(bool tourFile);

    ProgramState& m_state;
    ProgramFolder m_folder;
    Messenger& m_messages;
    std::unique_ptr<SkyComputations> m_sky;
    QtSerialLink m_serial;
    UnavailableHandControl m_handControl;
    CdcTcpLink m_planetarium;
    ScopeLinks m_links;
    NightPalette* m_nightPalette = nullptr;
    QuickGotoBar* m_quickGoto = nullptr;
    PrintCommands* m_printCommands = nullptr;
    QPointer<HelpWindow> m_help;
    QMdiArea* m_mdi;
    QMenu* m_windowMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    QString m_rememberedName; // the list dialogs' last pick
    bool m_exiting = false;
};

} // namespace stelvane
