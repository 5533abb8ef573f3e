/*
 * Places and paints the hover label. text_ is what gets painted, while placedAt_ and placedText_
 * record the last placement, letting show() return early for small pointer moves. Colours are
 * resolved while painting, so a change of appearance needs just a repaint.
 */
#include "RumoUI/Panel/HoverChipWindow.h"

#include "RumoUI/Panel/HoverChip.h"
#include "RumoUI/Surface/Compositor.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rumo::ui {

ChipWindow::ChipWindow()
    : FloatingWindow(QStringLiteral("Rumo hover chip"), HoverChip::cornerRadius) {
    appearance_ = connect(&Appearance::shared(), &Appearance::changed, this, [this] { update(); });
}

ChipWindow::~ChipWindow() {
    disconnect(appearance_);
}

void ChipWindow::show(const std::string& text, Point above, QWidget* parent) {
    const bool visible = isVisible();
    if (!visible) {
        // Chosen only while hidden, so a compositor that starts or stops counts from the next
        // appearance.
        setTranslucent(Compositor::active());
    }
    if (text != text_) {
        text_ = text;
        update();
    }
    // Each axis is tested alone against the last anchor, not the last pointer position, so slow
    // creeping adds up. From (100, 100), (114, 114) stays and (115, 100) moves.
    const bool moved = std::abs(above.x - placedAt_.x) > HoverChip::followStep ||
                       std::abs(above.y - placedAt_.y) > HoverChip::followStep;
    if (!moved && text == placedText_ && visible) {
        return;
    }
    // A new text at almost the same place keeps the chip where it was.
    const Point anchor = moved || !visible ? above : placedAt_;
    placedAt_ = anchor;
    placedText_ = text;
    // Recomputed even for a kept anchor, since a new text changes the width.
    setFrame(wholePoints(HoverChip::placed(HoverChip::size(text), anchor, visibleFrame(parent))));
    attach(parent);
}

void ChipWindow::dismiss() {
    orderOut();
}

void ChipWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source replaces the old pixels; blending a transparent colour over them would clear nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Without a compositor the window's shape cuts the corners, and everything inside it is opaque.
    painter.fillRect(rect(), translucent() ? QColor(Qt::transparent) : PanelStyle::chipColor.resolved());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath chip;
    chip.addRoundedRect(QRectF(rect()), HoverChip::cornerRadius, HoverChip::cornerRadius);
    painter.fillPath(chip, PanelStyle::chipColor.resolved());
    painter.setPen(PanelStyle::chipTextColor.resolved());
    Typesetter::draw(painter, text_, HoverChip::font, HoverChip::padding, HoverChip::baseline());
}

} // namespace rumo::ui
