/*
 * Serves application icons from two shared caches: trimmed icons by path, and square copies by
 * path and pixel size. A request for a size looks among the copies first, then gets the trimmed
 * icon through the other overload, which asks the icon source only for a path it does not
 * remember. The copies derive from the trimmed icons, so emptying the icon cache empties them as
 * well.
 */
#include "RumoUI/Panel/AppIcons.h"

#include "RumoUI/Geometry/HashMix.h"
#include "RumoUI/Glyphs/GlyphArt.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace rumo::ui {

namespace {

struct Fit {
    std::string path;
    int pixels;
    bool operator==(const Fit&) const = default;
};

struct FitHash {
    std::size_t operator()(const Fit& fit) const noexcept {
        std::size_t seed = std::hash<std::string>{}(fit.path);
        hashField(seed, fit.pixels);
        return seed;
    }
};

struct Caches {
    std::unique_ptr<FileIconSource> source;
    std::unordered_map<std::string, std::optional<QImage>> images; // an absence is remembered too
    std::unordered_map<Fit, QImage, FitHash> fitted;

    // Creates the desktop source on first need, also after setSource() was given none.
    FileIconSource& icons() {
        if (!source) {
            source = std::make_unique<DesktopFileIcons>();
        }
        return *source;
    }
};

Caches& caches() {
    static Caches shared;
    return shared;
}

} // namespace

std::optional<QImage> AppIcons::image(const std::string& path) {
    Caches& c = caches();
    if (auto it = c.images.find(path); it != c.images.end()) {
        return it->second;
    }
    std::optional<QImage> result;
    if (c.icons().exists(path)) {
        if (auto icon = c.icons().icon(path, lookupPixels)) {
            result = GlyphArt::trimmed(*icon);
        }
    }
    // Tested before storing and with >, so 301 entries can be held; the next new path then clears
    // them all.
    if (c.images.size() > imageLimit) {
        c.images.clear();
        c.fitted.clear();
    }
    c.images.emplace(path, result);
    return result;
}

std::optional<QImage> AppIcons::image(const std::string& path, int pixels) {
    Caches& c = caches();
    // Clamped before the lookup, so sizes of 0 and below share the entry for 1.
    Fit fit{path, std::max(pixels, 1)};
    if (auto it = c.fitted.find(fit); it != c.fitted.end()) {
        return it->second;
    }
    std::optional<QImage> base = image(path);
    // Absence is not stored per size; the path cache already remembers it.
    if (!base) {
        return std::nullopt;
    }
    QImage out(fit.pixels, fit.pixels, QImage::Format_ARGB32_Premultiplied);
    out.setColorSpace(QColorSpace::SRgb);
    out.fill(Qt::transparent);
    {
        // Kept in proportion: a trimmed icon need not be square.
        double side = fit.pixels;
        // The longer side fills the square: a 96 by 48 icon at 32 pixels has f = 1/3, becomes 32
        // by 16 and starts 8 pixels down.
        double f = side / std::max(base->width(), base->height());
        double w = base->width() * f;
        double h = base->height() * f;
        // The enclosing block ends this painter before the image is copied into the cache.
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((side - w) / 2, (side - h) / 2, w, h), *base);
    }
    if (c.fitted.size() > fittedLimit) {
        c.fitted.clear();
    }
    // The key is moved from here, so nothing may read fit afterwards.
    c.fitted.emplace(std::move(fit), out);
    return out;
}

AppIcons::CacheSizes AppIcons::cacheSizes() {
    return {caches().images.size(), caches().fitted.size()};
}

void AppIcons::setSource(std::unique_ptr<FileIconSource> source) {
    Caches& c = caches();
    c.source = std::move(source);
    c.images.clear();
    c.fitted.clear();
}

} // namespace rumo::ui
