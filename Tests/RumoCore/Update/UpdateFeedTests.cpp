/*
 * Checks how the answer of a release service becomes an installable release, or nothing. Most
 * tests start from one valid answer, change a single detail and send it through the parser as
 * text. The version comes from the tag and decides the exact archive name to look for; that
 * asset's address and optional digest must then pass their own rules. A malformed part anywhere in
 * the fields that are read refuses the whole answer, even when a matching archive is present.
 */
#include "RumoCore/Update/UpdateFeed.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using rumo::UpdateFeed;

namespace {

// Taken from the class so that the addresses below follow it if the prefix changes.
const std::string prefix(UpdateFeed::downloadPrefix);
const std::string url = prefix + "v1.4.0/Rumo-1.4.0-arm64.zip";
// Sixteen characters four times over make the 64 hex digits of a SHA-256 digest.
const std::string hex = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

json asset(std::string name, std::string address = url) {
    return {{"name", std::move(name)}, {"browser_download_url", std::move(address)}, {"size", 1234}};
}

// A plain answer for tag v1.4 with the matching archive and a few extras the parser must skip.
json answer() {
    // The signature file comes first, so the matching archive is at index 1, where later tests
    // edit it. The tag has two parts while the archive name has three, which exercises the padding
    // of the version.
    return {{"tag_name", "v1.4"},
            {"name", "Rumo 1.4"},
            {"draft", false},
            {"prerelease", false},
            {"author", {{"login", "someone"}}},
            {"assets",
             {asset("Rumo-1.4.0-arm64.zip.sig", prefix + "v1.4.0/sig"), asset("Rumo-1.4.0-arm64.zip")}}};
}

// Goes through text on purpose, so the parser sees the same kind of input as a real answer.
std::optional<rumo::ReleaseInfo> parse(const json& j) {
    return UpdateFeed::release(j.dump());
}

} // namespace

TEST(UpdateFeed, AcceptsTheMatchingArchive) {
    auto release = parse(answer());
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version.description(), "1.4.0");
    EXPECT_EQ(release->archive, url);
    EXPECT_EQ(release->sha256, std::nullopt);

    json bare = {{"tag_name", "1.4.0"}, {"assets", {asset("Rumo-1.4.0-arm64.zip")}}};
    EXPECT_TRUE(parse(bare)) << "draft and prerelease may be absent";
    bare["draft"] = nullptr;
    EXPECT_TRUE(parse(bare)) << "a null flag counts as absent";
}

TEST(UpdateFeed, RefusesAnswersThatAreNoInstallableRelease) {
    // Each case gets a fresh answer, so a change can't leak into the next one.
    auto with = [](auto change) {
        json j = answer();
        change(j);
        return j;
    };
    // Every entry breaks one thing. The cases at assets[0] and the pushed string leave the
    // matching archive intact and still expect a refusal.
    std::vector<std::pair<const char*, json>> cases{
        {"draft", with([](json& j) { j["draft"] = true; })},
        {"prerelease", with([](json& j) { j["prerelease"] = true; })},
        {"flag of the wrong type", with([](json& j) { j["draft"] = "no"; })},
        {"no tag", with([](json& j) { j.erase("tag_name"); })},
        {"null tag", with([](json& j) { j["tag_name"] = nullptr; })},
        {"tag of the wrong type", with([](json& j) { j["tag_name"] = 1.4; })},
        {"tag that is no version", with([](json& j) { j["tag_name"] = "V1.4"; })},
        {"no assets", with([](json& j) { j.erase("assets"); })},
        {"assets not a list", with([](json& j) { j["assets"] = json::object(); })},
        {"short archive name", with([](json& j) { j["assets"] = {asset("Rumo-1.4-arm64.zip")}; })},
        {"name in other case", with([](json& j) { j["assets"] = {asset("rumo-1.4.0-arm64.zip")}; })},
        {"asset without address", with([](json& j) { j["assets"][1].erase("browser_download_url"); })},
        {"another asset malformed", with([](json& j) { j["assets"][0].erase("name"); })},
        {"asset not an object", with([](json& j) { j["assets"].push_back("x"); })},
        {"digest of the wrong type", with([](json& j) { j["assets"][1]["digest"] = 5; })},
        {"top level a list", json::array({answer()})},
    };
    for (const auto& [what, j] : cases) {
        EXPECT_FALSE(parse(j)) << what;
    }
    for (const char* text : {"", "{", "not json", "{\"tag_name\": \"1.4\", assets: []}", "\xff"}) {
        EXPECT_FALSE(UpdateFeed::release(text)) << text;
    }
    // The explicit length keeps the NUL and the two characters after it. The text before the NUL
    // is a valid answer, so a parser that stopped there would wrongly accept it.
    EXPECT_FALSE(UpdateFeed::release(answer().dump() + std::string("\0{}", 3))) << "text after a NUL byte";
}

TEST(UpdateFeed, TakesTheFirstMatchingAsset) {
    json j = answer();
    // The second asset has the same name and a valid address of its own, so only the order
    // decides.
    j["assets"].push_back(asset("Rumo-1.4.0-arm64.zip", prefix + "v1.4.0/second.zip"));
    EXPECT_EQ(parse(j)->archive, url);
}

TEST(UpdateFeed, DigestsAreCheckedWhenTheyNameSha256) {
    // Writes to the matching archive at index 1 and returns the parsed release; null stands for a
    // digest that is present but empty.
    auto withDigest = [](json digest) {
        json j = answer();
        j["assets"][1]["digest"] = std::move(digest);
        return parse(j);
    };
    std::string upper = hex;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);

    EXPECT_EQ(withDigest("sha256:" + hex)->sha256, hex);
    EXPECT_EQ(withDigest("SHA256:" + upper)->sha256, hex) << "stored lower-cased";
    // An unknown algorithm leaves the release acceptable without a checksum, whereas a malformed
    // SHA-256 digest refuses it altogether.
    EXPECT_EQ(withDigest("sha512:abc")->sha256, std::nullopt) << "another algorithm is no checksum";
    EXPECT_EQ(withDigest(nullptr)->sha256, std::nullopt);
    EXPECT_FALSE(withDigest("sha256:" + hex.substr(1))) << "63 digits";
    EXPECT_FALSE(withDigest("sha256:" + hex + "0")) << "65 digits";
    EXPECT_FALSE(withDigest("sha256:" + hex.substr(1) + "g")) << "a character that is not hex";
    // The space and 63 digits make up 64 characters, so a check of the length alone would pass.
    EXPECT_FALSE(withDigest("sha256: " + hex.substr(1)));
    EXPECT_FALSE(withDigest("sha256:"));
}

TEST(UpdateFeed, ArchivesMustLieStrictlyBelowTheDownloadPrefix) {
    // One segment below the prefix is enough, a complete percent escape is fine, and two dots are
    // allowed as part of a longer name because they aren't a path step there.
    for (const std::string& address : {
             url,
             prefix + "v1.4.0",
             prefix + "v1.4.0/Rumo%201.4.zip",
             prefix + "v1.4.0/..Rumo-1.4.0-arm64.zip",
         }) {
        EXPECT_TRUE(UpdateFeed::isDownloadAddress(address)) << address;
    }
    // Starting with the prefix isn't enough, since dot segments can lead out of it again. They are
    // refused in plain and percent-encoded form, as are encoded slashes and backslashes, because a
    // later decoder would treat them as path separators. Also refused are broken escapes, queries,
    // fragments, empty segments, spaces, control characters and bytes outside ASCII.
    for (const std::string& address : {
             std::string("https://example.com/v1.4.0/Rumo-1.4.0-arm64.zip"),
             std::string("http://github.com/rumo-dev/rumo/releases/download/v1.4.0/Rumo-1.4.0-arm64.zip"),
             std::string("https://github.com/rumo-dev/rumo/releases/downloads/v1.4.0/x.zip"),
             std::string("https://github.com/rumo-dev/rumo-fork/releases/download/v1.4.0/x.zip"),
             prefix + "../../../other/rumo/releases/download/v1.4.0/x.zip",
             prefix + "v1.4.0/../../x.zip",
             prefix + "v1.4.0/./x.zip",
             prefix + "..",
             prefix + "%2e%2e/%2E%2e/x.zip",
             prefix + ".%2E/x.zip",
             prefix + "v1.4.0%2f..%2fx.zip",
             prefix + "..\\..\\x.zip",
             prefix + "v1.4.0%5c..%5cx.zip",
             prefix + "v1.4.0/Rumo 1.4.zip",
             prefix + "v1.4.0/%zz.zip",
             prefix + "v1.4.0/x.zip%4",
             prefix + "v1.4.0/x#a#b",
             prefix,
             prefix + "?x=1",
             prefix + "#frag",
             prefix + "v1.4.0/Rumo-1.4.0-arm64.zip?raw=1",
             prefix + "v1.4.0/Rumo-1.4.0-arm64.zip#frag",
             prefix + "v1.4.0/",
             prefix + "v1.4.0//Rumo-1.4.0-arm64.zip",
             prefix + "/v1.4.0/Rumo-1.4.0-arm64.zip",
             prefix + "v1.4.0/\xc3\xa9.zip",
             prefix + "v1.4.0/x\n.zip",
         }) {
        EXPECT_FALSE(UpdateFeed::isDownloadAddress(address)) << address;
    }

    json j = answer();
    // The asset's name still matches, so the refusal comes from the address alone and shows that
    // release() applies the address rule itself.
    j["assets"][1]["browser_download_url"] = prefix + "v1.4.0/%2e%2e/%2e%2e/%2e%2e/evil/Rumo-1.4.0-arm64.zip";
    EXPECT_FALSE(parse(j));
    j["assets"][1]["browser_download_url"] = "https://example.com/Rumo-1.4.0-arm64.zip";
    EXPECT_FALSE(parse(j));
}

TEST(UpdateFeed, SignerNamesTheMakersIdentity) {
    EXPECT_EQ(UpdateFeed::signer("ABCDE23456"), "identity \"ABCDE23456\"");
    // Only the endings are fixed here, since tags and file names are appended directly to the
    // prefix and need its final slash.
    EXPECT_TRUE(UpdateFeed::latest.ends_with("/releases/latest"));
    EXPECT_TRUE(UpdateFeed::downloadPrefix.ends_with("/releases/download/"));
}
