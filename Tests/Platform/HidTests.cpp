/*
 * Checks how Linux temperature sources are presented as HID sensors with product names. The first
 * test covers the naming functions alone, where a name's prefix tells performance cores,
 * efficiency cores and the die apart. The others build a client on a folder tree, list its
 * services and copy events from them, which read the current temperature. They also fix which
 * source is used when several are there.
 */
#include "Platform/Hid/LinuxHidSensors.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

namespace {

std::vector<std::string> products(const HidEventSystemClient& client) {
    std::vector<std::string> names;
    for (const auto& service : client.services(hid::vendorUsagePage, hid::temperatureUsage)) {
        // A service without a product shows up as "?" instead of being skipped, so it would break
        // the comparison.
        names.push_back(service.product().value_or("?"));
    }
    return names;
}

} // namespace

TEST(HidSensorNames, CpuSensorsGetNamesThePrefixRulesClassify) {
    struct Case {
        const char* chip;
        const char* label;
        std::optional<std::string> product;
    };
    const Case cases[] = {
        {"coretemp", "Core 0", "pACC MTR Temp Core 0"},
        {"coretemp", "Core 8", "eACC MTR Temp Core 8"}, // an efficiency core's id
        {"coretemp", "Package id 0", "PMU tdie Package id 0"},
        {"coretemp", "Physical id 1", "PMU tdie Physical id 1"},
        {"k10temp", "Tccd3", "pACC MTR Temp Tccd3"},
        {"k10temp", "Tctl", "PMU tdie Tctl"},
        {"zenpower", "Tdie", "PMU tdie Tdie"},
        {"k10temp", "Tsomething", std::nullopt},
        {"amdgpu", "edge", std::nullopt},
        {"nvme", "Composite", std::nullopt},
    };
    for (const auto& c : cases) {
        // The last argument holds the core ids of efficiency cores. Core 8 is in it and gets the
        // eACC prefix, while Core 0 is not and gets pACC. Labels and chips that aren't CPU
        // temperatures get no product at all.
        EXPECT_EQ(hwmonSensorProduct(c.chip, c.label, {8, 9}), c.product) << c.chip << " " << c.label;
    }

    // Zones have only their type to go by: cpu and bigcore types count as performance cores,
    // littlecore as efficiency, and package or soc types as the die. Other types, such as acpitz,
    // give nothing.
    EXPECT_EQ(thermalZoneProduct("cpu0-thermal"), "pACC MTR Temp cpu0-thermal");
    EXPECT_EQ(thermalZoneProduct("bigcore0-thermal"), "pACC MTR Temp bigcore0-thermal");
    EXPECT_EQ(thermalZoneProduct("littlecore-thermal"), "eACC MTR Temp littlecore-thermal");
    EXPECT_EQ(thermalZoneProduct("x86_pkg_temp"), "PMU tdie x86_pkg_temp");
    EXPECT_EQ(thermalZoneProduct("soc-thermal"), "PMU tdie soc-thermal");
    EXPECT_FALSE(thermalZoneProduct("acpitz"));
    EXPECT_FALSE(thermalZoneProduct("iwlwifi_1"));
}

TEST(LinuxHidSensors, CoretempIgnoresOtherChipsAndItsZones) {
    FixtureTree tree("hid/coretemp");
    auto client = linuxHidEventSystem(tree.root());
    EXPECT_EQ(products(*client), (std::vector<std::string>{"PMU tdie Package id 0", "pACC MTR Temp Core 0",
                                                           "pACC MTR Temp Core 4"}));
    auto sensors = client->services(hid::vendorUsagePage, hid::temperatureUsage);
    // Index 2 is Core 4, the last in the order checked above.
    auto event = sensors[2].copyEvent(hid::temperatureEvent);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->floatValue(hid::temperatureLevelField), 60.0);
    EXPECT_EQ(event->floatValue(0x30000), 0.0) << "a field the event does not have";
    // An event type or usage the sensors don't have gives an empty result, not an event filled
    // with zeros.
    EXPECT_FALSE(sensors[2].copyEvent(3));
    EXPECT_TRUE(client->services(hid::vendorUsagePage, 6).empty());

    tree.remove("sys/class/hwmon/hwmon3/temp3_input");
    // The service was obtained before its file went away. Each copyEvent reads the file again, so
    // a lost sensor ends in no event, not in its last value.
    EXPECT_FALSE(sensors[2].copyEvent(hid::temperatureEvent));
}

TEST(LinuxHidSensors, HybridEfficiencyCoresAreNamedAsSuch) {
    FixtureTree tree("hid/coretemp");
    tree.write("sys/devices/system/cpu/present", "0-1\n");
    tree.write("sys/devices/cpu_core/cpus", "0\n");
    // CPU 1 is listed as an atom CPU and its core_id is 4. The label carries the core id, so CPU
    // numbers must be translated first: looking up 4 among the CPU numbers would find nothing.
    tree.write("sys/devices/cpu_atom/cpus", "1\n");
    tree.write("sys/devices/system/cpu/cpu0/topology/core_id", "0\n");
    tree.write("sys/devices/system/cpu/cpu1/topology/core_id", "4\n");
    EXPECT_EQ(products(*linuxHidEventSystem(tree.root()))[2], "eACC MTR Temp Core 4");
}

TEST(LinuxHidSensors, K10tempAndThermalZonesOnlyWithoutACpuChip) {
    FixtureTree amd("hid/k10temp");
    EXPECT_EQ(products(*linuxHidEventSystem(amd.root())),
              (std::vector<std::string>{"PMU tdie Tctl", "pACC MTR Temp Tccd1", "pACC MTR Temp Tccd2"}));

    FixtureTree board;
    board.write("sys/class/thermal/thermal_zone0/type", "cpu0-thermal\n");
    board.write("sys/class/thermal/thermal_zone0/temp", "41000\n");
    board.write("sys/class/thermal/thermal_zone2/type", "soc-thermal\n");
    board.write("sys/class/thermal/thermal_zone10/type", "gpu-thermal\n");
    // The board has a hwmon chip, but not one for a CPU, so the thermal zones are still used.
    board.write("sys/class/hwmon/hwmon0/name", "nvme\n");
    auto client = linuxHidEventSystem(board.root());
    // The gpu zone is left out. Zone 2 has no temp file and is listed all the same.
    EXPECT_EQ(products(*client),
              (std::vector<std::string>{"pACC MTR Temp cpu0-thermal", "PMU tdie soc-thermal"}));
    auto zone =
        client->services(hid::vendorUsagePage, hid::temperatureUsage)[0].copyEvent(hid::temperatureEvent);
    // The file holds 41000 millidegrees, and the event gives degrees.
    EXPECT_EQ(zone->floatValue(hid::temperatureLevelField), 41.0);

    FixtureTree bare;
    EXPECT_TRUE(products(*linuxHidEventSystem(bare.root())).empty());
}
