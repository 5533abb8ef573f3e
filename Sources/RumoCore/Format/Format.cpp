/*
 * Turns raw readings into short figure texts. The public formatters first neutralise NaN and,
 * where needed, negative or excessive values, then scale to the unit and hand over to one of two
 * writers: fixed decimals or whole numbers. Thresholds are placed where rounding would otherwise
 * produce an extra digit, so the choice of unit or precision is made before the text exists.
 */
#include "RumoCore/Format/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace rumo {

namespace {

// NaN counts as 0 everywhere; infinities pass through to be written as "inf".
double number(double x) {
    return std::isnan(x) ? 0 : x;
}

// At least 0, without keeping a negative zero's sign.
double nonNegative(double x) {
    return x > 0 ? x : 0;
}

double clamp(double x, double low, double high) {
    x = number(x);
    return x < low ? low : (x > high ? high : x);
}

std::string fixedText(double x, int decimals) {
    x = number(x);
    if (std::isinf(x)) {
        return x > 0 ? "inf" : "-inf";
    }
    // Wide enough for the longest double in fixed notation (309 digits before the point).
    std::array<char, 400> buffer{};
    // to_chars ignores the locale, which keeps the point as the decimal separator.
    auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
    if (error != std::errc{}) {
        return "0";
    }
    std::string text(buffer.data(), end);
    // "-0.0" is a zero; it carries no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// Rounded half away from zero (std::round), digits only; no sign for 0.
std::string wholeText(double x) {
    x = number(x);
    if (std::isinf(x)) {
        return x > 0 ? "inf" : "-inf";
    }
    // Rounding first settles the ties: 2.5 becomes 3, where to_chars with no decimals would write
    // the even 2.
    double rounded = std::round(x);
    return rounded == 0 ? "0" : fixedText(rounded, 0);
}

constexpr double gib = 1073741824.0;
constexpr double mib = 1048576.0;

} // namespace

std::string Format::percent(double fraction) {
    fraction = number(fraction);
    if (fraction <= 0) {
        return "0";
    }
    // The cap applies before scaling, so an infinite fraction also ends as 9.99 * 100, "999".
    return wholeText(std::min(fraction, 9.99) * 100);
}

Format::Quantity Format::share(double fraction) {
    return {percent(clamp(fraction, 0, 1)), "%", "%"};
}

std::string Format::processShare(double percentOfOneCore, int cores) {
    // A core count below 1 is taken as 1, which avoids dividing by zero. 250 percent of one core
    // on 8 cores is 31.25, written "31".
    double v = clamp(number(percentOfOneCore) / std::max(cores, 1), 0, 100);
    return v < 9.95 ? fixedText(v, 1) : wholeText(v);
}

namespace {

// The rate steps switch where the lower unit would round up to 1000.
template <class Number> Format::Quantity rateQuantity(double x, Number numberText) {
    x = nonNegative(number(x));
    // 999,499 bytes per second is "999" KB/s, but 999,500 would round to 1000, so it is written as
    // 0.9995 MB/s, which reads "1.0".
    if (x >= 999'500'000) {
        return {numberText(x / 1e9), "GB/s", "G"};
    }
    if (x >= 999'500) {
        return {numberText(x / 1e6), "MB/s", "M"};
    }
    return {wholeText(x / 1000), "KB/s", "K"};
}

} // namespace

Format::Quantity Format::rate(double bytesPerSecond) {
    return rateQuantity(bytesPerSecond, [](double v) { return fixedText(v, 1); });
}

Format::Quantity Format::compactRate(double bytesPerSecond) {
    return rateQuantity(bytesPerSecond, [](double v) { return compact(v); });
}

std::string Format::gigabytes(std::uint64_t bytes) {
    return fixedText(static_cast<double>(bytes) / gib, 1);
}

std::string Format::gigabytesCompact(std::uint64_t bytes) {
    double g = static_cast<double>(bytes) / gib;
    // Only an exact multiple drops the decimal: one byte more than 16 GiB reads "16.0", not "16".
    return g == std::floor(g) ? wholeText(g) : fixedText(g, 1);
}

std::string Format::processMemory(std::uint64_t bytes) {
    double m = static_cast<double>(bytes) / mib;
    // The switch comes at 1000 rather than 1024 MiB, yet the division is by 1024, so 1000 MiB
    // reads "1.0G".
    return m >= 1000 ? fixedText(m / 1024, 1) + "G" : wholeText(m) + "M";
}

std::string Format::gigahertz(double mhz) {
    return fixedText(number(mhz) / 1000, 2);
}

std::string Format::degrees(double celsius) {
    return wholeText(celsius) + "\u00B0";
}

std::string Format::watts(double watts) {
    return fixedText(nonNegative(number(watts)), 1);
}

std::string Format::wattsRounded(double watts) {
    return wholeText(nonNegative(number(watts)));
}

Format::Quantity Format::compactWatts(double watts) {
    return {compact(nonNegative(number(watts))), "W", "W"};
}

std::string Format::compact(double value) {
    value = number(value);
    // From 99.95 one decimal would give "100.0", so the whole form takes over with "100".
    return value < 99.95 ? fixedText(value, 1) : wholeText(value);
}

} // namespace rumo
