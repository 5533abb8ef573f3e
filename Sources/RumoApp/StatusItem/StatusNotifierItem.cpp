#include "RumoApp/StatusItem/StatusNotifierItem.h"

#include "RumoApp/StatusItem/StatusPictures.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <atomic>

namespace rumo::app {

namespace {

// Each item of the process gets a number of its own, so a new item never takes over a name that an old
// one is about to give back.
int nextItemNumber() {
    static std::atomic<int> number{0};
    return ++number;
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, Form form, unsigned order, unsigned rowSize,
                                       bool ownsBus)
    : bus_(std::move(bus))
    , form_(form)
    , order_(order)
    , rowSize_(rowSize)
    , number_(nextItemNumber())
    , serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(number_))
    , ownsBus_(ownsBus)
    , path_(form == Form::strip
                ? QString::fromLatin1(sni::itemPath)
                : QStringLiteral("%1/%2").arg(QString::fromLatin1(sni::itemPath)).arg(number_)) {
    registerSniTypes();
    toolTip_.title = QStringLiteral("Rumo");
    adaptor_ = new StatusNotifierAdaptor(this);
    if (bus_.isConnected()) {
        const bool object = bus_.registerObject(path_, this, QDBusConnection::ExportAdaptors);
        const bool name = object && bus_.registerService(serviceName_);
        exported_ = object && name;
    }
}

StatusNotifierItem::~StatusNotifierItem() {
    if (bus_.isConnected()) {
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(path_);
    }
    if (ownsBus_) {
        QDBusConnection::disconnectFromBus(bus_.name());
    }
}

bool StatusNotifierItem::show(const StatusLook& look, const QColor& ink) {
    SniPixmaps pixmaps;
    for (double scale : scales) {
        std::optional<QImage> picture;
        if (form_ == Form::strip) {
            picture = StatusPictures::draw(look, scale, ink);
        } else if (!look.entries.empty()) {
            picture = StatusPictures::square(look.entries.front(), scale, ink);
        }
        if (picture) {
            pixmaps.push_back(SniPixmap::of(*picture));
        }
    }
    const bool newIcon =
        pixmaps.size() != pixmaps_.size() ||
        !std::equal(pixmaps.begin(), pixmaps.end(), pixmaps_.begin(),
                    [](const SniPixmap& a, const SniPixmap& b) {
                        return a.width == b.width && a.height == b.height && a.argb == b.argb;
                    });
    const QString label = QString::fromStdString(look.label);
    const QString guide = QString::fromStdString(look.guide);
    const QString text = QString::fromStdString(look.accessibility);
    const bool newLabel = label != label_ || guide != guide_;
    const bool newToolTip = text != toolTip_.text;
    pixmaps_ = std::move(pixmaps);
    label_ = label;
    guide_ = guide;
    toolTip_.text = text;
    if (newIcon) {
        emit adaptor_->NewIcon();
    }
    if (newLabel) {
        emit adaptor_->XAyatanaNewLabel(label_, guide_);
    }
    if (newToolTip) {
        emit adaptor_->NewToolTip();
    }
    return !pixmaps_.isEmpty();
}

QString StatusNotifierItem::id() const {
    // xfce4-panel keeps the items it has seen in a list of Ids that it stores, a new Id at its front, and
    // orders the tray by that list for good. With the row's size in the Id every row is new to it, so
    // squares registered from the last to the first come in the row's order; a place alone would keep the
    // order of the first row with that place.
    return form_ == Form::strip ? QStringLiteral("rumo")
                                : QStringLiteral("rumo-%1-of-%2").arg(order_ + 1).arg(rowSize_);
}

void StatusNotifierItem::registerWithWatcher() {
    if (!exported_) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(sni::watcherService), QString::fromLatin1(sni::watcherPath),
        QString::fromLatin1(sni::watcherInterface), QStringLiteral("RegisterStatusNotifierItem"));
    // A square registers by its object path, which the watcher takes on the sender's own connection: the
    // form in which xfce4-panel showed every one of several items.
    call << (form_ == Form::strip ? serviceName_ : path_);
    // Not waited for: a watcher that does not answer must not hold up the main thread.
    bus_.asyncCall(call);
}

void StatusNotifierItem::clicked(bool secondary, int x, int y) {
    // Answer the host first; whatever the click opens runs after the reply has left.
    QMetaObject::invokeMethod(
        this,
        [this, secondary, x, y] {
            if (onClick) {
                onClick({secondary, QPoint(x, y)});
            }
        },
        Qt::QueuedConnection);
}

StatusNotifierAdaptor::StatusNotifierAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item)
    , item_(item) {}

QString StatusNotifierAdaptor::id() const {
    if (item_->onIdRead) {
        item_->onIdRead();
    }
    return item_->id();
}

void StatusNotifierAdaptor::Activate(int x, int y) {
    item_->clicked(false, x, y);
}

void StatusNotifierAdaptor::SecondaryActivate(int x, int y) {
    item_->clicked(true, x, y);
}

void StatusNotifierAdaptor::ContextMenu(int x, int y) {
    item_->clicked(true, x, y);
}

void StatusNotifierAdaptor::Scroll(int, const QString&) {}

} // namespace rumo::app
