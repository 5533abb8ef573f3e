#pragma once
// The self-update arrives with its own work; until then the updater is an idle object with its log, and
// the delegate's update schedule does nothing.

#include "Platform/Log/Log.h"

namespace rumo::app {

class Updater {
public:
    const sys::Log& log() const { return log_; }

private:
    sys::Log log_{"update"};
};

} // namespace rumo::app
