/*
 * Models sensors as services that run a stored reader function only when an event is asked for.
 * The client filters its services by usage, a service wraps a fresh reading in an event, and the
 * event gives it out under one field.
 */
#include "Platform/Hid/HidEventSystem.h"

namespace rumo::sys {

double HidEvent::floatValue(std::uint32_t field) const {
    return type_ == hid::temperatureEvent && field == hid::temperatureLevelField ? value_ : 0;
}

HidService::HidService(int usagePage, int usage, std::string product, Reader reader)
    : usagePage_(usagePage)
    , usage_(usage)
    , product_(std::move(product))
    , reader_(std::move(reader)) {}

std::optional<std::string> HidService::product() const {
    return product_;
}

// The reader runs only for a temperature event on a temperature service that has one. A failed
// reading yields no event, which keeps it distinct from a real 0.
std::optional<HidEvent> HidService::copyEvent(int type) const {
    if (type != hid::temperatureEvent || usagePage_ != hid::vendorUsagePage ||
        usage_ != hid::temperatureUsage || !reader_) {
        return std::nullopt;
    }
    auto value = reader_();
    if (!value) {
        return std::nullopt;
    }
    return HidEvent(type, *value);
}

HidEventSystemClient::HidEventSystemClient(std::vector<HidService> services)
    : services_(std::move(services)) {}

std::vector<HidService> HidEventSystemClient::services(int usagePage, int usage) const {
    std::vector<HidService> out;
    for (const auto& service : services_) {
        if (service.primaryUsagePage() == usagePage && service.primaryUsage() == usage) {
            out.push_back(service);
        }
    }
    return out;
}

} // namespace rumo::sys
