/*
 * Checks how the power provider combines system power, adapter power and a GPU figure handed in by
 * the caller. The supply files have to be in the tree before the context is restarted, because the
 * controller's keys are found at that point. Missing system power makes the whole reading
 * unavailable, while a missing adapter or GPU figure only marks its own field.
 */
#include "RumoSensors/Providers/PowerProvider.h"
#include "RumoSensors/Providers/ProviderContext.h"

#include <gtest/gtest.h>
#include <string>

using namespace rumo;
using rumo::testing::ProviderContext;

namespace {

const std::string supplies = "sys/class/power_supply/";
const Reading<double> gpuWatts = Reading<double>::of(4.5);

// Call this after all other supply files are written, since its restart is what makes them visible
// too. The power figure is in microwatts: 15250000 is 15.25 W.
void writeBattery(ProviderContext& context, const char* status) {
    context.tree.write(supplies + "BAT0/type", "Battery\n");
    context.tree.write(supplies + "BAT0/status", std::string(status) + "\n");
    context.tree.write(supplies + "BAT0/power_now", "15250000\n");
    context.restart(); // the controller's keys are found when a context is made
}

} // namespace

TEST(PowerProvider, ALaptopOnBatteryWithoutAdapterFigure) {
    ProviderContext context;
    writeBattery(context, "Discharging");
    auto power = PowerProvider().sample(gpuWatts);
    ASSERT_TRUE(power.hasValue()) << *power.reason();
    EXPECT_DOUBLE_EQ(power.valuePtr()->systemWatts, 15.25);
    EXPECT_EQ(power.valuePtr()->inputWatts,
              Reading<double>::unavailable("the controller reports no adapter power (PDTR)"));
    EXPECT_EQ(power.valuePtr()->gpuWatts, gpuWatts) << "passed through unchanged";
}

TEST(PowerProvider, AdapterPowerWhereTheSupplyReportsIt) {
    ProviderContext context;
    context.tree.write(supplies + "ucsi-source-psy-USBC000:001/type", "USB\n");
    context.tree.write(supplies + "ucsi-source-psy-USBC000:001/online", "1\n");
    context.tree.write(supplies + "ucsi-source-psy-USBC000:001/voltage_now", "20000000\n");
    context.tree.write(supplies + "ucsi-source-psy-USBC000:001/current_now", "1500000\n");
    writeBattery(context, "Discharging");
    auto power = PowerProvider().sample(Reading<double>::unavailable("waiting for a second sample"));
    ASSERT_TRUE(power.hasValue());
    // 20000000 microvolts times 1500000 microamperes is 20 V * 1.5 A = 30 W.
    EXPECT_EQ(power.valuePtr()->inputWatts, Reading<double>::of(30));
    EXPECT_EQ(power.valuePtr()->gpuWatts, Reading<double>::unavailable("waiting for a second sample"));
}

TEST(PowerProvider, NoSystemPowerMakesTheWholeReadingUnavailable) {
    const auto none = Reading<PowerSample>::unavailable("the controller reports no system power (PSTR)");
    {
        ProviderContext context; // a desktop: no battery, no readable RAPL psys
        EXPECT_EQ(PowerProvider().sample(gpuWatts), none);
    }
    {
        ProviderContext context;
        // The same 15.25 W as in the discharging tests is written here, so the status alone makes
        // the difference.
        writeBattery(context, "Charging"); // its figure is not the machine's load
        EXPECT_EQ(PowerProvider().sample(gpuWatts), none);
    }
}
