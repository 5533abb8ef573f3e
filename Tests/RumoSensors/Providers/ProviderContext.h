#pragma once
// A fixture tree with a context installed over it for one test, removed again with it, so no cache outlives
// the test. Its clock starts at 0.

#include "Support/FixtureTree.h"

namespace rumo::testing {

class ProviderContext {
public:
    explicit ProviderContext(const std::string& fixture = {})
        : tree(fixture) {
        clock.set(0);
        restart();
    }

    // A fresh context over the same tree, for sources that take their baseline when a context is made.
    void restart() { tree.install(); }

    FixtureTree tree;
    sys::ManualClock& clock = tree.clock;
};

} // namespace rumo::testing
