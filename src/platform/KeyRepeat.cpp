#include "platform/KeyRepeat.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
// Last: Xlib's names (KeyPress, None, Bool) would shadow Qt's.
#include <X11/XKBlib.h>

namespace stelvane {

namespace {

const QNativeInterface::QX11Application* x11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t* xcbConnection()
{
    const auto* platform = x11();
    return platform ? platform->connection() : nullptr;
}

// The server marks an event one client sent another.
constexpr quint8 kSentEvent = 0x80;

} // namespace

bool askForRepeatsWithoutReleases()
{
    // The request holds for one connection to the server: Qt's own, which
    // brings the program its keys.
    const auto* platform = x11();
    Display* display = platform ? platform->display() : nullptr;
    if (!display)
        return false;
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

std::optional<std::bitset<256>> keysDownNow()
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return std::nullopt;
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap)
        return std::nullopt;
    std::bitset<256> down;
    for (std::size_t code = 0; code < down.size(); ++code)
        down[code] = (keymap->keys[code / 8] & (1u << (code % 8))) != 0;
    return down;
}

std::optional<bool> keyDownNow(quint32 keyCode)
{
    if (keyCode > 255)
        return std::nullopt;
    const std::optional<std::bitset<256>> down = keysDownNow();
    if (!down)
        return std::nullopt;
    return (*down)[keyCode];
}

ServerKey releaseOf(const ServerKey& press)
{
    ServerKey release = press;
    release.press = false;
    release.bytes[0] = XCB_KEY_RELEASE;
    return release;
}

ServerKeys::ServerKeys(KeyHeard key, FocusCame focusIn)
    : m_key(std::move(key)), m_focusIn(std::move(focusIn))
{}

std::unique_ptr<ServerKeys> ServerKeys::listen(KeyHeard key, FocusCame focusIn)
{
    if (!xcbConnection() || !qApp)
        return nullptr;
    std::unique_ptr<ServerKeys> keys(new ServerKeys(std::move(key), std::move(focusIn)));
    qApp->installNativeEventFilter(keys.get());
    return keys;
}

bool ServerKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~kSentEvent;
    if (type == XCB_FOCUS_IN) {
        // Those the pointer alone brings, or a grab, say nothing of where
        // the keys go.
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->detail != XCB_NOTIFY_DETAIL_POINTER && focus->mode != XCB_NOTIFY_MODE_GRAB &&
            focus->mode != XCB_NOTIFY_MODE_UNGRAB)
            m_focusIn(focus->event);
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    ServerKey heard;
    heard.press = type == XCB_KEY_PRESS;
    heard.code = key->detail;
    heard.time = key->time;
    heard.window = key->event;
    static_assert(sizeof(xcb_key_press_event_t) == sizeof(heard.bytes));
    std::memcpy(heard.bytes.data(), key, sizeof(xcb_key_press_event_t));
    return m_key(heard, (event->response_type & kSentEvent) != 0);
}

bool ServerKeys::sendAgain(const ServerKey& key, const QWindow& to)
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return false;
    xcb_key_press_event_t event;
    std::memcpy(&event, key.bytes.data(), sizeof(event));
    event.event = static_cast<xcb_window_t>(to.winId());
    event.child = XCB_NONE;
    // No event mask: the server hands it to the client that made the
    // window, this program.
    xcb_send_event(connection, false, event.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection) > 0;
}

} // namespace stelvane
