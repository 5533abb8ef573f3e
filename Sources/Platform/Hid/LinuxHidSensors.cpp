/*
 * Builds a HID client over the CPU temperature files found in sysfs. Discovery happens once: each
 * accepted sensor gets a product name and a reader bound to its path, and temperatures are read
 * only when that reader runs. The naming functions also act as the filter, since an input they
 * give no name is left out.
 */
#include "Platform/Hid/LinuxHidSensors.h"

#include "Platform/Host/CpuLayout.h"
#include "Platform/Hwmon/Hwmon.h"

#include <charconv>
#include <vector>

namespace rumo::sys {

namespace {

constexpr std::string_view clusterPrefix = "pACC MTR Temp ";
constexpr std::string_view efficiencyPrefix = "eACC MTR Temp ";
constexpr std::string_view diePrefix = "PMU tdie ";

bool isCpuChip(std::string_view name) {
    return name == "coretemp" || name == "k10temp" || name == "zenpower";
}

std::string named(std::string_view prefix, std::string_view label) {
    return std::string(prefix) + std::string(label);
}

// The returned function holds its own copies of root and path, because it outlives this call. A
// file value of 45000 reads as 45, and a failed read stays empty.
HidService::Reader millidegrees(const Root& root, std::string path) {
    return [root, path = std::move(path)]() -> std::optional<double> {
        auto value = readNumber(root, path);
        return value ? std::optional<double>(*value / 1000) : std::nullopt;
    };
}

std::set<long long> efficiencyCoreIds(const Root& root) {
    std::set<long long> ids;
    for (const auto& cpu : readCpuLayout(root)) {
        // A CPU with no known core id is skipped, so its sensor falls under the pACC prefix.
        if (cpu.letter == 'E' && cpu.core) {
            ids.insert(*cpu.core);
        }
    }
    return ids;
}

} // namespace

std::optional<std::string> hwmonSensorProduct(std::string_view chip, std::string_view label,
                                              const std::set<long long>& efficiencyCores) {
    if (chip == "coretemp") {
        if (label.starts_with("Core ")) {
            long long core = -1;
            auto digits = label.substr(5);
            // The whole rest of the label must be a number: "Core 12" gives 12, while "Core 3x"
            // stops early and is treated as not an efficiency core.
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), core);
            bool efficiency =
                ec == std::errc() && end == digits.data() + digits.size() && efficiencyCores.contains(core);
            return named(efficiency ? efficiencyPrefix : clusterPrefix, label);
        }
        if (label.starts_with("Package id ") || label.starts_with("Physical id ")) {
            return named(diePrefix, label);
        }
        return std::nullopt;
    }
    if (chip == "k10temp" || chip == "zenpower") {
        if (label.starts_with("Tccd")) {
            return named(clusterPrefix, label);
        }
        if (label == "Tctl" || label == "Tdie") {
            return named(diePrefix, label);
        }
    }
    return std::nullopt;
}

std::optional<std::string> thermalZoneProduct(std::string_view type) {
    // Must come before the next test: "cpu-little-thermal" also fits the cpu…-thermal pattern and
    // would otherwise be named pACC.
    if (type.find("little") != std::string_view::npos) {
        return named(efficiencyPrefix, type);
    }
    if (type.find("big") != std::string_view::npos ||
        (type.starts_with("cpu") && type.ends_with("-thermal"))) {
        return named(clusterPrefix, type);
    }
    if (type == "x86_pkg_temp" || type == "soc-thermal") {
        return named(diePrefix, type);
    }
    return std::nullopt;
}

std::unique_ptr<HidEventSystemClient> linuxHidEventSystem(const Root& root) {
    std::vector<HidService> services;
    auto add = [&](std::string product, std::string path) {
        services.emplace_back(hid::vendorUsagePage, hid::temperatureUsage, std::move(product),
                              millidegrees(root, std::move(path)));
    };

    bool cpuChip = false;
    std::optional<std::set<long long>> efficiencyCores;
    for (const auto& chip : hwmonChips(root, "sys/class/hwmon")) {
        if (!isCpuChip(chip.name)) {
            continue;
        }
        // Set when the chip is found, even if none of its inputs gets a name, so thermal zones
        // never join a CPU chip's sensors and report the same heat twice.
        cpuChip = true;
        // The CPU layout is read at most once, and not at all on machines without a CPU chip. It
        // must be filled before the loop below dereferences it.
        if (!efficiencyCores) {
            efficiencyCores = efficiencyCoreIds(root);
        }
        for (const auto& input : hwmonInputs(root, chip.path, "temp")) {
            if (auto product = hwmonSensorProduct(chip.name, input.label, *efficiencyCores)) {
                add(std::move(*product), input.path);
            }
        }
    }
    if (!cpuChip) {
        for (const auto& zone : numberedEntries(root, "sys/class/thermal", "thermal_zone")) {
            std::string path = "sys/class/thermal/" + zone.name;
            // A zone whose type cannot be read becomes an empty string, which matches no rule and
            // is skipped.
            if (auto product = thermalZoneProduct(root.readLine(path + "/type").value_or(""))) {
                add(std::move(*product), path + "/temp");
            }
        }
    }
    return std::make_unique<HidEventSystemClient>(std::move(services));
}

} // namespace rumo::sys
