/*
 * Tests the texts that Format makes from raw numbers: shares, rates, memory, frequencies,
 * temperatures and power. Most cases sit on the edges, where rounding would spill into the next
 * unit or add a digit, or feed in negative, infinite and NaN values. The last test repeats a few
 * of them under a locale with a decimal comma, which CommaLocale sets for the whole process and
 * takes back when it is destroyed.
 */
#include "RumoCore/Format/Format.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

using rumo::Format;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t mib = 1048576;
constexpr std::uint64_t gib = 1073741824;

struct Case {
    std::string got;
    std::string want;
};

void expectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index is the only hint to the failing case, so it counts from 0 in the order of the
        // list.
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    }
}

Format::Quantity q(std::string number, std::string unit, std::string shortUnit) {
    return {std::move(number), std::move(unit), std::move(shortUnit)};
}

} // namespace

// The input is a fraction: 0.005 is 0.5 percent and rounds up to 1. Results stop at 999, which
// keeps them to three digits, and NaN and negative input read as 0.
TEST(Format, PercentRoundsHalvesAwayFromZeroAndCaps) {
    expectAll({
        {Format::percent(0), "0"},
        {Format::percent(-0.3), "0"},
        {Format::percent(0.004), "0"},
        {Format::percent(0.005), "1"},
        {Format::percent(0.015), "2"},
        {Format::percent(0.5), "50"},
        {Format::percent(1), "100"},
        {Format::percent(12), "999"},
        {Format::percent(infinity), "999"},
        {Format::percent(-infinity), "0"},
        {Format::percent(notANumber), "0"},
    });
}

TEST(Format, ShareClampsToOneHundred) {
    EXPECT_EQ(Format::share(1.7), q("100", "%", "%"));
    EXPECT_EQ(Format::share(-1), q("0", "%", "%"));
    EXPECT_EQ(Format::share(notANumber), q("0", "%", "%"));
    // 42.5 percent rounds up to 43.
    EXPECT_EQ(Format::share(0.425), q("43", "%", "%"));
}

// The first number is divided by the second, and a divisor of 0 or less counts as 1. 95 over 10
// gives 9.5, but 99.5 over 10 is 9.95, which one decimal would turn into 10.0, so it is written as
// 10. 1500 over 8 is 187.5 and stops at 100.
TEST(Format, ProcessShareSwitchesToWholeAtNineNinetyFive) {
    expectAll({
        {Format::processShare(250, 10), "25"},
        {Format::processShare(95, 10), "9.5"},
        {Format::processShare(99.5, 10), "10"},
        {Format::processShare(50, 0), "50"},
        {Format::processShare(50, -4), "50"},
        {Format::processShare(1500, 8), "100"},
        {Format::processShare(-3, 2), "0.0"},
        {Format::processShare(notANumber, 4), "0.0"},
        {Format::processShare(infinity, 4), "100"},
    });
}

TEST(Format, RateStepsSwitchWhereTheLowerUnitWouldReachOneThousand) {
    EXPECT_EQ(Format::rate(999'499), q("999", "KB/s", "K"));
    // 999.5 KB would round to 1000, so the step to MB comes here and not at a full million.
    EXPECT_EQ(Format::rate(999'500), q("1.0", "MB/s", "M"));
    EXPECT_EQ(Format::rate(1'500'000'000), q("1.5", "GB/s", "G"));
    // MB and GB have one decimal whatever their size; compactRate gives 150 for the same input.
    EXPECT_EQ(Format::rate(150'000'000), q("150.0", "MB/s", "M"));
    EXPECT_EQ(Format::rate(500), q("1", "KB/s", "K"));
    EXPECT_EQ(Format::rate(0), q("0", "KB/s", "K"));
    EXPECT_EQ(Format::rate(-5), q("0", "KB/s", "K"));
    EXPECT_EQ(Format::rate(notANumber), q("0", "KB/s", "K"));
    EXPECT_EQ(Format::rate(infinity), q("inf", "GB/s", "G"));
}

TEST(Format, CompactRateDropsTheDecimalFromNinetyNineNinetyFive) {
    EXPECT_EQ(Format::compactRate(150'000'000), q("150", "MB/s", "M"));
    EXPECT_EQ(Format::compactRate(12'340'000), q("12.3", "MB/s", "M"));
    // 999.5 MB would round to 1000 without a decimal, so it moves on to 1.0 GB.
    EXPECT_EQ(Format::compactRate(999'500'000), q("1.0", "GB/s", "G"));
    EXPECT_EQ(Format::compactRate(99'940'000), q("99.9", "MB/s", "M"));
    EXPECT_EQ(Format::compactRate(99'950'000), q("100", "MB/s", "M"));
    EXPECT_EQ(Format::compactRate(1234e9), q("1234", "GB/s", "G"));
    EXPECT_EQ(Format::compactRate(infinity), q("inf", "GB/s", "G"));
    // A huge figure is written out in digits, never cast to an integer type.
    auto huge = Format::compactRate(1e300).number;
    // 1e300 bytes are 1e291 GB, a one and 291 more places, far beyond a 64-bit integer.
    EXPECT_EQ(huge.size(), 292u);
    EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos);
}

// The units are powers of 1024, but M gives way to G at 1000 MiB: 999.5 MiB still rounds to 1000M,
// and 1000 MiB is 0.98 GiB, written 1.0G. A quarter GiB reads 0.2, so this exact tie goes to the
// even digit, not away from zero as in percent.
TEST(Format, MemoryFigures) {
    expectAll({
        {Format::processMemory(512 * mib), "512M"},
        {Format::processMemory(999 * mib + mib / 2), "1000M"},
        {Format::processMemory(1000 * mib), "1.0G"},
        {Format::processMemory(1536 * mib), "1.5G"},
        {Format::processMemory(0), "0M"},
        {Format::gigabytesCompact(16 * gib), "16"},
        {Format::gigabytesCompact(15 * gib + gib / 2), "15.5"},
        {Format::gigabytesCompact(UINT64_MAX), "17179869184"},
        {Format::gigabytes(16 * gib), "16.0"},
        {Format::gigabytes(gib / 4), "0.2"},
    });
}

// Values that round to zero lose their minus sign, so -0.4 degrees reads 0 and -0.001 reads 0.00.
// Degrees can be negative, and -2.5 rounds away from zero to -3; power cannot, and stops at 0.
TEST(Format, FrequencyTemperatureAndPower) {
    expectAll({
        {Format::gigahertz(3228), "3.23"},
        {Format::gigahertz(600), "0.60"},
        {Format::gigahertz(-0.001), "0.00"},
        {Format::degrees(45.5), "46\u00B0"},
        {Format::degrees(45.4), "45\u00B0"},
        {Format::degrees(-0.4), "0\u00B0"},
        {Format::degrees(-2.5), "-3\u00B0"},
        {Format::degrees(notANumber), "0\u00B0"},
        {Format::degrees(infinity), "inf\u00B0"},
        {Format::degrees(-infinity), "-inf\u00B0"},
        {Format::degrees(1e20), "100000000000000000000\u00B0"},
        {Format::watts(-2), "0.0"},
        {Format::watts(-0.0), "0.0"},
        {Format::watts(notANumber), "0.0"},
        {Format::watts(12.34), "12.3"},
        {Format::wattsRounded(7.5), "8"},
        {Format::wattsRounded(notANumber), "0"},
        {Format::wattsRounded(-7.5), "0"},
    });
    EXPECT_EQ(Format::compactWatts(notANumber), q("0.0", "W", "W"));
    EXPECT_EQ(Format::compactWatts(-4), q("0.0", "W", "W"));
    EXPECT_EQ(Format::compactWatts(99.94), q("99.9", "W", "W"));
    // One decimal would give 100.0, so from 99.95 the figure is whole, as in compactRate.
    EXPECT_EQ(Format::compactWatts(99.95), q("100", "W", "W"));
    EXPECT_EQ(Format::compactWatts(infinity), q("inf", "W", "W"));
}

TEST(Format, QuantityTexts) {
    auto twelve = q("12", "KB/s", "K");
    EXPECT_EQ(twelve.text(), "12 KB/s");
    EXPECT_EQ(twelve.shortText(), "12K");
    // Equality includes the short unit, even where number and long unit agree.
    EXPECT_NE(twelve, q("12", "KB/s", "M"));
}

namespace {

// A locale whose decimal separator is a comma. Machines without a prebuilt one get one compiled into a
// temporary folder from the system's locale sources.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            // setlocale returns null for a locale that is not installed and changes nothing. On
            // the first success folder_ stays empty, which tells the destructor that there is
            // nothing to remove.
            if (std::setlocale(LC_ALL, name)) {
                return;
            }
        }
        // The process number keeps test runs going on at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("rumo-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // LOCPATH has to be set before setlocale, which looks there for the compiled locale.
        if (std::system(command.c_str()) == 0) {
            ::setenv("LOCPATH", folder_.c_str(), 1);
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        }
    }
    ~CommaLocale() {
        // "C" is the locale a program starts in, so tests that run later find the usual decimal
        // point.
        std::setlocale(LC_ALL, "C");
        if (!folder_.empty()) {
            ::unsetenv("LOCPATH");
            std::filesystem::remove_all(folder_);
        }
    }
    // Asks for the separator in force, so it is false when neither an installed nor a compiled
    // locale could be set.
    bool active() const { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    std::filesystem::path folder_;
};

} // namespace

TEST(Format, TextsIgnoreTheUsersLocale) {
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "no locale with a decimal comma could be set up (package: locales)";
    char printed[32];
    // printf follows the locale. Without this proof the checks below could pass simply because the
    // comma was not active.
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5") << "the locale is not in force";

    EXPECT_EQ(Format::rate(1'500'000).number, "1.5");
    EXPECT_EQ(Format::gigahertz(3228), "3.23");
    EXPECT_EQ(Format::processShare(95, 10), "9.5");
    EXPECT_EQ(Format::processMemory(1536 * mib), "1.5G");
    EXPECT_EQ(Format::gigabytesCompact(15 * gib + gib / 2), "15.5");
    // No mark between the thousands either, and the tie at .25 goes to the even digit.
    EXPECT_EQ(Format::watts(1234567.25), "1234567.2");
    EXPECT_EQ(Format::compactRate(1234e9).number, "1234");
}
