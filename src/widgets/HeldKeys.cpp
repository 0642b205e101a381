#include "widgets/HeldKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace stelvane {

namespace {

// A key the window system sent carries the keyboard's code for it; one a
// program made up (a test's key click) carries none.
bool fromWindowSystem(const QKeyEvent& key)
{
    return key.nativeScanCode() != 0;
}

// Arrows, page and line ends and Tab, also with Ctrl or Shift: they move
// the focus, the entry, the page or the cursor, one step a repeat.
bool moves(const QKeyEvent& key)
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

// The control the key goes to: an open pop-up's, else the one with the
// focus; a control that hands its focus on (a suggestion list to its box, a
// combo box's line to the combo box) stands for that one.
QWidget* keyTarget()
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    while (target && target->focusProxy())
        target = target->focusProxy();
    return target;
}

// The window the key goes to: an open pop-up (a menu), a dialog, a window
// of its own, a child window inside the main window, the main window.
QWidget* keyWindow()
{
    QWidget* target = keyTarget();
    if (!target)
        return QApplication::activeWindow();
    for (QWidget* w = target; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w))
            return w;
    return target->window();
}

// Whether a repeat of the key that went down in one window still goes on in
// another. Moving keys go on from a child window of the main window into
// another, or into the main window's own controls (Tab, Ctrl+Tab): the
// key moved there itself.
bool sameWindow(const QWidget* wentDownIn, QWidget* here, const QKeyEvent& key)
{
    if (wentDownIn == here)
        return true;
    return wentDownIn && here && moves(key) && wentDownIn->window() == here->window();
}

bool takesTyping(const QWidget& box)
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

// Characters, Backspace and Delete in a box the user types into. The same
// Delete elsewhere (a grid's) deletes an entry, and acts once.
bool typesIntoBox(const QKeyEvent& key)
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
        return (qobject_cast<const QTextEdit*>(box) || qobject_cast<const QPlainTextEdit*>(box)) &&
               !(modifiers & ~Qt::ShiftModifier);
    default:
        break;
    }
    // Ctrl or Alt alone make a command of a letter; both together are AltGr
    // on some keyboards, and type.
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    return !key.text().isEmpty() && key.text().front().isPrint() && ctrl == alt &&
           !modifiers.testFlag(Qt::MetaModifier);
}

bool repeats(const QKeyEvent& key)
{
    return moves(key) || typesIntoBox(key);
}

} // namespace

HeldKeys::HeldKeys(Repeats repeats, KeyDownNow keyDownNow)
    : m_repeats(repeats), m_keyDownNow(std::move(keyDownNow))
{}

bool HeldKeys::dropsPress(const QKeyEvent& key)
{
    if (!fromWindowSystem(key))
        return key.isAutoRepeat() && !repeats(key);
    const quint32 scanCode = key.nativeScanCode();
    // The same press is seen several times: as ShortcutOverride, then as
    // the press itself, at the window and again at each control it is
    // passed up to.
    if (m_pressSeen && scanCode == m_scanCode && key.timestamp() == m_pressedAt)
        return m_dropping;
    const bool repeat =
        m_repeats == Repeats::WithoutReleases ? m_keys.value(scanCode).down : repeatGuessed(key);
    m_scanCode = scanCode;
    m_pressedAt = key.timestamp();
    m_pressSeen = true;
    m_lastRepeat = repeat;
    QWidget* here = keyWindow();
    const bool seenBefore = m_keys.contains(scanCode);
    Key& held = m_keys[scanCode];
    held.down = true;
    // A flagged repeat of a key never seen going down belongs where it is.
    if (!repeat || !seenBefore) {
        held.window = here;
        m_dropping = repeat && !repeats(key);
        return m_dropping;
    }
    // The repeats belong to the window where the key went down: a window
    // or box it opened, or that came forward while it was held, takes none.
    m_dropping = !sameWindow(held.window, here, key) || !repeats(key);
    return m_dropping;
}

bool HeldKeys::repeatGuessed(const QKeyEvent& key) const
{
    // The window system repeats the key pressed last, as presses without
    // releases, or as a release and a press at the same moment. Qt flags
    // only the repeats it can pair up when it reads them, which misses the
    // first one now and then: a press of the key that is still down, or
    // that came up at this very moment, is a repeat all the same.
    const bool sameKey = key.nativeScanCode() == m_scanCode;
    return key.isAutoRepeat() ||
           (sameKey && (m_keys.value(m_scanCode).down || key.timestamp() == m_releasedAt));
}

void HeldKeys::focusMoved()
{
    // The release of a key can be lost: Qt drops the keys of a window that a
    // modal box has just blocked (the press that opened the box, let up
    // before the box took the focus), and those of a window that lost the
    // focus to another program.
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
        if (!it->down)
            continue;
        // Asked of the window system, a key held on into the new window is
        // still down, and its repeats there are known as such.
        if (m_repeats == Repeats::WithoutReleases && m_keyDownNow)
            it->down = m_keyDownNow(it.key()).value_or(false);
        // Else a key is no longer taken to be down; a repeat in the new
        // window is still known by its flag or by its release at the same
        // moment.
        else
            it->down = false;
    }
    m_dropping = false;
}

void HeldKeys::downBeforeTheFocusCame(quint32 scanCode)
{
    Key& held = m_keys[scanCode];
    if (held.down)
        return;
    held.window = nullptr;
    held.down = true;
}

void HeldKeys::released(const QKeyEvent& key)
{
    if (!fromWindowSystem(key))
        return;
    const quint32 scanCode = key.nativeScanCode();
    if (m_repeats == Repeats::WithoutReleases) {
        // Every release is the key coming up. Qt's flag on it (a release and
        // a press of the same moment) says nothing here: the press is the
        // user's next one.
        if (auto it = m_keys.find(scanCode); it != m_keys.end())
            it->down = false;
        if (scanCode == m_scanCode) {
            m_pressSeen = false;
            m_dropping = false;
        }
        return;
    }
    // A release Qt paired with the press behind it is no release: the key
    // is still held.
    if (key.isAutoRepeat() || scanCode != m_scanCode)
        return;
    m_keys[scanCode].down = false;
    m_releasedAt = key.timestamp();
    m_dropping = false;
}

} // namespace stelvane
