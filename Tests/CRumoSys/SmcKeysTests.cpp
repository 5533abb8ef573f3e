/*
 * Checks reading SMC values by key and the GPU temperature built from the keys that begin with Tg.
 * Some tests install a table of keys made by hand, whose values come from callbacks; others let
 * the keys come from a fixture tree. The GPU keys are searched for once and then kept, while their
 * values are fetched on each reading.
 */
#include "CRumoSys.h"
#include "Platform/Smc/SmcKeyData.h"
#include "Platform/Smc/SmcService.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

namespace {

// Puts a hand-made key table in place of the tree's before the first connection.
std::shared_ptr<SmcKeyTable> installKeys(FixtureTree& tree) {
    auto keys = std::make_shared<SmcKeyTable>();
    tree.install().cache<SmcService>().keys = keys;
    // The service holds the same table, so a test can still add keys through this pointer after
    // the first reading.
    return keys;
}

// An empty value makes a key that exists but gives no reading. The callback holds its own copy,
// since it is called long after this function has returned.
void addKey(SmcKeyTable& keys, const char* key, std::optional<float> value) {
    keys.addFloat(smc::fourCharCode(key), [value] { return value; });
}

} // namespace

TEST(SmcKeys, KeysMustBeFourCharacterFloats) {
    FixtureTree tree;
    auto keys = installKeys(tree);
    int reads = 0;
    keys->addFloat(smc::fourCharCode("PSTR"), [&reads] {
        ++reads;
        return std::optional<float>(21.25f);
    });
    double value = 0;
    // Three, five and no characters: the length is checked before any lookup, as the read counter
    // shows.
    for (const char* key : {"PST", "PSTRX", ""}) {
        EXPECT_EQ(rumo_smc_read_float(key, &value), -1) << key;
    }
    EXPECT_EQ(reads, 0) << "a malformed key never reaches the controller";
    ASSERT_EQ(rumo_smc_read_float("PSTR", &value), 0);
    EXPECT_EQ(value, 21.25);
    EXPECT_EQ(rumo_smc_read_float(nullptr, &value), -1);
    EXPECT_EQ(rumo_smc_read_float("PSTR", nullptr), -1);
    EXPECT_EQ(rumo_smc_read_float("PDTR", &value), -1) << "a key the controller lacks";
    EXPECT_EQ(rumo_smc_read_float("#KEY", &value), -1) << "not a float";
}

TEST(SmcKeys, LaptopPowerKeysFromTheFixture) {
    FixtureTree tree("smc/laptop");
    tree.install();
    double system = 0;
    // Starting from -1 proves that the 0 expected below was really written.
    double adapter = -1;
    ASSERT_EQ(rumo_smc_read_float("PSTR", &system), 0);
    EXPECT_DOUBLE_EQ(system, 18.5);
    ASSERT_EQ(rumo_smc_read_float("PDTR", &adapter), 0);
    EXPECT_EQ(adapter, 0);
    tree.write("sys/class/power_supply/BAT0/status", "Charging\n");
    tree.write("sys/class/power_supply/BAT1/status", "Charging\n");
    // The battery status is read at the time of the call: the key that just gave 18.5 fails
    // without the tree being installed again.
    EXPECT_EQ(rumo_smc_read_float("PSTR", &system), -1);
}

TEST(SmcKeys, GpuTemperatureCountsOnlyPlausibleTgKeys) {
    FixtureTree tree;
    auto keys = installKeys(tree);
    // 0 and 200 are implausible and TC0P has another prefix, which leaves (50 + 60) / 2 = 55 from
    // two sensors.
    addKey(*keys, "Tg0a", 0);
    addKey(*keys, "Tg0b", 200);
    addKey(*keys, "Tg0c", 50);
    addKey(*keys, "Tg1d", 60);
    addKey(*keys, "TC0P", 99); // a CPU key
    rumo_temperature out{};
    out.kind = 7;
    ASSERT_EQ(rumo_smc_gpu_temperature(&out), 0);
    EXPECT_EQ(out.average, 55);
    EXPECT_EQ(out.maximum, 60);
    EXPECT_EQ(out.count, 2);
    EXPECT_EQ(out.kind, 7) << "the kind is the CPU reading's alone";

    FixtureTree cold;
    auto none = installKeys(cold);
    addKey(*none, "Tg0a", 0);
    addKey(*none, "Tg0b", 150.5f);
    EXPECT_EQ(rumo_smc_gpu_temperature(&out), -1);
}

TEST(SmcKeys, KeysFoundOnceAndAtMost32) {
    FixtureTree tree;
    auto keys = installKeys(tree);
    std::optional<float> asleep;
    // Captured by reference, so that assigning to the variable later wakes this sensor without
    // touching the table.
    keys->addFloat(smc::fourCharCode("Tg00"), [&asleep] { return asleep; });
    // Makes TgA0 to TgD9, 40 keys at 40 degrees; with Tg00 there are 41, more than the 32 that are
    // kept.
    for (int i = 0; i < 40; ++i) {
        addKey(*keys,
               ("Tg" + std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10)).c_str(), 40);
    }
    rumo_temperature out{};
    ASSERT_EQ(rumo_smc_gpu_temperature(&out), 0);
    EXPECT_EQ(out.count, 31) << "32 keys kept, the first asleep";
    // A GPU asleep during the search keeps its key; a key added later is not looked for again.
    asleep = 70;
    addKey(*keys, "Tg01", 80);
    ASSERT_EQ(rumo_smc_gpu_temperature(&out), 0);
    EXPECT_EQ(out.count, 32);
    // The maximum comes from Tg00, now awake at 70. Had the search been repeated, Tg01 would have
    // made it 80.
    EXPECT_EQ(out.maximum, 70);
}

TEST(SmcKeys, AmdgpuTemperaturesThroughTheKeyWalk) {
    FixtureTree tree("gpu/amdgpu");
    tree.install();
    rumo_temperature out{};
    ASSERT_EQ(rumo_smc_gpu_temperature(&out), 0);
    EXPECT_DOUBLE_EQ(out.average, (45.0 + 52 + 48) / 3);
    EXPECT_EQ(out.maximum, 52);
    EXPECT_EQ(out.count, 3);

    FixtureTree bare;
    bare.install();
    EXPECT_EQ(rumo_smc_gpu_temperature(&out), -1);
}
