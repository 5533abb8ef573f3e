#pragma once
// The menu-bar item as the delegate holds it while the settings' menuBar is on: our StatusNotifierItem,
// registered again whenever a watcher appears, and, while no watcher runs, the fallback (Qt's tray icon).
// It is one item with the strip of all figures, or, for hosts that draw every item as a square icon (which
// would shrink the strip past reading), one item per figure, each a square with its icon and figure.
// It turns the host's clicks into the two things a click does: a primary click without Control shows or
// hides the panel (onActivate); a secondary click, or a primary one with Control held, opens the control
// pop-up 6 points below the item (onContextMenu). The pictures follow the appearance by themselves.
// Main thread.

#include "RumoApp/StatusItem/StatusFallback.h"
#include "RumoApp/StatusItem/StatusLook.h"
#include "RumoApp/StatusItem/StatusNotifierItem.h"
#include "RumoUI/Geometry/Geometry.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rumo::app {

struct StatusReading;

class StatusItem : public QObject {
public:
    // The pop-up opens this far below the point the click gives.
    static constexpr double popUpDrop = 6;

    // What a test may put in place of the machine's own parts; anything left empty is the real one.
    enum class Layout { strip, squarePerFigure };

    struct Parts {
        std::optional<QDBusConnection> bus; // the session bus
        Layout layout = Layout::strip;
        // A new connection of that name to the same bus, one per square item (the session bus's).
        std::function<QDBusConnection(const QString& name)> connect;
        std::function<std::unique_ptr<StatusFallback>()> fallback; // Qt's tray icon
        std::function<bool()> controlHeld;                         // the keyboard's Control key, now
    };

    StatusItem();
    explicit StatusItem(Parts parts);
    ~StatusItem() override;
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    void show(const StatusLook& look);
    // Whether the last look gave a picture (the figures' update draws again until one does).
    bool hasPicture() const { return hasPicture_; }
    const std::optional<StatusLook>& look() const { return look_; }

    std::function<void()> onActivate;
    std::function<void(ui::Point at)> onContextMenu;

    // The strip's item (strip layout only); the items, one per figure in the square layout, made at the first
    // look and all made again when the number of figures changes. Squares register one at a time from the
    // last, each once the host has read the one before (or a while passed without that), since the host
    // files the items in the order it takes them in.
    StatusNotifierItem& notifierItem() { return *items_.front(); }
    const std::vector<std::unique_ptr<StatusNotifierItem>>& items() const { return items_; }
    // The fallback in use, while no watcher runs.
    StatusFallback* fallback() { return fallback_.get(); }

    // Where the pop-up opens for a click at `at` (the host's point; (0, 0) when it gave none, then the
    // pointer's position stands in).
    static ui::Point popUpPoint(QPoint at);

private:
    void watcherChanged(bool present);
    void clicked(bool secondary, QPoint at);
    void redraw();
    // One item per figure in the square layout (at least one); nothing to change in the strip layout.
    void fitItems(std::size_t figures);
    std::unique_ptr<StatusNotifierItem> makeItem(unsigned order, unsigned rowSize);
    // Registers every item in turn, from the last.
    void registerItems();
    void registerNext();

    QDBusConnection bus_;
    std::function<QDBusConnection(const QString&)> connect_;
    std::function<std::unique_ptr<StatusFallback>()> makeFallback_;
    std::function<bool()> controlHeld_;
    Layout layout_;
    std::vector<std::unique_ptr<StatusNotifierItem>> items_;
    std::size_t unregistered_ = 0;                // items_[0, unregistered_) wait for their turn
    const StatusNotifierItem* awaited_ = nullptr; // the last one registered, until the host reads it
    QTimer nextTurn_;
    bool watcherPresent_ = false;
    QDBusServiceWatcher watcher_;
    std::unique_ptr<StatusFallback> fallback_;
    std::optional<StatusLook> look_;
    bool hasPicture_ = false;
};

// Draws the readings into the item: picture, label, guide and accessibility label. Nothing without
// readings or without an item.
void drawStatusItem(StatusItem* item, const std::vector<StatusReading>& readings);

} // namespace rumo::app
