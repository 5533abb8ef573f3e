/*
 * Paints a scene into the off-screen one of two bitmaps, swaps them, and copies the damaged part
 * of the front one to the widget in paintEvent(), with the layer tree drawn on top. show() is the
 * way in for a new scene and for a change of density, which backingPropertiesChanged() turns into
 * another show(). While the content layer is visible it draws the picture in place of the direct
 * blit, so paint(), paintEvent() and damageContent() all test whether it is hidden. Both ways
 * place the picture by origin_, which placeContent() recomputes after each scene and resize.
 */
#include "RumoUI/Panel/PanelCanvasView.h"

#include "RumoUI/Layers/Animation.h"
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/QtGeometry.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Theme/Appearance.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace rumo::ui {

namespace {

// The content layer at the bottom of the canvas's layer tree: it shows only while a layout change fades.
std::shared_ptr<Layer> makeContentLayer(Layer& root) {
    auto layer = std::make_shared<Layer>();
    Transaction still;
    still.setDisableActions(true);
    layer->setAnchorPoint({0, 0});
    layer->setHidden(true);
    root.addSublayer(layer);
    return layer;
}

// To the nearest multiple of 1 / b, halves away from zero.
double onPixels(double value, double b) {
    return std::round(value * b) / b;
}

} // namespace

// Members initialise in declaration order, so the content layer joins the root before views_ is
// built on it and lies beneath the animated views. The buttons start hidden, until placeContent()
// finds room for them.
PanelCanvasView::PanelCanvasView(QWidget* parent, Ticker& ticker)
    : QWidget(parent)
    , LayerHost(ticker)
    , content_(makeContentLayer(root()))
    , views_(root())
    , controls_(new ControlsView(this, ticker))
    , cursor_(std::make_unique<WidgetCursor>(this))
    , card_(std::make_unique<ProcessCardWindow>(ticker))
    , chip_(std::make_unique<ChipWindow>())
    , triggers_([this] { closeCard(); }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setupInput();
    controls_->hide();
    // The scene diff cannot see a switch of appearance: every colour is resolved anew.
    connect(&Appearance::shared(), &Appearance::changed, this,
            [this] { paint({Rect(0, 0, scene_.size.width, scene_.size.height)}); });
}

PanelCanvasView::~PanelCanvasView() = default;

double PanelCanvasView::backingScale() const {
    if (fixedScale_) {
        return *fixedScale_;
    }
    // The handle is null until the native window exists, hence the further fallbacks.
    if (const QWindow* handle = window()->windowHandle()) {
        return handle->devicePixelRatio();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->devicePixelRatio();
    }
    return 2;
}

double PanelCanvasView::placementScale() const {
    if (fixedScale_) {
        return *fixedScale_;
    }
    if (const QWindow* handle = window()->windowHandle()) {
        return handle->devicePixelRatio();
    }
    return 2;
}

// The order matters: the comparison needs the former scene_ and style_, the old picture must be
// taken before painting, and makeBitmap() and paint() read the new scene_.
void PanelCanvasView::show(Scene scene, const PanelStyle& style, bool pinned, bool fade) {
    everShown_ = true;
    const double s = backingScale();
    const bool same = scene.size == scene_.size && style == style_ && buffers_.ready();
    const bool renew = !same || s != buffers_.scale();
    const bool fades = fade && style.motion;
    // QImage shares its pixels, so keeping the old picture costs no copy here.
    QImage before = fades ? buffers_.frontImage() : QImage();
    Scene old = std::move(scene_);
    scene_ = std::move(scene);
    style_ = style;
    if (renew) {
        makeBitmap(s);
        paint({Rect(0, 0, scene_.size.width, scene_.size.height)});
    } else {
        paint(changed_.between(old, scene_));
    }
    if (fades) {
        startFade(std::move(before));
    }
    controls_->setPinned(pinned);
    views_.setBackingScale(s);
    // startFade() framed the layer with the former origin; this centres it for the new scene's
    // size.
    placeContent(false);
    refreshHover();
    refreshCard();
}

void PanelCanvasView::setResizeEdges(bool on) {
    resizeEdges_ = on;
    refreshHover();
}

void PanelCanvasView::makeBitmap(double scale) {
    buffers_.make(scene_.size, scale);
    damageContent(Rect(0, 0, scene_.size.width, scene_.size.height));
}

// work_ receives the areas to repaint, which besides `rects` include those the back bitmap missed
// while it was on screen. If one call changes area A and the next changes B, the second paints
// both but asks the screen only for B. When begin() refuses, nothing is drawn, swapped or damaged.
void PanelCanvasView::paint(const std::vector<Rect>& rects) {
    if (!buffers_.begin(rects, work_)) {
        return;
    }
    const double s = buffers_.scale();
    QImage& back = buffers_.back();
    // Taken before the painter starts: a fade may still share this bitmap, and bits() copies it then.
    uchar* bits = back.bits();
    const qsizetype stride = back.bytesPerLine();
    const QSize pixels = back.size();
    {
        // The inner scope ends the painter before the swap, so the layer is never handed an image
        // still being painted.
        QPainter painter(&back);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        ScenePainter scenePainter(scene_, style_, Appearance::current());
        for (const Rect& rect : work_) {
            // The bitmap is translucent, so without erasing first, new text and soft edges would
            // blend over the old ones.
            std::optional<Rect> cleared = PaintBuffers::erase(rect, bits, stride, pixels, s);
            if (!cleared) {
                continue;
            }
            // Counts device pixels: a cleared area of 10.5 by 4 at scale 2 adds 21 * 8 = 168.
            paintedPixels_ += static_cast<std::uint64_t>(std::llround(cleared->width * s)) *
                              static_cast<std::uint64_t>(std::llround(cleared->height * s));
            scenePainter.paint(painter, *cleared);
        }
    }
    buffers_.swap();
    // A scene that arrives during a fade must reach the layer too, or it would go on showing the
    // previous bitmap.
    if (!content_->isHidden()) {
        Transaction still;
        still.setDisableActions(true);
        content_->setContents(buffers_.frontImage());
    }
    // The stale areas already show on screen; only this call's changes are new there.
    for (const Rect& rect : rects) {
        if (std::optional<Rect> area = PaintBuffers::pixelArea(rect, pixels, s)) {
            damageContent(*area);
        }
    }
}

void PanelCanvasView::startFade(QImage from) {
    Transaction still;
    still.setDisableActions(true);
    content_->setFrame(Rect(origin_, scene_.size));
    content_->setContents(buffers_.frontImage());
    // From here on paintEvent() leaves the bitmap to the layer, and damageContent() does nothing
    // until endFade().
    content_->setHidden(false);
    Animation fade = Animation::fade(std::move(from), fadeDuration);
    fade.completion = [this](bool finished) {
        // A fade that ends unfinished leaves the layer visible.
        if (finished) {
            endFade();
        }
    };
    content_->addAnimation(std::move(fade), "layout");
}

void PanelCanvasView::endFade() {
    Transaction still;
    still.setDisableActions(true);
    // Hidden first, because damageContent() ignores requests while the layer shows.
    content_->setHidden(true);
    // Drops the layer's share of the bitmap, which would otherwise make bits() copy it once it is
    // the back one.
    content_->setContents(QImage());
    damageContent(Rect(0, 0, scene_.size.width, scene_.size.height));
}

void PanelCanvasView::damageContent(const Rect& area) {
    if (content_->isHidden()) {
        // Rounds outwards so partly covered points are repainted: x from 50.5 to 60.5 becomes 50
        // to 61.
        update(toQt(area.offsetBy(origin_.x, origin_.y)).toAlignedRect());
    }
}

void PanelCanvasView::placeContent(bool moveOnly) {
    const double b = placementScale();
    // A view 301 wide and a scene 200 wide give 50.5, kept at scale 2 but rounded to 51 at scale
    // 1. The origin is negative when the scene is larger than the view.
    const Point origin{onPixels((width() - scene_.size.width) / 2, b),
                       onPixels((height() - scene_.size.height) / 2, b)};
    // Damaged on both sides of the move: the old place must be cleared and the new one drawn.
    if (!(origin == origin_)) {
        damageContent(Rect(0, 0, scene_.size.width, scene_.size.height));
        origin_ = origin;
        damageContent(Rect(0, 0, scene_.size.width, scene_.size.height));
    }
    {
        Transaction still;
        still.setDisableActions(true);
        const Rect frame(origin_, scene_.size);
        if (!(content_->frame() == frame)) {
            content_->setFrame(frame);
        }
        views_.place(scene_, style_, origin_, moveOnly);
    }
    const bool roomy = width() >= controlsNeed.width && height() >= controlsNeed.height;
    const Rect frame = controlsFrame();
    const QRect wanted(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
                       static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (controls_->geometry() != wanted) {
        controls_->setGeometry(wanted);
    }
    controls_->setHidden(!roomy);
}

bool PanelCanvasView::controlsShown() const {
    return !controls_->isHidden();
}

Rect PanelCanvasView::controlsFrame() const {
    return {width() - controlsSize.width - controlsMargin, controlsMargin, controlsSize.width,
            controlsSize.height};
}

void PanelCanvasView::setFixedBackingScale(std::optional<double> scale) {
    if (fixedScale_ == scale) {
        return;
    }
    fixedScale_ = scale;
    backingPropertiesChanged();
}

void PanelCanvasView::backingPropertiesChanged() {
    if (!everShown_) {
        return; // before the first scene there is nothing to paint
    }
    // Dropping the bitmaps makes show() build new ones and paint everything, even though scene and
    // style are unchanged.
    buffers_.clear();
    // A copy, because show() compares its argument with scene_ and then moves scene_ away.
    Scene scene = scene_;
    show(std::move(scene), style_, controls_->pinned(), false);
}

bool PanelCanvasView::event(QEvent* event) {
    // The base class handles the event first, so the new scale is read after Qt's own handling of
    // the screen change.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ScreenChangeInternal) {
        backingPropertiesChanged();
    }
    return handled;
}

void PanelCanvasView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QImage& image = buffers_.frontImage();
    if (content_->isHidden() && !image.isNull()) {
        // One to one: the bitmap's pixels are the device's, so nothing is resampled.
        const double s = buffers_.scale();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame(origin_.x, origin_.y, image.width() / s, image.height() / s);
        for (const QRect& rect : event->region()) {
            const QRectF target = QRectF(rect).intersected(frame);
            if (target.isEmpty()) {
                continue;
            }
            // Maps view coordinates to bitmap pixels: with origin x 50 and scale 2, a target at x
            // 60, 10 wide, reads 20 pixels from pixel 20.
            const QRectF source((target.x() - origin_.x) * s, (target.y() - origin_.y) * s,
                                target.width() * s, target.height() * s);
            painter.drawImage(target, image, source);
        }
    }
    // Drawn last, so the moving parts lie over the bitmap; during a fade this also draws the
    // content layer.
    LayerHost::paint(painter);
}

void PanelCanvasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    {
        Transaction still;
        still.setDisableActions(true);
        root().setFrame({0, 0, static_cast<double>(width()), static_cast<double>(height())});
    }
    // A resize only centres the scene again; the bitmaps are kept and nothing is painted into
    // them.
    placeContent(true);
}

void PanelCanvasView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setShown(true);
}

void PanelCanvasView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setShown(false);
}

// Takes view coordinates, so unlike damageContent() it adds no origin.
void PanelCanvasView::invalidate(const Rect& rect) {
    update(toQt(rect).toAlignedRect());
}

} // namespace rumo::ui
