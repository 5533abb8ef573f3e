/*
 * Covers how version texts are parsed, normalised, compared and hashed, and how a version becomes
 * an archive name, with a short check of the update mode's raw texts. Trailing zeros carry no
 * meaning: parsing drops them, and the description pads the result to three parts again.
 */
#include "RumoCore/Update/AppVersion.h"
#include "RumoCore/Update/UpdateFeed.h"
#include "RumoCore/Update/UpdateMode.h"

#include <gtest/gtest.h>
#include <unordered_set>

using rumo::AppVersion;

namespace {

// Reports a bad text without ending the test, because gtest's fatal assertions work only in
// functions that return void. Version 0 stands in so that the caller can go on.
AppVersion v(std::string_view text) {
    auto version = AppVersion::parse(text);
    if (!version) {
        ADD_FAILURE() << "no version in " << text;
        return *AppVersion::parse("0");
    }
    return *version;
}

} // namespace

TEST(AppVersion, ParsesAndNormalises) {
    struct Case {
        const char* text;
        std::vector<int> parts;
        const char* description;
    };
    // Only zeros at the end go: "1.0.3" keeps its middle one, and "0.0.0" keeps a single part.
    // Leading zeros within a part are lost, so "01.002" equals 1.2.
    for (const Case& c : std::vector<Case>{
             {"v1.2", {1, 2}, "1.2.0"},
             {"1.2.0", {1, 2}, "1.2.0"},
             {"0", {0}, "0.0.0"},
             {"0.0", {0}, "0.0.0"},
             {"0.0.0", {0}, "0.0.0"},
             {"1", {1}, "1.0.0"},
             {"1.0.3", {1, 0, 3}, "1.0.3"},
             {"1.2.3.4", {1, 2, 3, 4}, "1.2.3.4"},
             {"01.002", {1, 2}, "1.2.0"},
             {"999999.0.1", {999999, 0, 1}, "999999.0.1"},
         }) {
        auto version = AppVersion::parse(c.text);
        ASSERT_TRUE(version) << c.text;
        EXPECT_EQ(version->parts(), c.parts) << c.text;
        EXPECT_EQ(version->description(), c.description) << c.text;
    }
}

TEST(AppVersion, RefusesAnythingButOneToFourShortDecimalParts) {
    // One lower-case "v" may lead, and a part has at most six digits: 999999 passes above, 1234567
    // fails here. The last text is a digit outside ASCII.
    for (const char* text :
         {"1.2.3.4.5", "1..2", "1.2.",    ".1",   "",   "v",  "vv1", "V1.2", " 1.2",     "1.2 ",
          "1.a",       "1.2b", "1234567", "1.-2", "-1", "+1", "1,2", "0x10", "1.2.3.4.", "١"}) {
        EXPECT_FALSE(AppVersion::parse(text)) << '"' << text << '"';
    }
}

TEST(AppVersion, OrdersPartByPartWithMissingPartsAsZero) {
    // Parts compare as numbers; as text, "1.10" would sort before "1.9".
    EXPECT_GT(v("1.10"), v("1.9"));
    EXPECT_LT(v("1.2"), v("1.2.1"));
    EXPECT_GT(v("2"), v("1.99.99.99"));
    EXPECT_EQ(v("1.2"), v("v1.2.0"));
    EXPECT_FALSE(v("1.2") < v("1.2.0"));
    EXPECT_FALSE(v("1.2.0") < v("1.2"));
    EXPECT_LT(v("0.9.9.9"), v("1"));
    EXPECT_NE(v("1.0.1"), v("1.1"));

    std::unordered_set<AppVersion> seen{v("1.2"), v("1.2.0.0"), v("1.2.1")};
    EXPECT_EQ(seen.size(), 2u);
}

TEST(UpdateMode, ConvertsToAndFromItsText) {
    using rumo::UpdateMode;
    EXPECT_EQ(rumo::allCases<UpdateMode>(),
              (std::array{UpdateMode::install, UpdateMode::check, UpdateMode::off}));
    EXPECT_EQ(rumo::fromRawValue<UpdateMode>("check"), UpdateMode::check);
    EXPECT_EQ(rumo::rawValue(UpdateMode::off), "off");
    EXPECT_FALSE(rumo::fromRawValue<UpdateMode>("Install"));
}

TEST(UpdateFeed, ArchiveNameUsesTheFullDescription) {
    EXPECT_EQ(rumo::UpdateFeed::archiveName(v("v1.4")), "Rumo-1.4.0-arm64.zip");
    EXPECT_EQ(rumo::UpdateFeed::archiveName(v("2.0.1.7")), "Rumo-2.0.1.7-arm64.zip");
}
