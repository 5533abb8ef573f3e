/*
 * Finds who owns a per-screen selection and, for the tray, reads a property from the owner's
 * window. Both public functions rely on screenSelectionOwner, where noWindow covers a missing
 * atom, a failed reply and an unowned selection alike.
 */
#include "RumoUI/X11/Selections.h"

#include "RumoUI/X11/Atoms.h"
#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/Xcb.h"

#include <string>

namespace rumo::x11 {
namespace {

xcb_window_t screenSelectionOwner(xcb_connection_t* c, const char* prefix) {
    // With DISPLAY at ":0.1" and the prefix _NET_WM_CM_S this looks up _NET_WM_CM_S1.
    const xcb_atom_t selection = existingAtom(prefix + std::to_string(defaultScreen()));
    if (selection == noAtom) {
        return noWindow;
    }
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner ? owner->owner : noWindow;
}

} // namespace

bool compositorRunning() {
    xcb_connection_t* c = connection();
    return c && screenSelectionOwner(c, "_NET_WM_CM_S") != noWindow;
}

std::vector<std::uint32_t> trayColors() {
    xcb_connection_t* c = connection();
    if (!c) {
        return {};
    }
    const xcb_atom_t colors = existingAtom("_NET_SYSTEM_TRAY_COLORS");
    const xcb_window_t tray = colors == noAtom ? noWindow : screenSelectionOwner(c, "_NET_SYSTEM_TRAY_S");
    if (tray == noWindow) {
        return {};
    }
    // Four colours of three channels make the 12 values; a tray that sets fewer gives a shorter
    // vector.
    return values32(c, tray, colors, XCB_ATOM_CARDINAL, 12);
}

} // namespace rumo::x11
