#include "RumoApp/PanelWindow/FloatingPanel.h"

#include "RumoApp/PanelWindow/PanelGeometry.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/PanelStyle.h"
#include "RumoUI/X11/Connection.h"
#include "RumoUI/X11/WindowState.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace rumo::app {
namespace {

// The popover material: a light or dark sheet, a little see-through where that is possible.
constexpr ui::DynamicColor backdrop = ui::PanelStyle::dynamic(0xF6F6F4, 0x242428, 0.94, 0.92);
constexpr ui::DynamicColor solidBackdrop = ui::PanelStyle::dynamic(0xF6F6F4, 0x242428);
constexpr ui::DynamicColor edge = ui::PanelStyle::dynamic(0x000000, 0xFFFFFF, 0.12, 0.16);

// Sizes asked for longer ago than this no longer explain a resize.
constexpr std::chrono::seconds askedMemory{2};

} // namespace

FloatingPanel::FloatingPanel(bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , translucent_(translucent) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, translucent_);
    setAttribute(Qt::WA_NoSystemBackground, translucent_);
    setWindowTitle(QStringLiteral("Rumo"));
    resize(static_cast<int>(PanelGeometry::initialSize.width),
           static_cast<int>(PanelGeometry::initialSize.height));
    resting_ = frame();
    // The native window exists from here on, unmapped, so its hints are in place before it first shows.
    x11::skipTaskbar(x11::id(winId()));
    liveResizeEnd_.setSingleShot(true);
    liveResizeEnd_.setInterval(liveResizeQuiet);
    connect(&liveResizeEnd_, &QTimer::timeout, this, [this] {
        liveResizing_ = false;
        onLiveResizeEnd();
    });
    connect(&ui::Appearance::shared(), &ui::Appearance::changed, this, [this] { update(); });
}

ui::Rect FloatingPanel::frame() const {
    const QRect g = geometry();
    return {static_cast<double>(g.x()), static_cast<double>(g.y()), static_cast<double>(g.width()),
            static_cast<double>(g.height())};
}

void FloatingPanel::setFrame(const ui::Rect& target) {
    const ui::Rect whole = PanelGeometry::rounded(target);
    // An X window cannot be of no size; a layout that measures nothing still leaves a point of window.
    const QRect wanted(static_cast<int>(whole.x), static_cast<int>(whole.y),
                       std::max(static_cast<int>(whole.width), 1),
                       std::max(static_cast<int>(whole.height), 1));
    if (wanted == geometry()) {
        return;
    }
    asked_.push_back({wanted.size(), std::chrono::steady_clock::now()});
    setGeometry(wanted);
}

void FloatingPanel::setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
}

void FloatingPanel::setFloating(bool on) {
    // A new window is a normal one already; every settings change comes here, most change nothing.
    if (on == floating_) {
        return;
    }
    floating_ = on;
    const std::uint32_t window = x11::id(winId());
    x11::setStates(window, {"_NET_WM_STATE_ABOVE"}, on, isVisible());
    x11::setOnAllDesktops(window, on, isVisible());
}

void FloatingPanel::bringForward() {
    const std::uint32_t window = x11::id(winId());
    if (!isVisible()) {
        x11::skipTaskbar(window);
        x11::setStates(window, {"_NET_WM_STATE_ABOVE"}, floating_, false);
        x11::setOnAllDesktops(window, floating_, false);
    }
    show();
    raise();
    if (floating_ ? x11::windowDesktop(window) != x11::allDesktops : !x11::onCurrentDesktop(window)) {
        x11::setOnAllDesktops(window, floating_, true);
    }
}

void FloatingPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A resize that moves the left or top edge comes as a move first, with the new size already in place.
    if (!liveResizing_ && frame().size() == resting_.size()) {
        resting_ = frame();
    }
    onMove();
}

bool FloatingPanel::askedFor(QSize size) {
    const auto now = std::chrono::steady_clock::now();
    while (!asked_.empty() && now - asked_.front().when > askedMemory) {
        asked_.pop_front();
    }
    auto match = std::find_if(asked_.begin(), asked_.end(), [&](const Asked& a) { return a.size == size; });
    if (match == asked_.end()) {
        return false;
    }
    // Sizes asked before this one have had their events already.
    asked_.erase(asked_.begin(), match + 1);
    return true;
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) {
        content_->setGeometry(rect());
    }
    if (isVisible() && !askedFor(event->size())) {
        if (!liveResizing_) {
            liveResizing_ = true;
            resting_.width = event->oldSize().width();
            resting_.height = event->oldSize().height();
            onLiveResizeStart();
        }
        liveResizeEnd_.start();
    } else if (!liveResizing_) {
        resting_ = frame();
    }
    onResize();
}

void FloatingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ui::ColorScheme scheme = ui::Appearance::current();
    if (!translucent_) {
        painter.fillRect(rect(), solidBackdrop.resolved(scheme));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(sheet, backdrop.resolved(scheme));
    painter.setPen(QPen(edge.resolved(scheme), 1));
    painter.drawPath(sheet);
}

} // namespace rumo::app
