/*
 * Merges requests into one timer: while it is armed, further ones return at once, and the time of
 * the last call sets the next wait.
 */
#include "RumoApp/PanelWindow/SpacedCall.h"

namespace rumo::app {

SpacedCall::SpacedCall(std::chrono::milliseconds gap, std::function<void()> call)
    : gap_(gap)
    , call_(std::move(call)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        last_ = std::chrono::steady_clock::now();
        call_();
    });
}

void SpacedCall::request() {
    if (timer_.isActive()) {
        return;
    }
    // With a gap of 100 ms and 30 ms passed, the wait is 70; rounding up keeps the gap whole.
    const auto since = std::chrono::steady_clock::now() - last_;
    timer_.start(since < gap_ ? std::chrono::ceil<std::chrono::milliseconds>(gap_ - since)
                              : std::chrono::milliseconds(0));
}

} // namespace rumo::app
