/*
 * Checks rumo_read_temperature on hwmon files. Plausible core or chiplet sensors are averaged and
 * reported as kind 1; without any, the sensor for the whole chip is used as kind 2. The sensors
 * are searched for once per installed tree, but their values are read again on each call, so a
 * test can rewrite files in between.
 */
#include "CRumoSys.h"
#include "Support/FixtureTree.h"

#include <gtest/gtest.h>

using rumo::testing::FixtureTree;

TEST(HidTemperature, ClusterSensorsWinOverTheDie) {
    FixtureTree tree("hid/coretemp");
    tree.install();
    rumo_temperature out{};
    ASSERT_EQ(rumo_read_temperature(&out), 0);
    EXPECT_EQ(out.average, 55);
    EXPECT_EQ(out.maximum, 60);
    EXPECT_EQ(out.count, 2);
    EXPECT_EQ(out.kind, 1);

    // Implausible core readings leave the die sensor.
    tree.write("sys/class/hwmon/hwmon3/temp2_input", "0\n");
    // The files hold thousandths of a degree, so this is 200 degrees.
    tree.write("sys/class/hwmon/hwmon3/temp3_input", "200000\n");
    ASSERT_EQ(rumo_read_temperature(&out), 0);
    EXPECT_EQ(out.average, 70);
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(out.kind, 2);

    // With -5 degrees the last sensor is implausible too, and the call fails.
    tree.write("sys/class/hwmon/hwmon3/temp1_input", "-5000\n");
    EXPECT_EQ(rumo_read_temperature(&out), -1);
}

TEST(HidTemperature, K10tempChipletsAndThenTheControlTemperature) {
    FixtureTree tree("hid/k10temp");
    tree.install();
    rumo_temperature out{};
    ASSERT_EQ(rumo_read_temperature(&out), 0);
    EXPECT_DOUBLE_EQ(out.average, (58.25 + 61) / 2);
    EXPECT_EQ(out.maximum, 61);
    EXPECT_EQ(out.kind, 1);
    // The sensors have already been found by now; a file that has since gone counts as no reading,
    // and the fallback takes over.
    tree.remove("sys/class/hwmon/hwmon1/temp3_input");
    tree.remove("sys/class/hwmon/hwmon1/temp4_input");
    ASSERT_EQ(rumo_read_temperature(&out), 0);
    EXPECT_EQ(out.average, 65.5);
    EXPECT_EQ(out.kind, 2);
}

TEST(HidTemperature, SensorsAreSearchedOncePerContext) {
    FixtureTree tree;
    tree.install();
    rumo_temperature out{};
    EXPECT_EQ(rumo_read_temperature(&out), -1);
    tree.write("sys/class/hwmon/hwmon0/name", "coretemp\n");
    tree.write("sys/class/hwmon/hwmon0/temp1_label", "Package id 0\n");
    tree.write("sys/class/hwmon/hwmon0/temp1_input", "45000\n");
    EXPECT_EQ(rumo_read_temperature(&out), -1) << "the search is not repeated";
    // Installing again starts a new context and with it a new search, which finds the package
    // sensor.
    tree.install();
    ASSERT_EQ(rumo_read_temperature(&out), 0);
    EXPECT_EQ(out.kind, 2);
    EXPECT_EQ(rumo_read_temperature(nullptr), -1);
}
