#include "core/ProgramState.h"
#include "platform/DialogMessenger.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stelvane"));
    QApplication::setOrganizationName(QStringLiteral("Stelvane"));

    stelvane::DialogMessenger messages;
    stelvane::ProgramState state;
    const stelvane::ProgramFolder folder = stelvane::ProgramFolder::forRunningProgram();
    stelvane::initSettings(state, folder, QDateTime::currentDateTime(), messages);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Stelvane"));
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
