/*
 * Shows the current look in the bar through StatusNotifierItems, or through the fallback while no
 * watcher is on the bus. The strip layout has one item for the whole look, the other layout one
 * square per figure. A new look or appearance leads to redraw, which fits the row and hands each
 * item its part; a change of watcher leads to registration or to the fallback. Items register one
 * at a time, and the count of those left, the awaited item and the timer together hold that
 * sequence.
 */
#include "RumoApp/StatusItem/StatusItem.h"

#include "RumoApp/StatusItem/StatusPictures.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoUI/Theme/Appearance.h"

#include <QCursor>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>

namespace rumo::app {

namespace {

using std::chrono_literals::operator""ms;

// After the host read an item's Id, before the next item registers: the host files the item after it
// has the answer.
constexpr auto hostTook = 100ms;
// A host that reads no Id gets the next item after this.
constexpr auto hostSilent = 1000ms;

} // namespace

StatusItem::StatusItem()
    : StatusItem(Parts{}) {}

StatusItem::StatusItem(Parts parts)
    : bus_(parts.bus.value_or(QDBusConnection::sessionBus()))
    , connect_(
          parts.connect
              ? std::move(parts.connect)
              : [](const QString&
                       name) { return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name); })
    , makeFallback_(parts.fallback ? std::move(parts.fallback) : makeTrayIconFallback)
    , controlHeld_(
          parts.controlHeld
              ? std::move(parts.controlHeld)
              : [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); })
    , layout_(parts.layout)
    , watcher_(QString::fromLatin1(sni::watcherService), bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    // The strip's single item exists from the start; squares wait for the first look, which tells
    // how many are needed.
    if (layout_ == Layout::strip) {
        items_.push_back(makeItem(0, 1));
    }
    nextTurn_.setSingleShot(true);
    connect(&nextTurn_, &QTimer::timeout, this, [this] { registerNext(); });
    connect(
        &watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& owner) { watcherChanged(!owner.isEmpty()); });
    connect(&ui::Appearance::shared(), &ui::Appearance::changed, this, [this] { redraw(); });
    // The signal tells only of later changes, so the present state is asked for once. Without a
    // bus connection the watcher counts as absent and the fallback is made.
    const auto* daemon = bus_.isConnected() ? bus_.interface() : nullptr;
    watcherChanged(daemon && daemon->isServiceRegistered(QString::fromLatin1(sni::watcherService)).value());
}

StatusItem::~StatusItem() = default;

void StatusItem::show(const StatusLook& look) {
    look_ = look;
    redraw();
}

void StatusItem::redraw() {
    if (!look_) {
        return;
    }
    const QColor ink = StatusPictures::ink();
    fitItems(look_->entries.size());
    hasPicture_ = !items_.empty();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Called before the results are combined, so one item that fails to draw does not keep the
        // rest from being shown.
        const bool drawn = items_[i]->show(layout_ == Layout::strip ? *look_ : look_->figure(i), ink);
        hasPicture_ = hasPicture_ && drawn;
    }
    if (fallback_) {
        fallback_->show(*look_, ink);
    }
}

// Also runs when the watcher's name passes to a new owner: every item then registers again, from
// the start of the sequence.
void StatusItem::watcherChanged(bool present) {
    watcherPresent_ = present;
    if (present) {
        fallback_.reset();
        registerItems();
        return;
    }
    // With nothing left to register, a late read of an Id cannot start the timer again.
    unregistered_ = 0;
    nextTurn_.stop();
    if (!fallback_) {
        fallback_ = makeFallback_();
        if (!fallback_) {
            return;
        }
        fallback_->onClick = [this](StatusFallback::Click click) { clicked(click.secondary, click.at); };
        // A fallback made after the first look gets it now instead of staying blank until the next
        // redraw.
        if (look_) {
            fallback_->show(*look_, StatusPictures::ink());
        }
    }
}

std::unique_ptr<StatusNotifierItem> StatusItem::makeItem(unsigned order, unsigned rowSize) {
    std::unique_ptr<StatusNotifierItem> item;
    if (layout_ == Layout::strip) {
        item = std::make_unique<StatusNotifierItem>(bus_);
    } else {
        // A connection per square: a watcher forgets an item when its connection's name goes.
        static int connections = 0;
        // The count is shared and never restarts, so a rebuilt row does not reuse the connection
        // names of the one before.
        item = std::make_unique<StatusNotifierItem>(
            connect_(QStringLiteral("rumo-status-%1").arg(++connections)), StatusNotifierItem::Form::square,
            order, rowSize, true);
    }
    item->onClick = [this](StatusNotifierItem::Click click) { clicked(click.secondary, click.at); };
    item->onIdRead = [this, read = item.get()] {
        // The captured pointer is only compared, never followed. Clearing it lets just the first
        // read count, and the start below replaces the longer wait for a silent host.
        if (read == awaited_ && unregistered_ > 0) {
            awaited_ = nullptr;
            nextTurn_.start(hostTook);
        }
    };
    return item;
}

void StatusItem::registerItems() {
    unregistered_ = items_.size();
    registerNext();
}

void StatusItem::registerNext() {
    nextTurn_.stop();
    awaited_ = nullptr;
    if (unregistered_ == 0 || unregistered_ > items_.size()) {
        unregistered_ = 0;
        return;
    }
    // Goes from the last item to the first: a row of three registers 2, 1, 0. If the host reads no
    // Id, the row takes two waits of a second, as the final item needs none.
    StatusNotifierItem& item = *items_[--unregistered_];
    item.registerWithWatcher();
    if (unregistered_ > 0) {
        awaited_ = &item;
        nextTurn_.start(hostSilent);
    }
}

void StatusItem::fitItems(std::size_t figures) {
    // At least one square stays, even when the look has no figures.
    const std::size_t wanted = std::max<std::size_t>(figures, 1);
    if (layout_ == Layout::strip || items_.size() == wanted) {
        return;
    }
    // A whole new row: its Ids name its size, so a host that orders by the Ids it has seen takes each as new.
    unregistered_ = 0;
    // Cleared before the items go, as it points to one of them.
    awaited_ = nullptr;
    items_.clear();
    for (std::size_t i = 0; i < wanted; ++i) {
        items_.push_back(makeItem(static_cast<unsigned>(i), static_cast<unsigned>(wanted)));
    }
    if (watcherPresent_) {
        registerItems();
    }
}

void StatusItem::clicked(bool secondary, QPoint at) {
    // A secondary click, or any click with Control held, asks for the menu; without a menu handler
    // it does nothing rather than activate.
    if (secondary || controlHeld_()) {
        if (onContextMenu) {
            onContextMenu(popUpPoint(at));
        }
    } else if (onActivate) {
        onActivate();
    }
}

ui::Point StatusItem::popUpPoint(QPoint at) {
    // The point (0, 0) is taken as no position given, and the pointer's place is used instead.
    if (at.isNull()) {
        at = QCursor::pos();
    }
    return {static_cast<double>(at.x()), static_cast<double>(at.y()) + popUpDrop};
}

void drawStatusItem(StatusItem* item, const std::vector<StatusReading>& readings) {
    // With no readings the item keeps the look it had.
    if (!item || readings.empty()) {
        return;
    }
    item->show(StatusLook::of(readings));
}

} // namespace rumo::app
