/*
 * Checks who may remove the current context: uninstall acts only on the one that is installed, and
 * a FixtureTree that goes away must leave another tree's context in place.
 */
#include "Platform/SysContext.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

TEST(SysContext, UninstallRemovesOnlyTheInstalledContext) {
    auto first = std::make_shared<SysContext>(Root::system());
    auto second = std::make_shared<SysContext>(Root::system());
    SysContext::install(first);
    SysContext::uninstall(*second);
    EXPECT_EQ(&SysContext::current(), first.get()) << "another context stays";
    SysContext::uninstall(*first);
    // first still owns the old context, so its address cannot be reused and the comparison holds.
    EXPECT_NE(&SysContext::current(), first.get()) << "a fresh one over / is made";
    EXPECT_EQ(SysContext::current().root().directory(), "/");
    // Leaves no context behind for later tests.
    SysContext::install(nullptr);
}

TEST(SysContext, AFixtureTreeTakesAwayOnlyTheContextItInstalled) {
    FixtureTree outer;
    SysContext* kept = nullptr;
    {
        FixtureTree inner;
        inner.install();
        kept = &outer.install(); // installed after the inner tree's
    }
    EXPECT_EQ(&SysContext::current(), kept);
    EXPECT_EQ(SysContext::current().root().directory(), outer.path());
}
