#include "app/StelvaneMain.h"
#include "platform/DesignFont.h"
#include "platform/DialogMessenger.h"
#include "platform/ProgramFolder.h"
#include "telescope/QuickGotoBar.h"
#include "widgets/InputRules.h"
#include "widgets/ProgramStyle.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // One style for the whole run, before any window is made: the night
    // palette only recolours it, so its switches never change a size.
    QApplication::setStyle(new stelvane::ProgramStyle);
    QApplication::setApplicationName(QStringLiteral("Stelvane"));
    QApplication::setOrganizationName(QStringLiteral("Stelvane"));
    stelvane::useDesignFont();
    stelvane::installInputRules(app);

    stelvane::DialogMessenger messages;
    stelvane::ProgramState state;
    stelvane::StelvaneMain window(state, stelvane::ProgramFolder::forRunningProgram(), messages);
    messages.setParent(&window);
    QObject::connect(&window, &stelvane::StelvaneMain::programEnds, &app,
                     [] { QApplication::exit(0); });
    window.load();
    window.showMaximized();
    window.quickGotoBar()->firstField()->setFocus();
    return QApplication::exec();
}
