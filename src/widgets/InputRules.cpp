#include "widgets/InputRules.h"

#include "platform/KeyRepeat.h"
#include "widgets/DefaultButton.h"
#include "widgets/HeldKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>
#include <QWindow>
#include <bitset>
#include <optional>

namespace stelvane {

namespace {

class InputRules : public QObject
{
public:
    explicit InputRules(QCoreApplication& app)
        : QObject(&app), m_withoutReleases(askForRepeatsWithoutReleases()),
          m_heldKeys(m_withoutReleases ? HeldKeys(HeldKeys::Repeats::WithoutReleases, keyDownNow)
                                       : HeldKeys())
    {
        app.installEventFilter(this);
        auto* gui = qobject_cast<QGuiApplication*>(&app);
        if (!gui)
            return;
        m_focusLeftTheProgram = !QGuiApplication::focusWindow();
        connect(gui, &QGuiApplication::focusWindowChanged, this, &InputRules::focusMoved);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Qt looks for a shortcut or access key before the press reaches
            // any control; taking the override here sends the repeat on as a
            // plain press, which is then dropped below.
            if (m_heldKeys.dropsPress(*static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::Shortcut:
            return m_heldKeys.dropping() || forABlockedWindow(*watched) ||
                   clickedAtOnce(watched, *static_cast<QShortcutEvent*>(event));
        case QEvent::KeyRelease:
            m_heldKeys.released(*static_cast<QKeyEvent*>(event));
            // Every release is the key coming up: Qt flags one a press
            // follows at the same moment, and a button takes no click from it.
            return m_withoutReleases && unflagged(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress:
            if (m_heldKeys.dropsPress(*static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            // A press after a release at the same moment is the user's
            // next one (Space pressed twice in no time clicks twice).
            if (m_withoutReleases && !m_heldKeys.lastPressRepeats() &&
                unflagged(watched, *static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            return false;
        }
        // The press reaches the window first, then its control with the
        // focus: the rules are the control's.
        if (!watched->isWidgetType())
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        // A press goes to the control with the focus first: when that is a
        // button, Enter is its own. Qt leaves it to the button only in a
        // dialog and only when the button is an "auto default" one, which a
        // window without a default button cannot use (the button would
        // become the default for the boxes too).
        if (isEnterKey(key)) {
            if (auto* button = qobject_cast<QPushButton*>(watched);
                button && button->isVisible() && button->isEnabled()) {
                event->accept();
                button->click();
                return true;
            }
        }
        // An open menu picks its items by their letters also with Alt held.
        if (typesWithAlt(key) && !QApplication::activePopupWidget()) {
            // The same key without its text: a window or control that
            // handles Alt and that letter itself (an access key the window
            // routes, a key preview) still sees it, and nothing types it.
            QKeyEvent silent(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(),
                             key.nativeVirtualKey(), key.nativeModifiers(), QString(),
                             key.isAutoRepeat(), key.count());
            // The same press, not a second one of the same key.
            silent.setTimestamp(key.timestamp());
            QCoreApplication::sendEvent(watched, &silent);
            // Taken here, so that the press goes no further up either.
            event->accept();
            return true;
        }
        return false;
    }

private:
    void focusMoved(QWindow* window)
    {
        const bool fromAnotherProgram = m_focusLeftTheProgram && window;
        // Qt names no focus window a while after the focus left the
        // program; a window of its own that closes clears it silently.
        m_focusLeftTheProgram = !window;
        m_heldKeys.focusMoved();
        // A key the user holds down as the focus comes in was pressed for
        // another program: it acts nowhere here. Alt held after Alt+Tab
        // still goes with a fresh letter.
        if (!fromAnotherProgram || !m_withoutReleases)
            return;
        const std::optional<std::bitset<256>> down = keysDownNow();
        for (quint32 code = 0; down && code < down->size(); ++code)
            if ((*down)[code])
                m_heldKeys.downBeforeTheFocusCame(code);
    }

    // The key event again without Qt's repeat flag, to the same control;
    // false when it has none.
    static bool unflagged(QObject* watched, QKeyEvent& key)
    {
        if (!watched->isWidgetType() || !key.isAutoRepeat() || key.nativeScanCode() == 0)
            return false;
        QKeyEvent plain(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), false,
                        key.count());
        plain.setTimestamp(key.timestamp());
        QCoreApplication::sendEvent(watched, &plain);
        key.setAccepted(plain.isAccepted());
        return true;
    }

    // Qt matches a shortcut or access key against the window it takes for
    // the active one before it drops a key for a window a box blocks: in the
    // moment a box opens, before it is the active window, a second Alt+G
    // would start a second GoTo behind the first one's Altitude Alert. The
    // key was pressed before the box had the focus, and is dropped.
    static bool forABlockedWindow(QObject& receiver)
    {
        QList<QObject*> owners{&receiver};
        if (auto* action = qobject_cast<QAction*>(&receiver))
            owners = action->associatedObjects();
        else if (qobject_cast<QShortcut*>(&receiver))
            owners = {receiver.parent()};
        bool anyWidget = false;
        for (QObject* owner : owners) {
            auto* widget = qobject_cast<QWidget*>(owner);
            if (!widget)
                continue;
            anyWidget = true;
            if (!blockedByABox(*widget))
                return false;
        }
        return anyWidget;
    }

    // As Qt blocks windows for a box: every window but the box and those it
    // owns; for a box of one window, only the windows of that window's
    // family. Pop-ups and tooltips are never blocked; a menu not shown
    // stands for the window it opens from.
    static bool blockedByABox(QWidget& widget)
    {
        const QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return false;
        QWidget* window = widget.window();
        while (!window->isVisible() && window->parentWidget())
            window = window->parentWidget()->window();
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        for (const QWidget* w = window; w; w = w->parentWidget())
            if (w == box)
                return false;
        if (box->windowModality() != Qt::WindowModal)
            return true;
        const auto eldest = [](const QWidget* w) {
            while (w->parentWidget())
                w = w->parentWidget();
            return w;
        };
        return eldest(window) == eldest(box);
    }

    // Qt's button answers its access key by showing itself pressed for
    // 100 ms and clicking then, and it takes no press of the key while it
    // shows itself pressed: a second press within those 100 ms is lost, and
    // so are all but one of the presses that waited while the program was
    // busy (a GoTo's pause) and are handled together after it. The button is
    // clicked at once instead, one click for every press and in the order
    // of the presses, as Enter clicks it.
    static bool clickedAtOnce(QObject* watched, const QShortcutEvent& shortcut)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Two buttons with one access key: Qt moves the focus between them.
        if (!button || shortcut.isAmbiguous() || shortcut.key() != button->shortcut())
            return false;
        if (!button->isEnabled())
            return true;
        // As Qt's: a check box or option button takes the focus it would
        // take from a click.
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }

    // Alt with a character that no access key took would type it (the
    // window system sends the character along with Alt). AltGr is no Alt:
    // it comes as the group switch, or as Ctrl+Alt, and its characters type.
    static bool typesWithAlt(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
               !key.text().isEmpty() && key.text().front().isPrint();
    }

    const bool m_withoutReleases;
    HeldKeys m_heldKeys;
    bool m_focusLeftTheProgram = true;
};

} // namespace

void installInputRules(QCoreApplication& app)
{
    new InputRules(app);
}

} // namespace stelvane
