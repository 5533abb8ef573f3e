/*
 * Measures, shortens and draws text through one replaceable measurer, with fonts, metrics and
 * lines cached in a shared state. A miss asks the measurer and stores the answer; metrics and
 * lines get their font through font(). Both truncated() and draw() work from line(), so text
 * already measured can be drawn without a second layout while it stays cached. Nothing here locks
 * the state, so calls must keep to one thread.
 */
#include "RumoUI/Text/Typesetter.h"

#include "RumoUI/Text/Graphemes.h"
#include "RumoUI/Text/QtTextMeasurer.h"

#include <cmath>
#include <unordered_map>

namespace rumo::ui {

namespace {

// Borrows its text, so it serves for lookups only; the map stores LineKey, which owns a copy.
struct LineKeyView {
    std::string_view text;
    FontSpec font;
};

struct LineKey {
    std::string text;
    FontSpec font;
    operator LineKeyView() const { return {text, font}; } // NOLINT(google-explicit-constructor)
};

// Transparent, so a lookup needs no copy of the text.
struct LineKeyHash {
    using is_transparent = void;
    std::size_t operator()(const LineKeyView& key) const noexcept {
        std::size_t seed = std::hash<std::string_view>{}(key.text);
        hashField(seed, key.font);
        return seed;
    }
    // Going through the view gives the owned and borrowed forms of a key the same hash, without
    // which a lookup by view would miss.
    std::size_t operator()(const LineKey& key) const noexcept { return (*this)(LineKeyView(key)); }
};

struct LineKeyEqual {
    using is_transparent = void;
    bool operator()(const LineKeyView& a, const LineKeyView& b) const {
        return a.text == b.text && a.font == b.font;
    }
};

struct State {
    std::shared_ptr<TextMeasurer> measurer = std::make_shared<QtTextMeasurer>();
    std::unordered_map<FontSpec, QFont> fonts;
    std::unordered_map<FontSpec, Typesetter::Metrics> metrics;
    std::unordered_map<LineKey, Typesetter::Line, LineKeyHash, LineKeyEqual> lines;
};

// Never destroyed: cached fonts and layouts must not be released after the application object is gone.
State& state() {
    static State* shared = new State;
    return *shared;
}

// The size is tested before the insert, so a map can reach limit + 1 entries: with a limit of 3 a
// fourth still goes in, and the fifth empties the map first.
template <class Map, class Key, class Value>
void store(Map& map, std::size_t limit, Key&& key, Value&& value) {
    if (map.size() > limit) {
        map.clear();
    }
    map.emplace(std::forward<Key>(key), std::forward<Value>(value));
}

// The text's width is rounded up to a half point before comparing: 10.1 counts as 10.5 and does
// not fit in 10.4.
bool fits(double textWidth, double width) {
    return width >= std::ceil(textWidth * 2) / 2;
}

} // namespace

QFont Typesetter::font(const FontSpec& fontSpec) {
    State& s = state();
    if (auto found = s.fonts.find(fontSpec); found != s.fonts.end()) {
        return found->second;
    }
    QFont font = s.measurer->font(fontSpec);
    store(s.fonts, fontLimit, fontSpec, font);
    return font;
}

Typesetter::Metrics Typesetter::metrics(const FontSpec& fontSpec) {
    State& s = state();
    if (auto found = s.metrics.find(fontSpec); found != s.metrics.end()) {
        return found->second;
    }
    MeasuredMetrics raw = s.measurer->metrics(fontSpec, font(fontSpec));
    // Ascent and descent go up to whole points, 11.2 to 12, while the cap height stays exact.
    Metrics metrics{std::ceil(raw.ascent), std::ceil(raw.descent), raw.capHeight};
    store(s.metrics, metricsLimit, fontSpec, metrics);
    return metrics;
}

Typesetter::Line Typesetter::line(std::string_view text, const FontSpec& fontSpec) {
    State& s = state();
    if (auto found = s.lines.find(LineKeyView{text, fontSpec}); found != s.lines.end()) {
        return found->second;
    }
    Line line = s.measurer->line(text, fontSpec, font(fontSpec));
    store(s.lines, lineLimit, LineKey{std::string(text), fontSpec}, line);
    return line;
}

// Drops one cluster at a time from the end, along with spaces that then stand last: "ab cd" is
// tried as "ab c…", then "ab…", then "a…". If none fits, the bare ellipsis comes back, even when
// it is wider than the width.
std::string Typesetter::truncated(std::string_view text, const FontSpec& fontSpec, double width) {
    if (fits(line(text, fontSpec).width, width)) {
        return std::string(text);
    }
    static constexpr std::string_view ellipsis = "\u2026";
    std::vector<std::string> characters = graphemeClusters(text);
    while (characters.size() >= 2) {
        characters.pop_back();
        while (!characters.empty() && characters.back() == " ") {
            characters.pop_back();
        }
        std::string candidate;
        for (const std::string& character : characters) {
            candidate += character;
        }
        candidate += ellipsis;
        if (fits(line(candidate, fontSpec).width, width)) {
            return candidate;
        }
    }
    return std::string(ellipsis);
}

void Typesetter::draw(QPainter& painter, std::string_view text, const FontSpec& fontSpec, double x,
                      double baseline) {
    state().measurer->draw(painter, line(text, fontSpec), x, baseline);
}

void Typesetter::trim() {
    State& s = state();
    s.fonts.clear();
    s.metrics.clear();
    s.lines.clear();
}

Typesetter::CacheSizes Typesetter::cacheSizes() {
    const State& s = state();
    return {s.fonts.size(), s.metrics.size(), s.lines.size()};
}

// The cached entries came from the old measurer, and a line is to be drawn by the measurer that
// made it, so the caches are emptied first. Null brings the Qt measurer back.
void Typesetter::setMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    trim();
    state().measurer = measurer ? std::move(measurer) : std::make_shared<QtTextMeasurer>();
}

} // namespace rumo::ui
