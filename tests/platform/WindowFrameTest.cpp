// What the window manager says on the root window, under a real X server.
#include "platform/WindowFrame.h"

#include "support/StandInWindow.h"
#include "support/WindowManager.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

using namespace stelvane;

namespace {

// Returns null when the application does not run on Qt's X11 platform, and the caller asserts on
// that.
xcb_connection_t* xConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// With only_if_exists set to 0, the server creates the atom if it is missing. The reply is freed
// with std::free through unique_ptr, and a failed request, with no reply, gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The root window of the display's first screen.
xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A property of the root window the case changes, put back as the window
// manager left it however the case ends.
class RootProperty
{
public:
    // Reads the whole property: the length is counted in 4-byte units, so up to 65536 of them. The
    // old value is saved only when the property exists, that is, when its type is not NONE.
    RootProperty(xcb_connection_t* connection, const char* name)
        : m_connection(connection), m_root(rootWindow(connection)), m_name(atom(connection, name))
    {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, m_root, m_name,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 65536),
                                   nullptr),
            &std::free);
        if (reply && reply->type != XCB_ATOM_NONE) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
            m_saved =
                Saved{reply->type, reply->format,
                      std::vector<char>(bytes, bytes + xcb_get_property_value_length(reply.get()))};
        }
    }
    // The value's length is given in units of its format: for example, 12 bytes at format 32 is 12
    // * 8 / 32 = 3 items. With nothing saved, the property is deleted, as it was before.
    ~RootProperty()
    {
        if (m_saved)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_name, m_saved->type,
                                m_saved->format,
                                static_cast<uint32_t>(m_saved->bytes.size() * 8 / m_saved->format),
                                m_saved->bytes.data());
        else
            remove();
        sync();
    }
    RootProperty(const RootProperty&) = delete;
    RootProperty& operator=(const RootProperty&) = delete;

    // Replaces the value with 32-bit items of the given type.
    void set(xcb_atom_t type, const std::vector<uint32_t>& values)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_name, type, 32,
                            static_cast<uint32_t>(values.size()), values.data());
        sync();
    }
    void remove()
    {
        xcb_delete_property(m_connection, m_root, m_name);
        sync();
    }

private:
    struct Saved
    {
        xcb_atom_t type;
        uint8_t format;
        std::vector<char> bytes;
    };

    // Waits until the server has taken the change, so that the next
    // question sees it.
    void sync()
    {
        // The X server answers requests in order, so a reply to this request means every earlier
        // change on the connection has been done. The reply itself is only freed.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_name;
    // Empty when the property was missing at construction.
    std::optional<Saved> m_saved;
};

// The root window names another program's window as the active one. A
// window manager that has exited takes its _NET_SUPPORTED away but may
// leave that name behind: it is believed only while _NET_SUPPORTED lists
// _NET_ACTIVE_WINDOW.
TEST(WindowFrameTest, AnActiveWindowIsBelievedOnlyWhileTheWindowManagerListsIt)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    test::StandInWindow standIn(QStringLiteral("Another program"), QRect(100, 100, 300, 200));
    ASSERT_NE(standIn.id(), 0u);
    xcb_connection_t* connection = xConnection();
    ASSERT_NE(connection, nullptr);
    const xcb_atom_t activeWindow = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t clientList = atom(connection, "_NET_CLIENT_LIST");

    // Both guards are built before anything changes and restore their properties in reverse order
    // when the test ends.
    RootProperty supported(connection, "_NET_SUPPORTED");
    RootProperty active(connection, "_NET_ACTIVE_WINDOW");
    active.set(XCB_ATOM_WINDOW, {standIn.id()});

    const struct
    {
        const char* name;
        std::optional<std::vector<uint32_t>> listed; // nothing: no _NET_SUPPORTED
        bool believed;
    } cases[] = {
        {"no _NET_SUPPORTED", std::nullopt, false},
        {"_NET_SUPPORTED without _NET_ACTIVE_WINDOW", std::vector<uint32_t>{clientList}, false},
        {"_NET_SUPPORTED with _NET_ACTIVE_WINDOW", std::vector<uint32_t>{clientList, activeWindow},
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Either writes the case's list of atoms or removes _NET_SUPPORTED entirely.
        if (row.listed)
            supported.set(XCB_ATOM_ATOM, *row.listed);
        else
            supported.remove();
        EXPECT_EQ(anotherProgramIsActive(), row.believed);
    }
}

} // namespace
