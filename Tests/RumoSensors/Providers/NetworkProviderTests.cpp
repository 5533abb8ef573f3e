/*
 * Feeds the network provider successive interface tables and checks the rates it derives from the
 * summed byte counters. The first sample at a given time only stores a baseline, and later ones
 * divide the growth of the sum by the time passed. Only interfaces that sit on a device count,
 * which the sysfs part of the fixture decides. Each test therefore writes the table, samples,
 * writes it again and samples at a later time.
 */
#include "RumoSensors/Providers/NetworkProvider.h"
#include "RumoSensors/Providers/ProviderContext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rumo;
using rumo::testing::ProviderContext;

namespace {

struct Counters {
    const char* name;
    unsigned long long received;
    unsigned long long sent;
};

// Builds the text of /proc/net/dev: two header lines, then sixteen columns for each interface.
// Received bytes are the first column and sent bytes the ninth, hence the seven zeros after each
// figure. An empty list leaves the headers alone.
std::string netDev(const std::vector<Counters>& interfaces) {
    std::string text = "Inter-|   Receive |  Transmit\n face |bytes    packets|bytes    packets\n";
    for (const auto& i : interfaces) {
        text += std::string(i.name) + ": " + std::to_string(i.received) + " 0 0 0 0 0 0 0 " +
                std::to_string(i.sent) + " 0 0 0 0 0 0 0\n";
    }
    return text;
}

const Reading<NetworkSample> waiting = Reading<NetworkSample>::unavailable("waiting for a second sample");
const Reading<NetworkSample> reset = Reading<NetworkSample>::unavailable("counters reset");

} // namespace

TEST(NetworkProvider, RatesOverInterfacesOnADevice) {
    ProviderContext context("providers/network");
    NetworkProvider network;
    // eth0 and wlan0 sit on devices; lo, the veth and the bridge do not.
    context.tree.write(
        "proc/net/dev",
        netDev({{"lo", 10, 10}, {"eth0", 1000, 400}, {"wlan0", 0, 0}, {"veth1a2b", 0, 0}, {"br0", 0, 0}}));
    EXPECT_EQ(network.sample(10), waiting);
    context.tree.write("proc/net/dev", netDev({{"lo", 99999, 99999},
                                               {"eth0", 5000, 600},
                                               {"wlan0", 1000, 200},
                                               {"veth1a2b", 88888, 88888},
                                               {"br0", 77777, 77777}}));
    // Down is (4000 from eth0 + 1000 from wlan0) / 2 s = 2500, up is (200 + 200) / 2 s = 200.
    EXPECT_EQ(network.sample(12), Reading<NetworkSample>::of({2500, 200}));
}

TEST(NetworkProvider, PhysicalInterfacesAreKeyedByTheirWholeIndex) {
    ProviderContext context("providers/network");
    // A veth whose index equals wlan0's (70000) cut to 16 bits, and a virtual interface named like a NIC.
    context.tree.write("sys/class/net/veth9/ifindex", "4464\n");
    context.tree.write("sys/class/net/veth9/flags", "0x1003\n");
    context.tree.write("sys/class/net/envirt0/ifindex", "12\n");
    context.tree.write("sys/class/net/envirt0/flags", "0x1003\n");
    NetworkProvider network;
    context.tree.write("proc/net/dev", netDev({{"wlan0", 0, 0}, {"veth9", 0, 0}, {"envirt0", 0, 0}}));
    EXPECT_EQ(network.sample(1), waiting);
    context.tree.write("proc/net/dev",
                       netDev({{"wlan0", 100, 100}, {"veth9", 5000, 5000}, {"envirt0", 7000, 0}}));
    // Only wlan0's 100 bytes count. Letting in veth9 would give 5100 down, and envirt0 another
    // 7000.
    EXPECT_EQ(network.sample(2), Reading<NetworkSample>::of({100, 100}));
}

TEST(NetworkProvider, ACounterThatDropsReadsAsResetOnce) {
    ProviderContext context("providers/network");
    NetworkProvider network;
    context.tree.write("proc/net/dev", netDev({{"eth0", 1000, 1000}, {"wlan0", 500, 500}}));
    EXPECT_EQ(network.sample(1), waiting);
    // wlan0 goes away, so the sum drops.
    context.tree.remove("sys/class/net/wlan0");
    context.tree.write("proc/net/dev", netDev({{"eth0", 1200, 1100}}));
    // The received sum falls from 1500 to 1200. The lower sum still becomes the new baseline, so
    // the next sample measures 300 and 200 from it.
    EXPECT_EQ(network.sample(2), reset);
    context.tree.write("proc/net/dev", netDev({{"eth0", 1500, 1300}}));
    EXPECT_EQ(network.sample(3), Reading<NetworkSample>::of({300, 200}));
    // A time that does not advance.
    EXPECT_EQ(network.sample(3), reset);
    // The table has not changed since the last sample, so one second later the rates are a true
    // zero.
    EXPECT_EQ(network.sample(4), Reading<NetworkSample>::of({0, 0}));
}

TEST(NetworkProvider, LoopbackAndTunnelsOnlyGiveZeroRates) {
    ProviderContext context("providers/loopback-only");
    NetworkProvider network;
    EXPECT_EQ(network.sample(1), waiting);
    context.tree.write("proc/net/dev", netDev({{"lo", 900000, 900000}, {"tun0", 800000, 800000}}));
    // With no interface that counts, the sum stays 0 and the provider reports zero rates, not an
    // unavailable reading.
    EXPECT_EQ(network.sample(2), Reading<NetworkSample>::of({0, 0}));
}

TEST(NetworkProvider, NoInterfaceTable) {
    ProviderContext context("providers/network");
    context.tree.remove("proc/net");
    NetworkProvider network;
    EXPECT_EQ(network.sample(1), Reading<NetworkSample>::unavailable("interface statistics unavailable"));
    context.tree.write("proc/net/dev", netDev({}));
    // A table without any rows is treated like a missing one, unlike a table that holds only
    // loopback and tunnels.
    EXPECT_EQ(network.sample(2), Reading<NetworkSample>::unavailable("interface statistics unavailable"))
        << "an empty table";
}
