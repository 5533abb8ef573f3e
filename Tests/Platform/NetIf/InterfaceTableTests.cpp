/*
 * Covers the interface table from the text of proc/net/dev up to the binary messages a caller
 * reads. readTable acts as a client: it asks for the size, reads into a buffer and cuts the bytes
 * into Message values. Both calls go through one Context, so several tests change the tree or the
 * clock between calls to check that old data is not served.
 */
#include "Platform/Clock.h"
#include "Platform/Context/Context.h"
#include "Platform/NetIf/InterfaceTable.h"
#include "Support/FixtureTree.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace rumo::sys;
using rumo::testing::FixtureTree;

namespace {

struct Message {
    std::uint16_t length;
    std::uint8_t type;
    std::int32_t flags;
    std::uint32_t index;
    std::uint64_t received;
    std::uint64_t sent;
};

// Copies the bytes out instead of casting the pointer, since a field may lie at an offset that is
// not aligned for T. There is no bounds check: offset + sizeof(T) must stay within the table.
template <class T> T at(const std::vector<char>& table, std::size_t offset) {
    T value;
    std::memcpy(&value, table.data() + offset, sizeof value);
    return value;
}

// A failed call is only recorded by EXPECT and the helper goes on, so tests that index the result
// assert its size first.
std::vector<Message> readTable(Context& context) {
    std::size_t size = 0;
    EXPECT_EQ(interfaceTable(context, nullptr, &size), 0);
    // size is the capacity on the way in and the bytes written on the way out. With 100 spare
    // bytes the two differ, and the loop below must stop at the second.
    std::vector<char> table(size + 100);
    size = table.size();
    EXPECT_EQ(interfaceTable(context, table.data(), &size), 0);
    std::vector<Message> messages;
    for (std::size_t offset = 0; offset + interfaceMessageSize <= size; offset += interfaceMessageSize) {
        messages.push_back({at<std::uint16_t>(table, offset + interfaceMessage::length),
                            at<std::uint8_t>(table, offset + interfaceMessage::type),
                            at<std::int32_t>(table, offset + interfaceMessage::flags),
                            at<std::uint32_t>(table, offset + interfaceMessage::index),
                            at<std::uint64_t>(table, offset + interfaceMessage::receivedBytes),
                            at<std::uint64_t>(table, offset + interfaceMessage::sentBytes)});
    }
    return messages;
}

} // namespace

// Received bytes are the first number after the colon and sent bytes the ninth. The enp3s0 count
// is just below 2^64, so a signed or 32-bit parse would lose it. Lines without a colon, headings
// included, and bad0 with its three numbers are dropped.
TEST(NetDev, ParsesEveryInterfaceLineWith64BitCounters) {
    auto interfaces = parseNetDev("Inter-|   Receive |  Transmit\n"
                                  " face |bytes    packets|bytes    packets\n"
                                  "    lo:  100 1 0 0 0 0 0 0   200 2 0 0 0 0 0 0\n"
                                  "enp3s0:18446744073709551000 9 0 0 0 0 0 0 5 1 0 0 0 0 0 0\n"
                                  "  bad0: 1 2 3\n"
                                  "no colon here\n");
    ASSERT_EQ(interfaces.size(), 2u);
    EXPECT_EQ(interfaces[0], (InterfaceCounters{"lo", 100, 200}));
    EXPECT_EQ(interfaces[1], (InterfaceCounters{"enp3s0", 18446744073709551000ull, 5}))
        << "a name right against its counters";
}

TEST(InterfaceTable, GivesOneMessagePerInterfaceWithTheWholeIndex) {
    Context context(Root(std::string(RUMO_FIXTURES) + "/providers/network"));
    auto messages = readTable(context);
    ASSERT_EQ(messages.size(), 5u);
    // at() throws for an index that is not there, so a wrong or truncated index fails the test
    // instead of comparing an empty Message.
    std::map<std::uint32_t, Message> byIndex;
    for (const auto& m : messages) {
        EXPECT_EQ(m.length, interfaceMessageSize);
        EXPECT_EQ(m.type, interfaceInfoType);
        byIndex[m.index] = m;
    }
    EXPECT_EQ(byIndex.at(1).flags, interfaceLoopbackFlag) << "lo";
    EXPECT_EQ(byIndex.at(2).flags, 0) << "eth0";
    EXPECT_EQ(byIndex.at(2).received, 6000000000ull) << "past 32 bits";
    EXPECT_EQ(byIndex.at(2).sent, 1000000u);
    EXPECT_EQ(byIndex.at(70000).received, 2000u) << "wlan0, an index above 65535";
    EXPECT_EQ(interfaceName(context, 70000), "wlan0");
    EXPECT_EQ(interfaceName(context, 70000 & 0xffff), std::nullopt) << "not the index cut to 16 bits";
}

// The odd names at the end of the list are about paths: "../net/eth0" leads back to a real device,
// so looking only at where the path ends would accept it.
TEST(InterfaceTable, OnlyInterfacesOnADeviceArePhysical) {
    Root root(std::string(RUMO_FIXTURES) + "/providers/network");
    EXPECT_TRUE(interfaceHasDevice(root, "eth0"));
    EXPECT_TRUE(interfaceHasDevice(root, "wlan0"));
    for (const char* name : {"lo", "veth1a2b", "br0", "missing", "", "..", "../net/eth0"}) {
        EXPECT_FALSE(interfaceHasDevice(root, name)) << name;
    }
}

TEST(InterfaceTable, ReadsIndicesAgainWhenTheInterfacesChange) {
    FixtureTree tree("providers/loopback-only");
    Context context{Root(tree.path())};
    ASSERT_EQ(readTable(context).size(), 2u);
    EXPECT_EQ(interfaceName(context, 3), "tun0");

    // tun0 replaced by a new interface of the same name, plus a USB adapter.
    tree.write("sys/class/net/tun0/ifindex", "9\n");
    tree.write("sys/class/net/usb0/ifindex", "10\n");
    tree.write("sys/class/net/usb0/flags", "0x1003\n");
    tree.write("proc/net/dev", "Inter-|\n face |\n"
                               "    lo: 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
                               "  tun0: 2 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n"
                               "  usb0: 3 0 0 0 0 0 0 0 3 0 0 0 0 0 0 0\n");
    auto messages = readTable(context);
    ASSERT_EQ(messages.size(), 3u);
    // Messages follow the order of the lines in proc/net/dev, so lo is messages[0].
    EXPECT_EQ(messages[1].index, 9u);
    EXPECT_EQ(messages[2].index, 10u);
    EXPECT_EQ(interfaceName(context, 3), std::nullopt);

    // An interface whose sysfs entry is already gone is left out rather than given a made-up index.
    tree.write("proc/net/dev", "Inter-|\n face |\n"
                               "  gone: 5 0 0 0 0 0 0 0 5 0 0 0 0 0 0 0\n"
                               "    lo: 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n");
    EXPECT_EQ(readTable(context).size(), 1u);
}

TEST(InterfaceTable, AReadThatDoesNotFitFails) {
    FixtureTree tree("providers/network");
    ManualClock clock;
    Context context{Root(tree.path()), clock};
    std::size_t size = 0;
    ASSERT_EQ(interfaceTable(context, nullptr, &size), 0);
    // One byte short of the whole table: the read fails instead of handing out the messages that
    // would fit.
    std::vector<char> table(size - 1);
    std::size_t capacity = table.size();
    EXPECT_EQ(interfaceTable(context, table.data(), &capacity), -1);

    tree.remove("proc/net/dev");
    EXPECT_EQ(interfaceTable(context, nullptr, &size), -1);
}

TEST(InterfaceTable, ASizeQueryServesOnlyTheReadRightAfterIt) {
    FixtureTree tree("providers/loopback-only");
    ManualClock clock;
    Context context{Root(tree.path()), clock};
    std::size_t size = 0;
    ASSERT_EQ(interfaceTable(context, nullptr, &size), 0);
    // The clock counts nanoseconds, so one second passes between the size query and the read.
    clock.advance(1'000'000'000);
    tree.write("proc/net/dev", "Inter-|\n face |\n    lo: 42 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n");
    std::vector<char> table(4096);
    size = table.size();
    ASSERT_EQ(interfaceTable(context, table.data(), &size), 0);
    // The fixture had two interfaces and the new file has only lo, so the size of one message
    // shows that the read fetched the table again.
    ASSERT_EQ(size, interfaceMessageSize);
    EXPECT_EQ(at<std::uint64_t>(table, interfaceMessage::receivedBytes), 42u)
        << "a stale table is not handed out";
}
