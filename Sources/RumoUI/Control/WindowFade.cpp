/*
 * Moves a window's opacity a step on each ticker frame, then calls the completion. A run starts
 * from the opacity reached so far, so reversing a fade half-way does not jump.
 */
#include "RumoUI/Control/WindowFade.h"

#include "RumoUI/Layers/MediaClock.h"

#include <algorithm>

namespace rumo::ui {

void WindowFade::run(QWidget& window, double to, double seconds, std::function<void()> done) {
    stop();
    window_ = &window;
    from_ = window.windowOpacity();
    to_ = to;
    begin_ = mediaTime();
    seconds_ = seconds;
    done_ = std::move(done);
    link_ = ticker_.link([this](double frameTime) { step(frameTime); });
}

void WindowFade::stop() {
    link_.stop();
    done_ = nullptr;
}

void WindowFade::step(double frameTime) {
    // From 0 to 1 over 0.14 s, a frame 0.07 s in sets 0.5. No duration ends on the first frame.
    const double p = seconds_ > 0 ? std::clamp((frameTime - begin_) / seconds_, 0.0, 1.0) : 1.0;
    if (window_) {
        window_->setWindowOpacity(from_ + (to_ - from_) * p);
    }
    if (p < 1) {
        return;
    }
    link_.stop();
    // Taken out first: the completion may start another fade.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done();
    }
}

} // namespace rumo::ui
