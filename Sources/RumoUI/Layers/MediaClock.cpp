/*
 * Media time comes through one global pointer that scopes swap and restore; while it is null, the
 * steady clock answers.
 */
#include "RumoUI/Layers/MediaClock.h"

#include <chrono>

namespace rumo::ui {

namespace {
const MediaClock* installed = nullptr;
}

double SteadyMediaClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double mediaTime() {
    static const SteadyMediaClock steady;
    return (installed != nullptr ? installed : &steady)->now();
}

ScopedMediaClock::ScopedMediaClock(const MediaClock& clock)
    : previous_(installed) {
    // Only the address is kept, so the clock must outlive this scope.
    installed = &clock;
}

ScopedMediaClock::~ScopedMediaClock() {
    installed = previous_;
}

} // namespace rumo::ui
