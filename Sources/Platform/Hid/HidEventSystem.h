#pragma once
// The HID event system as the temperature reader uses it: a client lists the services of a usage page and
// usage, each service answers its "Product" text and copies its current event, and a temperature event
// holds the reading in its temperature-level field.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rumo::sys {

namespace hid {
inline constexpr int vendorUsagePage = 0xff00;
inline constexpr int temperatureUsage = 5;
inline constexpr int temperatureEvent = 15;
inline constexpr std::uint32_t temperatureLevelField = 0xf0000; // the event type in the upper 16 bits
} // namespace hid

class HidEvent {
public:
    HidEvent(int type, double value)
        : type_(type)
        , value_(value) {}
    int type() const { return type_; }
    // The field's value; 0 for a field this event does not have.
    double floatValue(std::uint32_t field) const;

private:
    int type_;
    double value_;
};

class HidService {
public:
    using Reader = std::function<std::optional<double>()>;

    HidService(int usagePage, int usage, std::string product, Reader reader);

    int primaryUsagePage() const { return usagePage_; }
    int primaryUsage() const { return usage_; }
    // The "Product" property.
    std::optional<std::string> product() const;
    // The service's current event of `type`; nothing when it has none or cannot read it now.
    std::optional<HidEvent> copyEvent(int type) const;

private:
    int usagePage_;
    int usage_;
    std::string product_;
    Reader reader_;
};

class HidEventSystemClient {
public:
    explicit HidEventSystemClient(std::vector<HidService> services);

    // The services whose primary usage page and usage match, in the system's order.
    std::vector<HidService> services(int usagePage, int usage) const;

private:
    std::vector<HidService> services_;
};

} // namespace rumo::sys
