/*
 * Finds the region under a point and merges one scene into another. Both rest on list order:
 * append() puts the newcomer's regions at the end, and the lookup searches from the end, so merged
 * regions win over earlier ones.
 */
#include "RumoUI/Scene/Scene.h"

#include <utility>

namespace rumo::ui {

namespace {

template <class Region> std::optional<Region> lastContaining(const std::vector<Region>& regions, Point at) {
    for (auto region = regions.rbegin(); region != regions.rend(); ++region) {
        if (region->rect.contains(at)) {
            return *region;
        }
    }
    return std::nullopt;
}

// Serves every list whose items carry a rect; texts have none and are moved in append() itself.
template <class Item> void appendMoved(std::vector<Item>& into, std::vector<Item>&& items, Point at) {
    for (Item& item : items) {
        item.rect = item.rect.offsetBy(at.x, at.y);
        into.push_back(std::move(item));
    }
}

// An absent item leaves the target as it was, so merging a module without bars keeps those already
// there.
template <class Item> void replaceMoved(std::optional<Item>& into, std::optional<Item>&& item, Point at) {
    if (item) {
        item->rect = item->rect.offsetBy(at.x, at.y);
        into = std::move(item);
    }
}

} // namespace

std::optional<ClickRegion> Scene::click(Point at) const {
    return lastContaining(clicks, at);
}

std::optional<HoverRegion> Scene::hover(Point at) const {
    return lastContaining(hovers, at);
}

void Scene::append(Scene other, Point at) {
    for (TextItem& text : other.texts) {
        text.x += at.x;
        text.baseline += at.y;
        texts.push_back(std::move(text));
    }
    appendMoved(shapes, std::move(other.shapes), at);
    appendMoved(arcs, std::move(other.arcs), at);
    // A hover's coreIndex is not shifted: it counts into whichever bars the merged scene ends up
    // with.
    appendMoved(hovers, std::move(other.hovers), at);
    appendMoved(clicks, std::move(other.clicks), at);
    replaceMoved(processes, std::move(other.processes), at);
    replaceMoved(bars, std::move(other.bars), at);
    replaceMoved(gpuBar, std::move(other.gpuBar), at);
}

} // namespace rumo::ui
