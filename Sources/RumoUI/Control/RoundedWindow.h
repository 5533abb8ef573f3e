#pragma once
// A frameless window drawn as a rounded rectangle, placed by us alone: see-through corners where a
// compositor can show them, else the corners are cut out of the window (unshown, they would be black). The
// pop-up and the floating card and chip are made on it; each brings its own window flags.

#include <QWidget>

namespace rumo::ui {

class RoundedWindow : public QWidget {
public:
    RoundedWindow(Qt::WindowFlags flags, double cornerRadius);

    bool translucent() const { return translucent_; }
    // Asked at every showing: a compositor may have come or gone.
    void setTranslucent(bool translucent);
    // Moves and sizes the window, its shape first; nothing when the frame would not change.
    void setFrame(const QRect& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMask(QSize size);

    double radius_;
    bool translucent_ = false;
};

} // namespace rumo::ui
