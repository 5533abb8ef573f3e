#pragma once
// Moves the panel's frame from one rectangle to another on the frame clock (the layers' 16 ms ticker): by
// default in 0.26 s on a quartic ease-out, 1 - (1 - t)^4, each edge on the window's pixel grid. A new start
// stops the glide that runs; stopping forgets its completion without running it.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/Ticker.h"

#include <QPointer>

#include <functional>

namespace rumo::app {

class FloatingPanel;

class FrameGlide {
public:
    using Curve = double (*)(double);
    static constexpr double glideDuration = 0.26;

    static double quarticEaseOut(double t);
    static double easeInEaseOut(double t);

    explicit FrameGlide(double duration = glideDuration, Curve curve = quarticEaseOut);
    FrameGlide(const FrameGlide&) = delete;
    FrameGlide& operator=(const FrameGlide&) = delete;

    // `began` is media time; `done` runs once, after the frame reached `to`.
    void start(FloatingPanel* window, const ui::Rect& from, const ui::Rect& to, double began,
               std::function<void()> done);
    void stop();
    bool running() const { return link_.isRunning(); }

    // The frame at elapsed share t (below 0 or not a number: 0; from 1 on: `to`): each edge moves by the
    // curve and is rounded to the grid of `scale` pixels per point, halves away from zero.
    ui::Rect frameAt(const ui::Rect& from, const ui::Rect& to, double t, double scale) const;

    // One frame at media time `now`; the ticker calls it, tests may.
    void step(double now);

private:
    double duration_;
    Curve curve_;
    ui::DisplayLink link_;
    QPointer<FloatingPanel> window_;
    ui::Rect from_;
    ui::Rect to_;
    double began_ = 0;
    std::function<void()> done_;
};

} // namespace rumo::app
