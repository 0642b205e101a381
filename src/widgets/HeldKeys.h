#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QKeyEvent;

namespace stelvane {

// A key held down makes the window system press it again and again. Only
// keys that move (the focus, the entry, the cursor) and keys that type into
// a box go on as the user holds them, and only in the window where the key
// went down; a key that acts (presses a button, answers a box, runs an
// access key, a shortcut or a window's own key) acts once per press the
// user makes.
class HeldKeys
{
public:
    // How the window system's repeats of a held key are told apart from the
    // user's presses.
    enum class Repeats
    {
        // Repeats come as presses, or as a release and a press at the same
        // moment, and Qt flags only some of them.
        Guessed,
        // Repeats come as presses without releases (the X server, asked
        // to): a press of a key that is down is a repeat, any press after
        // its release is the user's.
        WithoutReleases,
    };
    // Whether the key of that code is down now, as the window system knows
    // it; nothing when it cannot tell.
    using KeyDownNow = std::function<std::optional<bool>(quint32 keyCode)>;

    explicit HeldKeys(Repeats repeats = Repeats::Guessed, KeyDownNow keyDownNow = {});

    // Whether the press (or its ShortcutOverride, sent just before it) is a
    // repeat of a held key that must not act, move or type.
    bool dropsPress(const QKeyEvent& key);

    // The focus went to another window (or left the program).
    void focusMoved();
    // A key found down as the focus came in from another program: its
    // repeats act nowhere, as if it went down in another window.
    void downBeforeTheFocusCame(quint32 scanCode);

    // Whether the press last seen is a repeat of a held key (one that
    // moves or types goes on), whatever Qt's flag says.
    bool lastPressRepeats() const { return m_lastRepeat; }

    void released(const QKeyEvent& key);

    // A shortcut matched by the press now being handled must not run when
    // that press is a dropped repeat.
    bool dropping() const { return m_dropping; }

private:
    struct Key
    {
        // The window the user pressed the key in, last time.
        QPointer<QWidget> window;
        bool down = false;
    };

    bool repeatGuessed(const QKeyEvent& key) const;

    Repeats m_repeats;
    KeyDownNow m_keyDownNow;
    QHash<quint32, Key> m_keys;
    // The press last seen, to know it again.
    quint32 m_scanCode = 0;
    quint64 m_pressedAt = 0;
    bool m_pressSeen = false;
    quint64 m_releasedAt = 0;
    bool m_dropping = false;
    bool m_lastRepeat = false;
};

} // namespace stelvane
