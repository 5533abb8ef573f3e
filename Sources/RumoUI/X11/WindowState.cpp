/*
 * Reads and changes the window manager hints kept as properties on windows and on the root. A
 * change takes one of two paths: before mapping the property is written directly, afterwards a
 * client message asks the window manager, which then looks after it. The caller says which applies
 * through `mapped`, and nothing here checks it. Reads go through values32, and a missing property
 * gives nullopt or noWindow.
 */
#include "RumoUI/X11/WindowState.h"

#include "RumoUI/X11/Atoms.h"
#include "RumoUI/X11/Xcb.h"

#include <algorithm>
#include <vector>

namespace rumo::x11 {
namespace {

std::optional<std::uint32_t> cardinal(xcb_connection_t* c, xcb_window_t window, std::string_view property) {
    const xcb_atom_t name = atom(property);
    if (name == noAtom) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> values = values32(c, window, name, XCB_ATOM_CARDINAL, 1);
    return values.empty() ? std::nullopt : std::optional(values.front());
}

// Client messages about a window go to the root, with the substructure masks, because that is
// where a window manager listens. The event is zeroed first, so the fifth value goes out as 0.
void sendToRoot(xcb_connection_t* c, xcb_window_t window, std::string_view type, std::uint32_t d0,
                std::uint32_t d1, std::uint32_t d2) {
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = 1; // a normal application
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

void setStates(std::uint32_t window, std::initializer_list<std::string_view> states, bool on, bool mapped) {
    xcb_connection_t* c = connection();
    // One _NET_WM_STATE message has room for two states, so an empty list or a longer one changes
    // nothing, even for an unmapped window.
    if (!c || states.size() == 0 || states.size() > 2) {
        return;
    }
    std::vector<xcb_atom_t> changed;
    for (std::string_view name : states) {
        changed.push_back(atom(name));
    }
    if (mapped) {
        // _NET_WM_STATE_REMOVE 0, _NET_WM_STATE_ADD 1
        sendToRoot(c, window, "_NET_WM_STATE", on ? 1 : 0, changed[0], changed.size() > 1 ? changed[1] : 0);
        return;
    }
    const xcb_atom_t property = atom("_NET_WM_STATE");
    std::vector<xcb_atom_t> kept;
    // States set by others are kept, and the named ones are dropped first so that adding can't
    // duplicate them. If the window holds A and B and the call names B and C, turning on writes A,
    // B, C and turning off writes A.
    for (const xcb_atom_t held : values32(c, window, property, XCB_ATOM_ATOM, 1024)) {
        if (std::find(changed.begin(), changed.end(), held) == changed.end()) {
            kept.push_back(held);
        }
    }
    if (on) {
        kept.insert(kept.end(), changed.begin(), changed.end());
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(kept.size()), kept.data());
    xcb_flush(c);
}

void skipTaskbar(std::uint32_t window) {
    setStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true, false);
}

void setOnAllDesktops(std::uint32_t window, bool on, bool mapped) {
    xcb_connection_t* c = connection();
    if (!c) {
        return;
    }
    // Off needs a real desktop to go to: the current one, or the first (0) when no window manager
    // tells.
    const std::uint32_t desktop = on ? allDesktops : currentDesktop().value_or(0);
    if (mapped) {
        // In this message the second value says who asks, 1 for an application; the 1 that
        // sendToRoot puts fourth serves _NET_WM_STATE.
        sendToRoot(c, window, "_NET_WM_DESKTOP", desktop, 1, 0);
    } else if (on) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32,
                            1, &desktop);
    } else {
        // Without the property the window manager chooses the desktop when the window is mapped.
        xcb_delete_property(c, window, atom("_NET_WM_DESKTOP"));
    }
    xcb_flush(c);
}

std::optional<std::uint32_t> currentDesktop() {
    xcb_connection_t* c = connection();
    return c ? cardinal(c, root(c), "_NET_CURRENT_DESKTOP") : std::nullopt;
}

std::optional<std::uint32_t> windowDesktop(std::uint32_t window) {
    xcb_connection_t* c = connection();
    return c ? cardinal(c, window, "_NET_WM_DESKTOP") : std::nullopt;
}

bool onCurrentDesktop(std::uint32_t window) {
    const auto mine = windowDesktop(window);
    const auto current = currentDesktop();
    // The order matters: the optionals are read only once both are known to hold a value. A window
    // on desktop 1 while 2 is shown gives false; one on allDesktops gives true.
    return !mine || !current || *mine == allDesktops || *mine == *current;
}

std::uint32_t activeWindow() {
    xcb_connection_t* c = connection();
    // atom answers noAtom without a connection, so it can be called before c is tested.
    const xcb_atom_t property = atom("_NET_ACTIVE_WINDOW");
    if (!c || property == noAtom) {
        return noWindow;
    }
    const std::vector<std::uint32_t> values = values32(c, root(c), property, XCB_ATOM_WINDOW, 1);
    return values.empty() ? noWindow : values.front();
}

} // namespace rumo::x11
