/*
 * Handles one press of the login-item row: reads the state, switches it if it is plainly on or
 * off, and logs the step.
 */
#include "RumoApp/Control/LoginItemRow.h"

#include <string>

namespace rumo::app {

std::optional<LoginItemState> pressLoginItem(LoginItemSwitch& item, const sys::Log& log) {
    const LoginItemState before = item.state();
    LoginItemState after = before;
    switch (before) {
    case LoginItemState::notInstalled:
    case LoginItemState::unknown:
        return std::nullopt;
    case LoginItemState::needsApproval:
        break;
    case LoginItemState::off:
    case LoginItemState::on: {
        // The target is the opposite of the present state: off gives true, which registers.
        const bool on = before == LoginItemState::off;
        LoginItem::Change change = item.set(on);
        // The state comes from the switch's own report, not from the target, so a failed press can
        // log "off -> off".
        after = change.state;
        if (change.error) {
            log.error(std::string("login item: ") + (on ? "register" : "unregister") +
                      " failed: " + *change.error);
        }
        break;
    }
    }
    log.info("login item: " + std::string(name(before)) + " -> " + std::string(name(after)));
    return after;
}

} // namespace rumo::app
