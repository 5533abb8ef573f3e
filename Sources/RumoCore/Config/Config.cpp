/*
 * Keeps a settings record within its rules and applies single toggles to it. normalize() repairs a
 * whole record, while setShown() and setMenuBarShows() change one list in memory and return its
 * key and new text; nothing here writes the file. The two module lists have opposite senses:
 * modules names what is shown, hidden names what is not, and shown() joins them.
 */
#include "RumoCore/Config/Config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace rumo {

namespace {

template <class T> bool holds(const std::vector<T>& list, T item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// ["memory", "processes"]: the value text of a list key.
template <class T> std::string listText(const std::vector<T>& list) {
    // Values are quoted but not escaped, so raw texts must hold no quotes or backslashes; an empty
    // list gives [].
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i > 0 ? ", \"" : "\"") + std::string(rawValue(list[i])) + "\"";
    }
    return text + "]";
}

std::filesystem::path homeDirectory() {
    // A relative HOME would put the file under whatever folder the app was started in.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the 16384-byte start; each ERANGE doubles the
    // buffer until it reaches 1 MiB.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found && found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return "/"; // no home at all: the file cannot be written, and reading it fails like a missing one
}

} // namespace

std::filesystem::path Config::fileURL() {
    return homeDirectory() / ".config/rumo/config.json5";
}

void Config::normalize() {
    // clamp alone would let NaN through, since every comparison with it is false; 0.1 becomes 0.5
    // and infinity becomes 10.
    interval = std::isnan(interval) ? 0.5 : std::clamp(interval, 0.5, 10.0);
    maxProcesses = std::clamp<std::int64_t>(maxProcesses, 3, 24);

    std::vector<ModuleID> kept;
    for (ModuleID module : modules) {
        if (isStacked(module) && !holds(kept, module)) {
            kept.push_back(module);
        }
    }
    modules = kept.empty() ? std::vector{ModuleID::cpu} : kept;

    // Walking addedModules instead of hidden fixes the order and drops repeats and anything that
    // is not an added module.
    std::vector<ModuleID> rebuilt;
    for (ModuleID added : addedModules) {
        if (holds(hidden, added)) {
            rebuilt.push_back(added);
        }
    }
    hidden = rebuilt;

    // With more than menuBarMost figures, the first ones in allCases order survive, not the first
    // in the file.
    std::vector<MenuBarMetric> metrics;
    for (MenuBarMetric metric : allCases<MenuBarMetric>()) {
        if (holds(menuBarShows, metric) && metrics.size() < menuBarMost) {
            metrics.push_back(metric);
        }
    }
    menuBarShows = metrics.empty() ? std::vector{MenuBarMetric::cpu} : metrics;
}

std::vector<ModuleID> Config::shown() const {
    std::vector<ModuleID> list = modules;
    for (ModuleID added : addedModules) {
        if (!holds(hidden, added)) {
            list.push_back(added);
        }
    }
    return list;
}

Config::Edit Config::setShown(ModuleID module, bool on) {
    if (module == ModuleID::gpu || module == ModuleID::power) {
        bool gpuHidden = module == ModuleID::gpu ? !on : holds(hidden, ModuleID::gpu);
        bool powerHidden = module == ModuleID::power ? !on : holds(hidden, ModuleID::power);
        hidden.clear();
        if (gpuHidden) {
            hidden.push_back(ModuleID::gpu);
        }
        if (powerHidden) {
            hidden.push_back(ModuleID::power);
        }
        return {"hidden", listText(hidden)};
    }

    std::vector<ModuleID> wanted = modules;
    std::erase(wanted, module);
    if (on) {
        wanted.push_back(module);
    }
    wanted.push_back(ModuleID::cpu); // cpu can never be switched off

    // Modules already shown keep the user's order and a new one goes to the end: [processes, cpu]
    // with memory turned on gives [processes, cpu, memory].
    std::vector<ModuleID> next;
    for (ModuleID old : modules) {
        if (holds(wanted, old)) {
            next.push_back(old);
        }
    }
    for (ModuleID stacked : stackedModules) {
        if (holds(wanted, stacked) && !holds(next, stacked)) {
            next.push_back(stacked);
        }
    }
    modules = next;
    return {"modules", listText(modules)};
}

Config::Edit Config::setMenuBarShows(MenuBarMetric metric, bool on) {
    std::vector<MenuBarMetric> set;
    for (MenuBarMetric m : allCases<MenuBarMetric>()) {
        if (holds(menuBarShows, m)) {
            set.push_back(m);
        }
    }
    // An addition to a full list matches neither branch, and the last remaining figure cannot be
    // removed, so the size stays within one to menuBarMost.
    if (on && set.size() < menuBarMost && !holds(set, metric)) {
        set.push_back(metric);
    } else if (!on && set.size() > 1) {
        std::erase(set, metric);
    }
    menuBarShows.clear();
    for (MenuBarMetric m : allCases<MenuBarMetric>()) {
        if (holds(set, m)) {
            menuBarShows.push_back(m);
        }
    }
    return {"menuBarShows", listText(menuBarShows)};
}

} // namespace rumo
