#include "platform/WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace stelvane {

namespace {

xcb_connection_t* xConnection()
{
    if (!qGuiApp)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The names the window manager and the program speak of, asked of the X
// server once: they stay the same for as long as the server runs.
struct Atoms
{
    xcb_atom_t frameExtents;
    xcb_atom_t requestFrameExtents;
    xcb_atom_t supported;
    xcb_atom_t wmName;
    xcb_atom_t utf8String;
};

const Atoms& atoms(xcb_connection_t* connection)
{
    static const Atoms known{atom(connection, "_NET_FRAME_EXTENTS"),
                             atom(connection, "_NET_REQUEST_FRAME_EXTENTS"),
                             atom(connection, "_NET_SUPPORTED"), atom(connection, "_NET_WM_NAME"),
                             atom(connection, "UTF8_STRING")};
    return known;
}

// Whether the window manager says it answers a request for the frame of a
// window still to be shown; without one nobody answers, and asking would
// only make the caller wait.
bool answersFrameRequests(xcb_connection_t* connection, xcb_window_t root)
{
    const Atoms& names = atoms(connection);
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, names.supported, XCB_ATOM_ATOM, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(listed, listed + count, names.requestFrameExtents) != listed + count;
}

std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The property lists left, right, top, bottom.
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

} // namespace

std::optional<QMargins> windowManagerFrame(const QWidget& window)
{
    xcb_connection_t* connection = xConnection();
    if (!connection || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const xcb_atom_t extents = atoms(connection).frameExtents;
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    return frameExtents(connection, static_cast<xcb_window_t>(window.winId()), extents);
}

std::optional<QMargins> shownFrame(const QWidget& window)
{
    if (!window.isVisible())
        return std::nullopt;
    if (std::optional<QMargins> stated = windowManagerFrame(window))
        return stated;
    constexpr int kThickest = 64;
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    if (outer == inner || !outer.contains(inner))
        return std::nullopt;
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (std::max({frame.left(), frame.top(), frame.right(), frame.bottom()}) > kThickest)
        return std::nullopt;
    return frame;
}

std::optional<QMargins> frameToCome(QWidget& window, std::chrono::milliseconds wait)
{
    xcb_connection_t* connection = xConnection();
    if (!connection || !window.isWindow())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atoms(connection).frameExtents;
    const xcb_atom_t request = atoms(connection).requestFrameExtents;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE ||
        !answersFrameRequests(connection, screen->root))
        return std::nullopt;
    // What a window shown before still has on record is the frame of that
    // showing (or none, after it was hidden). The window manager answers
    // the request by setting the property afresh.
    xcb_delete_property(connection, id, extents);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < wait.count()) {
        if (std::optional<QMargins> answered = frameExtents(connection, id, extents))
            return answered;
        QThread::msleep(2);
    }
    return std::nullopt;
}

void keepTitleEmpty(QWidget& window)
{
    xcb_connection_t* connection = xConnection();
    if (!connection || !window.isWindow() || !window.windowTitle().isEmpty())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms(connection).wmName,
                        atoms(connection).utf8String, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
}

} // namespace stelvane
