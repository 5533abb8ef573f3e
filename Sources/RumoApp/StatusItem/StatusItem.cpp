#include "RumoApp/StatusItem/StatusItem.h"

#include "RumoApp/StatusItem/StatusPictures.h"
#include "RumoApp/StatusItem/StatusReading.h"
#include "RumoUI/Theme/Appearance.h"

#include <QCursor>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

namespace rumo::app {

StatusItem::StatusItem(Parts parts)
    : bus_(parts.bus.value_or(QDBusConnection::sessionBus()))
    , makeFallback_(parts.fallback ? std::move(parts.fallback) : makeTrayIconFallback)
    , controlHeld_(
          parts.controlHeld
              ? std::move(parts.controlHeld)
              : [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); })
    , item_(bus_)
    , watcher_(QString::fromLatin1(sni::watcherService), bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    item_.onClick = [this](StatusNotifierItem::Click click) { clicked(click.secondary, click.at); };
    connect(
        &watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& owner) { watcherChanged(!owner.isEmpty()); });
    connect(&ui::Appearance::shared(), &ui::Appearance::changed, this, [this] { redraw(); });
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
    hasPicture_ = item_.show(*look_, ink);
    if (fallback_) {
        fallback_->show(*look_, ink);
    }
}

void StatusItem::watcherChanged(bool present) {
    if (present) {
        fallback_.reset();
        item_.registerWithWatcher();
        return;
    }
    if (!fallback_) {
        fallback_ = makeFallback_();
        if (!fallback_) {
            return;
        }
        fallback_->onClick = [this](StatusFallback::Click click) { clicked(click.secondary, click.at); };
        if (look_) {
            fallback_->show(*look_, StatusPictures::ink());
        }
    }
}

void StatusItem::clicked(bool secondary, QPoint at) {
    if (secondary || controlHeld_()) {
        if (onContextMenu) {
            onContextMenu(popUpPoint(at));
        }
    } else if (onActivate) {
        onActivate();
    }
}

ui::Point StatusItem::popUpPoint(QPoint at) {
    if (at.isNull()) {
        at = QCursor::pos();
    }
    return {static_cast<double>(at.x()), static_cast<double>(at.y()) + popUpDrop};
}

void drawStatusItem(StatusItem* item, const std::vector<StatusReading>& readings) {
    if (!item || readings.empty()) {
        return;
    }
    item->show(StatusLook::of(readings));
}

} // namespace rumo::app
