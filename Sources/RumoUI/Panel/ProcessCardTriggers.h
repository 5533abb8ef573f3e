#pragma once
// What closes an open process card besides the panel's own clicks: a right press in any of our windows,
// Escape in any of them (the key still goes on), and the user going to another program. The canvas
// installs them when a card opens and removes them when it closes; switching the card to another row
// keeps them.
//
// X11 shows no client the clicks in other programs without a grab, so "the user went elsewhere" is
// another window becoming active (the root's _NET_ACTIVE_WINDOW) or the application losing the focus
// (OutsideMonitor). A click on the bare desktop, where no desktop program answers it, changes neither and
// leaves the card open; so does a click into the program that was active already while the panel had
// not taken the focus. Escape, a click on the panel, or the row leaving the scene close it then.

#include "RumoUI/Control/EventMonitors.h"

#include <functional>
#include <memory>
#include <vector>

namespace rumo::ui {

class CardTriggers {
public:
    // `close` runs on every trigger; it may remove the triggers.
    explicit CardTriggers(std::function<void()> close);
    ~CardTriggers();
    CardTriggers(const CardTriggers&) = delete;
    CardTriggers& operator=(const CardTriggers&) = delete;

    // Nothing when they are installed already.
    void install();
    void remove();
    bool installed() const { return !monitors_.empty(); }

private:
    std::function<void()> close_;
    std::vector<std::unique_ptr<EventMonitor>> monitors_;
    // Removed while one of them was handling an event; kept until the next install.
    std::vector<std::unique_ptr<EventMonitor>> retired_;
};

} // namespace rumo::ui
