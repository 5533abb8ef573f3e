// The canvas's input half: resize zones and cursors, the hover state, presses, clicks and drags, the right
// click, the buttons, the chip and the card.
#include "RumoUI/Panel/CanvasZones.h"
#include "RumoUI/Panel/HoverChip.h"
#include "RumoUI/Panel/PanelCanvasView.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace rumo::ui {

namespace {

Point pointOf(QPointF p) {
    return {p.x(), p.y()};
}

} // namespace

void PanelCanvasView::setupInput() {
    // Moves without a button are what the hover follows; the canvas decides when the window moves.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Right presses are handled on the way down; no context-menu event follows them.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The shell may replace a callback from inside it: each runs a copy.
    connect(&controls_->pinButton(), &QAbstractButton::clicked, this, [this] {
        auto toggle = onTogglePin;
        toggle();
    });
    connect(&controls_->hideButton(), &QAbstractButton::clicked, this, [this] {
        auto hide = onHide;
        hide();
    });
    // Faded in, the buttons cover the zones and regions under them; faded out, they uncover them.
    controls_->onPresenceChanged = [this] { refreshHover(); };
    // A card or chip that went unasked (the panel hid, Qt took the native window) is let go of here too:
    // a card held open without its window would show the held rows and swallow the next click. The pointer
    // goes with it, so the refresh shows no chip over a panel that may be hiding.
    card_->onLost = [this] {
        if (cardKey_) {
            dismissHover();
        }
    };
    chip_->onLost = [this] { hoverText_.reset(); };
}

std::optional<Rect> PanelCanvasView::visibleControls() const {
    if (controls_->isHidden() || !(controls_->alpha() > 0)) {
        return std::nullopt;
    }
    return controlsFrame();
}

PanelEdges PanelCanvasView::edges(Point point) const {
    if (!resizeEdges_) {
        return {};
    }
    return CanvasZones::edges({double(width()), double(height())}, point, visibleControls());
}

void PanelCanvasView::holdResizeCursor(PanelEdges edges) {
    cursor_.hold(edges);
}

void PanelCanvasView::keepResizeCursor() {
    cursor_.keep();
}

void PanelCanvasView::releaseResizeCursor() {
    cursor_.release();
}

void PanelCanvasView::dismissHover() {
    closeCard();
    pointer_.reset();
    refreshHover();
}

void PanelCanvasView::refreshHover() {
    const PanelEdges zone = pointer_ ? edges(*pointer_) : PanelEdges{};
    cursor_.show(zone);

    const bool wanted = CanvasZones::buttonsWanted(pointer_, !controls_->isHidden(), controlsFrame());
    if (wanted != controls_->shown()) {
        controls_->setShown(wanted);
    }

    std::optional<HoverRegion> region;
    const std::optional<Rect> buttons = visibleControls();
    if (pointer_ && zone.empty() && !(buttons && buttons->contains(*pointer_))) {
        region = scene_.hover({pointer_->x - origin_.x, pointer_->y - origin_.y});
    }
    views_.bars().highlight(region ? region->coreIndex : std::nullopt);
    pointerOnProcesses_ = region && region->processKey;

    ProcessRowsView& rows = views_.rows();
    if (cardKey_) {
        // The open card's row stays held; no other row lights and no chip shows.
        if (rows.lit()) {
            rows.setLit(std::nullopt);
            rows.applyStates(true);
        }
        hideChip();
        return;
    }
    rows.light(region ? region->processKey : std::nullopt);

    const std::string text = HoverChip::text(region, scene_);
    if (text.empty() || !isVisible()) {
        hideChip();
        return;
    }
    hoverText_ = text;
    const QPointF anchor = mapToGlobal(QPointF(pointer_->x, pointer_->y));
    chip_->show(text, pointOf(anchor), window());
}

void PanelCanvasView::hideChip() {
    if (!hoverText_) {
        return;
    }
    hoverText_.reset();
    chip_->dismiss();
}

void PanelCanvasView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        rightPress(*event);
    } else if (event->button() == Qt::LeftButton) {
        leftPress(*event);
    }
}

void PanelCanvasView::rightPress(QMouseEvent& event) {
    closeCard();
    pointer_.reset();
    refreshHover();
    const Point at = pointOf(event.position());
    std::optional<std::string> key;
    if (edges(at).empty()) {
        if (auto region = scene_.click({at.x - origin_.x, at.y - origin_.y})) {
            if (const auto* process = std::get_if<ClickAction::Process>(&region->action.value)) {
                key = process->key;
            }
        }
    }
    auto menu = onContextMenu;
    menu(pointOf(event.globalPosition()), std::move(key));
}

void PanelCanvasView::leftPress(QMouseEvent& event) {
    drag_.end();
    press_.forget();
    const Point at = pointOf(event.position());
    pressedAt_ = event.globalPosition();

    if (const PanelEdges grabbed = edges(at); !grabbed.empty()) {
        closeCard();
        hideChip(); // after the card: closing it refreshes the hover
        // The shell runs the whole resize in here; it may replace the callback or take the canvas away.
        QPointer<PanelCanvasView> alive(this);
        auto resize = onEdgeDrag;
        resize(grabbed);
        if (!alive) {
            return;
        }
        pointer_.reset();
        if (isVisible()) {
            const Point now = pointOf(mapFromGlobal(QCursor::pos()).toPointF());
            if (Rect(0, 0, width(), height()).contains(now)) {
                pointer_ = now;
            }
        }
        refreshHover();
        return;
    }

    std::optional<ClickRegion> region = scene_.click({at.x - origin_.x, at.y - origin_.y});
    if (!region) {
        closeCard();
        hideChip();
        startDrag(event);
        return;
    }
    hideChip();
    const auto* process = std::get_if<ClickAction::Process>(&region->action.value);
    std::optional<std::string> key = process ? std::optional(process->key) : std::nullopt;
    press_.press(std::move(*region), at);
    if (key) {
        views_.rows().press(key);
    }
}

void PanelCanvasView::startDrag(QMouseEvent& event) {
    drag_.start(*this, pressedAt_, event.globalPosition());
}

void PanelCanvasView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        if (!(event->buttons() & Qt::LeftButton) || drag_.follow(event->globalPosition())) {
            return;
        }
        if (press_.drag(pointOf(event->position()))) {
            views_.rows().press(std::nullopt);
            closeCard();
            hideChip();
            startDrag(*event);
        }
        return;
    }
    pointer_ = pointOf(event->position());
    refreshHover();
}

void PanelCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    drag_.end();
    const bool pending = press_.pressing().has_value();
    const std::optional<ClickAction> action = press_.release(pointOf(event->position()), origin_);
    if (pending) {
        views_.rows().press(std::nullopt);
    }
    if (!action) {
        return;
    }
    if (const auto* sort = std::get_if<ClickAction::Sort>(&action->value)) {
        closeCard();
        auto onSortCopy = onSort;
        onSortCopy(sort->sort);
        return;
    }
    const std::string& key = std::get<ClickAction::Process>(action->value).key;
    if (cardKey_ == key) {
        closeCard();
    } else {
        openCard(key);
    }
}

void PanelCanvasView::enterEvent(QEnterEvent* event) {
    pointer_ = pointOf(event->position());
    refreshHover();
}

void PanelCanvasView::leaveEvent(QEvent*) {
    pointer_.reset();
    refreshHover();
}

std::optional<Rect> PanelCanvasView::rowFrame(const std::string& key) const {
    const ProcessRowsView& rows = views_.rows();
    const std::optional<Rect> frame = rows.frame(key);
    if (!frame) {
        return std::nullopt;
    }
    const Rect container = rows.layer()->frame();
    return frame->offsetBy(container.x, container.y);
}

void PanelCanvasView::openCard(const std::string& key) {
    cardKey_ = key;
    ProcessRowsView& rows = views_.rows();
    if (rows.held() != key) {
        rows.setHeld(key);
        rows.applyStates(true);
    }
    hideChip();
    if (rows.lit()) {
        rows.setLit(std::nullopt);
        rows.applyStates(true);
    }
    refreshCard();
    // A card that could not open (its row is gone, the panel is not shown) leaves nothing to close.
    if (cardKey_) {
        triggers_.install();
    }
}

void PanelCanvasView::closeCard() {
    if (!cardKey_) {
        return;
    }
    cardKey_.reset();
    ProcessRowsView& rows = views_.rows();
    if (rows.held()) {
        rows.setHeld(std::nullopt);
        rows.applyStates(true);
    }
    card_->dismiss(style_.motion);
    refreshHover();
    triggers_.remove();
}

void PanelCanvasView::refreshCard() {
    if (!cardKey_) {
        return;
    }
    const ProcessRow* row = nullptr;
    if (scene_.processes) {
        const auto& rows = scene_.processes->rows;
        auto found =
            std::find_if(rows.begin(), rows.end(), [&](const ProcessRow& r) { return r.key == *cardKey_; });
        row = found == rows.end() ? nullptr : &*found;
    }
    const std::optional<Rect> frame = row ? rowFrame(*cardKey_) : std::nullopt;
    if (!isVisible() || !frame) {
        closeCard();
        return;
    }
    const QPointF topLeft = mapToGlobal(QPointF(frame->x, frame->y));
    card_->show(row->card, style_, Rect(topLeft.x(), topLeft.y(), frame->width, frame->height), window());
}

} // namespace rumo::ui
