// The disc icons: our own symbols by name, the GPU glyph's mask, and the memory chip drawn here.
#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Surface/PointBitmap.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace rumo::ui {

namespace {

// A 16-unit design box centred in the image, one unit a twelfth of the side: a rounded body and six pins.
void drawMemoryChip(QPainter& painter, double side) {
    // The design box is larger than the image. For a side of 15 a unit is 1.25, the box is 20 wide
    // and starts at -2.5, and the body's outline runs from 0.625 to 14.375.
    const double u = side / 12;
    // The shift, scale and pen set here are undone by the restore at the end, so the caller's
    // painter is left as it was.
    painter.save();
    painter.translate(side / 2 - 8 * u, side / 2 - 8 * u);
    painter.scale(u, u);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath chip;
    chip.addRoundedRect(QRectF(2.5, 5, 11, 6), 1, 1);
    // One pin above and one below the body at each x, two units long, starting on the body's edges
    // at 5 and 11.
    for (double x : {5.0, 8.0, 11.0}) {
        chip.moveTo(x, 5);
        chip.lineTo(x, 3);
        chip.moveTo(x, 11);
        chip.lineTo(x, 13);
    }
    painter.drawPath(chip);
    painter.restore();
}

} // namespace

// No name means that the item is drawn by other means or has no icon, as with palettes and rows.
// The names for the panel and More follow the current state, so a change shows only when the icon
// is drawn again.
std::optional<std::string_view> ControlFace::symbol(const Item& item) const {
    using Kind = Item::Kind;
    switch (item.kind) {
    case Kind::module:
        switch (item.moduleID) {
        case ModuleID::network:
            return "arrow.up.arrow.down";
        case ModuleID::processes:
            return "list.bullet";
        case ModuleID::power:
            return "bolt.fill";
        default:
            return std::nullopt; // memory and gpu are drawn, cpu is never a disc
        }
    case Kind::floating:
        return "pin";
    case Kind::menuBar:
        return "menubar.rectangle";
    case Kind::motion:
        return "alternatingcurrent";
    case Kind::panel:
        return state_.panelVisible ? "eye.slash" : "eye";
    case Kind::quit:
        return "power";
    case Kind::resizeEdges:
        return "arrow.up.left.and.arrow.down.right";
    case Kind::more:
        return expanded_ ? "chevron.up" : "chevron.down";
    default:
        return std::nullopt;
    }
}

std::optional<QImage> ControlFace::glyphImage(const Item& item, double side, double scale) const {
    const bool memory = item.kind == Item::Kind::module && item.moduleID == ModuleID::memory;
    const bool gpu = item.kind == Item::Kind::module && item.moduleID == ModuleID::gpu;
    const auto name = symbol(item);
    // Items without an icon leave before a bitmap is made.
    if (!memory && !gpu && !name) {
        return std::nullopt;
    }
    auto image = pointBitmap(side, side, scale);
    if (!image) {
        return std::nullopt;
    }
    QPainter painter(&*image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (memory) {
        drawMemoryChip(painter, side);
    } else if (gpu) {
        GlyphArt::draw(Glyph::plain(Glyph::Kind::gpu), {0, 0, side, side}, painter, Qt::black);
    } else {
        auto mask = GlyphArt::namedMask(*name, side);
        // A name without a mask falls back to a circle. If that is absent too, the image is
        // returned with nothing drawn on it, not as nullopt.
        if (!mask) {
            mask = GlyphArt::namedMask("circle", side);
        }
        if (mask) {
            GlyphArt::drawMask(*mask, {side / 2, side / 2}, painter, Qt::black);
        }
    }
    return image;
}

} // namespace rumo::ui
