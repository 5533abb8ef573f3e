/*
 * Walks the window tree to find frames and top levels, and sends restacking and focus requests.
 * orderBelow builds on topLevel because the server restacks only against a sibling, a child of the
 * same parent.
 */
#include "RumoUI/X11/Stacking.h"

#include "RumoUI/X11/Xcb.h"

namespace rumo::x11 {

std::uint32_t topLevel(std::uint32_t window) {
    xcb_connection_t* c = connection();
    if (!c) {
        return window;
    }
    // Each level costs a round trip, and the bound ends the walk after 32. If a reply fails
    // midway, the last window reached is the answer.
    for (int depth = 0; depth < 32; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE) {
            return window;
        }
        window = tree->parent;
    }
    return window;
}

std::uint32_t frameOf(std::uint32_t window) {
    xcb_connection_t* c = connection();
    if (!c) {
        return noWindow;
    }
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree && tree->parent != tree->root ? tree->parent : noWindow;
}

void orderBelow(std::uint32_t window, std::uint32_t sibling) {
    xcb_connection_t* c = connection();
    if (!c) {
        return;
    }
    // The values must follow the order of the mask bits, sibling before stack mode.
    const std::uint32_t values[] = {topLevel(sibling), XCB_STACK_MODE_BELOW};
    const auto cookie = xcb_configure_window_checked(
        c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    // Waiting for the check takes a possible error out here, so that it doesn't reach Qt's event
    // handling; the result is null on success, which free accepts.
    std::free(xcb_request_check(c, cookie));
}

bool focus(std::uint32_t window) {
    xcb_connection_t* c = connection();
    if (!c) {
        return false;
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
    // True says the request was sent, not that the focus moved.
    return true;
}

} // namespace rumo::x11
