/*
 * Checks which reason, if any, stops this app from controlling a process. The caller's remembered
 * identity (pid and start time) is compared with the facts found now, along with the app's own pid
 * and user. The rules have an order, and several cases break two of them at once to show which one
 * answers; an empty result means the action is allowed.
 */
#include "RumoCore/ProcessControl/ProcessControlPolicy.h"

#include <gtest/gtest.h>

namespace rumo {
namespace {

constexpr std::int32_t self = 700;
constexpr std::uint32_t me = 501;
// User id 0 is root on Unix systems.
constexpr std::uint32_t someoneElse = 0;

TEST(ProcessControlPolicy, FirstMatchingRuleWins) {
    const ProcessIdentity target{4242, 9000};
    struct Case {
        const char* what;
        ProcessIdentity identity;
        std::optional<ProcessFacts> facts;
        std::optional<ProcessRefusal> refusal;
    };
    const ProcessFacts exact{4242, 9000, me};
    // A protected pid wins even without facts. A different start time means the pid was reused,
    // which is reported before a different owner. With an unknown start time the owner is checked
    // first, and only the user's own process then counts as gone.
    const Case cases[] = {
        {"pid 0", {0, 9000}, ProcessFacts{0, 9000, me}, ProcessRefusal::protectedProcess},
        {"pid 1", {1, 9000}, ProcessFacts{1, 9000, me}, ProcessRefusal::protectedProcess},
        {"this app", {self, 9000}, ProcessFacts{self, 9000, me}, ProcessRefusal::protectedProcess},
        {"negative pid", {-5, 9000}, std::nullopt, ProcessRefusal::protectedProcess},
        {"no facts", target, std::nullopt, ProcessRefusal::gone},
        {"facts of another pid", target, ProcessFacts{4243, 9000, me}, ProcessRefusal::gone},
        {"reused pid, same user", target, ProcessFacts{4242, 9001, me}, ProcessRefusal::replaced},
        {"reused pid, other user", target, ProcessFacts{4242, 9001, someoneElse}, ProcessRefusal::replaced},
        {"other user", target, ProcessFacts{4242, 9000, someoneElse}, ProcessRefusal::otherUser},
        {"unknown start, mine", target, ProcessFacts{4242, std::nullopt, me}, ProcessRefusal::gone},
        {"unknown start, other user", target, ProcessFacts{4242, std::nullopt, someoneElse},
         ProcessRefusal::otherUser},
        {"allowed", target, exact, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessControlPolicy::refusal(c.identity, c.facts, self, me), c.refusal) << c.what;
    }
}

} // namespace
} // namespace rumo
