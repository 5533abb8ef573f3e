/*
 * Searches a list that holds one entry per kind, so a repeat only updates its entry; take turns
 * the entries into actions and empties the list.
 */
#include "RumoApp/App/RequestBurst.h"

#include <algorithm>

namespace rumo::app {

bool RequestBurst::add(Kind kind, std::optional<QString> text) {
    const bool first = heard_.empty();
    auto same = std::find_if(heard_.begin(), heard_.end(), [kind](const Heard& h) { return h.kind == kind; });
    if (same == heard_.end()) {
        heard_.push_back({kind, std::move(text)});
    } else {
        same->text = std::move(text);
        // Entries start odd, so three toggles go true, false, true and leave one action.
        same->odd = !same->odd;
    }
    return first;
}

std::vector<RequestBurst::Action> RequestBurst::take() {
    std::vector<Action> actions;
    for (Heard& h : heard_) {
        if (h.kind != Kind::toggle || h.odd) {
            actions.push_back({h.kind, std::move(h.text)});
        }
    }
    heard_.clear();
    return actions;
}

} // namespace rumo::app
