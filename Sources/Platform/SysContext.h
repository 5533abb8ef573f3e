#pragma once
// The one context of the low-level layer: the tree it reads, the clock, and every static cache and counter
// baseline. Only the sampler queue touches it after installation, so nothing in it is locked. Tests install
// a fresh context over a fixture tree (or call rumo_sys_reset) so that no cache survives between cases.

#include "Platform/Clock.h"
#include "Platform/Host/ProcessorTicks.h"
#include "Platform/Root.h"

#include <map>
#include <memory>
#include <typeindex>

namespace rumo::sys {

class IOReport;
class Registry;

class SysContext {
public:
    // `clock` must outlive the context.
    explicit SysContext(Root root, const Clock& clock = MonotonicClock::shared());
    ~SysContext();
    SysContext(const SysContext&) = delete;
    SysContext& operator=(const SysContext&) = delete;

    const Root& root() const { return root_; }
    const Clock& clock() const { return clock_; }

    // Built on first use from the root (see LinuxRegistry.h, LinuxIOReport.h) and kept for the context's
    // life. Holders of the shared pointers keep using what they were given after a reset.
    std::shared_ptr<const Registry> registry();
    std::shared_ptr<IOReport> ioreport();
    // The host's tick counters; their never-go-back baseline lives here.
    ProcessorTicks& ticks() { return ticks_; }

    // A cache of type T owned by this context, default-constructed on first use and freed with the context.
    // Each area keeps its static state in a struct of its own here.
    template <class T> T& cache() {
        auto& slot = caches_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    // The installed context; a context over "/" with the monotonic clock is installed on first use.
    static SysContext& current();
    // Replaces the installed context (null: the next current() makes a fresh one over "/").
    static void install(std::shared_ptr<SysContext> context);

private:
    Root root_;
    const Clock& clock_;
    std::shared_ptr<const Registry> registry_;
    std::shared_ptr<IOReport> ioreport_;
    ProcessorTicks ticks_;
    std::map<std::type_index, std::shared_ptr<void>> caches_;
};

} // namespace rumo::sys
