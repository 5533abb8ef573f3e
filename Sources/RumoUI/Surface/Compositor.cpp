/*
 * Asks the installed object first; an empty slot falls through to a temporary X11Compositor.
 */
#include "RumoUI/Surface/Compositor.h"

#include "RumoUI/X11/Selections.h"

namespace rumo::ui {
namespace {

// Built on first use, so install() does not depend on the order of static initialisation.
std::unique_ptr<Compositor>& installed() {
    static std::unique_ptr<Compositor> compositor;
    return compositor;
}

} // namespace

bool Compositor::active() {
    if (const auto& compositor = installed()) {
        return compositor->running();
    }
    return X11Compositor().running();
}

void Compositor::install(std::unique_ptr<Compositor> compositor) {
    installed() = std::move(compositor);
}

bool X11Compositor::running() const {
    return x11::compositorRunning();
}

} // namespace rumo::ui
