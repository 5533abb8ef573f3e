#pragma once
// Installs a context over a fixture tree for one test and removes it again, so no cache outlives the test.

#include "Platform/Clock.h"
#include "Platform/SysContext.h"
#include "RumoSensors/Providers/FixtureTree.h"

#include <memory>

namespace rumo::testing {

class ProviderContext {
public:
    explicit ProviderContext(const std::string& fixture = {})
        : tree(fixture) {
        restart();
    }
    ~ProviderContext() { sys::SysContext::install(nullptr); }

    // A fresh context over the same tree, for sources that take their baseline when a context is made.
    void restart() {
        sys::SysContext::install(std::make_shared<sys::SysContext>(sys::Root(tree.path()), clock));
    }

    FixtureTree tree;
    sys::ManualClock clock;
};

} // namespace rumo::testing
