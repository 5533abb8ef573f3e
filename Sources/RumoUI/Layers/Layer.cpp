/*
 * Keeps the layer tree, each layer's model values and its running animations. Setters end in
 * changed or restyled, which forget the cached presentation and tell the host at the tree's root;
 * restyled also counts up the look, so the layer's raster is redrawn. Under a transaction with
 * actions enabled, setValue also adds an animation from the presented value to the new one.
 * Animations that end or are replaced are first moved out of the list, and their completions run
 * last.
 */
#include "RumoUI/Layers/Layer.h"

#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Transaction.h"

#include <algorithm>

namespace rumo::ui {

namespace {

// The key paths of what a layer draws itself, as opposed to where and how opaque.
bool looks(KeyPath path) {
    switch (path) {
    case KeyPath::backgroundColor:
    case KeyPath::strokeColor:
    case KeyPath::strokeEnd:
    case KeyPath::foregroundColor:
        return true;
    default:
        return false;
    }
}

} // namespace

// Sublayers are shared and may outlive this layer, so their plain back pointers must be cleared.
Layer::~Layer() {
    for (const auto& sublayer : sublayers_) {
        sublayer->superlayer_ = nullptr;
    }
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    // A layer with a host of its own is a host's root and cannot become a sublayer.
    if (!layer || layer->host_ != nullptr) {
        return;
    }
    for (const Layer* above = this; above != nullptr; above = above->superlayer_) {
        if (above == layer.get()) {
            return; // a layer cannot hold itself or one of its superlayers
        }
    }
    // Adding a layer again to the same superlayer therefore moves it to the top.
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers_.push_back(layer);
    layer->changed();
}

void Layer::removeFromSuperlayer() {
    Layer* parent = superlayer_;
    if (parent == nullptr) {
        return;
    }
    // Must come before the unlinking below: the host is found by walking up through superlayer_.
    if (LayerHost* h = host()) {
        h->damage(forgetShown());
    }
    auto it = std::find_if(parent->sublayers_.begin(), parent->sublayers_.end(),
                           [this](const auto& sublayer) { return sublayer.get() == this; });
    std::shared_ptr<Layer> keep = std::move(*it); // we may be the last owner: die only after we are done
    parent->sublayers_.erase(it);
    superlayer_ = nullptr;
}

void Layer::removeAllSublayers() {
    // Each removal shrinks sublayers_, so this loops on the list being empty instead of iterating
    // over it.
    while (!sublayers_.empty()) {
        sublayers_.back()->removeFromSuperlayer();
    }
}

LayerHost* Layer::host() const {
    const Layer* root = this;
    while (root->superlayer_ != nullptr) {
        root = root->superlayer_;
    }
    return root->host_;
}

Rect Layer::forgetShown() {
    Rect shown = shown_;
    shown_ = {};
    for (const auto& sublayer : sublayers_) {
        shown = shown.united(sublayer->forgetShown());
    }
    return shown;
}

void Layer::changed() {
    dirty_ = true;
    // NaN equals nothing, itself included, so the next presentedAt computes afresh for whatever
    // time it is given.
    presentedAt_ = std::numeric_limits<double>::quiet_NaN();
    if (LayerHost* h = host()) {
        h->layerChanged();
    }
}

void Layer::restyled() {
    ++look_;
    changed();
}

const LayerValues& Layer::presentedAt(double t) const {
    if (!(presentedAt_ == t)) {
        presented_ = presentation(*this, t);
        presentedAt_ = t;
    }
    return presented_;
}

void Layer::setBounds(const Rect& bounds) {
    restyle(bounds_, bounds);
}

void Layer::setAnchorPoint(Point anchor) {
    assign(anchor_, anchor);
}

// With position (50, 50), a centred anchor and bounds of 20 x 10, the frame starts at (40, 45).
Rect Layer::frame() const {
    return {model_.position.x - anchor_.x * bounds_.width, model_.position.y - anchor_.y * bounds_.height,
            bounds_.width, bounds_.height};
}

// Keeps the bounds' origin and solves frame() for the position. The position goes through setValue
// and may animate, while the bounds change at once.
void Layer::setFrame(const Rect& frame) {
    Rect f = frame.standardized();
    setBounds({bounds_.x, bounds_.y, f.width, f.height});
    setPosition({f.x + anchor_.x * f.width, f.y + anchor_.y * f.height});
}

void Layer::setHidden(bool hidden) {
    assign(hidden_, hidden);
}

void Layer::setCornerRadius(double radius) {
    restyle(cornerRadius_, radius);
}

void Layer::setMasksToBounds(bool masks) {
    assign(masksToBounds_, masks);
}

void Layer::setContents(const QImage& contents) {
    contents_ = contents;
    restyled();
}

void Layer::setContentsScale(double scale) {
    assign(contentsScale_, scale);
}

void Layer::setMask(const QImage& mask) {
    mask_ = mask;
    changed();
}

void Layer::setValue(KeyPath path, const Value& value) {
    if (value.kind() != kindOf(path) || model_.get(path) == value) {
        return;
    }
    if (Transaction::actionsEnabled()) {
        // The presented value has to be read before the model changes. A change in mid-flight thus
        // starts from where the property is now, and the new animation replaces the old one under
        // the same key.
        Animation implicit =
            Animation::basic(path, presentedValue(*this, path, mediaTime()), value, Transaction::duration());
        implicit.timing = Transaction::timing();
        // A frame painted between now and the next tick shows where it starts, not the new value.
        implicit.fillsBackwards = true;
        model_.set(path, value);
        if (looks(path)) {
            // Only the count goes up here, as addAnimation calls changed itself.
            ++look_;
        }
        addAnimation(std::move(implicit), std::string(keyPathName(path)));
        return;
    }
    model_.set(path, value);
    looks(path) ? restyled() : changed();
}

void Layer::addAnimation(Animation animation, std::string key) {
    std::vector<Ended> ended;
    if (!key.empty()) {
        auto it = std::find_if(animations_.begin(), animations_.end(),
                               [&key](const Running& r) { return r.key == key; });
        if (it != animations_.end()) {
            ended.push_back({std::move(it->animation.completion), false, std::move(it->transaction)});
            animations_.erase(it);
        }
    }
    double begin = animation.beginTime.value_or(mediaTime());
    animations_.push_back({std::move(key), std::move(animation), begin, Transaction::completionGroup()});
    changed();
    // Completions run once the list is settled, since they may add or remove animations on this
    // layer.
    runEnded(ended);
}

void Layer::removeAnimation(std::string_view key) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [key](const Running& r) { return r.key == key; });
    if (it == animations_.end()) {
        return;
    }
    std::vector<Ended> ended;
    ended.push_back({std::move(it->animation.completion), false, std::move(it->transaction)});
    animations_.erase(it);
    changed();
    runEnded(ended);
}

void Layer::removeAllAnimations() {
    if (animations_.empty()) {
        return;
    }
    std::vector<Ended> ended;
    for (Running& r : animations_) {
        ended.push_back({std::move(r.animation.completion), false, std::move(r.transaction)});
    }
    animations_.clear();
    changed();
    runEnded(ended);
}

const Animation* Layer::animation(std::string_view key) const {
    // Animations added without a key cannot be looked up, so an empty key finds nothing.
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [key](const Running& r) { return !key.empty() && r.key == key; });
    return it == animations_.end() ? nullptr : &it->animation;
}

bool Layer::takeFinished(double t, std::vector<Ended>& ended) {
    // The end itself counts as done, matching applyAnimation, which no longer applies at local ==
    // duration.
    auto done = [t](const Running& r) { return !(t < r.end()); };
    auto first = std::find_if(animations_.begin(), animations_.end(), done);
    if (first == animations_.end()) {
        return false;
    }
    // Closes the gaps in place and keeps insertion order, which is the order of composing. The
    // first element is done, so kept stays behind it and nothing is moved onto itself.
    auto kept = first;
    for (auto it = first; it != animations_.end(); ++it) {
        if (done(*it)) {
            ended.push_back({std::move(it->animation.completion), true, std::move(it->transaction)});
        } else {
            *kept++ = std::move(*it);
        }
    }
    animations_.erase(kept, animations_.end());
    presentedAt_ = std::numeric_limits<double>::quiet_NaN(); // it may point into the list just moved
    return true;
}

void Layer::runEnded(std::vector<Ended>& ended) {
    for (Ended& e : ended) {
        if (e.completion) {
            e.completion(e.finished);
        }
        e.transaction.reset(); // the transaction's completion runs when its last animation is done
    }
    ended.clear();
}

// Chosen so that the anchor point lands on the position. With bounds 0 to 100, a centred anchor,
// scale 2 and position x 50, dx is 50 - 2 * 50 = -50, and the anchor at 50 maps to 2 * 50 - 50 =
// 50.
QTransform Layer::localTransform(const LayerValues& v) const {
    double s = v.scale;
    double dx = v.position.x - s * (bounds_.x + anchor_.x * bounds_.width);
    double dy = v.position.y + v.translationY - s * (bounds_.y + anchor_.y * bounds_.height);
    return {s, 0, 0, s, dx, dy};
}

void Layer::paintContent(QPainter&, const LayerValues&) const {}

// By default a layer has no raster of its own to draw from.
bool Layer::paintRaster(QPainter&, const QTransform&, const LayerValues&, bool) const {
    return false;
}

} // namespace rumo::ui
