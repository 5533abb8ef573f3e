#pragma once
// A tree of layers that the animated views draw with. A layer has a model (what was set) and its
// animations in insertion order; presentation(layer, t) says what they make of the model at media time t.
// A change asks the tree's host for a repaint on the ticker's next frame. Main thread only.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/Animation.h"
#include "RumoUI/Layers/LayerValues.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace rumo::ui {

class LayerHost;
class TransactionCompletion;

class Layer {
public:
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The tree. A layer has one superlayer: adding it elsewhere moves it; sublayers draw in order, the last
    // on top.
    void addSublayer(std::shared_ptr<Layer> layer);
    void removeFromSuperlayer();
    void removeAllSublayers();
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // The host of the tree's root, if it has one.
    LayerHost* host() const;

    // Geometry. The anchor point (a share of the bounds, default the centre) sits at `position` in the
    // superlayer's coordinates; the scale works about it and the y translation comes after the scale.
    // Sublayers are placed in the bounds' coordinates. The frame ignores the scale and translation.
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point position() const { return model_.position; }
    void setPosition(Point position) { setValue(KeyPath::position, position); }
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point anchor);
    Rect frame() const;
    void setFrame(const Rect& frame);
    double scale() const { return model_.scale; }
    void setScale(double scale) { setValue(KeyPath::scale, scale); }
    double translationY() const { return model_.translationY; }
    void setTranslationY(double dy) { setValue(KeyPath::translationY, dy); }

    // Looks. Opacity multiplies down the tree; a hidden layer draws nothing, sublayers included.
    double opacity() const { return model_.opacity; }
    void setOpacity(double opacity) { setValue(KeyPath::opacity, opacity); }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    QColor backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(const QColor& color) { setValue(KeyPath::backgroundColor, color); }
    // Rounds the background and, with masksToBounds, the clip (plain circular corners).
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // Clips the contents and sublayers to the (rounded) bounds, antialiased.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    // An image stretched over the bounds, drawn above the background.
    const QImage& contents() const { return contents_; }
    void setContents(const QImage& contents);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale);
    // An image whose alpha, stretched over the bounds, masks the layer and its sublayers (which it also
    // clips to the bounds).
    const QImage& mask() const { return mask_; }
    void setMask(const QImage& mask);

    // Any animatable property by key path. Inside an open Transaction with actions enabled, a change adds
    // an animation under the key path's name from the value presented now (see Transaction.h).
    Value value(KeyPath path) const { return model_.get(path); }
    void setValue(KeyPath path, const Value& value);
    const LayerValues& model() const { return model_; }

    // Animations. A non-empty key replaces the animation running under it (its completion runs with
    // finished = false); an empty key appends. An absent begin time becomes the media time now.
    struct Running {
        std::string key;
        Animation animation;
        double begin = 0;
        std::shared_ptr<TransactionCompletion> transaction;
        double end() const { return begin + animation.duration; }
    };
    void addAnimation(Animation animation, std::string key = {});
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    const Animation* animation(std::string_view key) const;
    // In insertion order, which is the order they compose in.
    const std::vector<Running>& animations() const { return animations_; }

    // Maps this layer's coordinates to its superlayer's at presented values `v`.
    QTransform localTransform(const LayerValues& v) const;
    // The part of its own coordinates this layer may paint into (shape layers stroke beyond their bounds).
    virtual Rect inkBounds() const { return bounds_; }
    // The length of what the layer strokes, in its own coordinates: how far a change of the stroke end
    // moves its end. 0 for kinds that stroke nothing.
    virtual double strokeLength() const { return 0; }

protected:
    // What this kind of layer draws above its background and contents, in its own coordinates; the
    // painter's pen, brush and font are its own to set.
    virtual void paintContent(QPainter& painter, const LayerValues& v) const;
    // Marks the layer as changed since the last frame and wakes the ticker when the host is shown.
    void changed();
    // The same for a change of what the layer itself draws: its raster is redrawn.
    void restyled();
    // Sets a plain (not animatable) property; a change counts only when the value differs.
    template <class T> void assign(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            changed();
        }
    }
    template <class T> void restyle(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            restyled();
        }
    }
    // Whether this kind draws anything of its own beyond a background and contents.
    virtual bool hasContent() const { return false; }
    // Draws what this kind draws (above a background this kind does not have) from a raster of its own,
    // with the painter in device pixels and `device` mapping the layer there; false when it cannot.
    virtual bool paintRaster(QPainter& painter, const QTransform& device, const LayerValues& v,
                             bool moving) const;

private:
    friend class Ticker;
    friend class Renderer;
    friend class LayerHost;

    struct Ended {
        std::function<void(bool)> completion;
        bool finished = false;
        std::shared_ptr<TransactionCompletion> transaction;
    };
    static void runEnded(std::vector<Ended>& ended);
    // presentation(*this, t), remembered for the frame time the ticker and the painter share.
    const LayerValues& presentedAt(double t) const;
    // Moves the animations that end at or before t into `ended`; true when there were any.
    bool takeFinished(double t, std::vector<Ended>& ended);
    // The union of the host rectangles last painted for this subtree; forgets them.
    Rect forgetShown();

    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    LayerHost* host_ = nullptr; // set on a host's root only

    LayerValues model_;
    Rect bounds_;
    Point anchor_{0.5, 0.5};
    bool hidden_ = false;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    QImage contents_;
    double contentsScale_ = 1;
    QImage mask_;
    std::vector<Running> animations_;

    // The ticker's: changed since its last frame, and the host rectangle it last counted as painted.
    bool dirty_ = true;
    Rect shown_;
    // What the last frame that damaged the layer presented; it keeps presenting that while its animations
    // move it by less than a pixel quantum.
    LayerValues painted_;
    // Counts changes of what the layer itself draws.
    unsigned long look_ = 0;

    // The renderer's, kept between frames. What the layer itself draws, rasterized in device pixels: redrawn
    // when its looks, its device scale or (at rest) its sub-pixel position change, composited otherwise.
    struct Raster {
        QImage image;
        unsigned long look = 0;
        QTransform device; // the layer-to-device mapping it was drawn with
        QPoint origin;     // the device pixel of the image's top-left corner
    };
    mutable Raster raster_;
    // The presentation at the last frame time asked for; a change of the layer forgets it.
    mutable LayerValues presented_;
    mutable double presentedAt_ = std::numeric_limits<double>::quiet_NaN();
    // Buffers for clipping and the cross-fade; the coverage of the (rounded) bounds in the clipping buffer
    // and the path of the (rounded) bounds, with what they were made for.
    mutable QImage scratch_;
    mutable QImage fadeScratch_;
    struct BoundsMask {
        QImage image;
        QTransform local;
        Rect bounds;
        double radius = -1;
    };
    mutable BoundsMask boundsMask_;
    mutable QPainterPath clipPath_;
    mutable Rect clipBounds_;
    mutable double clipRadius_ = -1;
};

} // namespace rumo::ui
