/*
 * Builds the table of power and temperature keys from what the machine offers. Which sources exist
 * is decided once, when linuxSmcKeys runs; each key gets a function that reads its files anew at
 * every query. A source may still give no value at a query, which differs from a key that was
 * never added. The functions hold their own copy of the Root but only a reference to the clock.
 */
#include "Platform/Smc/LinuxSmcKeys.h"

#include "Platform/Drm/DrmCard.h"
#include "Platform/Energy/EnergyCounters.h"
#include "Platform/Hwmon/Hwmon.h"
#include "Platform/Smc/SmcKeyData.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace rumo::sys {

namespace {

constexpr std::string_view supplies = "sys/class/power_supply";
constexpr std::size_t maxGpuTemperatures = 26; // Tg0a to Tg0z

// Watts a supply reports now: power_now, else voltage × current (µW, µV, µA). Some report a discharge as a
// negative figure, so the size is what counts.
std::optional<double> supplyWatts(const Root& root, const std::string& supply) {
    if (auto microwatts = readNumber(root, supply + "/power_now")) {
        return std::fabs(*microwatts) / 1e6;
    }
    auto microvolts = readNumber(root, supply + "/voltage_now");
    auto microamps = readNumber(root, supply + "/current_now");
    if (microvolts && microamps) {
        // Microvolts times microamps is 1e-12 watts: 12,000,000 µV and 1,500,000 µA make 1.8e13,
        // which is 18 W.
        return std::fabs(*microvolts * *microamps) / 1e12;
    }
    return std::nullopt;
}

bool reportsPower(const Root& root, const std::string& supply) {
    return root.exists(supply + "/power_now") ||
           (root.exists(supply + "/voltage_now") && root.exists(supply + "/current_now"));
}

std::vector<std::string> suppliesOfType(const Root& root, bool (*accepts)(std::string_view)) {
    auto names = root.list(supplies);
    // Sorted so that the supplies come in the same order whatever the file system gives.
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const auto& name : names) {
        std::string path = std::string(supplies) + "/" + name;
        if (accepts(root.readLine(path + "/type").value_or(""))) {
            paths.push_back(path);
        }
    }
    return paths;
}

bool isBattery(std::string_view type) {
    return type == "Battery";
}

bool isAdapter(std::string_view type) {
    // The prefix also takes in types such as "USB_C" and "USB_PD".
    return type == "Mains" || type.starts_with("USB");
}

SmcKeyTable::FloatSource systemPower(const Root& root, const Clock& clock) {
    if (auto psys = RaplCounter::find(root, "psys")) {
        struct State {
            RaplCounter counter;
            RateMeter meter;
        };
        // Shared, so that copies of the function below go on with one meter and one baseline.
        auto state = std::make_shared<State>(State{std::move(*psys), {}});
        // The first reading only gives the meter its starting point; the figure it returns is
        // dropped.
        if (auto energy = state->counter.microjoules()) {
            state->meter.watts(*energy, clock.now());
        }
        // The clock is held by reference, so it must outlive the table. Once a psys counter is
        // found the batteries are not consulted, even if the counter later fails to read.
        return [state, &clock]() -> std::optional<float> {
            auto energy = state->counter.microjoules();
            if (!energy) {
                return std::nullopt;
            }
            auto watts = state->meter.watts(*energy, clock.now());
            return watts ? std::optional<float>(static_cast<float>(*watts)) : std::nullopt;
        };
    }
    auto batteries = suppliesOfType(root, isBattery);
    if (batteries.empty()) {
        return nullptr;
    }
    return [root, batteries]() -> std::optional<float> {
        // Only a discharging battery carries the whole machine; while charging its figure is not the load.
        std::optional<double> total;
        for (const auto& battery : batteries) {
            if (root.readLine(battery + "/status") != "Discharging") {
                continue;
            }
            if (auto watts = supplyWatts(root, battery)) {
                // total stays empty until a discharging battery gives a figure, so "unknown" is
                // not reported as 0. Two batteries at 10 W and 5 W give 15.
                total = total.value_or(0) + *watts;
            }
        }
        return total ? std::optional<float>(static_cast<float>(*total)) : std::nullopt;
    };
}

SmcKeyTable::FloatSource adapterPower(const Root& root) {
    std::vector<std::string> measured;
    std::vector<std::string> unmeasured;
    for (auto& path : suppliesOfType(root, isAdapter)) {
        (reportsPower(root, path) ? measured : unmeasured).push_back(std::move(path));
    }
    // With no adapter that can report power the key is left out altogether, even if others are
    // present.
    if (measured.empty()) {
        return nullptr;
    }
    auto online = [root](const std::string& adapter) {
        // A missing or unreadable "online" file counts as not plugged in.
        return root.readInteger(adapter + "/online").value_or(0) > 0;
    };
    return [root, measured, unmeasured, online]() -> std::optional<float> {
        double total = 0;
        bool any = false;
        for (const auto& adapter : measured) {
            if (!online(adapter)) {
                continue; // an adapter that is not plugged in delivers nothing
            }
            auto watts = supplyWatts(root, adapter);
            // One online adapter that fails to read voids the whole sum, as the rest alone would
            // pass for a total that is too low.
            if (!watts) {
                return std::nullopt;
            }
            total += *watts;
            any = true;
        }
        // Power that comes in only through a supply without figures (a barrel charger beside idle USB-C
        // ports) is unknown, not 0. Beside a measured one it is mostly the same power seen twice (firmware
        // often shows a USB-C charger as its mains supply too), so then the measured figure stands.
        if (!any && std::any_of(unmeasured.begin(), unmeasured.end(), online)) {
            return std::nullopt;
        }
        // Reached with 0 when no adapter is online, or with the sum: 45 W and 15 W online give 60.
        return static_cast<float>(total);
    };
}

void addGpuTemperatures(SmcKeyTable& table, const Root& root) {
    auto card = DrmCard::first(root);
    if (!card) {
        return;
    }
    std::size_t n = 0;
    for (const auto& chip : card->hwmonPaths()) {
        for (const auto& input : hwmonInputs(root, chip, "temp")) {
            // n counts across all chips, and the key has one letter for it: 0 gives "Tg0a", 25
            // gives "Tg0z". Further inputs are left out, since the next character would no longer
            // be a letter.
            if (n == maxGpuTemperatures) {
                return;
            }
            std::string key = "Tg0";
            key += static_cast<char>('a' + n++);
            table.addFloat(smc::fourCharCode(key), [root, path = input.path]() -> std::optional<float> {
                auto millidegrees = readNumber(root, path);
                // hwmon gives thousandths of a degree Celsius: 45000 becomes 45.
                return millidegrees ? std::optional<float>(static_cast<float>(*millidegrees / 1000))
                                    : std::nullopt;
            });
        }
    }
}

} // namespace

std::shared_ptr<SmcKeyTable> linuxSmcKeys(const Root& root, const Clock& clock) {
    auto table = std::make_shared<SmcKeyTable>();
    // A null source means the machine lacks it, and the key is then not added.
    if (auto source = systemPower(root, clock)) {
        table->addFloat(smc::fourCharCode("PSTR"), std::move(source));
    }
    if (auto source = adapterPower(root)) {
        table->addFloat(smc::fourCharCode("PDTR"), std::move(source));
    }
    addGpuTemperatures(*table, root);
    return table;
}

} // namespace rumo::sys
