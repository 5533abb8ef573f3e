#pragma once
// The one place that turns a FontSpec into a font, measures font metrics and single lines, and shortens
// texts to a width. Measuring and drawing go through the same cached line. Main thread only: the caches
// have no locks, and each is emptied whole when it passes its limit.

#include "RumoUI/Text/FontSpec.h"
#include "RumoUI/Text/TextMeasurer.h"

#include <QFont>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class QPainter;

namespace rumo::ui {

class Typesetter final {
public:
    Typesetter() = delete;

    struct Metrics {
        double ascent = 0;    // rounded up to a whole point
        double descent = 0;   // positive, rounded up to a whole point
        double capHeight = 0; // not rounded

        bool operator==(const Metrics&) const = default;
    };
    using Line = TypesetLine;

    // Entries a cache may hold; inserting into one that holds more empties it first.
    static constexpr std::size_t fontLimit = 400;
    static constexpr std::size_t metricsLimit = 400;
    static constexpr std::size_t lineLimit = 6000;

    static QFont font(const FontSpec& fontSpec);
    static Metrics metrics(const FontSpec& fontSpec);
    static Line line(std::string_view text, const FontSpec& fontSpec);
    // The text itself when its width rounded up to 0.5 pt is at most `width`; otherwise whole characters
    // come off the end (and the blanks left before them) until it fits with "…" after it.
    static std::string truncated(std::string_view text, const FontSpec& fontSpec, double width);
    // The cached line of `text`, its baseline starting at (x, baseline), in the painter's pen colour.
    static void draw(QPainter& painter, std::string_view text, const FontSpec& fontSpec, double x,
                     double baseline);
    // Empties every cache: after a resize the old sizes will not come back.
    static void trim();

    struct CacheSizes {
        std::size_t fonts = 0;
        std::size_t metrics = 0;
        std::size_t lines = 0;
    };
    static CacheSizes cacheSizes();

    // Replaces the measurer (none: the Qt one) and empties the caches, which held the old one's results.
    static void setMeasurer(std::shared_ptr<TextMeasurer> measurer);
};

} // namespace rumo::ui
