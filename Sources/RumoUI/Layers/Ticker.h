#pragma once
// The one frame clock of every layer host: a precise 16 ms QTimer that runs only while some shown host has
// animations or unpainted changes. Each tick removes finished animations (then runs their completions) and
// asks each shown host to repaint the rectangles of the layers that changed or move, before and after;
// painting then reads the presentation at the tick's time, so what is painted is what was damaged.
// A layer whose animations move it by less than a pixel quantum (PixelQuantum.h) since it was last painted
// damages nothing; the clock still advances in 16 ms ticks. When a frame paints, every layer that has moved
// at all since its last painted frame is painted up to date in it. Between frames the timer sleeps through
// the ticks at which, by the animations' own curves, no layer would cross its quantum and none would end, so
// an animated panel is woken only for the frames it paints. Display links (the window glide's frame callback)
// step on every tick.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/Layer.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace rumo::ui {

class LayerHost;
class Ticker;

// Steps a callback on every tick until stopped or destroyed; it keeps the ticker running meanwhile.
class DisplayLink {
public:
    DisplayLink() = default;
    DisplayLink(DisplayLink&& other) noexcept;
    DisplayLink& operator=(DisplayLink&& other) noexcept;
    ~DisplayLink() { stop(); }
    // Safe from inside its own callback.
    void stop();
    bool isRunning() const { return ticker_ != nullptr; }

private:
    friend class Ticker;
    DisplayLink(Ticker* ticker, int id)
        : ticker_(ticker)
        , id_(id) {}
    Ticker* ticker_ = nullptr;
    int id_ = 0;
};

class Ticker {
public:
    static constexpr int intervalMs = 16;
    static constexpr int longestSleep = 30;

    Ticker();
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // The application's ticker.
    static Ticker& shared();

    bool isRunning() const { return timer_.isActive(); }
    // The media time the current frame shows: the last tick's while running, else now.
    double frameTime() const;

    // How long the timer waits for the next tick: 16 ms, or a whole number of ticks while none between
    // would damage anything.
    int nextTickInMs() const { return timer_.interval(); }
    // Frames that asked some host to repaint, since the ticker was made.
    std::uint64_t paintedFrames() const { return paintedFrames_; }

    // One frame. The timer calls it; tests call it by hand under a manual clock.
    void tick();
    // Something changed in a shown host: make sure a frame comes.
    void wake();
    // Calls `step` with each frame's time, from the next tick on.
    [[nodiscard]] DisplayLink link(std::function<void(double frameTime)> step);

private:
    friend class LayerHost;
    friend class DisplayLink;
    struct Link {
        int id;
        std::function<void(double)> step;
        bool stopped = false;
    };
    void unlink(int id);
    void stepLinks();
    void attach(LayerHost* host);
    void detach(LayerHost* host);
    // Walks a subtree at the frame time: finished animations out, damage of what changed or moves in,
    // within `clip` (the bounds of clipping layers above, host coordinates) when there is one. A move under
    // the pixel quantum damages nothing unless `catchUp`, the second walk of a frame that paints.
    void collect(Layer& layer, const QTransform& parent, bool visible, const Rect* clip, Rect* group,
                 bool catchUp);
    bool hasWork() const;
    // How many ticks from this one the next that would damage anything lies: one at least, `longestSleep`
    // at most, one while a display link steps.
    int ticksToNextDamage();
    int firstDamage(const Layer& layer, const QTransform& parent, bool visible, int within) const;
    // Animations or unpainted changes anywhere in the subtree.
    static bool busy(const Layer& layer);

    QTimer timer_;
    std::vector<LayerHost*> hosts_;
    std::vector<Link> links_;
    int lastLink_ = 0;
    double frameTime_ = 0;
    bool live_ = false;
    double scale_ = 2; // device pixels per unit of the host being walked
    std::uint64_t paintedFrames_ = 0;
    // Kept between frames so a frame allocates nothing of ours.
    std::vector<Layer::Ended> ended_;
    std::vector<Rect> damage_;
    std::vector<Layer*> lagging_; // moved by less than the quantum in this frame's first walk
};

} // namespace rumo::ui
