// Building the face's layers from its state: ring, discs, process rows, list rows.
#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/MenuBar/MenuBarPicture.h"
#include "RumoUI/Surface/PointBitmap.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/Theme/MotionPreferences.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace rumo::ui {

namespace L = ControlLayout;

namespace {

// The colour arrives already resolved, so the layer holds a fixed colour and a change of
// appearance needs a new one set.
std::shared_ptr<TextLayer> textLayer(const std::string& text, const FontSpec& font, const QColor& color) {
    auto layer = std::make_shared<TextLayer>();
    layer->setText(QString::fromStdString(text));
    layer->setFont(Typesetter::font(font), font.size);
    layer->setForegroundColor(color);
    return layer;
}

// As high as the font's ascender and descender, rounded up.
double lineHeight(const FontSpec& font) {
    const Typesetter::Metrics m = Typesetter::metrics(font);
    return std::ceil(m.ascent + m.descent);
}

// Not rounded: addRow rounds it up for the title and value columns, while placeGlyphs uses the
// exact width to place icons beside the text.
double widthOf(const std::string& text, const FontSpec& font) {
    return Typesetter::line(text, font).width;
}

QColor color(const PanelStyle::ColorPair& pair) {
    return PanelStyle::dynamic(pair.light, pair.dark).resolved();
}

} // namespace

// The window handle is null until Qt has created the native window, so a face built before its
// first showing takes the primary screen's density. ControlPanel::show compares again once the
// window is up.
double ControlFace::backingScale() const {
    if (const QWidget* top = window(); top && top->windowHandle()) {
        return top->windowHandle()->devicePixelRatio();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->devicePixelRatio();
    }
    return 2;
}

// Replaces the layers from the current state and expanded_. Changing expanded_ is not enough by
// itself: callers follow setExpanded with a build. The order of adding is the stacking order,
// first at the bottom.
void ControlFace::build() {
    Layer& host = root();
    // The discs and rows share ownership of their layers, so both lists are emptied along with the
    // host; otherwise they would keep layers that are no longer in the tree.
    host.removeAllSublayers();
    discs_.clear();
    rows_.clear();
    const double scale = backingScale();
    // Remembers the density the icons are drawn for, so that show can tell whether they must be
    // drawn again on another screen.
    buildScale_ = scale;
    const bool hasProcess = process_.has_value();
    {
        // With actions disabled, the frames, colours and positions set in this scope take effect
        // without implicit animations. The scope closes before the painting and the opening fade
        // below.
        Transaction still;
        still.setDisableActions(true);

        // The ring outlives a build: it is made once, taken out with the other sublayers and added
        // again here.
        if (!ring_) {
            ring_ = std::make_shared<ShapeLayer>();
        }
        ring_->setLineWidth(L::ringLine);
        ring_->setStrokeColor(PanelStyle::inkColor.resolved());
        ring_->setBounds({0, 0, L::ringSide, L::ringSide});
        QPainterPath circle;
        // The ring's radius is 18 and a disc's is 15, so the path runs 3 points outside the edge
        // of the chosen disc.
        circle.addEllipse(QRectF(0, 0, L::ringSide, L::ringSide));
        ring_->setPath(circle);
        host.addSublayer(ring_); // beneath the discs

        auto lists = L::grid();
        // Index 2 is the row of palettes and Resize. More goes in last, but its column comes from
        // the flag given to discFrame and not from its index.
        lists[2].push_back(Item::Kind::more);
        for (int r = 0; r < static_cast<int>(lists.size()); ++r) {
            for (int c = 0; c < static_cast<int>(lists[r].size()); ++c) {
                const Item item = lists[r][c];
                const Rect frame = L::discFrame(r, c, item.kind == Item::Kind::more, hasProcess);
                Disc disc(item);
                disc.layer = std::make_shared<Layer>();
                disc.layer->setFrame(frame);
                // The cells of neighbouring columns meet without overlapping: a disc at 22 has a
                // cell from 10 to 64, and the next one, at 76, starts its cell at 64.
                disc.cell = L::discCell(frame);
                const Rect bounds{0, 0, L::side, L::side};
                disc.base = std::make_shared<Layer>();
                disc.fill = std::make_shared<Layer>();
                // Two circles of the same size, the fill above the base; a radius of 15 on a side
                // of 30 makes the square round.
                for (const auto& layer : {disc.base, disc.fill}) {
                    layer->setFrame(bounds);
                    layer->setCornerRadius(L::side / 2);
                    disc.layer->addSublayer(layer);
                }
                if (item.kind == Item::Kind::palette) {
                    const auto& colors = PanelStyle::colors(item.paletteID);
                    const QColor performance = color(colors.performance);
                    const QColor efficiency = color(colors.efficiency);
                    // A hard diagonal split into the palette's two core colours.
                    disc.gradient = std::make_shared<GradientLayer>();
                    disc.gradient->setFrame(bounds);
                    disc.gradient->setCornerRadius(L::side / 2);
                    disc.gradient->setStartPoint({0.15, 0.15});
                    disc.gradient->setEndPoint({0.85, 0.85});
                    // Each colour is given twice, and the second and third stops both lie at 0.5,
                    // so the change has no width. The start and end points are symmetric about
                    // 0.5, which puts the split through the disc's centre.
                    disc.gradient->setColors({performance, performance, efficiency, efficiency});
                    disc.gradient->setLocations({0, 0.5, 0.5, 1});
                    disc.layer->addSublayer(disc.gradient);
                    // The ring moves only when a disc matches the configured palette; with no
                    // match it keeps the position it had.
                    if (item.paletteID == state_.config.palette) {
                        ring_->setPosition({frame.midX(), frame.midY()});
                    }
                } else {
                    disc.glyph = std::make_shared<Layer>();
                    disc.glyph->setFrame(L::glyphFrame());
                    // The image is used as a mask, so its coverage gives the icon's shape and the
                    // black it is drawn with is not the icon's colour.
                    if (auto mask = glyphImage(item, L::glyphSide, scale)) {
                        disc.glyph->setMask(*mask);
                    }
                    disc.layer->addSublayer(disc.glyph);
                }
                disc.label = textLayer(label(item), labelFont, PanelStyle::secondaryColor.resolved());
                disc.label->setAlignment(TextLayer::Alignment::center);
                // The label is placed in the face's coordinates and added to the host beside the
                // disc's layer, unlike the glyph, which sits inside the disc.
                disc.label->setFrame(L::labelFrame(frame));
                host.addSublayer(disc.layer);
                host.addSublayer(disc.label);
                discs_.push_back(std::move(disc));
            }
        }

        if (hasProcess) {
            for (int i = 0; i < static_cast<int>(L::processRows.size()); ++i) {
                const Item item = L::processRows[i];
                const DynamicColor& title =
                    item.kind == Item::Kind::forceEnd ? PanelStyle::criticalColor : PanelStyle::inkColor;
                rows_.push_back(addRow(item, L::processRowTop(i), title.resolved(), host, scale));
            }
        }
        if (expanded_) {
            // The process rows push the list down, so its tops depend on hasProcess.
            for (int i = 0; i < static_cast<int>(L::listed.size()); ++i) {
                const Item item = L::listed[i];
                Row row =
                    addRow(item, L::listRowTop(i, hasProcess), PanelStyle::inkColor.resolved(), host, scale);
                // A single metric gets no icons. This has to come after addRow, because
                // placeGlyphs reads the frame of the value, and before the row is moved into
                // rows_.
                if (item.kind == Item::Kind::shows && state_.config.menuBarShows.size() > 1) {
                    placeGlyphs(state_.config.menuBarShows, row, host, scale);
                }
                rows_.push_back(std::move(row));
            }
        }
    }
    paint(false);

    // Fades the list rows in from nothing. Any build while expanded plays this, not only the one
    // that opens the list.
    if (expanded_ && !MotionPreferences::shared().reduceMotion()) {
        for (const Row& row : rows_) {
            // rows_ also holds the process rows, which stay still while the list fades.
            if (std::find(L::listed.begin(), L::listed.end(), row.item) == L::listed.end()) {
                continue;
            }
            for (Layer* layer : {static_cast<Layer*>(row.title.get()), static_cast<Layer*>(row.value.get()),
                                 row.glyphs.get()}) {
                // The glyph layer is null in rows that placeGlyphs did not fill.
                if (layer) {
                    layer->addAnimation(Animation::basic(KeyPath::opacity, 0.0, std::nullopt, 0.14), "open");
                }
            }
        }
    }
}

// Makes one row and adds its layers to the host, the highlight first so that the texts lie above
// it. The caller must store the returned row.
ControlFace::Row ControlFace::addRow(const Item& item, double y, const QColor& titleColor, Layer& host,
                                     double) {
    Row row(item);
    row.frame = L::rowFrame(y);
    row.highlight = std::make_shared<Layer>();
    row.highlight->setFrame(L::highlightFrame(row.frame));
    row.highlight->setCornerRadius(L::highlightRadius);
    row.highlight->setBackgroundColor(PanelStyle::controlDiscColor.resolved());
    row.highlight->setOpacity(0);
    host.addSublayer(row.highlight);

    const std::string titleText = label(item);
    const std::string valueText = value(item);
    row.title = textLayer(titleText, titleFont, titleColor);
    row.value = textLayer(valueText, valueFont, PanelStyle::secondaryColor.resolved());
    row.title->setTruncation(TextLayer::Truncation::middle);
    row.value->setTruncation(TextLayer::Truncation::middle);

    const double x = L::rowContentInset;
    const double titleHeight = lineHeight(titleFont);
    const double valueHeight = lineHeight(valueFont);
    // For most rows the title may use the full width and the value takes what the title's text
    // leaves: a title 60 wide puts the value at 22 + 60 + 12 = 94 with a width of 246 - 60 - 12 =
    // 174, ending at 268.
    double w = std::ceil(widthOf(titleText, titleFont));
    double titleWidth = L::rowContentWidth;
    if (item.kind == Item::Kind::process) {
        // A long process name is shortened so the PID stays whole.
        w = std::min(w, L::rowContentWidth - std::ceil(widthOf(valueText, valueFont)) - L::titleValueGap);
        // A value wider than 234 would leave a negative width for the name. In the usual case, a
        // PID 50 wide limits the name to 246 - 50 - 12 = 184.
        w = std::max(w, 0.0);
        titleWidth = w;
    }
    row.title->setFrame({x, y + (L::rowHeight - titleHeight) / 2, titleWidth, titleHeight});
    const double valueX = x + w + L::titleValueGap;
    row.value->setFrame({valueX, y + (L::rowHeight - valueHeight) / 2,
                         std::max(0.0, L::rowContentWidth - w - L::titleValueGap), valueHeight});
    row.value->setAlignment(TextLayer::Alignment::right);
    host.addSublayer(row.title);
    host.addSublayer(row.value);
    return row;
}

// Draws the icons into one bitmap that ends where the suffix of the right-aligned value begins,
// and hangs it on the row as a single layer.
void ControlFace::placeGlyphs(const std::vector<MenuBarMetric>& metrics, Row& row, Layer& host,
                              double scale) {
    // Also guards the gap count below: size() is unsigned, so size() - 1 would wrap to a huge
    // number for an empty list.
    if (metrics.empty()) {
        return;
    }
    const FontSpec& font = valueFont;
    std::vector<double> widths;
    double total = 8 * static_cast<double>(metrics.size() - 1);
    for (MenuBarMetric metric : metrics) {
        widths.push_back(MenuBarPicture::iconWidth(metric));
        total += widths.back();
    }
    const Rect valueFrame = row.value->frame();
    const double right = valueFrame.maxX();
    const double suffixWidth = widthOf(std::string(suffix), font);
    const Typesetter::Metrics m = Typesetter::metrics(font);
    // The top of a 12-point box centred on the middle of the capitals. With the frame at 100, an
    // ascent of 11 and a cap height of 8, this is 100 + 11 - 4 - 6 = 101.
    const double topLine = valueFrame.y + m.ascent - m.capHeight / 2 - 6;

    // The bitmap starts on whole points, one to two points before the icons, and the extra width
    // and height leave room for the rounding of the boxes.
    const double left = std::floor(right - suffixWidth - total) - 1;
    const double top = std::floor(topLine) - 1;
    const double wide = std::ceil(total) + 3;
    const double high = 15;
    auto image = pointBitmap(wide, high, scale);
    if (!image) {
        return;
    }
    {
        // The painter lives in its own scope so that painting has ended before the image is handed
        // to the layer.
        QPainter painter(&*image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = PanelStyle::secondaryColor.resolved();
        // Pixel-aligned boxes on half points.
        double at = right - suffixWidth - total - left;
        const double boxTop = std::round(2 * (topLine - top)) / 2 - 0.25;
        for (std::size_t i = 0; i < metrics.size(); ++i) {
            // Centres the 12-point box on the icon's width, then snaps it to a quarter or
            // three-quarter point: at 1.4 with a width of 10 the box would start at 0.4 and lands
            // on 0.25.
            const double boxLeft = std::round(2 * (at - (12 - widths[i]) / 2 - 0.25)) / 2 + 0.25;
            GlyphArt::draw(MenuBarPicture::glyph(metrics[i]), {boxLeft, boxTop, 12, 12}, painter, ink);
            // Advances by the exact width, so the rounding of one box does not shift the next.
            at += widths[i] + 8;
        }
    }
    row.glyphs = std::make_shared<Layer>();
    row.glyphs->setFrame({left, top, wide, high});
    row.glyphs->setContents(*image);
    // Must be the scale the bitmap was made with, or the icons would show at the wrong size.
    row.glyphs->setContentsScale(scale);
    host.addSublayer(row.glyphs);
}

} // namespace rumo::ui
