/*
 * Shows the process rows as layers, one set per row key, and animates them from one update to the
 * next. update() matches the new rows to rows_ by key: known ones go through place(), new ones
 * through makeRow(), and vanished ones may leave a fading copy through leave(). draw() then
 * repaints only the pictures whose inputs changed, judged against the data kept in row.drawn.
 * Pressed, lit and held keys stay out of the pictures and reach the layers as opacity and scale.
 * Layout and pictures are set with implicit actions disabled, so the explicit animations are what
 * shows.
 */
#include "RumoUI/Panel/ProcessRowsView.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Panel/AppIcons.h"
#include "RumoUI/Panel/ArcsView.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace rumo::ui {

namespace {

// Row geometry, in points before the scale.
constexpr double discSide = 20;   // the ring and the icon disc
constexpr double ringWidth = 2.2; // the share ring's stroke
constexpr double columnGap = 7;   // between the content and the figure
constexpr double nameGap = 8;     // between the disc and the name
constexpr double glyphSide = 10.5;
constexpr double iconShare = 0.68; // of the disc's side
constexpr double unitGap = 2;      // between the value and the unit
constexpr double highlightX = 6, highlightY = 4, highlightRadius = 8;
constexpr double sinkShift = 6; // how far a row that moves far rises while it fades

// How far a move may go and still slide, in pitches; what counts as a move, in points.
constexpr double slideReach = 1.5;
constexpr double still = 0.5;

constexpr double moveFade = 0.14, goneFade = 0.16, arriveSeconds = 0.22;
constexpr double pressSeconds = 0.09, statesSeconds = 0.16;
constexpr double litHighlight = 0.6, dimmedContent = 0.5;

const SpringParameters slideSpring{1, 320, 36, 0};
const SpringParameters releaseSpring{1, 320, 22, 4};

FontSpec nameFont(double s) {
    return PanelFonts::figureRegular(s);
}

FontSpec valueFont(double s) {
    return PanelFonts::figure(s);
}

FontSpec unitFont(double s) {
    return PanelFonts::unit(s);
}

// Measured from sample text rather than the row's own value, so the column has one width for all
// rows at a given scale and the names beside it end at the same place.
double figureWidth(double s) {
    double unit =
        std::max(Typesetter::line("%", unitFont(s)).width, Typesetter::line("M", unitFont(s)).width);
    return std::ceil(2 * s + Typesetter::line("88.8", valueFont(s)).width + unit);
}

// Half the cap height below the middle centres the capitals: a row 24 high with a cap height of
// 8.3 gives 12 + 9 / 2 = 16.5. Names and figures both use it and so share a baseline.
double baselineOf(double h, double s) {
    return h / 2 + std::ceil(Typesetter::metrics(nameFont(s)).capHeight) / 2;
}

// Used for the painted badge and for the share ring alike, which keeps the two concentric.
Rect discIn(double h, double s) {
    double d = discSide * s;
    return {0, (h - d) / 2, d, d};
}

// A transparent sRGB bitmap of w × h points at b pixels per point, at least one pixel.
QImage bitmap(double w, double h, double b) {
    // Rounded up so a fractional size loses no edge: 10.3 points at 1.5 is 15.45, so 16 pixels. A
    // zero side would make a null image that cannot be painted on.
    int pw = std::max(1, static_cast<int>(std::ceil(w * b)));
    int ph = std::max(1, static_cast<int>(std::ceil(h * b)));
    QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    // From here a painter on the image works in points.
    image.setDevicePixelRatio(b);
    return image;
}

// Icon disc, icon (or the process glyph) and name.
QImage contentPicture(const ProcessRow& row, double n, double h, double b, double s) {
    QImage image = bitmap(n, h, b);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Rect disc = discIn(h, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelStyle::badgeColor.resolved());
    painter.drawEllipse(QRectF(disc.x, disc.y, disc.width, disc.height));

    std::optional<QImage> icon;
    if (row.appPath) {
        // At scale 1 and 2 pixels per point: 20 * 0.68 * 2 = 27.2, so a 27-pixel icon.
        int px = std::max(1, static_cast<int>(std::round(disc.width * iconShare * b)));
        icon = AppIcons::image(*row.appPath, px);
    }
    if (icon) {
        // At its exact pixel size on whole pixels: no resampling blur.
        double side = icon->width() / b;
        // Rounded in pixels, then turned back into points. That 27-pixel icon is 13.5 points wide,
        // so centring gives 3.25 points or 6.5 pixels, which becomes 7 pixels or 3.5 points.
        double x = std::round(b * (disc.midX() - side / 2)) / b;
        double y = std::round(b * (disc.midY() - side / 2)) / b;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(x, y, side, side), *icon);
    } else {
        double side = glyphSide * s;
        Rect box{disc.midX() - side / 2, disc.midY() - side / 2, side, side};
        GlyphArt::draw(Glyph::plain(Glyph::Kind::process), box, painter,
                       PanelStyle::secondaryColor.resolved());
    }

    double x = disc.width + nameGap * s;
    std::string name = Typesetter::truncated(row.name, nameFont(s), n - x);
    painter.setPen(PanelStyle::inkColor.resolved());
    Typesetter::draw(painter, name, nameFont(s), x, baselineOf(h, s));
    return image;
}

// The value and its unit, right-aligned.
QImage figurePicture(const ProcessRow& row, double v, double h, double b, double s) {
    QImage image = bitmap(v, h, b);
    QPainter painter(&image);
    double baseline = baselineOf(h, s);
    // Laid out from the right edge: in a 50-point column at scale 1, a unit 8 wide starts at 42
    // and a value 25 wide at 50 - 8 - 2 - 25 = 15.
    double unitWidth = Typesetter::line(row.unit, unitFont(s)).width;
    double valueWidth = Typesetter::line(row.value, valueFont(s)).width;
    painter.setPen(PanelStyle::secondaryColor.resolved());
    Typesetter::draw(painter, row.unit, unitFont(s), v - unitWidth, baseline);
    painter.setPen(PanelStyle::inkColor.resolved());
    Typesetter::draw(painter, row.value, valueFont(s), v - unitWidth - unitGap * s - valueWidth, baseline);
    return image;
}

// Opacity and a rise by translation, together under one timing.
Animation fadeAndShift(double fromOpacity, double toOpacity, double fromY, double toY, double duration) {
    return Animation::group({Animation::basic(KeyPath::opacity, fromOpacity, toOpacity, duration),
                             Animation::basic(KeyPath::translationY, fromY, toY, duration)},
                            duration);
}

} // namespace

ProcessRowsView::ProcessRowsView()
    : layer_(std::make_shared<Layer>()) {
    layer_->setAnchorPoint({0, 0});
    appearance_ = QObject::connect(&Appearance::shared(), &Appearance::changed, [this] { redrawAll(); });
}

ProcessRowsView::~ProcessRowsView() {
    QObject::disconnect(appearance_);
}

void ProcessRowsView::update(const std::optional<ProcessRowsItem>& item, const PanelStyle& style) {
    // Compared before style_ is overwritten below; a new scale or palette makes every picture
    // stale.
    bool restyled = style.scale != style_.scale || style.palette != style_.palette;
    std::optional<ProcessRowsItem> old = std::move(item_);
    item_ = item;
    style_ = style;
    if (!item_) {
        for (auto& [key, row] : rows_) {
            row.layer->removeFromSuperlayer();
        }
        rows_.clear();
        return;
    }
    // Rows animate only when the layout itself stayed the same. After a first item, a restyle, a
    // resize or a change of column length they go straight to their places, since a move would
    // then not mean a change of order.
    bool animated = style_.motion && old && !restyled && old->rect.width == item_->rect.width &&
                    old->rect.height == item_->rect.height && old->perColumn == item_->perColumn;
    bool calm = MotionPreferences::shared().reduceMotion();
    double b = backingScale_;

    std::set<std::string> seen;
    for (std::size_t i = 0; i < item_->rows.size(); ++i) {
        const ProcessRow& data = item_->rows[i];
        seen.insert(data.key);
        Rect frame = item_->frame(static_cast<int>(i));
        auto it = rows_.find(data.key);
        if (it != rows_.end()) {
            place(it->second, frame, item_->pitch, animated, calm);
        } else {
            it = rows_.emplace(data.key, makeRow(frame)).first;
            if (animated) {
                enter(it->second, 0, 0);
            }
        }
        draw(it->second, data, frame.size(), b, item_->paint, restyled, animated);
    }
    // The iterator is advanced by hand, because erase() invalidates the one it is given.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (seen.contains(it->first)) {
            ++it;
            continue;
        }
        // Copies the row's pictures, so it has to run before the row is erased.
        if (animated) {
            leave(it->second, 0, goneFade);
        }
        it->second.layer->removeFromSuperlayer();
        it = rows_.erase(it);
    }
    // A lit key without a row would still count as the focus in applyStates() and dim all the
    // remaining rows.
    if (lit_ && !seen.contains(*lit_)) {
        lit_.reset();
    }
    // Runs after rows were added and dropped, so new layers get the present highlight and dimming
    // at once.
    applyStates(false);
}

ProcessRowsView::Row ProcessRowsView::makeRow(const Rect& frame) {
    Transaction quiet;
    quiet.setDisableActions(true);
    Row row{std::make_shared<Layer>(), std::make_shared<Layer>(), std::make_shared<Layer>(),
            std::make_shared<Layer>(), std::make_shared<ShapeLayer>()};
    row.highlight->setOpacity(0);
    row.arc->setLineCap(Qt::RoundCap);
    // A new row's ring fills from empty, not down from full.
    row.arc->setStrokeEnd(0);
    for (const auto& sublayer : {row.highlight, row.content, row.figure, std::shared_ptr<Layer>(row.arc)}) {
        row.layer->addSublayer(sublayer);
    }
    row.layer->setBounds({0, 0, frame.width, frame.height});
    // The position is the frame's middle; place() compares it with the middle of the next frame.
    row.layer->setPosition({frame.midX(), frame.midY()});
    placeHighlight(row, frame.size());
    layer_->addSublayer(row.layer);
    return row;
}

void ProcessRowsView::placeHighlight(Row& row, Size size) const {
    double s = style_.scale;
    // Reaches past the row on every side: at scale 1 a 200 by 24 row gets a highlight at (-6, -4)
    // of 212 by 32.
    row.highlight->setFrame({-highlightX * s, -highlightY * s, size.width + 2 * highlightX * s,
                             size.height + 2 * highlightY * s});
    row.highlight->setCornerRadius(highlightRadius * s);
}

// Moves an existing row to its new frame. The layer takes the final position at once, at the end;
// the animations added before that only cover the way there.
void ProcessRowsView::place(Row& row, const Rect& frame, double pitch, bool animated, bool calm) {
    Point target{frame.midX(), frame.midY()};
    Point current = row.layer->position();
    Transaction quiet;
    quiet.setDisableActions(true);
    double dx = std::abs(target.x - current.x);
    double dy = std::abs(target.y - current.y);
    if (animated && (dx > still || dy > still)) {
        // Within its column a row slides if it moves less than 1.5 pitches. With a pitch of 24 the
        // limit is 36: one place (24) slides, two places (48) fade out and in. A change of column
        // fades however short it is.
        if (dx <= still && dy < slideReach * pitch) {
            if (!calm) {
                // Starts from where the row is seen now, so a row caught in the middle of a slide
                // does not jump.
                Value from = presentedValue(*row.layer, KeyPath::position, mediaTime());
                row.layer->addAnimation(Animation::spring(KeyPath::position, from, target, slideSpring),
                                        slideKey);
            } else {
                row.layer->removeAnimation(slideKey);
                // With reduced motion the row fades out where it was and in where it goes, without
                // travelling. leave() copies the layer's frame and so must come before
                // setPosition() below.
                leave(row, 0, moveFade);
                enter(row, 0, moveFade);
            }
        } else {
            row.layer->removeAnimation(slideKey);
            double shift = calm ? 0 : sinkShift * style_.scale;
            leave(row, shift, moveFade);
            enter(row, shift, moveFade);
        }
    }
    row.layer->setBounds({0, 0, frame.width, frame.height});
    row.layer->setPosition(target);
    placeHighlight(row, frame.size());
}

// Puts a copy of the row at its present frame and fades that, which frees the row's own layer to
// be moved or removed immediately.
void ProcessRowsView::leave(const Row& row, double shift, double duration) {
    // A row that was never drawn has nothing to fade.
    if (row.content->contents().isNull()) {
        return;
    }
    Transaction quiet;
    quiet.setDisableActions(true);
    auto picture = std::make_shared<Layer>();
    picture->setFrame(row.layer->frame());
    for (const auto& source : {row.figure, row.content}) {
        auto copy = std::make_shared<Layer>();
        copy->setFrame(source->frame());
        copy->setContents(source->contents());
        copy->setContentsScale(source->contentsScale());
        picture->addSublayer(copy);
    }
    auto ring = std::make_shared<ShapeLayer>();
    ring->setFrame(row.arc->frame());
    if (row.arc->arc()) {
        ring->setArc(*row.arc->arc());
    }
    ring->setLineWidth(row.arc->lineWidth());
    ring->setStrokeColor(row.arc->strokeColor());
    ring->setLineCap(Qt::RoundCap);
    // Freezes the ring at the fill now on screen, which differs from the stored one while it is
    // still animating.
    ring->setStrokeEnd(presentedValue(*row.arc, KeyPath::strokeEnd, mediaTime()).number());
    picture->addSublayer(ring);
    // The stored opacity is already the final one, so the copy does not flash back between the end
    // of the fade and its removal.
    picture->setOpacity(0);
    layer_->addSublayer(picture);

    // Starts from the row's current opacity, so a dimmed row fades from 0.5 instead of brightening
    // first.
    Animation away = fadeAndShift(row.content->opacity(), 0, 0, -shift, duration);
    away.timing = Timing::easeIn;
    // Held weakly: the picture keeps the animation and the animation keeps this function, so a
    // shared pointer here would keep the picture alive through itself.
    away.completion = [gone = std::weak_ptr<Layer>(picture)](bool) {
        if (auto layer = gone.lock()) {
            layer->removeFromSuperlayer();
        }
    };
    picture->addAnimation(std::move(away), leaveKey);
}

void ProcessRowsView::enter(Row& row, double shift, double after) {
    Animation arrive = fadeAndShift(0, 1, shift, 0, arriveSeconds);
    arrive.beginTime = mediaTime() + after;
    // Applies the starting opacity of 0 during the delay as well. Without it a moved row would
    // show at its new place while its copy is still fading at the old one. With a delay of 0.14 s
    // the arrival ends after 0.36 s.
    arrive.fillsBackwards = true;
    arrive.timing = Timing::easeOut;
    row.layer->addAnimation(std::move(arrive), arriveKey);
}

// Brings one row's layers up to date with its data. The name side and the figure side are separate
// pictures, so a value that changes often does not cause the icon and name to be painted again.
void ProcessRowsView::draw(Row& row, const ProcessRow& data, Size size, double pixels, const Paint& paint,
                           bool restyled, bool animated) {
    double s = style_.scale;
    double w = size.width;
    double h = size.height;
    double v = figureWidth(s);
    // Any of these makes both pictures unusable: the style, the row's width, the pixel density, or
    // no picture yet.
    bool stale = restyled || w != row.width || pixels != row.pixels || row.content->contents().isNull();
    Transaction quiet;
    quiet.setDisableActions(true);

    if (stale || !row.drawn || row.drawn->name != data.name || row.drawn->appPath != data.appPath) {
        // The name side gets what the figure column and the gap leave: 200 - 40 - 7 = 153 at scale
        // 1 with a 40-point column. In a very narrow row it stops at 0 instead of going negative.
        double n = std::max(w - v - columnGap * s, 0.0);
        row.content->setContents(contentPicture(data, n, h, pixels, s));
        ++picturesDrawn_;
        row.content->setFrame({0, 0, n, h});
        row.content->setContentsScale(pixels);
        row.highlight->setBackgroundColor(PanelStyle::badgeColor.resolved());
        Rect disc = discIn(h, s);
        double width = ringWidth * s;
        row.arc->setFrame(disc);
        row.arc->setLineWidth(width);
        // A stroke lies half on each side of its path, so the radius is reduced by half the width:
        // (20 - 2.2) / 2 = 8.9 keeps the ring's outer edge on the disc's edge. The start angle of
        // -π/2 is the top of the circle.
        row.arc->setArc({{disc.width / 2, disc.height / 2},
                         std::max((disc.width - width) / 2, 0.0),
                         -std::numbers::pi / 2});
    }
    // Every time: the rows' paint changes with the sort while names and icons stay.
    row.arc->setStrokeColor(style_.color(paint).resolved());
    if (stale || !row.drawn || row.drawn->value != data.value || row.drawn->unit != data.unit) {
        row.figure->setContents(figurePicture(data, v, h, pixels, s));
        ++picturesDrawn_;
        row.figure->setFrame({w - v, 0, v, h});
        row.figure->setContentsScale(pixels);
    }
    row.width = w;
    row.pixels = pixels;

    double target = clampedToUnit(data.share);
    // Old fill minus new, taken before the new one is stored below: going from 0.2 to 0.5 gives
    // -0.3. A new row starts at 0, so its ring fills over the whole share.
    double delta = row.arc->strokeEnd() - target;
    // Unchanged data starts no animation, and neither does a change of share within the threshold;
    // the ring then just takes its new end.
    if (animated && (!row.drawn || !(*row.drawn == data)) && std::abs(delta) > ArcsView::threshold) {
        row.arc->addAnimation(Follow::animation(KeyPath::strokeEnd, delta, style_.interval));
    }
    row.arc->setStrokeEnd(target);
    // Stored last, because the comparisons above need the data of the previous drawing.
    row.drawn = data;
}

// Sets the opacities of every row from the three keys. Animated calls let the transaction animate
// the changes, provided motion is on.
void ProcessRowsView::applyStates(bool animated) {
    // A pressed row outranks a lit one, and a lit one a held one, but here it matters only whether
    // there is a focus at all.
    const std::optional<std::string>& focus = pressed_ ? pressed_ : lit_ ? lit_ : held_;
    Transaction states;
    if (animated && style_.motion) {
        states.setDuration(statesSeconds);
    } else {
        states.setDisableActions(true);
    }
    for (auto& [key, row] : rows_) {
        bool isPressed = pressed_ == key;
        bool isLitOrHeld = lit_ == key || held_ == key;
        row.highlight->setOpacity(isPressed ? 1 : isLitOrHeld ? litHighlight : 0);
        // Without a focus all rows are at full strength. With one, the pressed, lit and held rows
        // stay at 1 and the others drop to 0.5, so a held row stays bright while another is lit.
        double content = !focus || isPressed || isLitOrHeld ? 1 : dimmedContent;
        row.content->setOpacity(content);
        row.figure->setOpacity(content);
        row.arc->setOpacity(content);
    }
}

void ProcessRowsView::press(const std::optional<std::string>& key) {
    if (key == pressed_) {
        return;
    }
    if (pressed_) {
        // The pressed row may have left the list since the press.
        if (auto it = rows_.find(*pressed_); it != rows_.end()) {
            Layer& released = *it->second.layer;
            if (style_.motion) {
                // A release during the 0.09 s sink springs back from the scale reached so far, not
                // from the full depth.
                Value from = presentedValue(released, KeyPath::scale, mediaTime());
                released.addAnimation(Animation::spring(KeyPath::scale, from, 1.0, releaseSpring), pressKey);
            }
            // The stored scale returns to 1 without an implicit animation, which would otherwise
            // run beside the spring. With motion off this is the whole release.
            Transaction quiet;
            quiet.setDisableActions(true);
            released.setScale(1);
        }
    }
    pressed_ = key;
    if (key && style_.motion) {
        if (auto it = rows_.find(*key); it != rows_.end()) {
            // Unlike the release, the sink is left to the transaction's implicit animation. With
            // motion off the row does not sink and only its highlight changes.
            Transaction sink;
            sink.setDuration(pressSeconds);
            sink.setTiming(Timing::easeOut);
            it->second.layer->setScale(pressedScale);
        }
    }
    applyStates(true);
}

void ProcessRowsView::light(const std::optional<std::string>& key) {
    if (key == lit_) {
        return;
    }
    lit_ = key;
    applyStates(true);
}

// Reads the layer's stored position, which place() sets to the target at once, so during a slide
// this is already the destination. An unknown key gives nothing.
std::optional<Rect> ProcessRowsView::frame(const std::string& key) const {
    auto it = rows_.find(key);
    if (it == rows_.end()) {
        return std::nullopt;
    }
    return it->second.layer->frame();
}

void ProcessRowsView::setBackingScale(double scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || scale == backingScale_) {
        return;
    }
    backingScale_ = scale;
    std::optional<ProcessRowsItem> item = item_; // update() replaces item_
    // The new scale differs from each row's recorded pixels, and that makes draw() repaint both
    // pictures.
    update(item, style_);
}

void ProcessRowsView::redrawAll() {
    // A changed appearance alters the resolved colours but not the row data or the style, so
    // without forgetting what was drawn, draw() would find nothing to repaint.
    for (auto& [key, row] : rows_) {
        row.drawn.reset();
    }
    std::optional<ProcessRowsItem> item = item_;
    PanelStyle style = style_;
    update(item, style);
}

} // namespace rumo::ui
