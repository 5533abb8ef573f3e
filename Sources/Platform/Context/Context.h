#pragma once
// What a facility reads through: the tree, the clock, and one cache per area for its static state and
// counter baselines. The installed context (SysContext.h) is one of these that also wires the Linux back
// ends together; facilities take a Context so they never depend on that wiring. Only the sampler queue
// touches a context after installation, so nothing in it is locked.

#include "Platform/Clock.h"
#include "Platform/Root.h"

#include <map>
#include <memory>
#include <typeindex>

namespace rumo::sys {

class Context {
public:
    // `clock` must outlive the context.
    explicit Context(Root root, const Clock& clock = MonotonicClock::shared())
        : root_(std::move(root))
        , clock_(clock) {}
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const Root& root() const { return root_; }
    const Clock& clock() const { return clock_; }

    // A cache of type T owned by this context, default-constructed on first use and freed with the context.
    // Each area keeps its static state in a struct of its own here.
    template <class T> T& cache() {
        auto& slot = caches_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

private:
    Root root_;
    const Clock& clock_;
    std::map<std::type_index, std::shared_ptr<void>> caches_;
};

} // namespace rumo::sys
