/*
 * Aims process ending at the row it is given, or at nothing.
 */
#include "RumoApp/ProcessEnding/EndingController.h"

#include <unistd.h>

namespace rumo::app {

// ending_ takes the two members before it, so their declaration order must stay.
EndingController::EndingController()
    : processControl_(ProcessControl::system())
    , ending_(processControl_, alerts_, static_cast<std::int32_t>(::getpid())) {}

std::optional<ProcessContext> EndingController::aim(const std::optional<ProcessSample>& row) {
    if (!row) {
        ending_.clearTarget();
        return std::nullopt;
    }
    return ending_.context(*row);
}

} // namespace rumo::app
