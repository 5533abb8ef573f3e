#pragma once
// Keeps the resize cursor while an edge drag runs, wherever the pointer goes. Where a compositor runs it is
// a see-through window over each screen showing that cursor; without one such windows would be opaque and
// hide the desktop, so the panel grabs the pointer with the cursor instead. (On X11 the press's own implicit
// grab shows the pressed window's cursor over other windows as well, so the shield mostly repeats it.)
// Main thread.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace rumo::app {

class CursorShield {
public:
    CursorShield() = default;
    ~CursorShield();
    CursorShield(const CursorShield&) = delete;
    CursorShield& operator=(const CursorShield&) = delete;

    // One window per screen when a compositor runs (released first); none otherwise.
    void prepare();
    // Shows `shape` everywhere until lowered: the windows over every screen (prepared first when there are
    // none), or a pointer grab of `owner` with the cursor.
    void raise(QWidget* owner, Qt::CursorShape shape);
    void lower();
    void release();

    const std::vector<std::unique_ptr<QWidget>>& windows() const { return windows_; }
    bool grabbing() const { return grabbed_ != nullptr; }

private:
    std::vector<std::unique_ptr<QWidget>> windows_;
    QPointer<QWidget> grabbed_;
};

} // namespace rumo::app
