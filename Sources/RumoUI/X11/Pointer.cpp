/*
 * Asks the server for the pointer's state, one round trip a call, and tests the wanted button
 * bits. No connection or no reply gives nullopt, which callers must keep apart from false, meaning
 * the buttons are up.
 */
#include "RumoUI/X11/Pointer.h"

#include "RumoUI/X11/Xcb.h"

namespace rumo::x11 {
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
    // The mask also carries modifier keys such as Shift, which the AND drops.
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

} // namespace rumo::x11
