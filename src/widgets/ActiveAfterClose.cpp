#include "widgets/ActiveAfterClose.h"

#include "platform/DialogMessenger.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace stelvane {

namespace {

// Boxes and dialogs: windows that belong to another window. Menus, tool
// tips and the program's own windows beside the main window are left to
// Qt and the window manager.
bool isDialog(const QWidget* widget)
{
    return widget->isWindow() && widget->windowType() == Qt::Dialog && widget->parentWidget();
}

// The nearest window of a list that is still shown.
QWidget* nearestShown(const QList<QPointer<QWidget>>& windows)
{
    for (const QPointer<QWidget>& window : windows)
        if (standsOnScreen(window))
            return window;
    return nullptr;
}

// Whether the user works in the program: it is the active application, and
// the window manager names no other program's window as the active one.
// A dialog that closes while the program was busy closes after the user
// left, though Qt has not heard of it yet.
bool userWorksInProgram()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive &&
           !anotherProgramIsActive();
}

} // namespace

ActiveAfterClose::ActiveAfterClose(QObject* parent) : QObject(parent)
{
    QApplication::instance()->installEventFilter(this);
    // A window of the program active again owns the boxes from then on.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused)
            m_boxOwners.clear();
    });
    DialogMessenger::addOpenerOfClosed(this, [this] { return openerOfClosed(); });
}

ActiveAfterClose::~ActiveAfterClose()
{
    DialogMessenger::removeOpenerOfClosed(this);
}

QWidget* ActiveAfterClose::openerOfClosed() const
{
    return nearestShown(m_boxOwners);
}

bool ActiveAfterClose::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType() ||
        event->spontaneous())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!isDialog(widget))
        return false;
    if (type == QEvent::Show) {
        // The new dialog is the window the user works in now.
        m_openers.clear();
        m_boxOwners.clear();
        return false;
    }
    // Only a dialog that held the keys hands them back: the active window,
    // or no window at all, or one already hidden (the box that closed just
    // before its owner).
    const QWidget* active = QApplication::activeWindow();
    if (active && active != widget && standsOnScreen(active))
        return false;
    m_openers.clear();
    m_boxOwners.clear();
    // Closed while the user works in another program (a wait window whose
    // work ended, a dialog the user answered just before leaving while the
    // program was busy): the keys stay where the user is, and a later box
    // is left to its own window.
    if (!userWorksInProgram())
        return false;
    for (QWidget* opener = widget->parentWidget(); opener; opener = opener->parentWidget()) {
        opener = opener->window();
        m_openers << opener;
    }
    m_boxOwners = m_openers;
    if (!m_pending) {
        // Once the command that hid it has run on: it may hide the opener too.
        m_pending = true;
        QTimer::singleShot(0, this, &ActiveAfterClose::activateOpener);
    }
    return false;
}

void ActiveAfterClose::activateOpener()
{
    m_pending = false;
    QWidget* target = nearestShown(m_openers);
    m_openers.clear();
    // A modal window still open takes the keys from the windows it blocks.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && standsOnScreen(modal))
        target = modal;
    // The command that hid the dialog has run on since, and the user may
    // have left meanwhile. Only the window manager can tell now: if that
    // command ran the event loop while no window had the focus, Qt may
    // already take the program for inactive although the user is still in
    // it.
    if (!target || anotherProgramIsActive()) {
        m_boxOwners.clear();
        return;
    }
    if (QApplication::activeWindow() != target)
        target->activateWindow();
    else
        m_boxOwners.clear(); // active already: no activation is to come
}

} // namespace stelvane
