/*
 * Pins down the JSON form of the snapshot records and checks that it can be read back. Some tests
 * compare the encoding with literal JSON, so a renamed key or a changed value format fails. Others
 * send a record through text and back and expect an equal one, or damage valid JSON and expect
 * decoding to throw.
 */
#include "RumoCore/Model/Snapshot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace rumo;
using nlohmann::json;

namespace {

// Goes through dumped text and a fresh parse, not just the in-memory value, so the writing and
// reading of numbers is covered too.
template <class T> T roundTrip(const T& value) {
    return json::parse(json(value).dump()).get<T>();
}

} // namespace

// Each case is an object with one key, and its payload sits under "_0" in an inner object.
TEST(ReadingEncoding, UnavailableIsOneKeyHoldingOneKey) {
    const auto reading = Reading<CPUSample>::unavailable("module is turned off");
    EXPECT_EQ(json(reading), json::parse(R"({"unavailable":{"_0":"module is turned off"}})"));
    EXPECT_EQ(roundTrip(reading), reading);
    EXPECT_EQ(json(Reading<double>::of(2.5)), json::parse(R"({"value":{"_0":2.5}})"));
}

TEST(ReadingEncoding, BothKeysNeitherKeyOrAMalformedPayloadFail) {
    // The texts cover, in order, no key, both keys, an unknown key, a payload without its inner
    // object, an empty payload, a reason that is not text, and a value that is no object.
    for (const char* text : {
             R"({})",
             R"({"value":{"_0":1},"unavailable":{"_0":"x"}})",
             R"({"other":{"_0":1}})",
             R"({"value":1})",
             R"({"value":{}})",
             R"({"unavailable":{"_0":3}})",
             R"("value")",
         }) {
        EXPECT_ANY_THROW(json::parse(text).get<Reading<double>>()) << text;
    }
}

TEST(RecordEncoding, EveryRecordRoundTrips) {
    Snapshot full = Snapshot::sample({2, 3, 1}, 36);
    full.productName = "Mac mini";
    // The time has a fraction of a quarter second, which a double holds exactly, so the result can
    // be compared for equality.
    full.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000250));
    EXPECT_EQ(roundTrip(full), full);

    const Snapshot off = full.limited({});
    EXPECT_EQ(roundTrip(off), off);

    const ProcessSample withStart{7, "a", 1.5, 9, "/A.app", {{"a", 1, 2}, {"b", 0.5, 7}}, 123456789012345u};
    EXPECT_EQ(roundTrip(withStart), withStart);
    // 18446744073709551615 is 2^64 - 1. A double has 53 bits of precision, so the start time
    // survives just as long as it stays an integer.
    EXPECT_EQ(roundTrip(ProcessIdentity{-3, 18446744073709551615u}),
              (ProcessIdentity{-3, 18446744073709551615u}));

    const MemorySample memory{1, 2, 3, 4, 5, Reading<PressureLevel>::of(PressureLevel::warning)};
    EXPECT_EQ(roundTrip(memory), memory);
    // Mixes present readings, unavailable ones and an empty optional in one record, so each form
    // has to come back as itself.
    const GPUSample gpu{0.1,
                        Reading<double>::unavailable("no residencies"),
                        GPUUsageSource::driver,
                        Reading<double>::unavailable("no residencies"),
                        std::nullopt,
                        Reading<std::uint64_t>::of(42),
                        Reading<Temperature>::unavailable("no sensors")};
    EXPECT_EQ(roundTrip(gpu), gpu);
}

// The core tier is written as text but the pressure level as a number, with critical as 4. An
// absent app path or start time has no key, whereas an empty member list is still written as [].
TEST(RecordEncoding, KeysAreFieldNamesAndAbsentOptionalsAreLeftOut) {
    const CoreSample core{3, 1, CoreTier::superCore, 2, 0.25, Reading<double>::of(900)};
    EXPECT_EQ(json(core), json::parse(R"({"id":3,"group":1,"tier":"super","number":2,"usage":0.25,
                                          "frequencyMHz":{"value":{"_0":900.0}}})"));
    EXPECT_EQ(json(ProcessSample{412, "x", 0, 1}),
              json::parse(R"({"pid":412,"name":"x","cpuPercent":0.0,"memoryBytes":1,"members":[]})"));
    EXPECT_EQ(
        json(MemorySample{1, 2, 3, 4, 5, Reading<PressureLevel>::of(PressureLevel::critical)})["pressure"],
        json::parse(R"({"value":{"_0":4}})"));

    json snapshot = json(Snapshot::sample(1, 0, 0));
    EXPECT_EQ(snapshot["time"], 0.0);
    EXPECT_FALSE(snapshot.contains("productName"));
    EXPECT_EQ(json(Temperature{50, TemperatureSource::cpuCluster, 2}),
              json::parse(R"({"celsius":50.0,"source":"cpuCluster","sensorCount":2})"));
    EXPECT_EQ(json(PowerSample{1, Reading<double>::of(2), Reading<double>::unavailable("none")})["gpuWatts"],
              json::parse(R"({"unavailable":{"_0":"none"}})"));
}

// Names must match in case, so "Efficiency" is refused. Pressure 3 lies below critical's 4 yet is
// no level, so checking the range alone would let it through. A missing flag is an error even when
// its value was false.
TEST(RecordEncoding, UnknownEnumerationValuesAndMissingFieldsFail) {
    json core = json(CoreSample{0, 0, CoreTier::efficiency, 1, 0, Reading<double>::of(1)});
    core["tier"] = "Efficiency";
    EXPECT_ANY_THROW(core.get<CoreSample>());

    json memory = json(MemorySample{1, 2, 3, 4, 5, Reading<PressureLevel>::of(PressureLevel::normal)});
    memory["pressure"] = json::parse(R"({"value":{"_0":3}})");
    EXPECT_ANY_THROW(memory.get<MemorySample>());

    json list = json(ProcessList{{}, {}, true, false});
    list.erase("helperOutdated");
    EXPECT_ANY_THROW(list.get<ProcessList>());
}

// A moment before 1970 is negative, so -1500 milliseconds is written as -1.5.
TEST(RecordEncoding, SnapshotTimeIsSecondsSince1970) {
    Snapshot s = Snapshot::sample(1, 0, 0);
    s.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(-1500));
    EXPECT_EQ(json(s)["time"], -1.5);
    EXPECT_EQ(roundTrip(s), s);

    json far = json(s);
    // This is far beyond what the clock's time type can hold. Converting such a double to an
    // integer is undefined in C++, so decoding has to refuse it.
    far["time"] = 1e300;
    EXPECT_ANY_THROW(far.get<Snapshot>());
}
