#include "platform/WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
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
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    return frameExtents(connection, static_cast<xcb_window_t>(window.winId()), extents);
}

std::optional<QMargins> frameToCome(QWidget& window, std::chrono::milliseconds wait)
{
    xcb_connection_t* connection = xConnection();
    if (!connection || !window.isWindow())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE)
        return std::nullopt;
    // What a window shown before still has on record is the frame of that
    // showing (or none, after it was hidden). The window manager answers
    // the request by setting the property afresh.
    xcb_delete_property(connection, id, extents);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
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
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                        atom(connection, "UTF8_STRING"), 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(connection);
}

} // namespace stelvane
