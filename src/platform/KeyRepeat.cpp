#include "platform/KeyRepeat.h"

#include <QGuiApplication>
#include <cstdlib>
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

std::optional<bool> keyDownNow(quint32 keyCode)
{
    const auto* platform = x11();
    xcb_connection_t* connection = platform ? platform->connection() : nullptr;
    if (!connection || keyCode > 255)
        return std::nullopt;
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap)
        return std::nullopt;
    return (keymap->keys[keyCode / 8] & (1u << (keyCode % 8))) != 0;
}

} // namespace stelvane
