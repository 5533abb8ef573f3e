// Any bytes through the JSON5 reader, the settings decoder, the single-key edits, the in-place rewrite of
// one key and the release feed.
// Besides crashes and leaks it checks what must hold for every input, and aborts when it does not.

#include "RumoCore/Config/Config.h"
#include "RumoCore/Config/ConfigRewrite.h"
#include "RumoCore/Json5/Json5.h"
#include "RumoCore/Update/UpdateFeed.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace rumo;

namespace {

// Aborting makes the fuzzer record the input as failing, and unlike assert the check stays in
// builds that define NDEBUG.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Counts each element over the whole list, which is quadratic but needs nothing beyond equality.
// An empty list passes.
template <class T> bool unique(const std::vector<T>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::count(list.begin(), list.end(), list[i]) != 1) {
            return false;
        }
    }
    return true;
}

// Holds for a freshly decoded Config and again after each edit, so the setters have to leave the
// same normal form as decoding. The bounds are written so that a NaN interval fails them as well.
void checkNormal(const Config& c) {
    require(c.interval >= 0.5 && c.interval <= 10, "interval in range");
    require(c.maxProcesses >= 3 && c.maxProcesses <= 24, "maxProcesses in range");
    require(!c.modules.empty() && unique(c.modules) &&
                std::all_of(c.modules.begin(), c.modules.end(), isStacked),
            "modules stacked and distinct");
    // Sorted together with unique means strictly ascending, so a given set of hidden modules has
    // one representation and == can compare configs.
    require(c.hidden.size() <= 2 && unique(c.hidden) && std::is_sorted(c.hidden.begin(), c.hidden.end()) &&
                std::none_of(c.hidden.begin(), c.hidden.end(), isStacked),
            "hidden holds only gpu, power");
    require(!c.menuBarShows.empty() && c.menuBarShows.size() <= Config::menuBarMost &&
                unique(c.menuBarShows) && std::is_sorted(c.menuBarShows.begin(), c.menuBarShows.end()),
            "menuBarShows one to three in case order");
    // A second pass must change nothing; this catches one rule of normalize undoing or feeding
    // another.
    Config again = c;
    again.normalize();
    require(again == c, "normalising is idempotent");
}

// The value text of an edit must read back, through the file's own reader, as the edited list.
void checkEdit(const Config::Edit& edit, const Config& edited) {
    // The key goes in unquoted, so it must be a valid JSON5 identifier. Nothing is caught here: an
    // edit whose text the decoder refuses ends the run just as a failed check does.
    Config reread = Config::decode("{" + edit.key + ": " + edit.value + "}");
    if (edit.key == "modules") {
        require(reread.modules == edited.modules, "modules edit reads back");
    } else if (edit.key == "hidden") {
        require(reread.hidden == edited.hidden, "hidden edit reads back");
    } else {
        // The last branch also rejects an edit that names any key other than these three.
        require(edit.key == "menuBarShows" && reread.menuBarShows == edited.menuBarShows,
                "menuBarShows edit reads back");
    }
}

void fuzzJson5(std::string_view text) {
    nlohmann::json value;
    try {
        value = Json5::parse(text);
    } catch (const Json5Error& error) {
        require(error.line() >= 1 && error.column() >= 1, "error position is 1-based");
        return;
    }
    // Strings are valid UTF-8 (dump throws otherwise), and plain JSON output reads back the same.
    std::string dumped = value.dump();
    // Comparing text is stricter than comparing values: nlohmann::json holds 1 and 1.0 equal,
    // while their dumps differ.
    require(Json5::parse(dumped).dump() == dumped, "JSON output reads back unchanged");
}

void fuzzConfig(std::string_view text, std::uint8_t choices) {
    Config config;
    try {
        // The two caught types are the accepted ways to refuse input. Any other exception escapes
        // and fails the run.
        config = Config::decode(text);
    } catch (const Json5Error&) {
        return;
    } catch (const ConfigError&) {
        return;
    }
    checkNormal(config);
    require(Config::decode(nlohmann::json(config).dump()) == config, "encoding reads back");

    // One byte drives both edits: its remainder by 6 picks the module, the next base-6 digit the
    // metric, and the top bit says on or off. For 200 that is module 2 (200 % 6), metric 3 (33 %
    // 6) and on. Both case lists need at least six entries for these indexes.
    auto module = allCases<ModuleID>()[choices % 6];
    auto metric = allCases<MenuBarMetric>()[(choices / 6) % 6];
    bool on = choices & 0x80;
    Config edited = config;
    // `edited` is bound by reference, so checkEdit sees it after setShown has changed it, whatever
    // the order in which the arguments are evaluated.
    checkEdit(edited.setShown(module, on), edited);
    checkNormal(edited);
    // After an edit of a stacked module, cpu must be in the list, even when the edit was to switch
    // cpu itself off. For other modules this check asks nothing.
    require(std::find(edited.modules.begin(), edited.modules.end(), ModuleID::cpu) != edited.modules.end() ||
                !isStacked(module),
            "cpu stays on");
    // Works on the result of the first edit, so the two setters are also tested in sequence.
    checkEdit(edited.setMenuBarShows(metric, on), edited);
    checkNormal(edited);
}

// Any text the reader takes as an object can have a key set in place; it reads back with that key's new
// value and every other key as it was.
void fuzzRewrite(std::string_view text, std::uint8_t choice) {
    // The values are JSON5 source text, not decoded values. The last one uses syntax that plain
    // JSON lacks, an unquoted key and single quotes, so the rewrite has to carry it through as
    // written.
    static constexpr std::pair<const char*, const char*> edits[] = {{"interval", "2"},
                                                                    {"modules", R"(["memory", "cpu"])"},
                                                                    {"palette", "\"warm\""},
                                                                    {"menuBar", "false"},
                                                                    {"futureKey", "{a: [1, 'x']}"}};
    nlohmann::json before;
    try {
        before = Json5::parse(text);
    } catch (const Json5Error&) {
        return;
    }
    auto [key, value] = edits[choice % std::size(edits)];
    // Called before the object check so that it also runs on arrays, strings and numbers, where it
    // must return nothing.
    auto after = rewriteKey(text, key, value);
    if (!before.is_object()) {
        require(!after, "only an object is edited");
        return;
    }
    require(after.has_value(), "an object the reader takes can be edited");
    nlohmann::json reread;
    try {
        reread = Json5::parse(*after);
    } catch (const Json5Error&) {
        // require aborts here, so the code below runs only with `reread` filled.
        require(false, "the edited text reads");
    }
    require(reread.contains(key) && reread[key] == Json5::parse(value), "the key reads back as set");
    // Erasing an absent key does nothing, so this comparison serves both a key that was replaced
    // and one that was newly added.
    before.erase(key);
    reread.erase(key);
    require(before.dump() == reread.dump(), "no other key changes");
}

// Text that yields no release passes; the checks bind only what the feed parser accepts.
void fuzzFeed(std::string_view text) {
    auto release = UpdateFeed::release(text);
    if (release) {
        require(UpdateFeed::isDownloadAddress(release->archive), "archive below the download prefix");
        // A missing digest is allowed. For one that is present, only the length is checked here,
        // not the characters.
        require(!release->sha256 || release->sha256->size() == 64, "digest of 64 digits");
    }
}

} // namespace

// The bytes that select the edits, the last for fuzzConfig and the first for fuzzRewrite, remain
// part of the text. Empty input has neither, so both choices become 0 instead of reading out of
// bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzJson5(text);
    fuzzConfig(text, size > 0 ? data[size - 1] : 0);
    fuzzRewrite(text, size > 0 ? data[0] : 0);
    fuzzFeed(text);
    return 0;
}
