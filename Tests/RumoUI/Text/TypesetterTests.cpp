// The typesetter's own rules over the fake measurer: rounding, caching, the cache limits and shortening.
#include "RumoUI/Text/Graphemes.h"
#include "RumoUI/Text/Typesetter.h"
#include "Support/FakeMeasurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rumo::ui;
using rumo::testing::FakeMeasurer;
using rumo::testing::ScopedMeasurer;
using rumo::testing::UsingFakeMeasurer;

namespace {

const FontSpec ten{10, FontSpec::regular}; // the fake makes every character 5 wide, "…" too

} // namespace

TEST(Typesetter, MetricsRoundAscentAndDescentUpButNotCapHeight) {
    UsingFakeMeasurer fake;
    EXPECT_EQ(Typesetter::metrics(ten), (Typesetter::Metrics{9, 3, 6.875})); // 8.75, 2.5
    EXPECT_EQ(Typesetter::metrics({16, FontSpec::semibold}), (Typesetter::Metrics{14, 4, 11}));
}

TEST(Typesetter, CachesFontsMetricsAndLinesPerSpec) {
    UsingFakeMeasurer fake;
    FontSpec semibold{10, FontSpec::semibold};
    Typesetter::font(ten);
    Typesetter::font(semibold);
    Typesetter::font(ten);
    EXPECT_EQ(fake->fontCalls, 2); // weight alone makes a different font
    EXPECT_EQ(Typesetter::cacheSizes().fonts, 2u);

    Typesetter::metrics(ten);
    Typesetter::metrics(ten);
    EXPECT_EQ(fake->metricsCalls, 1);

    EXPECT_EQ(Typesetter::line("ab", ten).width, 10);
    EXPECT_EQ(Typesetter::line("ab", ten).width, 10);
    EXPECT_EQ(Typesetter::line("ab", semibold).width, 10);
    EXPECT_EQ(Typesetter::line("中文", ten).width, 20);
    EXPECT_EQ(fake->lineCalls, 3);
    EXPECT_EQ(fake->fontCalls, 2); // metrics and lines reuse the cached fonts
}

TEST(Typesetter, TrimEmptiesEveryCacheAndLinesAreMadeAgain) {
    UsingFakeMeasurer fake;
    double before = Typesetter::line("Rumo", ten).width;
    Typesetter::metrics(ten);
    Typesetter::trim();
    Typesetter::CacheSizes sizes = Typesetter::cacheSizes();
    EXPECT_EQ(sizes.fonts + sizes.metrics + sizes.lines, 0u);
    EXPECT_EQ(Typesetter::line("Rumo", ten).width, before);
    EXPECT_EQ(fake->lineCalls, 2);
}

// Each cache holds up to its limit plus one; the next new entry empties it and is kept alone.
TEST(Typesetter, AFullCacheIsEmptiedWholeAndKeepsTheEntryThatFilledIt) {
    struct Case {
        const char* name;
        std::size_t limit;
        std::function<void(int)> add; // makes the n-th distinct entry
        std::function<std::size_t()> size;
    };
    std::vector<Case> cases = {
        {"fonts", Typesetter::fontLimit,
         [](int n) {
             Typesetter::font({1 + n / 10.0, FontSpec::regular});
         },
         [] { return Typesetter::cacheSizes().fonts; }},
        {"metrics", Typesetter::metricsLimit,
         [](int n) {
             Typesetter::metrics({1 + n / 10.0, FontSpec::regular});
         },
         [] { return Typesetter::cacheSizes().metrics; }},
        {"lines", Typesetter::lineLimit, [](int n) { Typesetter::line(std::to_string(n), ten); },
         [] { return Typesetter::cacheSizes().lines; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsingFakeMeasurer fake;
        int n = 0;
        for (; n <= static_cast<int>(c.limit); ++n) {
            c.add(n);
        }
        EXPECT_EQ(c.size(), c.limit + 1);
        c.add(n); // the (limit + 2)nd
        EXPECT_EQ(c.size(), 1u);
        c.add(n); // and it is the one kept
        EXPECT_EQ(c.size(), 1u);
        c.add(0);
        EXPECT_EQ(c.size(), 2u);
    }
}

TEST(Typesetter, ShortensToWholeCharactersThenAnEllipsis) {
    UsingFakeMeasurer fake;
    struct Case {
        std::string text;
        double width;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"", 0, ""},                               // the empty text fits
        {"abc", 15, "abc"},                        // exactly as wide as allowed
        {"abcdef", 20, "abc…"},                    // "…" is as wide as a letter
        {"a", 4, "…"},                             // one character that does not fit
        {"ab", 9, "…"},                            // never fewer than one character before the ellipsis
        {"abcdef", 0, "…"},                        // too narrow even for "…": still "…"
        {"ab  cd", 20, "ab…"},                     // both spaces go, though "ab …" would fit
        {"中文字", 24, "中…"},                     // wide characters: "中文…" is 25
        {"e\u0301e\u0301e\u0301", 10, "e\u0301…"}, // a letter keeps its accent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Typesetter::truncated(c.text, ten, c.width), c.expected);
    }
}

TEST(Typesetter, FittingRoundsTheWidthUpToHalfAPoint) {
    UsingFakeMeasurer fake;
    FontSpec odd{10.2, FontSpec::regular}; // "ab" is 10.2 wide, which counts as 10.5
    EXPECT_EQ(Typesetter::truncated("ab", odd, 10.5), "ab");
    EXPECT_EQ(Typesetter::truncated("ab", odd, 10.4), "…");
}

namespace {

// Width by UTF-8 bytes, so losing part of a character would make a text narrower: only cutting at
// character boundaries keeps every cluster whole.
class ByteMeasurer final : public TextMeasurer {
public:
    QFont font(const FontSpec&) override { return QFont(); }
    MeasuredMetrics metrics(const FontSpec&, const QFont&) override { return {}; }
    TypesetLine line(std::string_view text, const FontSpec&, const QFont&) override {
        return {nullptr, static_cast<double>(text.size())};
    }
    void draw(QPainter&, const TypesetLine&, double, double) override {}
};

} // namespace

TEST(Typesetter, ShorteningNeverSplitsACharacter) {
    ScopedMeasurer bytes(std::make_shared<ByteMeasurer>());
    const std::vector<std::string> texts = {
        "ok👍🏽👍🏿 x",          // emoji with skin-tone modifiers
        "Cafe\u0301 re\u0301sume\u0301", // letters with combining accents
        "👨‍👩‍👧 family",     // a joined sequence
        "🇩🇪🇫🇷🇯🇵",                        // flags, two code points each
    };
    for (const std::string& text : texts) {
        std::vector<std::string> clusters = graphemeClusters(text);
        std::vector<std::string> allowed = {"…"};
        std::string prefix;
        for (const std::string& cluster : clusters) {
            prefix += cluster;
            allowed.push_back(prefix + "…");
        }
        for (double width = 0; width <= static_cast<double>(text.size()); width += 1) {
            std::string result = Typesetter::truncated(text, ten, width);
            SCOPED_TRACE(text + " at " + std::to_string(width) + ": " + result);
            bool whole = result == text || std::find(allowed.begin(), allowed.end(), result) != allowed.end();
            EXPECT_TRUE(whole);
            EXPECT_TRUE(result == "…" || result.size() <= static_cast<std::size_t>(width));
        }
    }
}

TEST(Graphemes, SplitsIntoUserPerceivedCharacters) {
    EXPECT_EQ(graphemeClusters(""), std::vector<std::string>{});
    EXPECT_EQ(graphemeClusters("a👍🏽e\u0301 中"),
              (std::vector<std::string>{"a", "👍🏽", "e\u0301", " ", "中"}));
    EXPECT_EQ(graphemeClusters("🇩🇪🇫🇷").size(), 2u);
}
