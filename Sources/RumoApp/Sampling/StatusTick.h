#pragma once
// The count of snapshots the app has taken in, never reset: the menu-bar figures follow every second one
// (the 2nd, 4th, 6th ...), across restarts of the sampler and changes of mode.

#include <cstdint>

namespace rumo::app {

class StatusTick {
public:
    // Counts one snapshot; true when it is an even-numbered one.
    bool next() { return (count_++ % 2) == 1; }
    std::int64_t count() const { return count_; }

private:
    std::int64_t count_ = 0;
};

} // namespace rumo::app
