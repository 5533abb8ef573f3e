/*
 * Writes registry properties into a text report, either those with a given prefix across the
 * device tree or the names of all properties of one entry. The prefix listing collects a node's
 * matches, sorts them with numeric_compare and tries each as a frequency table, with its leading
 * bytes in hex beside the result. Fixed limits bound the nodes, properties, bytes and names
 * written, and what is left out is counted or marked.
 */
#include "CRumoSys/cpu/RegistryListing.h"

#include "CRumoSys/cpu/FrequencyTables.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace rumo::crumo {

namespace {
constexpr int writtenNodes = 8;
constexpr std::size_t writtenProperties = 48;
constexpr std::size_t hexBytes = 32;
constexpr std::size_t listedNames = 160;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

// Orders names as strcmp would, except that digit runs compare by value, so "voltage-states9-sram"
// comes before "voltage-states10-sram". The sign of the result is what counts, not its size.
int numeric_compare(const char* a, const char* b) {
    const char* p = a;
    const char* q = b;
    while (*p && *q) {
        if (isDigit(*p) && isDigit(*q)) {
            // Leading zeros go, but the last digit stays, so "00" still compares as the number 0.
            while (*p == '0' && isDigit(p[1])) {
                ++p;
            }
            while (*q == '0' && isDigit(q[1])) {
                ++q;
            }
            const char* pe = p;
            const char* qe = q;
            while (isDigit(*pe)) {
                ++pe;
            }
            while (isDigit(*qe)) {
                ++qe;
            }
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // order digit by digit. Nothing is converted, so no run is too long.
            if (pe - p != qe - q) {
                return pe - p < qe - q ? -1 : 1;
            }
            if (int c = std::strncmp(p, q, static_cast<std::size_t>(pe - p)); c != 0) {
                return c;
            }
            p = pe;
            q = qe;
            continue;
        }
        if (*p != *q) {
            return static_cast<unsigned char>(*p) < static_cast<unsigned char>(*q) ? -1 : 1;
        }
        ++p;
        ++q;
    }
    // One name is a prefix of the other here, leading zeros aside, and the shorter goes first.
    if (*p || *q) {
        return *p ? 1 : -1;
    }
    // Names that differ only in leading zeros, such as "a07" and "a7", still get a fixed order; 0
    // means identical.
    return std::strcmp(a, b);
}

int describe_properties(sys::ReportWriter& report, const sys::Registry& registry, const char* prefix) {
    report.append("properties named %s* in the device tree:\n", prefix);
    const std::size_t prefixLength = std::strlen(prefix);
    int written = 0;
    int counted = 0;
    registry.walk(sys::deviceTreePlane, [&](sys::Registry::Entry entry) {
        // Holds pointers into the registry's own pairs, so they are used only within this visit.
        std::vector<const std::pair<std::string, sys::RegistryValue>*> matches;
        for (const auto& property : registry.properties(entry)) {
            if (property.first.compare(0, prefixLength, prefix) == 0) {
                matches.push_back(&property);
            }
        }
        if (matches.empty()) {
            return;
        }
        // Past the limit, nodes are only counted: with 11 matching nodes, 8 are written, the last
        // line says 3 more, and 8 is returned.
        if (written >= writtenNodes) {
            ++counted;
            return;
        }
        ++written;
        std::stable_sort(matches.begin(), matches.end(), [](const auto* x, const auto* y) {
            return numeric_compare(x->first.c_str(), y->first.c_str()) < 0;
        });
        report.append(" node %s\n", registry.name(entry).c_str());
        for (std::size_t i = 0; i < matches.size() && i < writtenProperties; ++i) {
            const auto& [name, value] = *matches[i];
            auto bytes = value.bytes();
            if (!bytes) {
                report.append("  %s: not bytes\n", name.c_str());
                continue;
            }
            report.append("  %s: %ld bytes, ", name.c_str(), static_cast<long>(bytes->size()));
            double mhz[maxFrequencies];
            int count = frequencies_from(&value, mhz);
            // The range shows the first and last steps in stored order, which are the lowest and
            // highest only if the table ascends.
            if (count > 0) {
                report.append("reads as %d steps %.0f-%.0f MHz,", count, mhz[0], mhz[count - 1]);
            } else {
                report.append("does not read as frequencies,");
            }
            // Groups of 4 bytes show each 8-byte entry as two groups, the frequency first, so 32
            // bytes cover four entries.
            for (std::size_t b = 0; b < bytes->size() && b < hexBytes; ++b) {
                report.append("%s%02x", b % 4 == 0 ? " " : "", static_cast<unsigned char>((*bytes)[b]));
            }
            report.append("%s\n", bytes->size() > hexBytes ? " ..." : "");
        }
        if (matches.size() > writtenProperties) {
            report.append("  and %ld more\n", static_cast<long>(matches.size() - writtenProperties));
        }
    });
    if (written == 0) {
        report.append(" none\n");
    } else if (counted > 0) {
        report.append(" and %d more nodes\n", counted);
    }
    return written;
}

void describe_names(sys::ReportWriter& report, const sys::Registry& registry, sys::Registry::Entry entry) {
    report.append("all properties of %s (bytes):", registry.name(entry).c_str());
    const auto& properties = registry.properties(entry);
    std::size_t shown = 0;
    for (const auto& [name, value] : properties) {
        if (shown == listedNames) {
            break;
        }
        ++shown;
        if (auto bytes = value.bytes()) {
            report.append(" %s(%ld)", name.c_str(), static_cast<long>(bytes->size()));
        } else {
            report.append(" %s", name.c_str());
        }
    }
    // With 163 properties, 160 are listed and this adds "and 3 more".
    if (properties.size() > shown) {
        report.append(" and %d more", static_cast<int>(properties.size() - shown));
    }
    report.append("\n");
}

} // namespace rumo::crumo
