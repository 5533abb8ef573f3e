#pragma once
// What a window manager with several desktops does, on bare Xvfb: the root's _NET_CURRENT_DESKTOP, a
// window's _NET_WM_DESKTOP, and the clients' requests to move a window to a desktop (the _NET_WM_DESKTOP
// client message sent to the root), answered by setting the property. A connection of its own, so what it
// reads is what the server was asked, not what Qt thinks.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace rumo::test {

class FakeDesktops {
public:
    FakeDesktops()
        : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        currentAtom_ = atom("_NET_CURRENT_DESKTOP");
        windowAtom_ = atom("_NET_WM_DESKTOP");
        // Client messages sent to the root with this mask reach whoever selected it; a window manager's
        // redirect is not needed, and nothing else on the server is held up.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~FakeDesktops() {
        xcb_delete_property(connection_, root_, currentAtom_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
    FakeDesktops(const FakeDesktops&) = delete;
    FakeDesktops& operator=(const FakeDesktops&) = delete;

    void setCurrent(std::uint32_t desktop) { setCardinal(root_, currentAtom_, desktop); }
    void place(std::uint64_t window, std::uint32_t desktop) {
        setCardinal(static_cast<xcb_window_t>(window), windowAtom_, desktop);
    }

    // Moves every window a client asked to move since the last call; how many requests there were.
    int answerRequests() {
        int answered = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
                continue;
            }
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == windowAtom_ && message->format == 32) {
                setCardinal(message->window, windowAtom_, message->data.data32[0]);
                ++answered;
            }
        }
        return answered;
    }

    std::optional<std::uint32_t> desktopOf(std::uint64_t window) {
        auto* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window),
                                                    windowAtom_, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr);
        std::optional<std::uint32_t> desktop;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
            std::uint32_t value = 0;
            std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
            desktop = value;
        }
        std::free(reply);
        return desktop;
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }
    void setCardinal(xcb_window_t window, xcb_atom_t property, std::uint32_t value) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t currentAtom_ = XCB_ATOM_NONE;
    xcb_atom_t windowAtom_ = XCB_ATOM_NONE;
};

} // namespace rumo::test
