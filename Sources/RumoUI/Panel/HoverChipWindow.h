#pragma once
// The hover chip: a small dark label that floats over the panel with the hover text of the region under
// the pointer. The canvas shows it at the pointer after every move that rests on a region with text, and
// dismisses it otherwise; it follows the pointer only once it has moved more than 14 points, and a new
// text within that distance replaces the text in place. Main thread only.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/ProcessCardChrome.h"

#include <QMetaObject>

#include <string>

namespace rumo::ui {

class ChipWindow : public FloatingWindow {
public:
    ChipWindow();
    ~ChipWindow() override;

    // Shows `text` anchored at the pointer `above` (screen points) over `parent`, the panel.
    void show(const std::string& text, Point above, QWidget* parent);
    // Out of the panel's child windows and ordered out.
    void dismiss();

    const std::string& text() const { return text_; }
    // Where the chip was anchored last, and the text it showed then.
    Point placedAt() const { return placedAt_; }
    const std::string& placedText() const { return placedText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    Point placedAt_;
    std::string placedText_;
    QMetaObject::Connection appearance_;
};

} // namespace rumo::ui
