#pragma once
// The one context of the low-level layer: a Context (the tree, the clock, the per-area caches) that also
// wires the Linux back ends (the registry, IOReport, the SMC's keys and the tick counters). This is the only
// place that knows them all; the facilities see a Context and never include this header back. Tests install
// a fresh context over a fixture tree (or call rumo_sys_reset) so that no cache survives between cases.

#include "Platform/Context/Context.h"
#include "Platform/Host/ProcessorTicks.h"

#include <memory>

namespace rumo::sys {

class IOReport;
class Registry;

class SysContext final : public Context {
public:
    // `clock` must outlive the context.
    explicit SysContext(Root root, const Clock& clock = MonotonicClock::shared());
    ~SysContext() override;

    // Built on first use from the root (see LinuxRegistry.h, LinuxIOReport.h) and kept for the context's
    // life. Holders of the shared pointers keep using what they were given after a reset.
    std::shared_ptr<const Registry> registry();
    std::shared_ptr<IOReport> ioreport();
    // The host's tick counters; their never-go-back baseline lives here.
    ProcessorTicks& ticks() { return ticks_; }

    // The installed context; a context over "/" with the monotonic clock is installed on first use.
    static SysContext& current();
    // Replaces the installed context (null: the next current() makes a fresh one over "/").
    static void install(std::shared_ptr<SysContext> context);
    // Removes `context` if it is still the installed one; a context installed since then stays.
    static void uninstall(const SysContext& context);

private:
    std::shared_ptr<const Registry> registry_;
    std::shared_ptr<IOReport> ioreport_;
    ProcessorTicks ticks_;
};

} // namespace rumo::sys
