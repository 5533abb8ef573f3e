/*
 * Finds numbered sysfs entries and returns them in numeric order, with the name or label text that
 * belongs to them. One strict name matcher serves both the chip search and the input search, so
 * entries with other text around or in place of the number are left out. Chips are found first,
 * and a chip's path is then what the input search takes as its directory. Missing name and label
 * files give empty strings and do not drop the entry.
 */
#include "Platform/Hwmon/Hwmon.h"

#include <algorithm>
#include <charconv>

namespace rumo::sys {

namespace {

std::optional<long> numberAfter(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // The size test demands at least one character between prefix and suffix, which front() below
    // relies on. "temp2_input" with "temp" and "_input" gives 2; "temp_input" gives nothing, as
    // does a number too large for long.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    auto digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || digits.front() == '+') {
        return std::nullopt;
    }
    return value;
}

// Adds a slash only where one is needed, and an empty directory yields the bare name, so the path
// stays relative to the root.
std::string join(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

} // namespace

std::vector<NumberedEntry> numberedEntries(const Root& root, std::string_view directory,
                                           std::string_view prefix) {
    std::vector<NumberedEntry> entries;
    for (auto& name : root.list(directory)) {
        if (auto number = numberAfter(name, prefix, "")) {
            // The number was parsed before the name is moved away, so no view into the old string
            // is used afterwards.
            entries.push_back({*number, std::move(name)});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const NumberedEntry& a, const NumberedEntry& b) { return a.number < b.number; });
    return entries;
}

std::vector<HwmonChip> hwmonChips(const Root& root, std::string_view directory) {
    std::vector<HwmonChip> chips;
    for (const auto& entry : numberedEntries(root, directory, "hwmon")) {
        HwmonChip chip;
        chip.path = join(directory, entry.name);
        chip.name = root.readLine(chip.path + "/name").value_or("");
        chips.push_back(std::move(chip));
    }
    return chips;
}

std::vector<HwmonInput> hwmonInputs(const Root& root, std::string_view chip, std::string_view kind) {
    std::vector<HwmonInput> inputs;
    for (const auto& name : root.list(chip)) {
        if (auto index = numberAfter(name, kind, "_input")) {
            HwmonInput input;
            input.index = *index;
            input.path = join(chip, name);
            input.label =
                root.readLine(join(chip, std::string(kind) + std::to_string(*index) + "_label")).value_or("");
            inputs.push_back(std::move(input));
        }
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const HwmonInput& a, const HwmonInput& b) { return a.index < b.index; });
    return inputs;
}

std::optional<double> readNumber(const Root& root, std::string_view path) {
    // Whole numbers up to 2^53 are exact as a double; larger ones may be rounded.
    if (auto value = root.readInteger(path)) {
        return static_cast<double>(*value);
    }
    return std::nullopt;
}

} // namespace rumo::sys
