#pragma once
// The status item and the menu-bar figures arrive with the menu-bar work. Until then no status item
// exists, so a hidden panel samples nothing, and these types only hold the delegate's fields.

namespace rumo::app {

// The menu-bar item (our own StatusNotifierItem once it exists).
class StatusItem {
public:
    virtual ~StatusItem() = default;
};

// One menu-bar figure with its steady width.
struct StatusReading {};

} // namespace rumo::app
