#include "widgets/InputRules.h"

#include "widgets/DefaultButton.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWindow>

namespace stelvane {

namespace {

// A key held down makes the window system press it again and again. Only
// keys that move (the focus, the entry, the cursor) and keys that type into
// a box go on as the user holds them; a key that acts (presses a button,
// answers a box, runs an access key, a shortcut or a window's own key) acts
// once per press the user makes.
class HeldKeys
{
public:
    // Whether the press (or its ShortcutOverride, sent just before it) is a
    // repeat of a held key that must not act.
    bool dropsPress(const QKeyEvent& key)
    {
        if (!fromWindowSystem(key))
            return key.isAutoRepeat() && !repeats(key);
        // The same press is seen several times: as ShortcutOverride, then as
        // the press itself, at the window and again at each control it is
        // passed up to.
        if (key.nativeScanCode() == m_scanCode && key.timestamp() == m_pressedAt)
            return m_dropping;
        // The window system repeats the key pressed last, as presses without
        // releases, or as a release and a press at the same moment. Qt flags
        // only the repeats it can pair up when it reads them, which misses
        // the first one now and then: a press of the key that is still down,
        // or that came up at this very moment, is a repeat all the same.
        const bool sameKey = key.nativeScanCode() == m_scanCode;
        const bool repeat =
            key.isAutoRepeat() || (sameKey && (m_down || key.timestamp() == m_releasedAt));
        m_scanCode = key.nativeScanCode();
        m_pressedAt = key.timestamp();
        m_down = true;
        m_dropping = repeat && !repeats(key);
        return m_dropping;
    }

    // The release of a key can be lost: Qt drops the keys of a window that
    // a modal box has just blocked (the press that opened the box, let up
    // before the box took the focus), and those of a window that lost the
    // focus to another program. When the focus goes to another window, a
    // key is no longer taken to be down; a repeat in the new window is
    // still known by its flag or by its release at the same moment.
    void focusMoved()
    {
        m_down = false;
        m_dropping = false;
    }

    void released(const QKeyEvent& key)
    {
        // A release Qt paired with the press behind it is no release: the
        // key is still held.
        if (!fromWindowSystem(key) || key.isAutoRepeat() || key.nativeScanCode() != m_scanCode)
            return;
        m_down = false;
        m_releasedAt = key.timestamp();
        m_dropping = false;
    }

    // A shortcut matched by the press now being handled must not run when
    // that press is a dropped repeat.
    bool dropping() const { return m_dropping; }

private:
    // A key the window system sent carries the keyboard's code for it; one
    // a program made up (a test's key click) carries none.
    static bool fromWindowSystem(const QKeyEvent& key) { return key.nativeScanCode() != 0; }

    static bool repeats(const QKeyEvent& key) { return moves(key) || typesIntoBox(key); }

    // Arrows, page and line ends and Tab, also with Ctrl or Shift: they move
    // the focus, the entry, the page or the cursor, one step a repeat.
    static bool moves(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
            return false;
        switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
        }
    }

    // Characters, Backspace and Delete in a box the user types into. The
    // same Delete elsewhere (a grid's) deletes an entry, and acts once.
    static bool typesIntoBox(const QKeyEvent& key)
    {
        const QWidget* box = keyTarget();
        if (!box || !takesTyping(*box))
            return false;
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        switch (key.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return !(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier));
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A line break, in a box of many lines.
            return (qobject_cast<const QTextEdit*>(box) ||
                    qobject_cast<const QPlainTextEdit*>(box)) &&
                   !(modifiers & ~Qt::ShiftModifier);
        default:
            break;
        }
        // Ctrl or Alt alone make a command of a letter; both together are
        // AltGr on some keyboards, and type.
        const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
        const bool alt = modifiers.testFlag(Qt::AltModifier);
        return !key.text().isEmpty() && key.text().front().isPrint() && ctrl == alt &&
               !modifiers.testFlag(Qt::MetaModifier);
    }

    // The control the key goes to: an open pop-up's, else the one with the
    // focus; a control that hands its focus on (a suggestion list to its
    // box, a combo box's line to the combo box) stands for that one.
    static const QWidget* keyTarget()
    {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        while (target && target->focusProxy())
            target = target->focusProxy();
        return target;
    }

    static bool takesTyping(const QWidget& box)
    {
        if (auto* line = qobject_cast<const QLineEdit*>(&box))
            return !line->isReadOnly();
        if (auto* spin = qobject_cast<const QAbstractSpinBox*>(&box))
            return !spin->isReadOnly();
        if (auto* text = qobject_cast<const QTextEdit*>(&box))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(&box))
            return !plain->isReadOnly();
        if (auto* combo = qobject_cast<const QComboBox*>(&box))
            return combo->isEditable();
        return false;
    }

    quint32 m_scanCode = 0;
    quint64 m_pressedAt = 0;
    quint64 m_releasedAt = 0;
    bool m_down = false;
    bool m_dropping = false;
};

class InputRules : public QObject
{
public:
    explicit InputRules(QCoreApplication& app) : QObject(&app)
    {
        app.installEventFilter(this);
        if (auto* gui = qobject_cast<QGuiApplication*>(&app))
            connect(gui, &QGuiApplication::focusWindowChanged, this,
                    [this] { m_heldKeys.focusMoved(); });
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
            return m_heldKeys.dropping();
        case QEvent::KeyRelease:
            m_heldKeys.released(*static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::KeyPress:
            if (m_heldKeys.dropsPress(*static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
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
    // Alt with a character that no access key took would type it (the
    // window system sends the character along with Alt). AltGr is no Alt:
    // it comes as the group switch, or as Ctrl+Alt, and its characters type.
    static bool typesWithAlt(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
               !key.text().isEmpty() && key.text().front().isPrint();
    }

    HeldKeys m_heldKeys;
};

} // namespace

void installInputRules(QCoreApplication& app)
{
    new InputRules(app);
}

} // namespace stelvane
