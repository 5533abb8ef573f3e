/*
 * Tests a key table that answers fixed-size binary records, and the keys that Linux files supply
 * for it. The connection tests build a table by hand and send records through call, so they see
 * the byte layout and the result codes. The Linux tests build the table once with linuxSmcKeys and
 * read it directly through readFloat; values are worked out at each read, so later writes to the
 * tree and steps of its clock show up.
 */
#include "Platform/Smc/LinuxSmcKeys.h"
#include "Platform/Smc/SmcConnection.h"
#include "Platform/Smc/SmcKeyData.h"
#include "Support/FixtureTree.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

namespace {

using Record = std::array<std::uint8_t, smc::recordSize>;

// status is the return value of the call, while result() is a byte inside the record that speaks
// of the key; a missing key shows in the second.
struct Answer {
    int status;
    Record record;
    std::uint8_t result() const { return record[smc::resultOffset]; }
    std::uint32_t u32(std::size_t offset) const {
        std::uint32_t v;
        std::memcpy(&v, record.data() + offset, 4);
        return v;
    }
    // Copies the data bytes in host order, which suits "flt " keys but not the "ui32" count of
    // #KEY, whose lowest byte comes last.
    float value() const {
        float f;
        std::memcpy(&f, record.data() + smc::dataOffset, 4);
        return f;
    }
};

Answer call(const SmcConnection& connection, std::uint8_t command, std::string_view key,
            std::uint32_t index = 0) {
    Record in{};
    std::uint32_t code = smc::fourCharCode(key);
    std::memcpy(in.data() + smc::keyOffset, &code, 4);
    std::memcpy(in.data() + smc::indexOffset, &index, 4);
    in[smc::commandOffset] = command;
    Answer answer{};
    std::size_t size = answer.record.size();
    answer.status =
        connection.callStructMethod(smc::selector, in.data(), in.size(), answer.record.data(), &size);
    return answer;
}

// An unlisted key and a listed key without a value at the moment both give nullopt; table->info
// tells them apart.
std::optional<float> readFloat(const SmcKeyTable& table, std::string_view key) {
    auto data = table.read(smc::fourCharCode(key));
    if (!data) {
        return std::nullopt;
    }
    float f;
    std::memcpy(&f, data->data(), 4);
    return f;
}

} // namespace

TEST(SmcConnection, AnswersInfoReadsAndIndicesFromItsTable) {
    auto table = std::make_shared<SmcKeyTable>();
    std::optional<float> adapter;
    table->addFloat(smc::fourCharCode("PSTR"), [] { return 12.5f; });
    // The getter captures adapter by reference, so the test can give the key a value after the
    // table is built. The 0 set later is a reading like any other and not the same as none.
    table->addFloat(smc::fourCharCode("PDTR"), [&] { return adapter; });
    SmcConnection connection(table);

    auto info = call(connection, smc::readKeyInfo, "PSTR");
    EXPECT_EQ(info.status, smc::callSucceeded);
    EXPECT_EQ(info.result(), smc::success);
    EXPECT_EQ(info.u32(smc::dataSizeOffset), 4u);
    EXPECT_EQ(info.u32(smc::dataTypeOffset), smc::fourCharCode("flt "));
    EXPECT_EQ(call(connection, smc::readKey, "PSTR").value(), 12.5f);

    // A key that exists but has no value now, and one that does not exist, both set the result byte.
    EXPECT_NE(call(connection, smc::readKey, "PDTR").result(), smc::success);
    adapter = 0;
    EXPECT_EQ(call(connection, smc::readKey, "PDTR").result(), smc::success);
    EXPECT_EQ(call(connection, smc::readKeyInfo, "TC0P").result(), smc::keyNotFound);
    EXPECT_EQ(call(connection, smc::readKey, "TC0P").result(), smc::keyNotFound);

    // "#KEY" counts itself and lists in code order among the others.
    auto count = call(connection, smc::readKey, "#KEY");
    EXPECT_EQ(count.record[smc::dataOffset + 3], 3);
    EXPECT_EQ(call(connection, smc::readKeyInfo, "#KEY").u32(smc::dataTypeOffset), smc::fourCharCode("ui32"));
    EXPECT_EQ(call(connection, smc::keyAtIndex, "", 0).u32(smc::keyOffset), smc::keyCountKey);
    EXPECT_EQ(call(connection, smc::keyAtIndex, "", 1).u32(smc::keyOffset), smc::fourCharCode("PDTR"));
    EXPECT_EQ(call(connection, smc::keyAtIndex, "", 2).u32(smc::keyOffset), smc::fourCharCode("PSTR"));
    EXPECT_EQ(call(connection, smc::keyAtIndex, "", 3).result(), smc::keyNotFound);
    EXPECT_NE(call(connection, 99, "PSTR").result(), smc::success);
}

// Input and output sizes are each checked against the record: 40 bytes is refused on one side and
// then on the other, with the opposite side correct both times.
TEST(SmcConnection, RefusesOtherSelectorsAndSizes) {
    SmcConnection connection(std::make_shared<SmcKeyTable>());
    Record in{};
    Record out{};
    std::size_t size = out.size();
    EXPECT_EQ(connection.callStructMethod(3, in.data(), in.size(), out.data(), &size), smc::callBadArgument);
    EXPECT_EQ(connection.callStructMethod(smc::selector, in.data(), 40, out.data(), &size),
              smc::callBadArgument);
    size = 40;
    EXPECT_EQ(connection.callStructMethod(smc::selector, in.data(), in.size(), out.data(), &size),
              smc::callBadArgument);
}

TEST(LinuxSmcKeys, LaptopOnBatteryGivesSystemPowerAndNoAdapterPower) {
    FixtureTree tree("smc/laptop");
    auto table = linuxSmcKeys(tree.root(), tree.clock);
    // 12.5 W from BAT0's power, 6 W from BAT1's voltage × current (negative while discharging).
    EXPECT_FLOAT_EQ(*readFloat(*table, "PSTR"), 18.5f);
    EXPECT_EQ(readFloat(*table, "PDTR"), 0.0f) << "the USB-C port reports power but nothing is plugged in";

    const std::string usb = "sys/class/power_supply/ucsi-source-psy-USBC000:001/";
    tree.write(usb + "online", "1\n");
    tree.write(usb + "voltage_now", "20000000\n");
    tree.write(usb + "current_now", "3250000\n");
    tree.write("sys/class/power_supply/BAT0/status", "Charging\n");
    tree.write("sys/class/power_supply/BAT1/status", "Full\n");
    // 20,000,000 µV × 3,250,000 µA is 20 V × 3.25 A, or 65 W. With one battery charging and the
    // other full, neither gives a load figure, so PSTR has no value.
    EXPECT_FLOAT_EQ(*readFloat(*table, "PDTR"), 65.0f);
    EXPECT_FALSE(readFloat(*table, "PSTR")) << "a charging battery's figure is not the machine's load";
}

// A mains supply that is online without figures turns PDTR from 0 into no value, since 0 would say
// that no power comes in. Once the USB-C port is online at 20 V × 3 A, its 60 W is the answer for
// both.
TEST(LinuxSmcKeys, MainsWithoutFiguresMakesAdapterPowerUnknownUnlessAMeasuredOneIsOnline) {
    FixtureTree tree("smc/laptop");
    auto table = linuxSmcKeys(tree.root(), tree.clock);
    tree.write("sys/class/power_supply/AC/online", "1\n");
    EXPECT_FALSE(readFloat(*table, "PDTR")) << "power comes in, but through no supply that measures it";

    const std::string usb = "sys/class/power_supply/ucsi-source-psy-USBC000:001/";
    tree.write(usb + "online", "1\n");
    tree.write(usb + "voltage_now", "20000000\n");
    tree.write(usb + "current_now", "3000000\n");
    EXPECT_FLOAT_EQ(*readFloat(*table, "PDTR"), 60.0f) << "the mains supply mirrors the measured charger";
}

TEST(LinuxSmcKeys, PsysEnergyBecomesWattsFromTheContextsBaseline) {
    FixtureTree tree("smc/laptop");
    tree.write("sys/class/powercap/intel-rapl:1/name", "psys\n");
    tree.write("sys/class/powercap/intel-rapl:1/energy_uj", "1000000\n");
    tree.write("sys/class/powercap/intel-rapl:1/max_energy_range_uj", "2000000\n");
    auto table = linuxSmcKeys(tree.root(), tree.clock);
    EXPECT_FALSE(readFloat(*table, "PSTR")) << "no time has passed since the baseline";
    // The counter runs from 1,000,000 up to its range of 2,000,000 and on to 500,000, which makes
    // 1,500,000 µJ or 1.5 J. A plain difference would be negative.
    tree.advanceSeconds(2);
    tree.write("sys/class/powercap/intel-rapl:1/energy_uj", "500000\n"); // wrapped past 2,000,000
    EXPECT_FLOAT_EQ(*readFloat(*table, "PSTR"), 0.75f) << "1.5 J over 2 s; the battery is not asked";
}

TEST(LinuxSmcKeys, GpuTemperaturesComeFromTheCardsHwmon) {
    FixtureTree tree("gpu/amdgpu");
    auto table = linuxSmcKeys(tree.root(), tree.clock);
    EXPECT_EQ(table->count(), 4u) << "#KEY and three temperatures; no power source";
    EXPECT_EQ(readFloat(*table, "Tg0a"), 45.0f);
    EXPECT_EQ(readFloat(*table, "Tg0c"), 48.0f);
    // With no source for them the power keys are left out of the table, unlike a key that is
    // listed but has no value now.
    EXPECT_FALSE(table->info(smc::fourCharCode("PSTR")));
    EXPECT_FALSE(table->info(smc::fourCharCode("PDTR")));

    FixtureTree bare;
    EXPECT_EQ(linuxSmcKeys(bare.root(), bare.clock)->count(), 1u);
}
