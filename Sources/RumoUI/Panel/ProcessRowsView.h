#pragma once
// The process rows of a scene as layers, one row per process key: an icon disc with a share ring, the
// name, and a right-aligned figure. Rows keep their layers while their figures change; when the ranking
// changes a row slides a short way (a spring), or fades out and in where it moves far or comes and goes;
// rings follow their shares (Follow). A row's pictures are drawn again only when what they show changes.
// Main thread only.
//
// The canvas adds layer() to its layer tree once, frames it on the ProcessRowsItem's rect moved by the
// content origin, hides it when the scene has none, and calls update() with every new scene (none removes
// every row); press(), light() and setHeld() with the row under a click, the pointer and an open card;
// setBackingScale() when the panel's screen density changes; frame() to anchor the card. It takes no input.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/ShapeLayer.h"
#include "RumoUI/Scene/ProcessRows.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QMetaObject>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rumo::ui {

class ProcessRowsView {
public:
    struct Row {
        std::shared_ptr<Layer> layer;                   // the container, at the row's centre
        std::shared_ptr<Layer> highlight;               // behind the row
        std::shared_ptr<Layer> content;                 // icon disc, icon and name
        std::shared_ptr<Layer> figure;                  // value and unit
        std::shared_ptr<ShapeLayer> arc;                // the share ring
        std::optional<ProcessRow> drawn = std::nullopt; // what the pictures show
        double width = 0;                               // the row width they were drawn for
        double pixels = 0;                              // and the device pixels per point
    };

    // Animation keys.
    static constexpr const char* slideKey = "slide";
    static constexpr const char* leaveKey = "leave";
    static constexpr const char* arriveKey = "arrive";
    static constexpr const char* pressKey = "press";
    // Scale of a pressed row.
    static constexpr double pressedScale = 0.97;

    ProcessRowsView();
    ~ProcessRowsView();
    ProcessRowsView(const ProcessRowsView&) = delete;
    ProcessRowsView& operator=(const ProcessRowsView&) = delete;

    // The container of the rows, in the item's coordinates; leaving rows' pictures lie on top.
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    void update(const std::optional<ProcessRowsItem>& item, const PanelStyle& style);
    // The row under a pending click (none: no row); a released row springs back.
    void press(const std::optional<std::string>& key);
    // The row under the pointer.
    void light(const std::optional<std::string>& key);
    // The row whose card is open, and the row under the pointer, without applying them: applyStates does.
    void setHeld(const std::optional<std::string>& key) { held_ = key; }
    void setLit(const std::optional<std::string>& key) { lit_ = key; }
    // Highlight and dimming of every row from the pressed, lit and held keys.
    void applyStates(bool animated);
    // The row's layer frame in the view's coordinates; none when there is no such row.
    std::optional<Rect> frame(const std::string& key) const;
    // Device pixels per point the pictures are drawn at (2 until told); a change redraws them.
    void setBackingScale(double scale);
    // Draws every row again in the current appearance; runs by itself when the appearance switches.
    void redrawAll();

    const std::map<std::string, Row>& rows() const { return rows_; }
    const std::optional<std::string>& pressed() const { return pressed_; }
    const std::optional<std::string>& lit() const { return lit_; }
    const std::optional<std::string>& held() const { return held_; }
    // How many row pictures (contents and figures) have been drawn so far.
    std::size_t picturesDrawn() const { return picturesDrawn_; }

private:
    void place(Row& row, const Rect& frame, double pitch, bool animated, bool calm);
    void draw(Row& row, const ProcessRow& data, Size size, double pixels, const Paint& paint, bool restyled,
              bool animated);
    void leave(const Row& row, double shift, double duration);
    void enter(Row& row, double shift, double after);
    Row makeRow(const Rect& frame);
    void placeHighlight(Row& row, Size size) const;

    std::shared_ptr<Layer> layer_;
    std::map<std::string, Row> rows_;
    std::optional<ProcessRowsItem> item_;
    PanelStyle style_;
    std::optional<std::string> lit_, pressed_, held_;
    double backingScale_ = 2;
    std::size_t picturesDrawn_ = 0;
    QMetaObject::Connection appearance_;
};

} // namespace rumo::ui
