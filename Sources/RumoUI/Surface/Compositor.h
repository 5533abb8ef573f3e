#pragma once
// Whether a compositing manager runs: only then can a window be see-through, so translucent backdrops and
// the resize halo depend on it. The application asks the X server unless a test installs a fixed answer.

#include <memory>

namespace rumo::ui {

class Compositor {
public:
    virtual ~Compositor() = default;
    virtual bool running() const = 0;

    // The installed answer, else the X server's, asked again each time (a compositor may come and go).
    static bool active();
    // Main thread only; nullptr puts the X server's answer back.
    static void install(std::unique_ptr<Compositor> compositor);
};

class FixedCompositor : public Compositor {
public:
    explicit FixedCompositor(bool running)
        : running_(running) {}
    bool running() const override { return running_; }

private:
    bool running_;
};

// Someone owns the selection _NET_WM_CM_S<screen> on the display Qt talks to. Never off X11.
class X11Compositor : public Compositor {
public:
    bool running() const override;
};

} // namespace rumo::ui
