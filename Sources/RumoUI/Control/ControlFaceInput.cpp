// Taking a state, hover, press and release, and what each disc and row does.
#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Control/ControlLayout.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <QMouseEvent>

namespace rumo::ui {

namespace {

// Read afresh on each call, so a changed preference takes effect with the next click.
bool reduceMotion() {
    return MotionPreferences::shared().reduceMotion();
}

// Adds the quotes without escaping anything, so it suits only text that holds no quote or
// backslash itself.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

ControlFace::ControlFace(State state, QWidget* parent, Ticker& ticker)
    : LayerWidget(parent, ticker)
    , state_(std::move(state)) {
    // Without tracking, Qt sends move events only while a button is held, and the hover look would
    // not follow the pointer.
    setMouseTracking(true);
    resize(sizeHint());
    // A switch between light and dark recolours everything, images included.
    QObject::connect(&Appearance::shared(), &Appearance::changed, this, [this] { build(); });
    build();
}

QSize ControlFace::sizeHint() const {
    return {static_cast<int>(ControlLayout::width), static_cast<int>(faceHeight())};
}

// Follows process_ and expanded_, so a caller that has sized something by it must ask again after
// either changes. With process rows and list rows both showing it gives 334 + 248 = 582.
double ControlFace::faceHeight() const {
    return ControlLayout::height(process_.has_value(), expanded_);
}

// Matches the whole item, kind and payload, and gives null for an item that stands as a row. The
// pointer leads into discs_, so don't keep it across a change of that list.
const ControlFace::Disc* ControlFace::disc(const Item& item) const {
    for (const Disc& disc : discs_) {
        if (disc.item == item) {
            return &disc;
        }
    }
    return nullptr;
}

const ControlFace::Row* ControlFace::row(const Item& item) const {
    for (const Row& row : rows_) {
        if (row.item == item) {
            return &row;
        }
    }
    return nullptr;
}

// Leaves process_ as it is, so process rows already showing survive a plain state update. An equal
// state returns early and rebuilds nothing.
void ControlFace::apply(const State& state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    build();
}

// Stores the process as given: passing nullopt takes the process away, unlike the overload above.
// One rebuild covers both changes.
void ControlFace::apply(const State& state, const std::optional<ProcessContext>& process) {
    if (state == state_ && process == process_) {
        return;
    }
    state_ = state;
    process_ = process;
    build();
}

// Discs are asked before rows and the first hit wins. The item is returned by value, so it stays
// valid when a rebuild replaces the disc or row it came from.
std::optional<ControlItem> ControlFace::item(Point at) const {
    for (const Disc& disc : discs_) {
        if (disc.cell.contains(at)) {
            return disc.item;
        }
    }
    for (const Row& row : rows_) {
        if (row.frame.contains(at)) {
            return row.item;
        }
    }
    return std::nullopt;
}

void ControlFace::mouseMoveEvent(QMouseEvent* event) {
    const auto under = item({event->position().x(), event->position().y()});
    // Repaints only when the pointer crosses into another item or off all of them, not on every
    // move within one.
    if (under != hovered_) {
        hovered_ = under;
        paint(true);
    }
}

void ControlFace::leaveEvent(QEvent*) {
    if (hovered_) {
        hovered_.reset();
        paint(true);
    }
}

void ControlFace::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press on empty ground stores nullopt, so the release that follows does nothing. Rows are
    // remembered too, but only discs squeeze.
    pressed_ = item({event->position().x(), event->position().y()});
    if (pressed_) {
        if (const Disc* shown = disc(*pressed_)) {
            squeeze(*shown, true);
        }
    }
}

void ControlFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Works on a copy and clears pressed_ first, because activate can rebuild the face and run
    // callbacks. The disc is looked up again by item rather than kept from the press, as a state
    // update in between may have rebuilt the discs.
    const auto taken = pressed_;
    pressed_.reset();
    if (!taken) {
        return;
    }
    if (const Disc* shown = disc(*taken)) {
        squeeze(*shown, false);
    }
    // A release elsewhere cancels the click.
    if (item({event->position().x(), event->position().y()}) == taken) {
        activate(*taken);
    }
}

// Sets only the scale of the disc's own layer; the fill's scale is separate and belongs to paint
// and flipped. Going down takes 0.09, half the time of coming back.
void ControlFace::squeeze(const Disc& disc, bool down) {
    if (reduceMotion()) {
        return;
    }
    Transaction transaction;
    transaction.setDuration(down ? 0.09 : 0.18);
    transaction.setTiming(Timing::easeOut);
    disc.layer->setScale(down ? 0.9 : 1);
}

// Edits state_.config in place and only then reports it, so callbacks get the config with the
// change already in it. The item must not be a reference into discs_ or rows_, since the More case
// rebuilds the face while it is in use; mouseReleaseEvent passes its own copy.
void ControlFace::activate(const Item& item) {
    using Kind = Item::Kind;
    Config& config = state_.config;
    auto act = [this](Action action) {
        if (onAction) {
            onAction(action);
        }
    };
    switch (item.kind) {
    case Kind::module: {
        // The wanted value, taken before setShown changes the config that decides what is on. The
        // edit's key and value are what onChange receives later.
        const bool on = !isOn(item);
        const Config::Edit edit = config.setShown(item.moduleID, on);
        flipped(item, edit.key, edit.value);
        return;
    }
    case Kind::palette: {
        // A click on the palette already chosen ends here: no repaint and no onChange.
        if (item.paletteID == config.palette) {
            return;
        }
        // Must come before paint, which takes the fill colour and the strong label from
        // config.palette.
        config.palette = item.paletteID;
        if (const Disc* target = disc(item)) {
            Transaction transaction;
            transaction.setDuration(reduceMotion() ? 0 : 0.26);
            transaction.setTiming(Timing::easeInEaseOut);
            // The ring is placed by its centre: a disc framed at (22, 154) with side 30 brings it
            // to (37, 169). With reduced motion the duration is 0 and it jumps there.
            const Rect frame = target->layer->frame();
            ring_->setPosition({frame.midX(), frame.midY()});
        }
        paint(true);
        if (onChange) {
            onChange(config, "palette", quoted(rawValue(item.paletteID)));
        }
        return;
    }
    case Kind::floating:
        config.floating = !config.floating;
        flipped(item, "floating", config.floating ? "true" : "false");
        return;
    case Kind::menuBar:
        config.menuBar = !config.menuBar;
        flipped(item, "menuBar", config.menuBar ? "true" : "false");
        return;
    case Kind::motion:
        config.motion = !config.motion;
        flipped(item, "motion", config.motion ? "true" : "false");
        return;
    case Kind::resizeEdges:
        config.resizeEdges = !config.resizeEdges;
        flipped(item, "resizeEdges", config.resizeEdges ? "true" : "false");
        return;
    case Kind::panel:
        act(Action{Action::Kind::togglePanel});
        return;
    case Kind::quit:
        act(Action{Action::Kind::quit});
        return;
    case Kind::more:
        // The order matters: build works with the new expanded_, and onResize comes last because
        // its receiver reads faceHeight, which by then has gone from 222 to 470 or back.
        expanded_ = !expanded_;
        build();
        if (onResize) {
            onResize();
        }
        return;
    case Kind::shows:
        // The row answers only while the menu bar is on, the same condition under which isDimmed
        // leaves it undimmed.
        if (config.menuBar) {
            choose(item);
        }
        return;
    case Kind::interval:
    case Kind::rows:
    case Kind::language:
    case Kind::updates:
        choose(item);
        return;
    case Kind::login:
        // The two states left out, notInstalled and unknown, are the ones isDimmed dims, so a
        // dimmed login row ignores clicks. Change both places together.
        if (state_.loginItem == LoginItemState::off || state_.loginItem == LoginItemState::on ||
            state_.loginItem == LoginItemState::needsApproval) {
            act(Action{Action::Kind::loginItem});
        }
        return;
    case Kind::file:
        act(Action{Action::Kind::openFile});
        return;
    case Kind::process:
        return;
    case Kind::end:
    case Kind::forceEnd:
        // With no process, or one that carries a refusal, the click is dropped, matching the
        // dimming of both end rows.
        if (process_ && !process_->refusal) {
            act(Action::endProcess(item.kind == Kind::forceEnd));
        }
        return;
    }
}

// Call it after the config has been changed: isOn must already give the new value, since that
// picks the direction of the animation. It repaints the face, animates the one disc and reports
// the edit.
void ControlFace::flipped(const Item& item, const std::string& key, const std::string& value) {
    const Disc* shown = disc(item);
    if (shown && !reduceMotion()) {
        const bool on = isOn(item);
        // From where the fill stands on screen now, so a quick second click turns it around smoothly.
        const double start = presentedValue(*shown->fill, KeyPath::scale, ticker().frameTime()).number();
        Animation spread = on ? Animation::spring(KeyPath::scale, start, 1.0, {1, 380, 22, 0})
                              : Animation::basic(KeyPath::scale, start, 0.0, 0.18);
        if (!on) {
            spread.timing = Timing::easeIn;
        }
        // Gives the fill its final scale and opacity, which remain once the animations added below
        // are over. The start value has to be read before this. A fill caught at scale 0.4 by a
        // second click shrinks from 0.4, not from 1.
        paint(true);
        shown->fill->addAnimation(std::move(spread), "spread");
        if (!on) {
            // The model's opacity is 0 already; the shrinking fill stays visible until it is gone.
            shown->fill->addAnimation(Animation::basic(KeyPath::opacity, 1.0, 1.0, 0.18), "hold");
        }
    } else {
        paint(true);
    }
    // Outside the branch above, so the change is reported with reduced motion as well, or when the
    // item has no disc.
    if (onChange) {
        onChange(state_.config, key, value);
    }
}

} // namespace rumo::ui
