#pragma once
// Every user setting, as one record and as the commented JSON5 file in the user's home directory. A decoded
// file is always normalised; the single-key edits give the key and value text for an in-place rewrite.

#include "RumoCore/Config/Language.h"
#include "RumoCore/Config/MenuBarMetric.h"
#include "RumoCore/Config/PaletteID.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoCore/Model/Process.h"
#include "RumoCore/Update/UpdateMode.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rumo {

// A settings file whose values do not fit the record: a wrong type or an unknown text.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Config {
    // Fields in file order.
    std::vector<ModuleID> modules{ModuleID::cpu, ModuleID::memory, ModuleID::network, ModuleID::processes};
    std::vector<ModuleID> hidden{};
    PaletteID palette = PaletteID::sea;
    Language language = Language::automatic;
    double interval = 1.0; // seconds between samples, 0.5 ... 10
    bool motion = true;
    std::int64_t maxProcesses = 24; // 3 ... 24
    ProcessSort processSort = ProcessSort::cpu;
    bool floating = false;
    bool menuBar = true;
    std::vector<MenuBarMetric> menuBarShows{MenuBarMetric::cpu}; // one to menuBarMost
    bool resizeEdges = true;
    UpdateMode updates = UpdateMode::install;

    // The module toggles the control panel offers; cpu cannot be switched off.
    static constexpr std::array optional{ModuleID::memory, ModuleID::network, ModuleID::gpu, ModuleID::power,
                                         ModuleID::processes};
    static constexpr std::size_t menuBarMost = 3;

    // The commented default file; its values are Config{}.
    static const std::string_view templateText;

    // ".config/rumo/config.json5" under the home directory: $HOME when it is absolute, else the account's.
    static std::filesystem::path fileURL();

    // A whole file's bytes to a normalised record. An absent key keeps its default; unknown keys are
    // ignored. Throws Json5Error for a syntax fault and ConfigError for a value of the wrong type or an
    // unknown text; no partial record results.
    static Config decode(std::string_view bytes);

    // Repairs out-of-range numbers and misplaced, repeated or missing list entries.
    void normalize();

    // The modules the panel draws: modules, then gpu and power unless hidden.
    std::vector<ModuleID> shown() const;

    // A key and its new value in the file's text form, for the in-place rewrite of that key.
    struct Edit {
        std::string key;
        std::string value;
        bool operator==(const Edit&) const = default;
    };

    // Turns a module on or off (cpu stays on); returns the "modules" or "hidden" key.
    Edit setShown(ModuleID module, bool on);
    // Adds or removes a menu-bar figure within one to menuBarMost; a refused request changes nothing but
    // still returns the key and the list.
    Edit setMenuBarShows(MenuBarMetric metric, bool on);

    bool operator==(const Config&) const = default;
};

// Decoding from parsed JSON, by the same rules as Config::decode (normalised; throws ConfigError).
void from_json(const nlohmann::json& j, Config& config);

// The thirteen keys in file order, each value in the file's own form. Any JSON type that keeps insertion
// order keeps the file order.
template <class Json> void to_json(Json& j, const Config& config) {
    auto texts = [](const auto& list) {
        Json array = Json::array();
        for (auto item : list) {
            array.push_back(std::string(rawValue(item)));
        }
        return array;
    };
    j = Json::object();
    j["modules"] = texts(config.modules);
    j["hidden"] = texts(config.hidden);
    j["palette"] = std::string(rawValue(config.palette));
    j["language"] = std::string(rawValue(config.language));
    j["interval"] = config.interval;
    j["motion"] = config.motion;
    j["maxProcesses"] = config.maxProcesses;
    j["processSort"] = std::string(rawValue(config.processSort));
    j["floating"] = config.floating;
    j["menuBar"] = config.menuBar;
    j["menuBarShows"] = texts(config.menuBarShows);
    j["resizeEdges"] = config.resizeEdges;
    j["updates"] = std::string(rawValue(config.updates));
}

} // namespace rumo
