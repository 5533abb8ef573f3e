/*
 * Shows each core's usage and frequency by moving a fill and a tick inside a clipping track.
 * update() compares the new item with the stored one, rebuilds the columns if their number
 * changed, colours and lays them out if structure or palette changed, and then places the values.
 * applyValues() reads the bounds of tracks and ticks, so layoutColumns() must have run before it.
 * Values animate only when the structure is unchanged and the style allows motion.
 */
#include "RumoUI/Panel/CoreBarsView.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Scene/CoreBarsGeometry.h"
#include "RumoUI/Theme/Appearance.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

std::vector<int> groupsOf(const std::vector<CoreSample>& cores) {
    std::vector<int> groups;
    groups.reserve(cores.size());
    for (const CoreSample& core : cores) {
        groups.push_back(core.group);
    }
    return groups;
}

// The nearest multiple of the pixel p, halves away from zero.
double snapped(double x, double p) {
    // With p 0.5, 3.3 becomes 0.5 * round(6.6) = 3.5.
    return p * std::round(x / p);
}

} // namespace

CoreBarsView::CoreBarsView()
    : layer_(std::make_shared<Layer>()) {
    layer_->setAnchorPoint({0, 0});
    appearance_ = QObject::connect(&Appearance::shared(), &Appearance::changed, [this] { recolor(); });
}

CoreBarsView::~CoreBarsView() {
    // The connection has no context object to end it, so without this a later appearance change
    // would call recolor() on a destroyed view.
    QObject::disconnect(appearance_);
}

bool CoreBarsView::sameStructure(const BarsItem& old, const BarsItem& item, const PanelStyle& style) const {
    // Samples and the rect's position are left out, so new values or a moved row still count as
    // the same structure and may animate.
    return groupsOf(old.cores) == groupsOf(item.cores) && old.rect.width == item.rect.width &&
           old.rect.height == item.rect.height && old.gap == item.gap && old.groupGap == item.groupGap &&
           old.showsFrequency == item.showsFrequency && old.paint == item.paint &&
           style.scale == style_.scale;
}

void CoreBarsView::update(const BarsItem& item, const PanelStyle& style) {
    // Must come before item_ and style_ are replaced, as their old values are compared. Without an
    // earlier item it is false, so the first values are placed without animation.
    bool same = item_ && sameStructure(*item_, item, style);
    PaletteID oldPalette = style_.palette;
    item_ = item;
    style_ = style;
    if (columns_.size() != item_->cores.size()) {
        rebuildColumns(item_->cores.size());
    }
    if (style_.palette != oldPalette || !same) {
        recolor();
        layoutColumns();
    }
    applyValues(style_.motion && same);
}

void CoreBarsView::rebuildColumns(std::size_t count) {
    Transaction still;
    still.setDisableActions(true);
    for (const Column& column : columns_) {
        column.track->removeFromSuperlayer();
    }
    columns_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Column column{std::make_shared<Layer>(), std::make_shared<Layer>(), std::make_shared<Layer>()};
        column.track->setMasksToBounds(true);
        column.track->addSublayer(column.fill);
        column.track->addSublayer(column.tick);
        layer_->addSublayer(column.track);
        columns_.push_back(std::move(column));
    }
    // The pointer may rest on a bar while the cores are rebuilt: the new columns show the same highlight.
    applyHighlight();
}

void CoreBarsView::layoutColumns() {
    if (!item_) {
        return;
    }
    Transaction still;
    still.setDisableActions(true);
    double s = style_.scale;
    double p = 1 / backingScale_;
    double height = item_->rect.height;
    auto frames =
        CoreBarsGeometry::frames(groupsOf(item_->cores), item_->rect.width, item_->gap, item_->groupGap);
    for (std::size_t i = 0; i < columns_.size() && i < frames.size(); ++i) {
        const Column& column = columns_[i];
        // Moves still running were measured in the old geometry, so they end before the new frames
        // are set.
        for (const auto& layer : {column.track, column.fill, column.tick}) {
            layer->removeAllAnimations();
        }
        // At least one pixel, or a very narrow bar would vanish: with p 0.5, a width of 0.2 snaps
        // to 0 and is raised to 0.5.
        double w = std::max(snapped(frames[i].width, p), p);
        column.track->setFrame({snapped(frames[i].x, p), 0, w, height});
        double corner = std::min(w / 2, 8 * s);
        column.track->setCornerRadius(corner);
        column.fill->setCornerRadius(corner);
        column.fill->setBounds({0, 0, w, height});
        double inset = snapped(0.2 * w, p);
        double tickHeight = std::max(1.5 * s, 1.0);
        column.tick->setBounds({0, 0, std::max(w - 2 * inset, p), tickHeight});
        column.tick->setCornerRadius(tickHeight / 2);
    }
}

void CoreBarsView::applyValues(bool animated) {
    if (!item_) {
        return;
    }
    Transaction still;
    still.setDisableActions(true);
    double s = style_.scale;
    for (std::size_t i = 0; i < columns_.size() && i < item_->cores.size(); ++i) {
        const Column& column = columns_[i];
        const CoreSample& core = item_->cores[i];
        double height = column.track->bounds().height;
        double width = column.track->bounds().width;
        double delay = static_cast<double>(i) * stagger;

        // y down: the fill's top edge stands the filled height above the track's bottom, and an idle core
        // still shows a stub.
        double filled = std::max(height * clampedToUnit(core.usage), std::min(4 * s, width));
        // The fill is as tall as the track and positioned by its centre, so its lower part hangs
        // out and is clipped. At height 100 with 40 filled, y is 110: the top edge lies at 60, the
        // bottom at 160.
        double y = 1.5 * height - filled;
        // Old position minus new, so it must be read before setPosition() below: a move from 110
        // to 90 gives 20.
        double fillDelta = column.fill->position().y - y;
        if (animated && std::abs(fillDelta) > threshold) {
            column.fill->addAnimation(
                Follow::animation(KeyPath::positionY, fillDelta, style_.interval, delay));
        }
        column.fill->setPosition({width / 2, y});

        std::optional<double> fraction = core.frequencyFraction();
        if (!item_->showsFrequency || !fraction) {
            column.tick->setHidden(true);
            continue;
        }
        double tickHeight = column.tick->bounds().height;
        // The tick's own height is taken off its travel to keep it inside the track: at height 100
        // and tick height 2, fractions 0 and 1 give centres 99 and 1.
        double tickY = height - tickHeight / 2 - *fraction * (height - tickHeight);
        double tickDelta = column.tick->position().y - tickY;
        if (column.tick->isHidden()) {
            column.tick->removeAllAnimations(); // a tick that comes back is placed, not moved
        } else if (animated && std::abs(tickDelta) > threshold) {
            column.tick->addAnimation(
                Follow::animation(KeyPath::positionY, tickDelta, style_.interval, delay));
        }
        column.tick->setHidden(false);
        column.tick->setPosition({width / 2, tickY});
    }
}

void CoreBarsView::recolor() {
    if (!item_) {
        return;
    }
    Transaction still;
    still.setDisableActions(true);
    int top = 0;
    for (const CoreSample& core : item_->cores) {
        top = std::max(top, core.group);
    }
    QColor track = PanelStyle::coreTrackColor.resolved();
    QColor tick = PanelStyle::inkColor.withAlpha(0.8).resolved();
    for (std::size_t i = 0; i < columns_.size() && i < item_->cores.size(); ++i) {
        // The item's own paint wins. Otherwise the colour depends on the core's group and the
        // highest group plus one: groups 0, 0 and 1 pass 2.
        Paint paint = item_->paint.value_or(Paint::core(item_->cores[i].group, top + 1));
        columns_[i].track->setBackgroundColor(track);
        columns_[i].fill->setBackgroundColor(style_.color(paint).resolved());
        columns_[i].tick->setBackgroundColor(tick);
    }
}

void CoreBarsView::highlight(std::optional<int> index) {
    if (index == highlighted_) {
        return;
    }
    highlighted_ = index;
    // applyHighlight() only sets opacities; this transaction decides whether they fade or change
    // at once.
    Transaction fade;
    if (style_.motion) {
        fade.setDuration(highlightSeconds);
    } else {
        fade.setDisableActions(true);
    }
    applyHighlight();
}

void CoreBarsView::applyHighlight() {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        bool dim = highlighted_ && *highlighted_ != static_cast<int>(i);
        columns_[i].track->setOpacity(dim ? dimmed : 1);
    }
}

void CoreBarsView::setBackingScale(double scale) {
    if (!(scale > 0) || scale == backingScale_) {
        return;
    }
    backingScale_ = scale;
    // Frames come first because the values are computed from them. Before the first update() both
    // calls return at once, and the stored scale serves the layout that follows.
    layoutColumns();
    applyValues(false);
}

} // namespace rumo::ui
