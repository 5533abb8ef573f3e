/*
 * Talks to the X server and the window manager over Qt's own xcb connection: window states,
 * desktops, visibility events and pointer buttons. Without that connection, changes do nothing and
 * queries give an empty answer. State and desktop changes go one of two ways: for a mapped window
 * a message to the root asks the window manager, for an unmapped one the property is written
 * directly, to be read when the window is mapped. The caller must therefore pass the right mapped
 * value.
 */
#include "RumoApp/PanelWindow/X11Window.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace rumo::app::x11 {
namespace {

xcb_connection_t* connection() {
    // The connection is Qt's and must not be closed here; it is null before the application exists
    // or on a platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// xcb hands out replies allocated with malloc, which the caller must release with free, not
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

std::optional<std::uint32_t> cardinal(xcb_window_t window, const char* property) {
    xcb_connection_t* c = connection();
    const xcb_atom_t name = atom(property);
    if (!c || name == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A property that is not set comes back as a reply with another type, so the type is checked
    // as well as the pointer. The length is in bytes: 4 is one 32-bit value.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

void sendToRoot(xcb_window_t window, const char* type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2) {
    xcb_connection_t* c = connection();
    if (!c) {
        return;
    }
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = 1; // a normal application
    // Window managers listen on the root with these two masks, so the event reaches them and not
    // the window it names.
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb buffers requests; without a flush the message could wait until something else is sent.
    xcb_flush(c);
}

} // namespace

bool available() {
    return connection() != nullptr;
}

std::uint32_t atom(const char* name) {
    xcb_connection_t* c = connection();
    if (!c) {
        return XCB_ATOM_NONE;
    }
    // The 0 has the server create an unknown name, so none comes back only on failure. Each call
    // waits for a reply.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void setStates(WId window, std::initializer_list<const char*> states, bool on, bool mapped) {
    xcb_connection_t* c = connection();
    // The state message has room for two atoms, so more are refused on both paths.
    if (!c || states.size() == 0 || states.size() > 2) {
        return;
    }
    const auto w = static_cast<xcb_window_t>(window);
    std::vector<xcb_atom_t> changed;
    for (const char* name : states) {
        changed.push_back(atom(name));
    }
    if (mapped) {
        // _NET_WM_STATE_REMOVE 0, _NET_WM_STATE_ADD 1
        sendToRoot(w, "_NET_WM_STATE", on ? 1 : 0, changed[0], changed.size() > 1 ? changed[1] : 0);
        return;
    }
    const xcb_atom_t property = atom("_NET_WM_STATE");
    std::vector<xcb_atom_t> kept;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i) {
            // The changed atoms are dropped first and added again only when turning on, so none is
            // listed twice. With A and B held and B and C changed, on gives A, B, C and off gives
            // A.
            if (std::find(changed.begin(), changed.end(), held[i]) == changed.end()) {
                kept.push_back(held[i]);
            }
        }
    }
    if (on) {
        kept.insert(kept.end(), changed.begin(), changed.end());
    }
    // This replaces the whole list, which is why the states read above are carried over.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(kept.size()), kept.data());
    xcb_flush(c);
}

void skipTaskbar(WId window) {
    // Writes the property directly, so it belongs before the window is first mapped.
    setStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true, false);
}

void setOnAllDesktops(WId window, bool on, bool mapped) {
    xcb_connection_t* c = connection();
    if (!c) {
        return;
    }
    const auto w = static_cast<xcb_window_t>(window);
    // Leaving all desktops means going to the current one, or to the first when the window manager
    // does not tell.
    const std::uint32_t desktop = on ? allDesktops : currentDesktop().value_or(0);
    if (mapped) {
        // For this message the second value is the source: 1, a normal application.
        sendToRoot(w, "_NET_WM_DESKTOP", desktop, 1, 0);
    } else if (on) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &desktop);
    } else {
        // Without the property the window manager chooses the desktop when it maps the window.
        xcb_delete_property(c, w, atom("_NET_WM_DESKTOP"));
    }
    xcb_flush(c);
}

std::optional<std::uint32_t> currentDesktop() {
    xcb_connection_t* c = connection();
    return c ? cardinal(root(c), "_NET_CURRENT_DESKTOP") : std::nullopt;
}

std::optional<std::uint32_t> windowDesktop(WId window) {
    return cardinal(static_cast<xcb_window_t>(window), "_NET_WM_DESKTOP");
}

bool onCurrentDesktop(WId window) {
    const auto mine = windowDesktop(window);
    const auto current = currentDesktop();
    // An unknown desktop on either side counts as the current one.
    return !mine || !current || *mine == allDesktops || *mine == *current;
}

void followVisibility(WId window) {
    xcb_connection_t* c = connection();
    if (!c) {
        return;
    }
    const auto w = static_cast<xcb_window_t>(window);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (!attributes) {
        return;
    }
    // Setting the mask replaces all that this client selected on the window, so the present mask,
    // with the events Qt relies on, is kept and one bit added.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

namespace {

std::optional<bool> buttonsDown(std::uint16_t buttons) {
    xcb_connection_t* c = connection();
    if (!c) {
        return std::nullopt;
    }
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root(c)), nullptr));
    if (!pointer) {
        return std::nullopt;
    }
    // The mask also carries modifier keys, so only the wanted button bits are tested. No answer
    // stays apart from false, so each caller picks its own fallback.
    return (pointer->mask & buttons) != 0;
}

} // namespace

std::optional<bool> firstButtonDown() {
    return buttonsDown(XCB_BUTTON_MASK_1);
}

std::optional<bool> anyButtonDown() {
    return buttonsDown(XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 |
                       XCB_BUTTON_MASK_5);
}

} // namespace rumo::app::x11
