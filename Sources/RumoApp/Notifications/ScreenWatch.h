#pragma once
// Changes of the screen configuration: a screen added or removed, or the part of one that windows may use
// changed (a panel or dock came, went or moved). A burst of them (a monitor plugged in says all three)
// becomes one call, on the next turn of the event loop. Main thread.

#include <QObject>
#include <QTimer>

#include <functional>

class QScreen;

namespace rumo::app {

class ScreenWatch : public QObject {
public:
    ScreenWatch();
    ~ScreenWatch() override;
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    std::function<void()> onChange;

private:
    void follow(QScreen* screen);
    void changed();

    QTimer coalesce_;
};

} // namespace rumo::app
