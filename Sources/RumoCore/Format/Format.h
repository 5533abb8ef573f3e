#pragma once
// Readings become figure texts only here. Every text is the same whatever the user's locale: a point as the
// decimal separator, no grouping. A value that is not a number counts as 0; an infinity that no cap catches
// is written "inf" (or "-inf"), as printf writes it. No formatter ever converts a double to an integer
// type, so none can stop the program.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace rumo {

struct Format {
    // A figure with its units kept apart, so the caller decides how to draw them.
    struct Quantity {
        std::string number;    // "12", "1.5"
        std::string unit;      // "KB/s", "MB/s", "GB/s", "%", "W"
        std::string shortUnit; // "K", "M", "G", "%", "W"

        std::string text() const { return number + " " + unit; }     // 12 KB/s
        std::string shortText() const { return number + shortUnit; } // 12K

        bool operator==(const Quantity&) const = default;
    };

    Format() = delete;

    // Whole percent of a fraction, capped at "999"; "0" for 0 or less. No sign.
    static std::string percent(double fraction);
    // The fraction clamped to 0...1 as a percent, "0" to "100".
    static Quantity share(double fraction);
    // A process's share of the whole machine: one decimal below 9.95, else whole; 0...100.
    static std::string processShare(double percentOfOneCore, int cores);
    // Bytes per second in KB/s, MB/s or GB/s (powers of ten), one decimal above KB/s.
    static Quantity rate(double bytesPerSecond);
    // As rate, with the MB/s and GB/s numbers compact (no decimal from 99.95 up).
    static Quantity compactRate(double bytesPerSecond);
    // GiB with one decimal.
    static std::string gigabytes(std::uint64_t bytes);
    // GiB, whole when exact: "16", "15.5".
    static std::string gigabytesCompact(std::uint64_t bytes);
    // "512M" below 1000 MiB, else "1.2G".
    static std::string processMemory(std::uint64_t bytes);
    // MHz as GHz with two decimals; no unit.
    static std::string gigahertz(double mhz);
    // Whole degrees and "°".
    static std::string degrees(double celsius);
    // One decimal, at least 0; no unit.
    static std::string watts(double watts);
    // Whole watts, at least 0; no unit.
    static std::string wattsRounded(double watts);
    // Compact watts, at least 0, unit "W".
    static Quantity compactWatts(double watts);

private:
    // One decimal below 99.95, else whole.
    static std::string compact(double value);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Format::Quantity, number, unit, shortUnit)

} // namespace rumo
