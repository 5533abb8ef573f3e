/*
 * Shows a plate with two symbol buttons and fades it by one shared opacity. setShown() notes the
 * starting opacity and time and links step() to the ticker, and step() passes each new value to
 * setAlpha(). That repaints the plate and its buttons, which read the opacity from their parent as
 * they paint, and switches pointer input on or off at the ends of the fade.
 */
#include "RumoUI/Panel/ControlsView.h"

#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rumo::ui {

namespace {

double plateAlpha(const QWidget* button) {
    // A button whose parent is not a ControlsView is painted at full opacity.
    const auto* plate = dynamic_cast<const ControlsView*>(button->parentWidget());
    return plate ? plate->alpha() : 1;
}

} // namespace

SymbolButton::SymbolButton(const std::string& symbol, QWidget* parent)
    : QAbstractButton(parent) {
    setFixedSize(int(size.width), int(size.height));
    setFocusPolicy(Qt::NoFocus);
    setSymbol(symbol);
}

void SymbolButton::setSymbol(const std::string& symbol) {
    // The mask is checked too, so a symbol without one is looked up again on the next call.
    if (symbol == symbol_ && mask_) {
        return;
    }
    symbol_ = symbol;
    mask_ = GlyphArt::namedMask(symbol, pointSize);
    update();
}

void SymbolButton::paintEvent(QPaintEvent*) {
    if (!mask_) {
        return;
    }
    QPainter painter(this);
    // A held button dims, as a borderless one does while pressed.
    painter.setOpacity(plateAlpha(this) * (isDown() ? 0.55 : 1));
    GlyphArt::drawMask(*mask_, {size.width / 2, size.height / 2}, painter, PanelStyle::inkColor.resolved());
}

ControlsView::ControlsView(QWidget* parent, Ticker& ticker)
    : QWidget(parent)
    , ticker_(ticker)
    , pin_(new SymbolButton("pin", this))
    , hide_(new SymbolButton("minus", this)) {
    setFixedSize(int(fittingSize.width), int(fittingSize.height));
    pin_->move(int(sideInset), int(topInset));
    hide_->move(int(sideInset + SymbolButton::size.width + spacing), int(topInset));
    hide_->setToolTip(QString::fromStdString(
        Strings::pick("Hide (the menu bar number brings it back)", "收起（点菜单栏的数字可再显示）")));
    // The state is already false, but the empty tooltip lets this call through to set the first
    // one.
    setPinned(false);
    // Opacity is already 0, but the widget still takes the pointer, so this call goes through and
    // sets the attribute. The callback it runs is still the empty default.
    setAlpha(0);
    appearance_ = connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        update();
        pin_->update();
        hide_->update();
    });
}

ControlsView::~ControlsView() {
    disconnect(appearance_);
}

void ControlsView::setPinned(bool pinned) {
    if (pinned == pinned_ && !pin_->toolTip().isEmpty()) {
        return;
    }
    pinned_ = pinned;
    pin_->setSymbol(pinned ? "pin.fill" : "pin");
    pin_->setToolTip(QString::fromStdString(pinned ? Strings::pick("Stop keeping on top", "取消置顶")
                                                   : Strings::pick("Keep on top", "置顶")));
}

void ControlsView::setShown(bool shown) {
    shown_ = shown;
    // Starting from the current opacity avoids a jump when a fade is reversed midway. Every call
    // restarts the full 0.14 s.
    from_ = alpha_;
    begin_ = mediaTime();
    fade_ = ticker_.link([this](double frameTime) { step(frameTime); });
}

void ControlsView::step(double frameTime) {
    const double to = shown_ ? 1 : 0;
    // A frame time before the start counts as no progress. Fading in from 0.4, a frame 0.07 s
    // later gives p = 0.5 and an opacity of 0.7.
    const double p = std::clamp((frameTime - begin_) / fadeSeconds, 0.0, 1.0);
    setAlpha(from_ + (to - from_) * p);
    if (p >= 1) {
        fade_.stop();
    }
}

void ControlsView::setAlpha(double alpha) {
    // The mouse attribute doubles as the record of whether the plate was absent. It covers the
    // child buttons as well.
    const bool wasAbsent = testAttribute(Qt::WA_TransparentForMouseEvents);
    const bool absent = alpha <= 0;
    if (alpha == alpha_ && wasAbsent == absent) {
        return;
    }
    alpha_ = alpha;
    // Faded out, the buttons are not there: the pointer reaches the canvas's zones below them.
    setAttribute(Qt::WA_TransparentForMouseEvents, absent);
    update();
    pin_->update();
    hide_->update();
    if (wasAbsent != absent) {
        // Runs a copy, so the callback may replace `onPresenceChanged` while it runs. Opacity and
        // attribute are already updated by then. An empty function would throw here, so the member
        // must stay callable.
        auto changed = onPresenceChanged;
        changed();
    }
}

void ControlsView::paintEvent(QPaintEvent*) {
    if (alpha_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(alpha_);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(plate, PanelStyle::controlColor.resolved());
}

} // namespace rumo::ui
