#pragma once
// A row of bars, one per core (or the single GPU bar): a rounded track per column that clips a fill and a
// frequency tick. Usage and frequency follow their samples (Follow, staggered from the first bar to the
// last); a new size, scale or set of cores re-lays the columns at once, snapped to device pixels. Main
// thread only.
//
// The canvas adds layer() to its layer tree once, frames it on the BarsItem's rect moved by the content
// origin, hides it when the scene has no such item, and calls update() with every new scene; highlight()
// with the core index under the pointer; setBackingScale() when the panel's screen density changes. The
// view takes no input. Columns are y down: a fuller bar reaches higher, from the bottom of its track.

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Scene/BarsItem.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QMetaObject>

#include <memory>
#include <optional>
#include <vector>

namespace rumo::ui {

class CoreBarsView {
public:
    struct Column {
        std::shared_ptr<Layer> track; // clips the two below
        std::shared_ptr<Layer> fill;  // as tall as the track; its position shows the usage
        std::shared_ptr<Layer> tick;  // a thin mark whose height shows the frequency
    };

    // Seconds between one bar's follow and the next one's.
    static constexpr double stagger = 0.018;
    // A move of a fill or tick up to this many points is set without animation.
    static constexpr double threshold = 0.25;
    // Opacity of the other columns while one is highlighted, and how long the change takes.
    static constexpr double dimmed = 0.35;
    static constexpr double highlightSeconds = 0.15;

    CoreBarsView();
    ~CoreBarsView();
    CoreBarsView(const CoreBarsView&) = delete;
    CoreBarsView& operator=(const CoreBarsView&) = delete;

    // The container of the columns, in the bars item's coordinates.
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    void update(const BarsItem& item, const PanelStyle& style);
    // The column under the pointer, or none; every other column dims. The same index again does nothing.
    void highlight(std::optional<int> index);
    // Device pixels per point of the panel's screen (2 until told): re-lays the columns on the new pixel
    // grid and sets the values without animation.
    void setBackingScale(double scale);
    // Resolves the columns' colours again; runs by itself when the appearance switches.
    void recolor();

    const std::vector<Column>& columns() const { return columns_; }
    std::optional<int> highlighted() const { return highlighted_; }
    double backingScale() const { return backingScale_; }

private:
    bool sameStructure(const BarsItem& old, const BarsItem& item, const PanelStyle& style) const;
    void rebuildColumns(std::size_t count);
    void layoutColumns();
    void applyValues(bool animated);
    // Track opacities from the highlighted index, in the transaction open now.
    void applyHighlight();

    std::shared_ptr<Layer> layer_;
    std::vector<Column> columns_;
    std::optional<BarsItem> item_;
    PanelStyle style_;
    std::optional<int> highlighted_;
    double backingScale_ = 2;
    QMetaObject::Connection appearance_;
};

} // namespace rumo::ui
