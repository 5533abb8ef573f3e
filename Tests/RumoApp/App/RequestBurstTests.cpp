// Folding a turn's bus requests: one action of each kind, the toggles' parity, the last text.
#include "RumoApp/App/RequestBurst.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rumo::app;
using Kind = RequestBurst::Kind;
using Action = RequestBurst::Action;

namespace {

struct Request {
    Kind kind;
    // Left out for a request that carries no text, so a row can say just {Kind::toggle}.
    std::optional<QString> text = std::nullopt;
};

} // namespace

// The last row traces the order: size is heard first and keeps that place but takes the later text
// "2x2"; toggle is heard three times, an odd number, so one remains, in second place ahead of
// show. A size without text still replaces an earlier "640x480".
TEST(RequestBurst, ATurnsRequestsComeToOneActionOfEachKind) {
    const struct {
        const char* name;
        std::vector<Request> heard;
        std::vector<Action> actions;
    } cases[] = {
        {"one toggle", {{Kind::toggle}}, {{Kind::toggle}}},
        {"two toggles cancel", {{Kind::toggle}, {Kind::toggle}}, {}},
        {"three toggles are one", {{Kind::toggle}, {Kind::toggle}, {Kind::toggle}}, {{Kind::toggle}}},
        {"the last size",
         {{Kind::size, "640x480"}, {Kind::size, "800x600"}, {Kind::size, "300x200"}},
         {{Kind::size, "300x200"}}},
        {"a last size that is none", {{Kind::size, "640x480"}, {Kind::size}}, {{Kind::size}}},
        {"show once, with the last path",
         {{Kind::show, "/a/Rumo.app"}, {Kind::show}, {Kind::show, "/b/Rumo.app"}},
         {{Kind::show, "/b/Rumo.app"}}},
        {"update, quit and activate once",
         {{Kind::update}, {Kind::quit}, {Kind::activate}, {Kind::update}, {Kind::quit}, {Kind::activate}},
         {{Kind::update}, {Kind::quit}, {Kind::activate}}},
        {"kinds in the order first heard, toggles between others",
         {{Kind::size, "1x1"},
          {Kind::toggle},
          {Kind::show},
          {Kind::toggle},
          {Kind::toggle},
          {Kind::size, "2x2"}},
         {{Kind::size, "2x2"}, {Kind::toggle}, {Kind::show}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RequestBurst burst;
        std::vector<bool> first;
        // A row needs at least one request, since first.front() below has no meaning on an empty
        // list.
        for (const Request& r : c.heard) {
            first.push_back(burst.add(r.kind, r.text));
        }
        // Only the turn's first request schedules the drain.
        EXPECT_TRUE(first.front());
        // With the check above, this means every later add returned false, even where two toggles
        // cancel.
        EXPECT_EQ(std::count(first.begin(), first.end(), true), 1);
        EXPECT_EQ(burst.take(), c.actions);
        // Taking the actions also empties the burst.
        EXPECT_TRUE(burst.empty());
    }
}

TEST(RequestBurst, ATakenBurstStartsTheNextTurnAfresh) {
    RequestBurst burst;
    burst.add(Kind::toggle);
    burst.add(Kind::toggle);
    // Nothing is left to do, yet the take still matters: it ends the turn, so the next add reports
    // a first request again.
    EXPECT_EQ(burst.take(), std::vector<Action>{});
    // The parity is the new turn's own, not carried over.
    EXPECT_TRUE(burst.add(Kind::toggle));
    EXPECT_EQ(burst.take(), std::vector<Action>{{Kind::toggle}});
}
