#pragma once
// The cache of application icons for the process rows and the card: each bundle path is looked up once
// (also when it has no icon), and each icon is scaled once per pixel size. Both caches live for the run,
// have no locks (main thread only) and are emptied whole when they pass their limits.

#include "RumoUI/Panel/FileIcons.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace rumo::ui {

struct AppIcons {
    AppIcons() = delete;

    // Storing into a cache that holds more than this empties it first (so it holds at most one more).
    static constexpr std::size_t imageLimit = 300;
    static constexpr std::size_t fittedLimit = 600;
    // The side, in pixels, icons are asked for before they are trimmed to their ink.
    static constexpr int lookupPixels = 96;

    // The icon of the bundle at the path trimmed to its inked pixels; none when nothing exists there or it
    // has no icon.
    static std::optional<QImage> image(const std::string& path);
    // That icon redrawn `pixels` square (at least 1), smoothly, its aspect kept and centred.
    static std::optional<QImage> image(const std::string& path, int pixels);

    struct CacheSizes {
        std::size_t images = 0;
        std::size_t fitted = 0;
    };
    static CacheSizes cacheSizes();

    // Replaces the icon source (none: the desktop's) and empties both caches, which held the old one's.
    static void setSource(std::unique_ptr<FileIconSource> source);
};

} // namespace rumo::ui
