/*
 * Turns sysfs CPU files into a list of CPUs, each tagged with a cluster letter that callers use to
 * group them. The id list comes from the kernel's present list, or from directory names when that
 * list is missing or malformed. Letters are then tried in stages, and the first stage that applies
 * decides for all CPUs at once, so rules are not mixed within one machine. The list parser is
 * strict: one bad part makes the whole list empty, which callers treat like a missing file.
 */
#include "Platform/Host/CpuLayout.h"

#include "Platform/Text/TextScan.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

namespace rumo::sys {

namespace {

// Caps the ids a list can name, so a range expands to at most 4096 values however large the
// numbers in the text are.
constexpr int maxCpuId = 4095;

std::optional<int> parseId(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > maxCpuId) {
        return std::nullopt;
    }
    return value;
}

std::string cpuPath(int id, std::string_view leaf) {
    return "sys/devices/system/cpu/cpu" + std::to_string(id) + "/" + std::string(leaf);
}

std::vector<int> presentCpus(const Root& root) {
    if (auto text = root.read("sys/devices/system/cpu/present", 65536)) {
        auto ids = parseCpuList(*text);
        if (!ids.empty()) {
            return ids;
        }
    }
    // No list: every cpuN directory.
    std::vector<int> ids;
    // Names such as "cpufreq" and "cpuidle" share the prefix but fail parseId, which accepts only
    // text that is a number to its last character.
    for (const auto& name : root.list("sys/devices/system/cpu")) {
        if (name.size() > 3 && name.compare(0, 3, "cpu") == 0) {
            if (auto id = parseId(std::string_view(name).substr(3))) {
                ids.push_back(*id);
            }
        }
    }
    // Sorted as numbers, because by name cpu10 would come before cpu2.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::set<int> listedCpus(const Root& root, std::string_view path) {
    auto text = root.read(path, 65536);
    if (!text) {
        return {};
    }
    auto ids = parseCpuList(*text);
    return {ids.begin(), ids.end()};
}

} // namespace

std::vector<int> parseCpuList(std::string_view text) {
    text = trimBlanks(text);
    std::set<int> ids;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view part = trimBlanks(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (part.empty()) {
            return {};
        }
        // Without a dash the part is a range of one: "8" gives first = last = 8. "3-1" and "-2"
        // both empty the whole result, the latter because nothing stands before the dash.
        auto dash = part.find('-');
        auto first = parseId(part.substr(0, dash));
        auto last = dash == std::string_view::npos ? first : parseId(part.substr(dash + 1));
        if (!first || !last || *last < *first) {
            return {};
        }
        for (int id = *first; id <= *last; ++id) {
            ids.insert(id);
        }
    }
    return {ids.begin(), ids.end()};
}

std::vector<LinuxCpu> readCpuLayout(const Root& root) {
    std::vector<LinuxCpu> cpus;
    for (int id : presentCpus(root)) {
        LinuxCpu cpu;
        cpu.id = id;
        cpu.cluster = root.readInteger(cpuPath(id, "topology/cluster_id"));
        cpu.core = root.readInteger(cpuPath(id, "topology/core_id"));
        cpus.push_back(cpu);
    }

    auto big = listedCpus(root, "sys/devices/cpu_core/cpus");
    auto little = listedCpus(root, "sys/devices/cpu_atom/cpus");
    if (!big.empty() || !little.empty()) {
        // A CPU in neither list gets no letter rather than a guessed one.
        for (auto& cpu : cpus) {
            // A CPU named in both lists becomes P, since that list is asked first.
            cpu.letter = big.count(cpu.id) ? 'P' : little.count(cpu.id) ? 'E' : 0;
        }
        return cpus;
    }

    std::vector<std::optional<long long>> capacity;
    std::set<long long> classes;
    for (const auto& cpu : cpus) {
        capacity.push_back(root.readInteger(cpuPath(cpu.id, "cpu_capacity")));
        if (capacity.back()) {
            classes.insert(*capacity.back());
        }
    }
    // One shared capacity says nothing about clusters, so that case falls through to all P. With
    // capacities 1024, 512 and 160 the CPUs become P, M and E; one without a readable capacity
    // keeps no letter.
    if (classes.size() > 1) {
        for (std::size_t i = 0; i < cpus.size(); ++i) {
            if (!capacity[i]) {
                cpus[i].letter = 0;
            } else if (*capacity[i] == *classes.rbegin()) {
                cpus[i].letter = 'P';
            } else if (*capacity[i] == *classes.begin()) {
                cpus[i].letter = 'E';
            } else {
                cpus[i].letter = 'M';
            }
        }
        return cpus;
    }

    for (auto& cpu : cpus) {
        cpu.letter = 'P';
    }
    return cpus;
}

std::vector<int> cpusOfLetter(const std::vector<LinuxCpu>& cpus, char letter) {
    std::vector<int> ids;
    for (const auto& cpu : cpus) {
        if (cpu.letter == letter) {
            ids.push_back(cpu.id);
        }
    }
    return ids;
}

} // namespace rumo::sys
