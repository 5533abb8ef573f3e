/*
 * Answers a property read either with statistics computed now or with a copy of the stored value.
 * The accelerator's "drm-card" text selects the live path, and the reader built for that card is
 * kept in the context's cache and used again by later reads. Whenever the live path has no reader,
 * the stored value is the fallback.
 */
#include "Platform/Registry/LiveProperty.h"

#include "Platform/Drm/GpuDriverStatistics.h"
#include "Platform/Registry/LinuxGraphicsNodes.h"

#include <memory>

namespace rumo::sys {

namespace {

// `searched` is set even when no matching card turns up, so a failed search is not repeated at
// each read.
struct LiveStatistics {
    std::unique_ptr<GpuDriverStatistics> statistics;
    bool searched = false;
};

RegistryValue dictionary(const GpuDriverFigures& figures) {
    auto statistics = RegistryValue::ofDictionary();
    if (figures.utilizationPercent) {
        statistics.setMember("Device Utilization %", RegistryValue::ofReal(*figures.utilizationPercent));
    }
    if (figures.memoryInUse) {
        statistics.setMember("In use system memory", RegistryValue::ofReal(*figures.memoryInUse));
    }
    return statistics;
}

} // namespace

std::optional<RegistryValue> readLiveProperty(Context& context, const Registry& registry,
                                              Registry::Entry entry, std::string_view name) {
    const auto* card = registry.property(entry, drmCardProperty);
    if (name == "PerformanceStatistics" && card && card->text() &&
        registry.conformsTo(entry, "IOAccelerator")) {
        auto& live = context.cache<LiveStatistics>();
        if (!live.searched) {
            live.searched = true;
            // The first card is looked up again here, and its statistics are used only if it is
            // the one the entry names.
            if (auto found = DrmCard::first(context.root()); found && found->name() == *card->text()) {
                live.statistics = std::make_unique<GpuDriverStatistics>(std::move(*found), context.clock());
            }
        }
        if (live.statistics) {
            return dictionary(live.statistics->read());
        }
    }
    if (const auto* value = registry.property(entry, name)) {
        return *value;
    }
    return std::nullopt;
}

} // namespace rumo::sys
