#pragma once
// The menu-bar strip: one to three figures, each an icon, a number and a small unit, drawn as one bitmap in
// the colour the tray asks for (no tray tints a picture by itself). It also measures single figures, so the
// status item can reserve a steady width for each and the bar does not jitter as digits change. Keeps no
// state of its own; main thread only, like the typesetter and the glyph masks it uses.

#include "RumoCore/Config/MenuBarMetric.h"
#include "RumoCore/Format/Format.h"
#include "RumoUI/Glyphs/Glyph.h"
#include "RumoUI/Text/FontSpec.h"
#include "RumoUI/Theme/Appearance.h"

#include <QColor>
#include <QImage>

#include <optional>
#include <string_view>
#include <vector>

namespace rumo::ui {

struct MenuBarPicture {
    MenuBarPicture() = delete;

    struct Entry {
        MenuBarMetric metric;
        std::optional<Format::Quantity> figure = std::nullopt; // none draws an en dash
        double room = 0; // points reserved for the number and unit; the figure is centred in them

        bool operator==(const Entry&) const = default;
    };

    // Layout, in points.
    static constexpr double margin = 7;    // left and right
    static constexpr double iconSide = 12; // the icon's square box
    static constexpr double iconGap = 3.5; // icon to figure
    static constexpr double entryGap = 8;  // between entries
    static constexpr double unitGap = 0.5; // number to unit
    static constexpr double unitOpacity = 0.62;
    static constexpr FontSpec numberFont{12, FontSpec::medium};
    static constexpr FontSpec unitFont{10, FontSpec::medium};
    static constexpr std::string_view dash = "\u2013";

    static Glyph glyph(MenuBarMetric metric);
    // cpu 13.5, memory 12.5; a symbol glyph's mask width at side 12 to the nearest 0.5 (12 without a mask).
    static double iconWidth(MenuBarMetric metric);
    // The number, the gap and the short unit, or the dash alone, to the nearest 0.5 point.
    static double figureWidth(const std::optional<Format::Quantity>& figure);
    // The whole strip: margins, entries with their reserved rooms, gaps; rounded up to a whole point.
    static double width(const std::vector<Entry>& entries);

    // The strip at `scale` pixels per point on a `pointBitmap`, transparent where nothing is drawn. None when
    // the size is not a positive finite number or the bitmap would be too large.
    static std::optional<QImage> picture(const std::vector<Entry>& entries, double height, double scale,
                                         const QColor& color);

    // What a tray draws its pictures in: black on a light bar, white on a dark one.
    static QColor ink(ColorScheme bar);
};

} // namespace rumo::ui
