#pragma once
// The watchers of input that close the control pop-up when the user goes elsewhere.
// LocalMonitor sees the application's own input: an application event filter that looks only at events
// sent to windows, so each press or key is seen once; its handler returning true swallows the event.
// OutsideMonitor watches the rest of the desktop: X11 shows no client the clicks in other programs
// without a grab, so "the user went elsewhere" is the application losing the keyboard focus, or the root
// window's _NET_ACTIVE_WINDOW naming a window that is not ours. A click on the bare desktop that neither
// moves the focus nor changes the active window goes unseen.
// Both stop at uninstall() (or when destroyed); a handler may uninstall its own monitor.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

class QWindow;

namespace rumo::ui {

class EventMonitor : public QObject {
public:
    virtual void uninstall() = 0;
};

class LocalMonitor final : public EventMonitor {
public:
    using Handler = std::function<bool(QWindow& window, QEvent& event)>;
    explicit LocalMonitor(Handler handler);
    ~LocalMonitor() override;
    void uninstall() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
    bool installed_ = true;
};

class OutsideMonitor final : public EventMonitor, public QAbstractNativeEventFilter {
public:
    explicit OutsideMonitor(std::function<void()> handler);
    ~OutsideMonitor() override;
    void uninstall() override;

    // Whether an X window belongs to this application (one of its windows, or the frame around one).
    static bool ours(std::uint32_t window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void elsewhere();

    std::function<void()> handler_;
    QMetaObject::Connection state_;
    std::uint32_t root_ = 0;
    std::uint32_t activeAtom_ = 0;
    bool installed_ = true;
};

} // namespace rumo::ui
