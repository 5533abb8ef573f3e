#pragma once
// The part of a window manager with several desktops that the panel talks to, on bare Xvfb: the root's
// _NET_CURRENT_DESKTOP, a window's _NET_WM_DESKTOP and _NET_WM_STATE, and the clients' requests to change
// them (the client messages sent to the root), answered by setting the properties. A connection of its own,
// so what it reads is what the server holds, not what Qt thinks.

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace rumo::test {

class FakeWindowManager {
public:
    FakeWindowManager()
        : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        currentAtom_ = atom("_NET_CURRENT_DESKTOP");
        windowAtom_ = atom("_NET_WM_DESKTOP");
        stateAtom_ = atom("_NET_WM_STATE");
        // Client messages sent to the root with this mask reach whoever selected it; a window manager's
        // redirect is not needed, and nothing else on the server is held up.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~FakeWindowManager() {
        xcb_delete_property(connection_, root_, currentAtom_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    void setCurrent(std::uint32_t desktop) { setCardinal(root_, currentAtom_, desktop); }
    void place(std::uint64_t window, std::uint32_t desktop) {
        setCardinal(static_cast<xcb_window_t>(window), windowAtom_, desktop);
    }

    // What a window manager does when a window is withdrawn.
    void forget(std::uint64_t window) {
        xcb_delete_property(connection_, static_cast<xcb_window_t>(window), windowAtom_);
        roundTrip();
    }

    // Does what clients asked since the last call (moves to a desktop, states added or taken out); how
    // many requests there were.
    int answerRequests() {
        int answered = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
                continue;
            }
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->format != 32) {
                continue;
            }
            if (message->type == windowAtom_) {
                setCardinal(message->window, windowAtom_, message->data.data32[0]);
                ++answered;
            } else if (message->type == stateAtom_) {
                for (int i : {1, 2}) {
                    if (message->data.data32[i] != XCB_ATOM_NONE) {
                        setState(message->window, message->data.data32[i], message->data.data32[0] == 1);
                    }
                }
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

    bool hasState(std::uint64_t window, const char* name) {
        const auto held = states(static_cast<xcb_window_t>(window));
        return std::find(held.begin(), held.end(), atom(name)) != held.end();
    }

private:
    std::vector<xcb_atom_t> states(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, stateAtom_, XCB_ATOM_ATOM, 0, 1024),
            nullptr);
        std::vector<xcb_atom_t> held;
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            held.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return held;
    }
    void setState(xcb_window_t window, xcb_atom_t state, bool on) {
        auto held = states(window);
        held.erase(std::remove(held.begin(), held.end(), state), held.end());
        if (on) {
            held.push_back(state);
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, stateAtom_, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(held.size()), held.data());
        roundTrip();
    }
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
        roundTrip();
    }
    // Done on the server before anything the app asks next.
    void roundTrip() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t currentAtom_ = XCB_ATOM_NONE;
    xcb_atom_t windowAtom_ = XCB_ATOM_NONE;
    xcb_atom_t stateAtom_ = XCB_ATOM_NONE;
};

} // namespace rumo::test
