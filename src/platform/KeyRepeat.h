#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace stelvane {

// Asks the window system to send the repeats of a held key as presses
// alone. The X server otherwise sends a release before each repeat, at the
// same moment, which a quick second press of the key (or two presses a
// program sends in a row) also gives. True when it does so from now on:
// then a press of a key whose release has not come is a repeat, and a
// press after a release is the user's. False where it cannot be asked: on
// a platform other than X (the offscreen one, Wayland).
bool askForRepeatsWithoutReleases();

// Whether the key of that code (a key event's native scan code) is down
// now, as the X server knows it; nothing where it cannot be asked.
std::optional<bool> keyDownNow(quint32 keyCode);

// Every key down now, by code, as the X server knows it.
std::optional<std::bitset<256>> keysDownNow();

// A key event as the X server sent it, whole, so that it can be sent again.
struct ServerKey
{
    bool press = true;
    quint32 code = 0;
    quint64 time = 0;
    // The window the server sent it to.
    quint32 window = 0;
    // The event as the server sent it (an xcb key event).
    std::array<char, 32> bytes{};
};

// The release of the key, at the moment of its press.
ServerKey releaseOf(const ServerKey& press);

// Hears every key event and focus-in the X server sends the program, before
// Qt reads it. `key` is told of each key event: the server's own (synthetic
// false) and those sent again by the program (true); it returns true to
// keep the event from Qt. `focusIn` is told when a window of the program is
// given the focus, with the window's id. It listens while it lives.
class ServerKeys final : public QAbstractNativeEventFilter
{
public:
    using KeyHeard = std::function<bool(const ServerKey& key, bool synthetic)>;
    using FocusCame = std::function<void(quint32 window)>;

    // Nothing where the platform is not X.
    static std::unique_ptr<ServerKeys> listen(KeyHeard key, FocusCame focusIn);

    // Sends the key again, to the program's own window: Qt gives it to the
    // window that has the focus when it reads it back.
    static bool sendAgain(const ServerKey& key, const QWindow& to);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    ServerKeys(KeyHeard key, FocusCame focusIn);

    KeyHeard m_key;
    FocusCame m_focusIn;
};

} // namespace stelvane
