// The X events the native filters read, as plain values: each kind's fields, a sent event like a real one,
// and what is no X event at all.
#include "RumoUI/X11/Events.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

using rumo::x11::decode;
using rumo::x11::Event;

namespace {

// The type name Qt's xcb platform passes to native event filters along with the raw message
// pointer.
const QByteArray xcbType = "xcb_generic_event_t";

// The caller supplies the whole response type byte, so one helper builds both a plain expose and
// one carrying the sent bit.
xcb_expose_event_t expose(std::uint8_t responseType) {
    xcb_expose_event_t event = {};
    event.response_type = responseType;
    event.window = 0x1400007;
    event.x = 10;
    event.y = 20;
    event.width = 300;
    event.height = 40;
    return event;
}

xcb_visibility_notify_event_t visibility(std::uint8_t state) {
    xcb_visibility_notify_event_t event = {};
    event.response_type = XCB_VISIBILITY_NOTIFY;
    event.window = 0x1400007;
    event.state = state;
    return event;
}

} // namespace

TEST(EventDecode, ReadsEachKindsFields) {
    const xcb_expose_event_t exposed = expose(XCB_EXPOSE);
    EXPECT_EQ(decode(xcbType, &exposed),
              (Event{Event::Kind::expose, 0x1400007, 0, false, QRect(10, 20, 300, 40)}));

    // The expected event carries the window and the atom but nothing of the delete state, and its
    // rectangle stays empty.
    xcb_property_notify_event_t property = {};
    property.response_type = XCB_PROPERTY_NOTIFY;
    property.window = 0x2A;
    property.atom = 301;
    property.state = XCB_PROPERTY_DELETE;
    EXPECT_EQ(decode(xcbType, &property), (Event{Event::Kind::property, 0x2A, 301, false, QRect()}));

    // A key press is still an X event, so the result holds a value of kind other instead of being
    // empty.
    xcb_key_press_event_t key = {};
    key.response_type = XCB_KEY_PRESS;
    key.event = 0x2A;
    EXPECT_EQ(decode(xcbType, &key)->kind, Event::Kind::other);
}

TEST(EventDecode, OnlyAWhollyCoveredWindowIsObscured) {
    const struct {
        std::uint8_t state;
        bool fullyObscured;
    } cases[] = {
        {XCB_VISIBILITY_UNOBSCURED, false},
        {XCB_VISIBILITY_PARTIALLY_OBSCURED, false},
        {XCB_VISIBILITY_FULLY_OBSCURED, true},
    };
    for (const auto& c : cases) {
        const xcb_visibility_notify_event_t event = visibility(c.state);
        const auto decoded = decode(xcbType, &event);
        // Stops here on an empty result, because the checks below dereference it.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->kind, Event::Kind::visibility);
        EXPECT_EQ(decoded->window, 0x1400007u);
        // The cast makes a failure print the state as a number; a std::uint8_t would be streamed
        // as a character.
        EXPECT_EQ(decoded->fullyObscured, c.fullyObscured) << int(c.state);
    }
}

// Another client's SendEvent sets the top bit of the type; the event is still an expose.
TEST(EventDecode, ASentEventIsReadAsItsKind) {
    // XCB_EXPOSE is 12, so the byte becomes 0x8C; clearing the top bit gives 12 again.
    const xcb_expose_event_t sent = expose(XCB_EXPOSE | 0x80);
    EXPECT_EQ(decode(xcbType, &sent)->kind, Event::Kind::expose);
}

TEST(EventDecode, NothingButAnXcbEventIsRead) {
    const xcb_expose_event_t exposed = expose(XCB_EXPOSE);
    // The event itself is a valid expose, so the type name alone must cause the refusal.
    EXPECT_FALSE(decode("windows_generic_MSG", &exposed));
    EXPECT_FALSE(decode(xcbType, nullptr));
}
