#pragma once
// Whether the panel is where a person can see it: shown (mapped), seen (exposed, not minimised and not
// wholly covered by other windows) and on the desktop shown now. The sampling mode follows it; onChange
// fires whenever any of the three may have moved. The X11 one watches the panel's window; tests set a fake.

#include "RumoApp/PanelWindow/NoticeFlood.h"
#include "RumoApp/PanelWindow/SpacedCall.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace rumo::app {

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual bool shown() const = 0;
    virtual bool seen() const = 0;
    virtual bool onCurrentDesktop() const = 0;
    // The panel's part of "fully in view".
    bool inView() const { return seen() && onCurrentDesktop(); }

    std::function<void()> onChange = [] {};
};

// Says what it is told, and tells onChange when told.
class FixedWindowObserver : public WindowObserver {
public:
    bool shown() const override { return shown_; }
    bool seen() const override { return seen_; }
    bool onCurrentDesktop() const override { return onCurrentDesktop_; }
    void set(bool shown, bool seen, bool onCurrentDesktop) {
        shown_ = shown;
        seen_ = seen;
        onCurrentDesktop_ = onCurrentDesktop;
        onChange();
    }

private:
    bool shown_ = false;
    bool seen_ = false;
    bool onCurrentDesktop_ = true;
};

// The panel window on X11: show, hide, expose and window-state events of its window, the server's
// visibility notices for it, and desktop changes (its own _NET_WM_DESKTOP, the root's
// _NET_CURRENT_DESKTOP). Without a window manager a window is on the current desktop.
// Another client can map and unmap a window over the panel as fast as the server goes, so the events only
// mark a change: onChange runs once per turn of the event loop however many came in it, and at most once
// per settleGap (a change after a quiet spell is told at once), and the desktops are read from the server
// only after a notice said one of them changed. A flood of visibility notices pauses them (NoticeFlood); at
// the resume the panel counts as uncovered until a notice says otherwise.
class PanelWindowObserver : public QObject, public QAbstractNativeEventFilter, public WindowObserver {
public:
    static constexpr std::chrono::milliseconds settleGap{100};

    explicit PanelWindowObserver(QWidget* panel);
    ~PanelWindowObserver() override;

    bool shown() const override;
    bool seen() const override;
    bool onCurrentDesktop() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void followVisibility(bool follow);

    QPointer<QWidget> panel_;
    SpacedCall changed_;
    NoticeFlood flood_;
    bool covered_ = false;
    mutable std::optional<bool> onCurrentDesktop_; // none until read after the last desktop notice
    std::uint32_t currentDesktopAtom_ = 0;
    std::uint32_t windowDesktopAtom_ = 0;
};

} // namespace rumo::app
