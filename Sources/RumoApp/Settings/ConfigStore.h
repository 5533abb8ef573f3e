#pragma once
// The settings file on disk: reading it into a Config, writing the commented default file when none is
// there, and changing one key in place so the user's comments and layout survive. No state of its own; the
// file is Config::fileURL() at each call. Main thread.

#include "Platform/Log/Log.h"
#include "RumoCore/Config/Config.h"

#include <cstddef>
#include <string_view>

namespace rumo::app {

struct ConfigStore {
    ConfigStore() = delete;

    // A larger file is not read (nor written by an edit): it counts as unreadable.
    static constexpr std::size_t fileLimit = 1 << 20;
    static constexpr std::string_view invalidMessage = "config.json5 is invalid, keeping previous settings: ";
    static constexpr std::string_view unreadableMessage =
        "config.json5 cannot be read, using the default settings: ";

    // The file's settings; the defaults when it cannot be read (only a regular file is, without blocking, up
    // to fileLimit), `fallback` when it does not decode. Both failures are logged, except a missing file.
    static Config load(const Config& fallback);
    // Writes Config::templateText when nothing is at the path, creating its folders; never through a link,
    // never over anything. Failures are silent: the settings in memory apply regardless.
    static void ensureFileExists();
    // Sets one top-level key to a JSON5 value text in place, or adds it before the closing brace. A file
    // that cannot be read, or whose text cannot be followed to the key, is left as it is. The file is
    // replaced whole; a link at the path stays and its target is replaced.
    static void update(std::string_view key, std::string_view value);

    // The "config" log.
    static const sys::Log& log();
};

} // namespace rumo::app
