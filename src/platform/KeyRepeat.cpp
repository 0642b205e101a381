/*
 * Reaches the X server through the connection Qt's xcb platform already holds, to ask for key
 * repeats without releases and to read which keys are down. Each call gives false or nothing when
 * the application does not run on X.
 */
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

xcb_connection_t* xcbConnection()
{
    const auto* platform = x11();
    return platform ? platform->connection() : nullptr;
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
    // The call returns whether the request was sent, and supported tells whether the server
    // honours it; both must hold.
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

std::optional<std::bitset<256>> keysDownNow()
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return std::nullopt;
    // xcb allocates the reply with malloc, so free releases it; a failed query gives a null reply
    // and so nothing.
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
    // A code above 255 has no bit in the keymap.
    if (keyCode > 255)
        return std::nullopt;
    const std::optional<std::bitset<256>> down = keysDownNow();
    if (!down)
        return std::nullopt;
    return (*down)[keyCode];
}

} // namespace stelvane
