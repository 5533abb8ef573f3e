#pragma once
// A window's exposes gathered into one repaint. Another client mapping and unmapping a window over it sends
// an expose per unmap, and Qt answers each with a flush of the backing store that waits on the X server.
// Once the window is mapped and shown, its exposes stop here and the union of their areas is repainted
// once per turn of the event loop, at most once per gap; until then Qt sees them (its first expose is what
// tells it the window can be painted). A flood of them pauses them (NoticeFlood), and the window is then
// repainted whole. Off X11 it does nothing.

#include "RumoApp/PanelWindow/NoticeFlood.h"
#include "RumoApp/PanelWindow/SpacedCall.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <chrono>

namespace rumo::app {

class ExposeCoalescer : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr std::chrono::milliseconds gap{100};

    explicit ExposeCoalescer(QWidget* window);
    ~ExposeCoalescer() override;
    ExposeCoalescer(const ExposeCoalescer&) = delete;
    ExposeCoalescer& operator=(const ExposeCoalescer&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void follow(bool follow);

    QPointer<QWidget> window_;
    QRegion exposed_; // in the window's own pixels
    SpacedCall repaint_;
    NoticeFlood flood_;
};

} // namespace rumo::app
