#pragma once
// A layer host with no window behind it: it keeps every rectangle a frame damages, in order.

#include "RumoUI/Layers/LayerHost.h"

#include <vector>

namespace rumo::ui::test {

class RecordingHost : public LayerHost {
public:
    explicit RecordingHost(Ticker& ticker)
        : LayerHost(ticker) {}
    std::vector<Rect> invalidated;

protected:
    void invalidate(const Rect& rect) override { invalidated.push_back(rect); }
};

} // namespace rumo::ui::test
