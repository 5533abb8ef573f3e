#pragma once
// A window's opacity moved over media time on the layer ticker's frames, the pop-up's fade in and out.
// One fade at a time: a new run replaces the one under way, whose completion then never runs. Without a
// compositor the window shows at full strength whatever its opacity; the timing and completion hold anyway.

#include "RumoUI/Layers/Ticker.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace rumo::ui {

class WindowFade {
public:
    explicit WindowFade(Ticker& ticker = Ticker::shared())
        : ticker_(ticker) {}

    // From the window's opacity now to `to`, linearly over `seconds`; then `done`.
    void run(QWidget& window, double to, double seconds, std::function<void()> done = {});
    void stop();
    bool running() const { return link_.isRunning(); }

private:
    void step(double frameTime);

    Ticker& ticker_;
    DisplayLink link_;
    QPointer<QWidget> window_;
    double from_ = 0;
    double to_ = 1;
    double begin_ = 0;
    double seconds_ = 0;
    std::function<void()> done_;
};

} // namespace rumo::ui
