#pragma once
// The bus requests heard in one turn of the event loop, folded to at most one action of each kind: any
// client of the session may send them, and thousands in a burst must cost what one costs.
//
//   show      once, with the text of the last one
//   toggle    once when an odd number came, none when an even one did
//   size      the last one's text
//   update, quit, activate   once
//
// The actions come out in the order each kind was first heard. Plain data: AppBus fills and drains it.

#include <QString>

#include <optional>
#include <vector>

namespace rumo::app {

class RequestBurst {
public:
    enum class Kind { show, toggle, quit, size, update, activate };

    struct Action {
        Kind kind;
        std::optional<QString> text = std::nullopt; // show's and size's argument
        bool operator==(const Action&) const = default;
    };

    // Adds one request; true when it is the first of this turn, so the caller schedules the drain.
    bool add(Kind kind, std::optional<QString> text = std::nullopt);
    // The actions the requests so far come to, and a new turn.
    std::vector<Action> take();
    bool empty() const { return heard_.empty(); }

private:
    struct Heard {
        Kind kind;
        std::optional<QString> text;
        bool odd = true; // toggle: an odd number so far
    };
    std::vector<Heard> heard_; // one entry per kind, in the order first heard
};

} // namespace rumo::app
