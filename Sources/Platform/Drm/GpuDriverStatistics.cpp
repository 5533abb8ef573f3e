#include "Platform/Drm/GpuDriverStatistics.h"

#include "Platform/SysContext.h"

#include <memory>

namespace rumo::sys {

namespace {

struct LiveStatistics {
    std::unique_ptr<GpuDriverStatistics> statistics;
    bool searched = false;
};

} // namespace

GpuDriverStatistics::GpuDriverStatistics(DrmCard card, const Clock& clock)
    : card_(card)
    , activity_(std::move(card), clock) {}

RegistryValue GpuDriverStatistics::read() {
    auto statistics = RegistryValue::ofDictionary();
    std::optional<double> percent = card_.busyPercent();
    if (!percent) {
        if (auto split = activity_.advance()) {
            percent = 100 * split->busyNanoseconds / (split->busyNanoseconds + split->idleNanoseconds);
        }
    }
    if (percent) {
        statistics.setMember("Device Utilization %", RegistryValue::ofReal(*percent));
    }
    if (auto memory = card_.memoryInUse()) {
        statistics.setMember("In use system memory", RegistryValue::ofReal(*memory));
    }
    return statistics;
}

std::optional<RegistryValue> readLiveProperty(SysContext& context, const Registry& registry,
                                              Registry::Entry entry, std::string_view name) {
    const auto* card = registry.property(entry, drmCardProperty);
    if (name == "PerformanceStatistics" && card && card->text() &&
        registry.conformsTo(entry, "IOAccelerator")) {
        auto& live = context.cache<LiveStatistics>();
        if (!live.searched) {
            live.searched = true;
            if (auto found = DrmCard::first(context.root()); found && found->name() == *card->text()) {
                live.statistics = std::make_unique<GpuDriverStatistics>(std::move(*found), context.clock());
            }
        }
        if (live.statistics) {
            return live.statistics->read();
        }
    }
    if (const auto* value = registry.property(entry, name)) {
        return *value;
    }
    return std::nullopt;
}

} // namespace rumo::sys
