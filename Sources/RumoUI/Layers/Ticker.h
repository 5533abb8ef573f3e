#pragma once
// The one frame clock of every layer host: a precise 16 ms QTimer that runs only while some shown host has
// animations or unpainted changes. Each tick removes finished animations (then runs their completions) and
// asks each shown host to repaint the rectangles of the layers that changed or move, before and after;
// painting then reads the presentation at the tick's time, so what is painted is what was damaged.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/Layer.h"

#include <QTimer>

#include <vector>

namespace rumo::ui {

class LayerHost;

class Ticker {
public:
    static constexpr int intervalMs = 16;

    Ticker();
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // The application's ticker.
    static Ticker& shared();

    bool isRunning() const { return timer_.isActive(); }
    // The media time the current frame shows: the last tick's while running, else now.
    double frameTime() const;

    // One frame. The timer calls it; tests call it by hand under a manual clock.
    void tick();
    // Something changed in a shown host: make sure a frame comes.
    void wake();

private:
    friend class LayerHost;
    void attach(LayerHost* host);
    void detach(LayerHost* host);
    // Walks a subtree at the frame time: finished animations out, damage of what changed or moves in.
    void collect(Layer& layer, const QTransform& parent, bool visible, Rect* group);
    bool hasWork() const;

    QTimer timer_;
    std::vector<LayerHost*> hosts_;
    double frameTime_ = 0;
    bool live_ = false;
    // Kept between frames so a frame allocates nothing of ours.
    std::vector<Layer::Ended> ended_;
    std::vector<Rect> damage_;
};

} // namespace rumo::ui
