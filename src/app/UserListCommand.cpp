/*
 * Connects the Edit User List action to runEditUserList, handing it the program state, the
 * messenger and the main window.
 */
#include "app/UserListCommand.h"

#include "app/StelvaneMain.h"
#include "filter/EditUserList.h"

#include <QAction>

namespace stelvane {

void connectUserListCommand(StelvaneMain& main, ProgramState& state, Messenger& messages)
{
    QObject::connect(main.action(QStringLiteral("mnuEditUserList")), &QAction::triggered, &main,
                     [&main, &state, &messages] { runEditUserList(state, messages, &main); });
}

} // namespace stelvane
