#include "RumoUI/Layers/Ticker.h"

#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/PixelQuantum.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/QtGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace rumo::ui {

namespace {

// Antialiased edges reach a little past the geometry.
constexpr double fringe = 1;

// Overlapping rectangles become their union (a bar's fill and its tick, say), so the paint's clip region
// stays simple; in place, without allocating.
void mergeOverlaps(std::vector<Rect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].intersects(rects[j])) {
                    rects[i] = rects[i].united(rects[j]);
                    rects[j] = rects.back();
                    rects.pop_back();
                    merged = true;
                    --j;
                }
            }
        }
    }
}

// Values that only move a layer: a plain one (a bar's fill) then shows the same middle wherever it is.
bool slidOnly(const LayerValues& painted, const LayerValues& now) {
    LayerValues moved = painted;
    moved.position = now.position;
    moved.translationY = now.translationY;
    return moved == now;
}

Rect transposed(const Rect& r) {
    return {r.y, r.x, r.height, r.width};
}

// What such a rectangle changes when it slid along one axis from `was` to `now` (host rectangles): bands
// over its moved edges, `reach` deep into it for the corners and the antialiasing. False when it did not
// slide along one axis only.
bool slidBands(const Rect& was, const Rect& now, double reach, std::vector<Rect>& out, bool across = false) {
    if (was.isEmpty() || now.isEmpty()) {
        return false;
    }
    const bool sameX = was.minX() == now.minX() && was.maxX() == now.maxX();
    const bool sameY = was.minY() == now.minY() && was.maxY() == now.maxY();
    if (sameX == sameY) {
        return false;
    }
    if (!sameX) {
        return !across && slidBands(transposed(was), transposed(now), reach, out, true);
    }
    auto add = [&](double top, double bottom) {
        const Rect band(was.minX(), top, was.maxX() - was.minX(), bottom - top);
        out.push_back(across ? transposed(band) : band);
    };
    const double top = std::max(was.minY(), now.minY());
    const double bottom = std::min(was.maxY(), now.maxY());
    // Two bands pay only around a middle larger than they are.
    const double bands =
        top + reach - std::min(was.minY(), now.minY()) + std::max(was.maxY(), now.maxY()) - (bottom - reach);
    if ((bottom - reach) - (top + reach) < bands) {
        add(std::min(was.minY(), now.minY()), std::max(was.maxY(), now.maxY()));
        return true;
    }
    if (was.minY() != now.minY()) {
        add(std::min(was.minY(), now.minY()), top + reach);
    }
    if (was.maxY() != now.maxY()) {
        add(bottom - reach, std::max(was.maxY(), now.maxY()));
    }
    return true;
}

} // namespace

DisplayLink::DisplayLink(DisplayLink&& other) noexcept
    : ticker_(std::exchange(other.ticker_, nullptr))
    , id_(other.id_) {}

DisplayLink& DisplayLink::operator=(DisplayLink&& other) noexcept {
    if (this != &other) {
        stop();
        ticker_ = std::exchange(other.ticker_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

void DisplayLink::stop() {
    if (ticker_ != nullptr) {
        std::exchange(ticker_, nullptr)->unlink(id_);
    }
}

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
        timer_.start(intervalMs);
    } else if (timer_.interval() > intervalMs) {
        // Asleep through quiet ticks: a change must not wait for them.
        timer_.start(intervalMs);
    }
}

DisplayLink Ticker::link(std::function<void(double)> step) {
    links_.push_back({++lastLink_, std::move(step)});
    wake();
    return {this, lastLink_};
}

void Ticker::unlink(int id) {
    // Only marked here: the links may be stepping right now. The tick drops the stopped ones.
    for (Link& link : links_) {
        if (link.id == id) {
            link.stopped = true;
        }
    }
}

void Ticker::stepLinks() {
    // By index, never erasing meanwhile: links added by a callback go to the end (and step from the next
    // frame on). A callback runs out of its slot, so it survives the vector moving under it.
    for (std::size_t i = 0, count = links_.size(); i < count; ++i) {
        if (links_[i].stopped) {
            continue;
        }
        std::function<void(double)> step = std::move(links_[i].step);
        step(frameTime_);
        links_[i].step = std::move(step);
    }
    links_.erase(std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.stopped; }),
                 links_.end());
    live_ = live_ || !links_.empty();
}

void Ticker::tick() {
    frameTime_ = mediaTime();
    live_ = false;
    stepLinks();
    bool painted = false;
    for (LayerHost* host : hosts_) {
        if (!host->isShown()) {
            continue;
        }
        damage_.clear();
        lagging_.clear();
        scale_ = host->pixelsPerUnit();
        collect(*host->root_, QTransform(), true, nullptr, nullptr, false);
        if (damage_.empty()) {
            for (Layer* layer : lagging_) {
                layer->presented_ = layer->painted_;
            }
        } else if (!lagging_.empty()) {
            // The frame paints anyway: everything that has moved at all comes up to date in it, so the
            // layers' next quantum crossings start together and frames follow the fastest layer alone.
            collect(*host->root_, QTransform(), true, nullptr, nullptr, true);
        }
        mergeOverlaps(damage_);
        painted = painted || !damage_.empty();
        for (const Rect& rect : damage_) {
            host->damage(rect);
        }
    }
    if (painted) {
        ++paintedFrames_;
    }
    bool ranCompletions = !ended_.empty();
    Layer::runEnded(ended_);
    // A completion may have added animations or changed layers.
    if (ranCompletions) {
        live_ = hasWork();
    }
    if (!live_) {
        timer_.stop();
        return;
    }
    const int sleep = intervalMs * ticksToNextDamage();
    if (sleep != timer_.interval()) {
        timer_.setInterval(sleep);
    }
}

int Ticker::ticksToNextDamage() {
    if (std::any_of(links_.begin(), links_.end(), [](const Link& l) { return !l.stopped; })) {
        return 1;
    }
    int next = longestSleep;
    for (const LayerHost* host : hosts_) {
        if (host->isShown()) {
            scale_ = host->pixelsPerUnit();
            next = firstDamage(*host->root_, QTransform(), true, next);
        }
    }
    return next;
}

// The first tick within `within` at which the subtree would damage anything, else `within`. A layer is placed
// by its parents as they are now: a parent that moves finds its own tick, as its ink moves with it.
int Ticker::firstDamage(const Layer& layer, const QTransform& parent, bool visible, int within) const {
    if (layer.dirty_) {
        return 1;
    }
    visible = visible && !layer.hidden_;
    const QTransform map = layer.localTransform(layer.presentedAt(frameTime_)) * parent;
    if (!layer.animations_.empty()) {
        double end = std::numeric_limits<double>::infinity();
        for (const Layer::Running& running : layer.animations_) {
            end = std::min(end, running.end());
        }
        const double step = intervalMs / 1000.0;
        for (int k = 1; k < within; ++k) {
            const double t = frameTime_ + k * step;
            // The tick at or after an end takes the animation out and paints the final value.
            if (!(t < end)) {
                within = k;
                break;
            }
            if (visible &&
                PixelQuantum::changes(layer, layer.painted_, presentation(layer, t), parent, scale_)) {
                within = k;
                break;
            }
        }
    }
    for (const auto& sublayer : layer.sublayers_) {
        if (within == 1) {
            break;
        }
        within = firstDamage(*sublayer, map, visible, within);
    }
    return within;
}

bool Ticker::hasWork() const {
    if (std::any_of(links_.begin(), links_.end(), [](const Link& l) { return !l.stopped; })) {
        return true;
    }
    return std::any_of(hosts_.begin(), hosts_.end(),
                       [](const LayerHost* host) { return host->isShown() && busy(*host->root_); });
}

bool Ticker::busy(const Layer& layer) {
    return layer.dirty_ || !layer.animations_.empty() ||
           std::any_of(layer.sublayers_.begin(), layer.sublayers_.end(),
                       [](const auto& sublayer) { return busy(*sublayer); });
}

void Ticker::collect(Layer& layer, const QTransform& parent, bool visible, const Rect* clip, Rect* group,
                     bool catchUp) {
    bool ended = layer.takeFinished(frameTime_, ended_);
    bool moving = !layer.animations_.empty();
    live_ = live_ || moving;
    visible = visible && !layer.hidden_;

    // A layer that changed or moves damages where it was and where it is now, and so does everything under
    // it; one rectangle per such subtree. A move too small to show keeps the values last painted (once the
    // walk finds nothing to paint), so any repaint over it draws the same pixels as before.
    bool affected = group != nullptr || ended || layer.dirty_;
    const LayerValues& presented = layer.presentedAt(frameTime_);
    if (!affected && moving) {
        affected = catchUp ? !(presented == layer.painted_)
                           : PixelQuantum::changes(layer, layer.painted_, presented, parent, scale_);
        if (!affected && !catchUp) {
            lagging_.push_back(&layer);
        }
    }
    // A rectangle, rounded or not, with nothing drawn on or under it.
    const bool plain =
        layer.sublayers_.empty() && !layer.hasContent() && layer.contents_.isNull() && layer.mask_.isNull();
    const bool slid = affected && plain && group == nullptr && !layer.dirty_ && visible &&
                      slidOnly(layer.painted_, presented);
    const QTransform wasMap = slid ? layer.localTransform(layer.painted_) * parent : QTransform();
    if (affected) {
        layer.painted_ = presented;
    }
    layer.dirty_ = false;
    const QTransform map = layer.localTransform(presented) * parent;
    Rect own;
    Rect* target = group;
    if (affected) {
        const QRectF ink = toQt(layer.inkBounds());
        const Rect inked = visible ? fromQt(map.mapRect(ink)).insetBy(-fringe, -fringe) : Rect();
        const Rect now = clip != nullptr ? inked.intersection(*clip) : inked;
        Rect both = layer.shown_.united(now);
        // Its unchanged middle is left alone: a bar's fill repaints a band at its top, not the whole bar.
        // The bands come from the whole rectangles, as a corner may show inside the clip while its edge is
        // outside it.
        const std::size_t first = damage_.size();
        if (slid &&
            slidBands(fromQt(wasMap.mapRect(ink)).insetBy(-fringe, -fringe), inked,
                      layer.cornerRadius() * std::sqrt(std::fabs(map.determinant())) + 2 * fringe, damage_)) {
            for (std::size_t i = first; i < damage_.size(); ++i) {
                if (clip != nullptr) {
                    damage_[i] = damage_[i].intersection(*clip);
                }
            }
            damage_.erase(std::remove_if(damage_.begin() + static_cast<std::ptrdiff_t>(first), damage_.end(),
                                         [](const Rect& r) { return r.isEmpty(); }),
                          damage_.end());
            both = Rect();
        }
        layer.shown_ = now;
        if (group == nullptr) {
            own = both;
            target = &own;
        } else {
            *group = group->united(both);
        }
    }
    // Nothing of a clipping layer's sublayers shows outside its bounds.
    Rect inner;
    if (layer.masksToBounds_ || !layer.mask_.isNull()) {
        inner = fromQt(map.mapRect(toQt(layer.bounds_))).insetBy(-fringe, -fringe);
        if (clip != nullptr) {
            inner = inner.intersection(*clip);
        }
        clip = &inner;
    }
    for (const auto& sublayer : layer.sublayers_) {
        collect(*sublayer, map, visible, clip, target, catchUp);
    }
    if (affected && group == nullptr && !own.isEmpty()) {
        damage_.push_back(own);
    }
}

} // namespace rumo::ui
