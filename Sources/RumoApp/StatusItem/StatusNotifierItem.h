#pragma once
// Our own StatusNotifierItem on the session bus, since Qt's tray icon squares the picture: the object
// /StatusNotifierItem under the name org.kde.StatusNotifierItem-<pid>-<n>, registered with the
// StatusNotifierWatcher by that name. A square item (one of several) comes with a connection of its own,
// closed with it, so the watcher sees it go. It carries the figures three ways, so every kind of host
// shows them somewhere: the picture at its true width (at 1x and 2x), an Ayatana label with its steady-width
// guide, and the tooltip. The host's clicks come back through onClick. Main thread.

#include "RumoApp/StatusItem/SniTypes.h"
#include "RumoApp/StatusItem/StatusLook.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPoint>

#include <functional>

namespace rumo::app {

namespace sni {
inline constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
inline constexpr const char* watcherPath = "/StatusNotifierWatcher";
inline constexpr const char* watcherInterface = "org.kde.StatusNotifierWatcher";
inline constexpr const char* itemPath = "/StatusNotifierItem";
inline constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
} // namespace sni

class StatusNotifierAdaptor;

class StatusNotifierItem : public QObject {
    Q_OBJECT

public:
    // What the host asked: Activate (the primary click), or ContextMenu and SecondaryActivate (the
    // secondary one), at a point on the screen.
    struct Click {
        bool secondary = false;
        QPoint at;
    };

    // The strip of all figures at its true width, or one figure in a square (for hosts that square every
    // icon, one item per figure).
    enum class Form { strip, square };

    // The pixmaps it sends, in pixels per point.
    static constexpr double scales[] = {1, 2};

    // `order` is its place among the app's `rowSize` items (hosts that honour XAyatanaOrderingIndex keep
    // it). With `ownsBus` the item closes the connection when it goes.
    explicit StatusNotifierItem(QDBusConnection bus, Form form = Form::strip, unsigned order = 0,
                                unsigned rowSize = 1, bool ownsBus = false);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether the bus took both the object and the name.
    bool exported() const { return exported_; }
    const QString& serviceName() const { return serviceName_; }
    const QDBusConnection& bus() const { return bus_; }
    // /StatusNotifierItem, and /StatusNotifierItem/<n> for a square, n as in its name: never used again, so
    // a host cannot take a new item for one that went.
    const QString& path() const { return path_; }

    // New pictures, label and tooltip, and the change signals for whatever changed; false when no picture
    // could be drawn.
    bool show(const StatusLook& look, const QColor& ink);
    // Tells the watcher about the item; at start and whenever a watcher appears.
    void registerWithWatcher();

    std::function<void(Click)> onClick;
    // The host read the item's Id: it has taken the item in.
    std::function<void()> onIdRead;

    // What the properties answer.
    const SniPixmaps& pixmaps() const { return pixmaps_; }
    const QString& label() const { return label_; }
    const QString& guide() const { return guide_; }
    const SniToolTip& toolTip() const { return toolTip_; }
    unsigned order() const { return order_; }
    // "rumo"; a square's is "rumo-<place from 1>-of-<row size>".
    QString id() const;

private:
    friend class StatusNotifierAdaptor;
    void clicked(bool secondary, int x, int y);

    QDBusConnection bus_;
    Form form_;
    unsigned order_;
    unsigned rowSize_;
    int number_; // counts the process's items from 1
    QString serviceName_;
    bool ownsBus_;
    QString path_;
    bool exported_ = false;
    SniPixmaps pixmaps_;
    QString label_;
    QString guide_;
    SniToolTip toolTip_;
    StatusNotifierAdaptor* adaptor_ = nullptr; // owned by this object, as Qt has it
};

// The org.kde.StatusNotifierItem interface (with the Ayatana label extension) of the item's object.
class StatusNotifierAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(rumo::app::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(rumo::app::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(rumo::app::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(rumo::app::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ guide)
    Q_PROPERTY(uint XAyatanaOrderingIndex READ orderingIndex)

public:
    explicit StatusNotifierAdaptor(StatusNotifierItem* item);

    QString category() const { return QStringLiteral("SystemServices"); }
    QString id() const;
    QString title() const { return QStringLiteral("Rumo"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyText() const { return {}; }
    SniPixmaps iconPixmap() const { return item_->pixmaps(); }
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const { return item_->toolTip(); }
    bool itemIsMenu() const { return false; }
    QString label() const { return item_->label(); }
    QString guide() const { return item_->guide(); }
    uint orderingIndex() const { return item_->order(); }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    StatusNotifierItem* item_;
};

} // namespace rumo::app
