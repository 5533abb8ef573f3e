/*
 * Reads per-CPU tick counts and returns them indexed by CPU id, held so that they never fall
 * between calls on the same object. Each line is parsed into four slots, the lines are placed in a
 * vector sized by the highest known id, and each slot is then raised to the largest value
 * remembered in seen_. That memory belongs to the object, so a caller must keep one reader across
 * calls for the guarantee to hold. The 32-bit form is cut from the 64-bit result.
 */
#include "Platform/Host/ProcessorTicks.h"

#include "Platform/Host/CpuLayout.h"
#include "Platform/Text/TextScan.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace rumo::sys {

namespace {

constexpr int maxCpus = 4096;

struct Line {
    int cpu;
    ProcessorTicks::Counters counters;
};

// "cpuN user nice system idle iowait irq softirq steal ..."; older kernels stop after fewer fields.
std::optional<Line> parseLine(std::string_view line) {
    // The digit test skips the total line, which has a blank after "cpu", along with every other
    // kind of line.
    if (line.size() < 4 || line.compare(0, 3, "cpu") != 0 || line[3] < '0' || line[3] > '9') {
        return std::nullopt;
    }
    const char* p = line.data() + 3;
    const char* end = line.data() + line.size();
    int cpu = 0;
    auto r = std::from_chars(p, end, cpu);
    // The id becomes a vector index and sets the vector's size, so it is bounded here.
    if (r.ec != std::errc() || cpu < 0 || cpu >= maxCpus) {
        return std::nullopt;
    }
    p = r.ptr;
    std::uint64_t field[8] = {};
    int count = 0;
    // Fields the line lacks stay 0, so a four-field line still yields valid sums.
    while (count < 8) {
        while (p < end && *p == ' ') {
            ++p;
        }
        if (p == end) {
            break;
        }
        auto f = std::from_chars(p, end, field[count]);
        if (f.ec != std::errc()) {
            return std::nullopt;
        }
        p = f.ptr;
        ++count;
    }
    if (count < 4) {
        return std::nullopt;
    }
    const auto user = field[0], nice = field[1], system = field[2], idle = field[3];
    const auto iowait = field[4], irq = field[5], softirq = field[6], steal = field[7];
    return Line{cpu, {user, system + irq + softirq + steal, idle + iowait, nice}};
}

} // namespace

std::optional<std::vector<ProcessorTicks::Counters>> ProcessorTicks::read(const Root& root) {
    auto text = root.read("proc/stat", 4 << 20);
    if (!text) {
        return std::nullopt;
    }
    std::vector<Line> lines;
    std::string_view rest = *text;
    while (!rest.empty()) {
        if (auto line = parseLine(takeLine(rest))) {
            lines.push_back(*line);
        }
    }
    if (lines.empty()) {
        return std::nullopt;
    }

    std::size_t count = 0;
    for (const auto& line : lines) {
        count = std::max(count, static_cast<std::size_t>(line.cpu) + 1);
    }
    if (auto present = root.read("sys/devices/system/cpu/present", 65536)) {
        auto ids = parseCpuList(*present);
        if (!ids.empty()) {
            count = std::max(count, static_cast<std::size_t>(ids.back()) + 1);
        }
    }

    std::vector<Counters> out(count, Counters{});
    for (const auto& line : lines) {
        out[line.cpu] = line.counters;
    }
    // Only grows: a CPU that drops out of a later reading still has its old counts when it
    // returns.
    if (seen_.size() < count) {
        seen_.resize(count, Counters{});
    }
    for (std::size_t cpu = 0; cpu < count; ++cpu) {
        for (std::size_t slot = 0; slot < 4; ++slot) {
            // If idle was 500 and now reads 498, 500 is returned. A CPU whose line has vanished
            // likewise keeps its last counts instead of dropping to zero.
            seen_[cpu][slot] = std::max(seen_[cpu][slot], out[cpu][slot]);
            out[cpu][slot] = seen_[cpu][slot];
        }
    }
    return out;
}

std::optional<std::vector<std::array<std::uint32_t, 4>>> ProcessorTicks::read32(const Root& root) {
    auto wide = read(root);
    if (!wide) {
        return std::nullopt;
    }
    std::vector<std::array<std::uint32_t, 4>> out(wide->size());
    for (std::size_t cpu = 0; cpu < wide->size(); ++cpu) {
        for (std::size_t slot = 0; slot < 4; ++slot) {
            // Keeps the low 32 bits, so 4294967301 becomes 5. The hold against falling counts
            // works on the wide values, so it does not stop this wrap.
            out[cpu][slot] = static_cast<std::uint32_t>((*wide)[cpu][slot]);
        }
    }
    return out;
}

} // namespace rumo::sys
