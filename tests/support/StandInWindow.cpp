// A stand-in for another program's top-level window, for the tests that look
// for a window by its title: a plain X window in a process of its own,
// titled as told, at the place told. Once the window manager has mapped it,
// it prints its window id (decimal) and a line end, then lives until killed.
//
// Usage: stand_in_window TITLE X Y WIDTH HEIGHT [--wm-name-only]
// --wm-name-only gives the window only the old WM_NAME title (Latin-1), as
// programs that know nothing of _NET_WM_NAME do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

void setText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
             const std::string& text)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, name, type, 8,
                        static_cast<uint32_t>(text.size()), text.data());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s TITLE X Y WIDTH HEIGHT [--wm-name-only]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);
    const bool wmNameOnly = argc > 6 && std::strcmp(argv[6], "--wm-name-only") == 0;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    setText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
    if (!wmNameOnly)
        setText(connection, window, atom(connection, "_NET_WM_NAME"),
                atom(connection, "UTF8_STRING"), title);
    const std::string windowClass = std::string("stand_in_window") + '\0' + "StandIn" + '\0';
    setText(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClass);
    // WM_HINTS: the window takes the input focus.
    const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, hints);
    // WM_NORMAL_HINTS: the place is the user's, so the window manager keeps it.
    uint32_t sizeHints[18] = {};
    sizeHints[0] = 1 | 2; // USPosition, USSize
    sizeHints[1] = static_cast<uint32_t>(x);
    sizeHints[2] = static_cast<uint32_t>(y);
    sizeHints[3] = static_cast<uint32_t>(width);
    sizeHints[4] = static_cast<uint32_t>(height);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    bool announced = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if (!announced && (event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            std::printf("%u\n", window);
            std::fflush(stdout);
            announced = true;
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
