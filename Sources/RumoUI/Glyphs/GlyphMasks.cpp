/*
 * Turns a symbol's name into a trimmed alpha mask and works out the size to show it at. Both
 * lookups share the rendering step, but only symbolMask keeps its results, in one cache keyed by
 * glyph and rounded size. The cache holds pixels alone; the shown size is worked out on each call,
 * so close sides share a mask and still get their exact size.
 */
#include "RumoUI/Glyphs/GlyphArt.h"

#include "RumoUI/Glyphs/SymbolArt.h"

#include <cmath>
#include <unordered_map>

namespace rumo::ui::GlyphArt {

namespace {

struct MaskKey {
    Glyph glyph;
    double size;
    bool operator==(const MaskKey&) const = default;
};

struct MaskKeyHash {
    std::size_t operator()(const MaskKey& key) const noexcept {
        std::size_t seed = std::hash<Glyph>{}(key.glyph);
        hashField(seed, key.size);
        return seed;
    }
};

// Main thread only, like every caller, so no lock; lives for the whole run.
std::unordered_map<MaskKey, QImage, MaskKeyHash>& masks() {
    static std::unordered_map<MaskKey, QImage, MaskKeyHash> cache;
    return cache;
}

std::optional<QImage> renderedMask(std::string_view symbol, double pointSize) {
    const SymbolArt* art = SymbolArt::named(symbol);
    if (!art) {
        return std::nullopt;
    }
    return trimmed(art->image(pointSize, SymbolWeight::semibold));
}

} // namespace

Size displaySize(QSize pixels, double side) {
    const double width = pixels.width();
    const double height = pixels.height();
    // The longer side is set to `side` itself, not side / longer x longer, which can miss it by a rounding.
    if (width >= height) {
        // 30 x 20 pixels at side 12 give 12 x 8. The pixel size must not be empty; trimmed()
        // leaves at least one pixel.
        return {side, height * side / width};
    }
    return {width * side / height, side};
}

std::optional<SymbolMask> namedMask(std::string_view symbol, double pointSize) {
    auto image = renderedMask(symbol, pointSize);
    if (!image) {
        return std::nullopt;
    }
    return SymbolMask{*image, displaySize(image->size(), pointSize)};
}

std::optional<SymbolMask> symbolMask(const Glyph& glyph, double side) {
    const auto symbol = glyph.symbol();
    if (!symbol || !std::isfinite(side) || side <= 0) {
        return std::nullopt;
    }
    // A side of 13.1 is 52.4 quarters, rounded to 52, so it shares the mask of 13. A side under
    // 0.125 rounds to 0, which renders no image, so the result is none.
    const MaskKey key{glyph, std::round(side * 4) / 4};
    auto& cache = masks();
    auto found = cache.find(key);
    QImage image;
    if (found != cache.end()) {
        image = found->second;
    } else {
        auto rendered = renderedMask(*symbol, key.size);
        if (!rendered) {
            return std::nullopt;
        }
        if (cache.size() > maskLimit) {
            cache.clear();
        }
        image = *rendered;
        cache.emplace(key, image);
    }
    return SymbolMask{image, displaySize(image.size(), side)};
}

std::size_t maskCount() {
    return masks().size();
}

} // namespace rumo::ui::GlyphArt
