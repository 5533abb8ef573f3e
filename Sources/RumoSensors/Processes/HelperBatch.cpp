/*
 * Parses one batch of helper output, fed to take() line by line until the empty line ends it. The
 * first non-empty line settles the protocol: a valid header sets version and elapsed, anything
 * else marks the batch as legacy and is itself tried as a row. Later rows go to the CPU list until
 * a "memory" line switches the target. A reader serves one batch, since its flags are not reset.
 */
#include "RumoSensors/Processes/HelperBatch.h"

#include <charconv>

namespace rumo {

namespace {

// A whole decimal number, a sign allowed in front ('-' only when T is signed).
template <class T> std::optional<T> number(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // from_chars takes a leading '-' for signed types, so "+-5" would otherwise pass as -5.
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12x", and out-of-range values arrive as an
    // error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Pieces between single spaces; empty ones dropped.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> pieces;
    while (!line.empty()) {
        auto space = line.find(' ');
        auto piece = line.substr(0, space);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    }
    return pieces;
}

} // namespace

// Cuts at the first three spaces only, so "7 100 200 my app" gives the name "my app" and "7 100
// 200 " becomes "pid 7". A doubled space between the numbers leaves an empty field and the line is
// rejected.
std::optional<HelperRow> HelperBatchReader::row(std::string_view line) {
    std::string_view fields[3];
    for (auto& field : fields) {
        auto space = line.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt; // fewer than four pieces
        }
        field = line.substr(0, space);
        line.remove_prefix(space + 1);
    }
    auto pid = number<std::int32_t>(fields[0]);
    auto cpu = number<std::uint64_t>(fields[1]);
    auto memory = number<std::uint64_t>(fields[2]);
    if (!pid || !cpu || !memory) {
        return std::nullopt;
    }
    HelperRow row{*pid, *cpu, *memory, std::string(line)};
    if (row.name.empty()) {
        row.name = "pid " + std::to_string(*pid);
    }
    return row;
}

bool HelperBatchReader::take(std::string_view line) {
    if (line.empty()) {
        return true;
    }
    if (first_) {
        first_ = false;
        auto pieces = words(line);
        if (pieces.size() == 3 && pieces[0] == "rumo-helper") {
            if (auto version = number<int>(pieces[1]); version && *version > 1) {
                batch_.version = *version;
                batch_.elapsed = number<std::uint64_t>(pieces[2]).value_or(0);
                return false;
            }
        }
        batch_.legacy = true; // the older helper: this first line is already a row
    }
    // Below version 3 the word has no special meaning and falls through to row(), which rejects
    // it.
    if (batch_.version > 2 && line == "memory") {
        memory_ = true;
        return false;
    }
    // A line that does not parse is skipped and the batch goes on; the cap below counts each list
    // separately.
    if (auto parsed = row(line)) {
        auto& rows = memory_ ? batch_.memoryRows : batch_.cpuRows;
        if (rows.size() < rowCap) {
            rows.push_back(std::move(*parsed));
        }
    }
    return false;
}

} // namespace rumo
