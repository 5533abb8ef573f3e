/*
 * Edits which events this client gets for a window, and turns the raw events Qt passes on into
 * plain Event values. The two halves meet only through the server: followNotices changes the mask,
 * and the notices it asks for arrive later for decode to read.
 */
#include "RumoUI/X11/Events.h"

#include "RumoUI/X11/Xcb.h"

namespace rumo::x11 {

void followNotices(std::uint32_t window, Notices notices, bool follow) {
    xcb_connection_t* c = connection();
    if (!c) {
        return;
    }
    // Setting an event mask replaces the whole of it, so the present one is read first and a
    // single bit changed. your_event_mask is this connection's own share, which Qt's choices are
    // part of; writing the bit alone would stop Qt's events for the window.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes) {
        return;
    }
    std::uint32_t bit = XCB_EVENT_MASK_EXPOSURE;
    if (notices == Notices::visibility) {
        bit = XCB_EVENT_MASK_VISIBILITY_CHANGE;
    } else if (notices == Notices::properties) {
        bit = XCB_EVENT_MASK_PROPERTY_CHANGE;
    }
    const std::uint32_t mask =
        follow ? attributes->your_event_mask | bit : attributes->your_event_mask & ~bit;
    if (mask != attributes->your_event_mask) {
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }
}

void followRootProperties() {
    if (xcb_connection_t* c = connection()) {
        followNotices(root(c), Notices::properties, true);
    }
}

// None means that this is no xcb event or that there is no message. An X event of a type not
// handled here still gives a value, with kind `other` and its window left at 0.
std::optional<Event> decode(const QByteArray& eventType, const void* message) {
    if (eventType != "xcb_generic_event_t" || !message) {
        return std::nullopt;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    Event decoded;
    // The top bit marks an event another client sent with SendEvent. Without the mask such an
    // expose, 0x8C, would not match XCB_EXPOSE, which is 12 (0x0C).
    switch (event->response_type & 0x7F) {
    case XCB_EXPOSE: {
        const auto* expose = static_cast<const xcb_expose_event_t*>(message);
        decoded.kind = Event::Kind::expose;
        decoded.window = expose->window;
        decoded.rect = QRect(expose->x, expose->y, expose->width, expose->height);
        break;
    }
    case XCB_VISIBILITY_NOTIFY: {
        const auto* notice = static_cast<const xcb_visibility_notify_event_t*>(message);
        decoded.kind = Event::Kind::visibility;
        decoded.window = notice->window;
        decoded.fullyObscured = notice->state == XCB_VISIBILITY_FULLY_OBSCURED;
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
        decoded.kind = Event::Kind::property;
        decoded.window = notice->window;
        decoded.atom = notice->atom;
        break;
    }
    default:
        break;
    }
    return decoded;
}

} // namespace rumo::x11
