#include "platform/WindowFrame.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>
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
    xcb_atom_t clientList;
    xcb_atom_t activeWindow;
    xcb_atom_t userTime;
    xcb_atom_t userTimeWindow;
};

const Atoms& atoms(xcb_connection_t* connection)
{
    static const Atoms known{atom(connection, "_NET_FRAME_EXTENTS"),
                             atom(connection, "_NET_REQUEST_FRAME_EXTENTS"),
                             atom(connection, "_NET_SUPPORTED"),
                             atom(connection, "_NET_WM_NAME"),
                             atom(connection, "UTF8_STRING"),
                             atom(connection, "_NET_CLIENT_LIST"),
                             atom(connection, "_NET_ACTIVE_WINDOW"),
                             atom(connection, "_NET_WM_USER_TIME"),
                             atom(connection, "_NET_WM_USER_TIME_WINDOW")};
    return known;
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// Another program's window may close between the list that names it and
// the question: its error is taken here, not left to Qt to log.
PropertyReply property(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(connection, cookie, &error), &std::free);
    std::free(error);
    return reply;
}

// A property that is a list of 32-bit values (atoms, windows, times).
std::vector<uint32_t> values32(const PropertyReply& reply)
{
    if (!reply || reply->format != 32)
        return {};
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(first, first + xcb_get_property_value_length(reply.get()) / 4);
}

std::vector<uint32_t> rootList(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t name,
                               xcb_atom_t type)
{
    return values32(
        property(connection, xcb_get_property(connection, 0, root, name, type, 0, 65536)));
}

// Whether the window manager lists every one of wanted among what it
// supports.
bool supports(xcb_connection_t* connection, xcb_window_t root,
              std::initializer_list<xcb_atom_t> wanted)
{
    const std::vector<uint32_t> listed =
        rootList(connection, root, atoms(connection).supported, XCB_ATOM_ATOM);
    return std::all_of(wanted.begin(), wanted.end(), [&listed](xcb_atom_t name) {
        return name != XCB_ATOM_NONE &&
               std::find(listed.begin(), listed.end(), name) != listed.end();
    });
}

// Whether the window manager says it answers a request for the frame of a
// window still to be shown; without one nobody answers, and asking would
// only make the caller wait.
bool answersFrameRequests(xcb_connection_t* connection, xcb_window_t root)
{
    return supports(connection, root, {atoms(connection).requestFrameExtents});
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::optional<QMargins> frameExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    const PropertyReply reply = property(connection, cookie);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The property lists left, right, top, bottom.
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

// The two requests for a client's title, sent before any reply is awaited.
struct TitleCookies
{
    xcb_get_property_cookie_t netName;
    xcb_get_property_cookie_t name;
};

TitleCookies askTitle(xcb_connection_t* connection, xcb_window_t window, uint32_t byteLimit)
{
    const Atoms& names = atoms(connection);
    const uint32_t units = byteLimit / 4 + 1;
    return {xcb_get_property(connection, 0, window, names.wmName, names.utf8String, 0, units),
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             units)};
}

// A client's title, read in full up to the limit it was asked with: its
// _NET_WM_NAME (UTF-8), else its WM_NAME (Latin-1, which a compound text
// without escapes is, or UTF-8 where the client wrote it so). Nothing when
// it has neither, or a title longer than the limit.
std::optional<QString> titleOf(xcb_connection_t* connection, const TitleCookies& cookies)
{
    const Atoms& names = atoms(connection);
    const PropertyReply netName = property(connection, cookies.netName);
    const PropertyReply name = property(connection, cookies.name);
    const auto text = [](const PropertyReply& reply) {
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    };
    const auto whole = [](const PropertyReply& reply) {
        return reply && reply->format == 8 && reply->bytes_after == 0;
    };
    if (netName && netName->type == names.utf8String)
        return whole(netName) ? std::optional(QString::fromUtf8(text(netName))) : std::nullopt;
    if (!whole(name))
        return std::nullopt;
    const QByteArray bytes = text(name);
    if (name->type == names.utf8String)
        return QString::fromUtf8(bytes);
    if (name->type == XCB_ATOM_STRING || !bytes.contains('\x1b'))
        return QString::fromLatin1(bytes);
    return std::nullopt;
}

// The X time of the user's last key or click in window, as the X platform
// recorded it for the window manager; the current time when it has none.
xcb_timestamp_t userTime(xcb_connection_t* connection, xcb_window_t window)
{
    const Atoms& names = atoms(connection);
    const std::vector<uint32_t> timeWindow =
        values32(property(connection, xcb_get_property(connection, 0, window, names.userTimeWindow,
                                                       XCB_ATOM_WINDOW, 0, 1)));
    const xcb_window_t holder = timeWindow.empty() ? window : timeWindow.front();
    const std::vector<uint32_t> time =
        values32(property(connection, xcb_get_property(connection, 0, holder, names.userTime,
                                                       XCB_ATOM_CARDINAL, 0, 1)));
    return time.empty() ? xcb_timestamp_t{XCB_CURRENT_TIME} : time.front();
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
    const xcb_window_t root = rootWindow(connection);
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE ||
        !answersFrameRequests(connection, root))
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
    xcb_send_event(connection, 0, root,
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

int widthForTitle(QWidget& window)
{
    const QString title = window.windowTitle();
    if (title.isEmpty())
        return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int text = metrics.horizontalAdvance(title) * 5 / 4;
    // Asked before the window maps; the window manager answers at once
    // where it answers at all.
    const std::optional<QMargins> frame = frameToCome(window, std::chrono::milliseconds(100));
    const int bar = frame && frame->top() > 0 ? frame->top() : metrics.height() + 8;
    return text + 6 * bar;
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

bool activateWindowTitled(const QString& title)
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return false;
    const Atoms& names = atoms(connection);
    const xcb_window_t root = rootWindow(connection);
    if (!supports(connection, root, {names.clientList, names.activeWindow}))
        return false;

    std::vector<xcb_window_t> own;
    for (const QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            own.push_back(static_cast<xcb_window_t>(window->winId()));
    // No encoding of the title takes more than three bytes a character.
    const auto byteLimit = static_cast<uint32_t>(title.size()) * 3;
    std::vector<std::pair<xcb_window_t, TitleCookies>> asked;
    for (const xcb_window_t client : rootList(connection, root, names.clientList, XCB_ATOM_WINDOW))
        if (std::find(own.begin(), own.end(), client) == own.end())
            asked.emplace_back(client, askTitle(connection, client, byteLimit));
    std::optional<xcb_window_t> match;
    // Every reply is taken, so that none is left waiting on the connection.
    for (const auto& [client, cookies] : asked)
        if (titleOf(connection, cookies) == title && !match)
            match = client;
    if (!match)
        return false;

    // Asked as a task bar asks, on the user's behalf (source 2): a window
    // manager that holds back a program's own request for another window
    // honours this one.
    const QWindow* active = QGuiApplication::focusWindow();
    const xcb_window_t requestor = active && active->handle()
                                       ? static_cast<xcb_window_t>(active->winId())
                                       : xcb_window_t{XCB_WINDOW_NONE};
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = *match;
    message.type = names.activeWindow;
    message.data.data32[0] = 2;
    message.data.data32[1] =
        requestor != XCB_WINDOW_NONE ? userTime(connection, requestor) : XCB_CURRENT_TIME;
    message.data.data32[2] = requestor;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

bool standsOnScreen(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized();
}

bool anotherProgramIsActive()
{
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return false;
    const xcb_window_t root = rootWindow(connection);
    // A window manager that has exited takes back the list of what it
    // supports but may leave its last active window named: only one that
    // says it keeps the property is believed.
    if (!supports(connection, root, {atoms(connection).activeWindow}))
        return false;
    const std::vector<uint32_t> active =
        rootList(connection, root, atoms(connection).activeWindow, XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE)
        return false;
    // Every window the program creates takes its id from the range the X
    // server gave its connection, so a window already gone on the
    // program's side is still told for its own.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (active.front() & ~setup->resource_id_mask) != setup->resource_id_base;
}

} // namespace stelvane
