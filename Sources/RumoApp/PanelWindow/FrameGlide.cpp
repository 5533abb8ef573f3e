/*
 * Drives a window's frame between two rectangles over a set time. A start stores the end points
 * and subscribes to the shared ticker; each tick turns media time into an elapsed share, shapes it
 * with the curve and sets the rounded frame. The last tick sets the exact target, unsubscribes and
 * then runs the completion.
 */
#include "RumoApp/PanelWindow/FrameGlide.h"

#include "RumoApp/PanelWindow/FloatingPanel.h"
#include "RumoUI/Layers/Timing.h"

#include <cmath>

namespace rumo::app {

double FrameGlide::quarticEaseOut(double t) {
    const double rest = 1 - t;
    return 1 - rest * rest * rest * rest;
}

double FrameGlide::easeInEaseOut(double t) {
    return ui::Timing::easeInEaseOut(t);
}

FrameGlide::FrameGlide(double duration, Curve curve)
    : duration_(duration)
    , curve_(curve) {}

void FrameGlide::start(FloatingPanel* window, const ui::Rect& from, const ui::Rect& to, double began,
                       std::function<void()> done) {
    stop();
    window_ = window;
    from_ = from;
    to_ = to;
    began_ = began;
    done_ = std::move(done);
    link_ = ui::Ticker::shared().link([this](double now) { step(now); });
}

void FrameGlide::stop() {
    link_.stop();
    done_ = nullptr;
}

ui::Rect FrameGlide::frameAt(const ui::Rect& from, const ui::Rect& to, double t, double scale) const {
    if (!(t >= 0)) {
        t = 0;
    }
    if (t >= 1) {
        return to;
    }
    const double e = curve_(t);
    const double s = scale > 0 && std::isfinite(scale) ? scale : 1;
    // Edges are interpolated rather than the size, so an edge that is equal in both rectangles
    // stays put. From 100 to 110 at t 0.5 the quartic curve gives 109.375, which becomes 109 at
    // scale 1 and 109.5 at scale 2.
    auto edge = [&](double a, double b) { return std::round((a + (b - a) * e) * s) / s; };
    const double left = edge(from.minX(), to.minX());
    const double top = edge(from.minY(), to.minY());
    const double right = edge(from.maxX(), to.maxX());
    const double bottom = edge(from.maxY(), to.maxY());
    return {left, top, right - left, bottom - top};
}

void FrameGlide::step(double now) {
    if (!window_) {
        stop();
        return;
    }
    const double t = (now - began_) / duration_;
    if (t >= 1) {
        window_->setFrame(to_);
        // The completion is taken out first because stop() clears it, and it runs last so that it
        // may start a new glide on this object.
        std::function<void()> done = std::move(done_);
        stop();
        if (done) {
            done();
        }
        return;
    }
    window_->setFrame(frameAt(from_, to_, t, window_->devicePixelRatioF()));
}

} // namespace rumo::app
