#include "RumoUI/Layers/Ticker.h"

#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/QtGeometry.h"

#include <algorithm>

namespace rumo::ui {

namespace {

// Antialiased edges reach a little past the geometry.
constexpr double fringe = 1;

bool subtreeHasWork(const Layer& layer) {
    if (!layer.animations().empty()) {
        return true;
    }
    return std::any_of(layer.sublayers().begin(), layer.sublayers().end(),
                       [](const auto& sublayer) { return subtreeHasWork(*sublayer); });
}

} // namespace

Ticker::Ticker() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

Ticker::~Ticker() = default;

Ticker& Ticker::shared() {
    static Ticker ticker;
    return ticker;
}

double Ticker::frameTime() const {
    return isRunning() ? frameTime_ : mediaTime();
}

void Ticker::attach(LayerHost* host) {
    hosts_.push_back(host);
}

void Ticker::detach(LayerHost* host) {
    hosts_.erase(std::remove(hosts_.begin(), hosts_.end(), host), hosts_.end());
}

void Ticker::wake() {
    if (!timer_.isActive()) {
        frameTime_ = mediaTime();
        timer_.start();
    }
}

void Ticker::tick() {
    frameTime_ = mediaTime();
    live_ = false;
    for (LayerHost* host : hosts_) {
        if (!host->isShown()) {
            continue;
        }
        damage_.clear();
        collect(*host->root_, QTransform(), true, nullptr);
        for (const Rect& rect : damage_) {
            host->damage(rect);
        }
    }
    bool ranCompletions = !ended_.empty();
    Layer::runEnded(ended_);
    // A completion may have added animations or changed layers.
    if (ranCompletions) {
        live_ = hasWork();
    }
    if (!live_) {
        timer_.stop();
    }
}

bool Ticker::hasWork() const {
    return std::any_of(hosts_.begin(), hosts_.end(), [](const LayerHost* host) {
        return host->isShown() && (host->root_->dirty_ || subtreeHasWork(*host->root_));
    });
}

void Ticker::collect(Layer& layer, const QTransform& parent, bool visible, Rect* group) {
    bool ended = layer.takeFinished(frameTime_, ended_);
    bool moving = !layer.animations_.empty();
    live_ = live_ || moving;
    visible = visible && !layer.hidden_;
    QTransform map = layer.localTransform(presentation(layer, frameTime_)) * parent;

    // A layer that changed or moves damages where it was and where it is now, and so does everything under
    // it; one rectangle per such subtree.
    bool affected = group != nullptr || ended || moving || layer.dirty_;
    layer.dirty_ = false;
    Rect own;
    Rect* target = group;
    if (affected) {
        Rect now = visible ? fromQt(map.mapRect(toQt(layer.inkBounds()))).insetBy(-fringe, -fringe) : Rect();
        Rect both = layer.shown_.united(now);
        layer.shown_ = now;
        if (group == nullptr) {
            own = both;
            target = &own;
        } else {
            *group = group->united(both);
        }
    }
    for (const auto& sublayer : layer.sublayers_) {
        collect(*sublayer, map, visible, target);
    }
    if (affected && group == nullptr && !own.isEmpty()) {
        damage_.push_back(own);
    }
}

} // namespace rumo::ui
