#include "app/HandControlCommand.h"

#include "app/StelvaneMain.h"
#include "core/Catalogs.h"
#include "handcontrol/HandControl.h"
#include "platform/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <memory>

namespace stelvane {

void connectHandControlCommand(StelvaneMain& main, ProgramState& state, const ProgramFolder& folder,
                               Messenger& messages)
{
    // The window goes when it closes; its refresh counter stays for the
    // next opening.
    auto requeryTicks = std::make_shared<int>(0);
    QObject::connect(main.action(QStringLiteral("mnuHHC")), &QAction::triggered, &main,
                     [&main, &state, folder, &messages, requeryTicks] {
                         QApplication::setOverrideCursor(Qt::WaitCursor);
                         HandControl* window = openHandControl(main);
                         if (!window) {
                             // A window of its own beside the main window, closed with it.
                             window = new HandControl(
                                 {state, main.sky(), messages, main.scopeLinks(),
                                  main.planetarium(),
                                  folder.suppliedFile(QStringLiteral("Stelvane.mdb")),
                                  userCatalogPath(state.Setup.DataFolder),
                                  folder.file(QStringLiteral("Filter.ini")), &main, requeryTicks},
                                 &main);
                             window->setAttribute(Qt::WA_DeleteOnClose);
                             window->showHelp = [&main] { main.showHelpPage(); };
                             window->raiseWindowTitled = activateWindowTitled;
                             QObject::connect(&main, &StelvaneMain::setupChanged, window,
                                              &HandControl::useMarkerColor);
                         }
                         // To the front as it is: a maximised window stays
                         // maximised, a minimised one comes back as it was.
                         window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                         window->show();
                         window->raise();
                         window->activateWindow();
                     });
}

HandControl* openHandControl(const StelvaneMain& main)
{
    return main.findChild<HandControl*>(QStringLiteral("HHC"), Qt::FindDirectChildrenOnly);
}

} // namespace stelvane
