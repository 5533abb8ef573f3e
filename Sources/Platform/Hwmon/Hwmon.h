#pragma once
// sysfs naming shared by the sensor stand-ins: numbered entries ("hwmon3", "temp2_input") in numeric order,
// and the temperature inputs of a hwmon chip.

#include "Platform/Root.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::sys {

struct NumberedEntry {
    long number = 0;
    std::string name;
};

// Entries of `directory` named `prefix` followed by digits only, by ascending number (hwmon10 after hwmon9).
std::vector<NumberedEntry> numberedEntries(const Root& root, std::string_view directory,
                                           std::string_view prefix);

struct HwmonChip {
    std::string path; // relative to the root, e.g. "sys/class/hwmon/hwmon2"
    std::string name; // its "name" file, empty when missing
};

// The hwmon chips below `directory` ("sys/class/hwmon", or a device's "hwmon" folder), by index.
std::vector<HwmonChip> hwmonChips(const Root& root, std::string_view directory);

struct HwmonInput {
    long index = 0;    // N of tempN_input
    std::string path;  // the input file
    std::string label; // tempN_label, empty when missing
};

// The chip's `kind`N_input files ("temp", "power", "energy"), by index.
std::vector<HwmonInput> hwmonInputs(const Root& root, std::string_view chip, std::string_view kind);

// A file holding one whole number, as a double; nothing when it is missing or holds anything else.
std::optional<double> readNumber(const Root& root, std::string_view path);

} // namespace rumo::sys
