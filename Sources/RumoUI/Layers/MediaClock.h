#pragma once
// Media time: the one clock every animation reads, in seconds on a monotonic scale. The steady clock in the
// app; a hand-driven clock in tests, installed for a scope.

namespace rumo::ui {

class MediaClock {
public:
    virtual ~MediaClock() = default;
    virtual double now() const = 0;
};

class SteadyMediaClock final : public MediaClock {
public:
    double now() const override;
};

class ManualMediaClock final : public MediaClock {
public:
    explicit ManualMediaClock(double start = 0)
        : now_(start) {}
    double now() const override { return now_; }
    void set(double seconds) { now_ = seconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// The current media time: the clock a ScopedMediaClock installed, else the steady clock.
double mediaTime();

// Makes `clock` the media clock until it goes out of scope; scopes nest.
class ScopedMediaClock {
public:
    explicit ScopedMediaClock(const MediaClock& clock);
    ~ScopedMediaClock();
    ScopedMediaClock(const ScopedMediaClock&) = delete;
    ScopedMediaClock& operator=(const ScopedMediaClock&) = delete;

private:
    const MediaClock* previous_;
};

} // namespace rumo::ui
