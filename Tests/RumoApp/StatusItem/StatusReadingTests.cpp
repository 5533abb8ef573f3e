// The menu-bar readings over the fake measurer, where a figure's width is easy to tell: every character is
// half the font size wide, so "9%" takes 6 + 0.5 + 5 = 11.5 points and "10%" 17.5.
#include "RumoApp/StatusItem/StatusFigures.h"
#include "RumoApp/StatusItem/StatusLook.h"
#include "RumoApp/StatusItem/StatusLooks.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoApp/StatusItem/StatusTexts.h"
#include "RumoApp/StatusItem/TrayColors.h"
#include "RumoUI/Strings/Strings.h"
#include "Support/FakeMeasurer.h"

#include <gtest/gtest.h>

using namespace rumo;
using namespace rumo::app;
using namespace rumo::test;

namespace {

class StatusReadingTest : public ::testing::Test {
protected:
    rumo::testing::UsingFakeMeasurer fake;
};

// Switches the interface language for one test.
class LanguageScope {
public:
    explicit LanguageScope(Language language)
        : before_(ui::Strings::language) {
        ui::Strings::language = language;
    }
    ~LanguageScope() { ui::Strings::language = before_; }

private:
    Language before_;
};

} // namespace

TEST_F(StatusReadingTest, NewReadingReservesTheDashAndMayNarrowAtOnce) {
    StatusReading reading(M::cpu);
    EXPECT_EQ(reading.room, 6); // the dash in the 12-point number font
    EXPECT_EQ(reading.roomUsed, -60);
    EXPECT_EQ(reading.roomNeeded, 0);
    EXPECT_FALSE(reading.figure);
    EXPECT_FALSE(reading.roomFigure);
}

// 9% to 10% widens at once; back at 9% the wider room stays until 60 s after the widening, then narrows
// to the widest figure of that minute.
TEST_F(StatusReadingTest, GrowsAtOnceAndShrinksOnceAMinute) {
    StatusReading reading(M::cpu);
    EXPECT_TRUE(reading.take(percent("9"), true, 1000));
    EXPECT_EQ(reading.room, 11.5);
    EXPECT_EQ(reading.roomUsed, 1000);

    EXPECT_TRUE(reading.take(percent("10"), true, 1010));
    EXPECT_EQ(reading.room, 17.5);
    EXPECT_EQ(reading.roomUsed, 1010);
    EXPECT_EQ(reading.roomFigure, percent("10"));

    EXPECT_TRUE(reading.take(percent("9"), true, 1020)); // the figure changed, the room did not
    EXPECT_EQ(reading.room, 17.5);
    EXPECT_EQ(reading.roomNeeded, 11.5);
    EXPECT_FALSE(reading.take(percent("9"), true, 1070)); // exactly 60 s: not yet
    EXPECT_EQ(reading.room, 17.5);
    EXPECT_EQ(reading.roomFigure, percent("10"));

    EXPECT_TRUE(reading.take(percent("8"), true, 1070.5));
    EXPECT_EQ(reading.room, 11.5);
    EXPECT_EQ(reading.roomUsed, 1070.5);
    EXPECT_EQ(reading.roomNeeded, 0);
    EXPECT_EQ(reading.roomFigure, percent("9")); // the first of the widest figures since the widening
}

// The narrowing goes to the widest figure of the period, not to the last one.
TEST_F(StatusReadingTest, ShrinksToTheWidestFigureOfThePeriod) {
    StatusReading reading(M::cpu);
    reading.take(percent("100"), true, 0); // 23.5
    reading.take(percent("10"), true, 10); // 17.5
    reading.take(percent("9"), true, 20);
    EXPECT_EQ(reading.roomNeeded, 17.5);
    EXPECT_TRUE(reading.take(percent("9"), true, 61));
    EXPECT_EQ(reading.room, 17.5);
    EXPECT_EQ(reading.roomFigure, percent("10"));
}

TEST_F(StatusReadingTest, UnchangedFigureAndRoomAskForNoRedraw) {
    StatusReading reading(M::cpu);
    reading.take(percent("23"), true, 0);
    EXPECT_FALSE(reading.take(percent("23"), true, 5));
    // A different unit is a different figure even with the same number.
    EXPECT_TRUE(reading.take(Format::Quantity{"23", "W", "W"}, true, 6));
}

// An unavailable reading draws the dash and keeps the wider room until the minute lets it narrow.
TEST_F(StatusReadingTest, LostReadingKeepsItsRoomUntilTheMinuteIsUp) {
    StatusReading reading(M::cpu);
    reading.take(percent("42"), true, 100);
    EXPECT_TRUE(reading.take(std::nullopt, true, 110));
    EXPECT_FALSE(reading.figure);
    EXPECT_EQ(reading.room, 17.5);
    EXPECT_TRUE(reading.take(std::nullopt, true, 161));
    EXPECT_EQ(reading.room, 6);
}

// Not reading (isReading false) always takes the figure's own width and lets the next narrower figure
// shrink at once.
TEST_F(StatusReadingTest, NotReadingTakesTheFiguresWidthAtOnce) {
    StatusReading reading(M::cpu);
    reading.take(percent("100"), true, 100);
    EXPECT_TRUE(reading.take(percent("9"), false, 101));
    EXPECT_EQ(reading.room, 11.5);
    EXPECT_EQ(reading.roomUsed, -60);
}

TEST_F(StatusReadingTest, FiguresComeFromTheWholeSnapshot) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    snapshot.memory = Reading<MemorySample>::unavailable("no memory reading");
    std::vector<StatusReading> readings = StatusFigures::readings({M::cpu, M::memory, M::download});
    EXPECT_TRUE(StatusFigures::sameMetrics(readings, {M::cpu, M::memory, M::download}));
    EXPECT_FALSE(StatusFigures::sameMetrics(readings, {M::cpu, M::memory}));
    EXPECT_FALSE(StatusFigures::sameMetrics(readings, {M::memory, M::cpu, M::download}));

    EXPECT_TRUE(StatusFigures::take(readings, snapshot, 10));
    EXPECT_EQ(readings[0].figure, figure(M::cpu, snapshot));
    EXPECT_TRUE(readings[0].figure);
    EXPECT_FALSE(readings[1].figure);
    EXPECT_EQ(readings[2].figure, figure(M::download, snapshot));
    EXPECT_FALSE(StatusFigures::take(readings, snapshot, 11));
}

TEST_F(StatusReadingTest, LookCarriesEntriesWithTheirRooms) {
    std::vector<StatusReading> readings = StatusFigures::readings({M::cpu, M::power});
    readings[0].take(percent("10"), true, 0);
    const StatusLook look = StatusLook::of(readings);
    ASSERT_EQ(look.entries.size(), 2u);
    EXPECT_EQ(look.entries[0], (ui::MenuBarPicture::Entry{M::cpu, percent("10"), 17.5}));
    EXPECT_EQ(look.entries[1], (ui::MenuBarPicture::Entry{M::power, std::nullopt, 6}));
    EXPECT_EQ(look.label, "CPU 10%  \u2013");
}

TEST(StatusTexts, LabelAndAccessibilityPerMetric) {
    LanguageScope english(Language::en);
    const std::optional<Format::Quantity> none;
    struct Case {
        M metric;
        std::optional<Format::Quantity> figure;
        const char* label;
        const char* guide;
        const char* accessibility;
    } cases[] = {
        {M::cpu, percent("23"), "CPU 23%", "CPU 00%", "CPU 23%"},
        {M::memory, percent("41"), "MEM 41%", "MEM 00%", "Memory 41%"},
        {M::gpu, none, "GPU \u2013", "GPU \u2013", "GPU \u2013"},
        {M::download, Format::Quantity{"1.2", "MB/s", "M"}, "\u21931.2M", "\u21930.0M", "Download 1.2M"},
        {M::upload, Format::Quantity{"350", "KB/s", "K"}, "\u2191350K", "\u2191000K", "Upload 350K"},
        {M::power, Format::Quantity{"12", "W", "W"}, "12W", "00W", "Power 12W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StatusTexts::label(c.metric, c.figure), c.label);
        EXPECT_EQ(StatusTexts::guide(c.metric, c.figure), c.guide);
        EXPECT_EQ(StatusTexts::accessibility(c.metric, c.figure), c.accessibility);
    }
}

TEST(StatusTexts, JoinedForTheItemInBothLanguages) {
    rumo::testing::UsingFakeMeasurer fake;
    std::vector<StatusReading> readings = StatusFigures::readings({M::cpu, M::memory});
    readings[0].take(percent("23"), true, 0);
    {
        LanguageScope english(Language::en);
        EXPECT_EQ(StatusTexts::accessibility(readings), "CPU 23%, Memory \u2013");
        EXPECT_EQ(StatusTexts::label(readings), "CPU 23%  MEM \u2013");
        EXPECT_EQ(StatusTexts::guide(readings), "CPU 00%  MEM \u2013");
    }
    {
        LanguageScope chinese(Language::zh);
        EXPECT_EQ(StatusTexts::accessibility(readings), "CPU 23%, 内存 \u2013");
        EXPECT_EQ(StatusTexts::label(readings), "CPU 23%  内存 \u2013");
    }
}

// The tray's foreground colour (16 bits a channel) says whether the bar is light or dark.
TEST(TrayColors, ForegroundTellsTheBar) {
    const std::uint32_t xfce[] = {61166, 61166, 60652, 61166, 61166, 60652,
                                  61166, 61166, 60652, 61166, 61166, 60652};
    ASSERT_TRUE(TrayColors::foreground(xfce));
    EXPECT_EQ(TrayColors::barOf(*TrayColors::foreground(xfce)), ui::ColorScheme::dark);
    const std::uint32_t darkText[] = {0x2E2E, 0x3434, 0x3636};
    EXPECT_EQ(TrayColors::barOf(*TrayColors::foreground(darkText)), ui::ColorScheme::light);
    // Values past 16 bits are taken as full; fewer than three values say nothing.
    const std::uint32_t large[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(TrayColors::foreground(large)->rgb(), QColor(Qt::white).rgb());
    const std::uint32_t two[] = {1, 2};
    EXPECT_FALSE(TrayColors::foreground(two));
    EXPECT_FALSE(TrayColors::foreground({}));
}
