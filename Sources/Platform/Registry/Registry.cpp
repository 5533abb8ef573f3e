/*
 * Keeps all entries in one vector and uses their indexes as ids; entries are appended and not
 * removed here, so an id stays valid. Links carry a plane name and are stored on both the parent
 * and the child, which lets one entry sit in several planes. The root is shared by the planes, and
 * a plane's tops are its children there. Lookups with an unknown id give empty results, while add
 * and attach throw.
 */
#include "Platform/Registry/Registry.h"

#include <stdexcept>

namespace rumo::sys {

namespace {
// Returned by reference for unknown entries, so it has to outlive the call.
const std::string emptyText;
// A cycle in a hand-built tree must not recurse forever.
constexpr std::size_t maxDepth = 64;
} // namespace

// The root takes id 0, which gives the first add a parent to name.
Registry::Registry() {
    entries_.push_back(Node{"Root", {"IORegistryEntry"}, {}, {}, {}});
}

Registry::Entry Registry::add(Entry parent, std::string_view plane, std::string name, std::string className) {
    // Checked before the entry is stored, so a failed add leaves no unlinked entry behind.
    if (!contains(parent)) {
        throw std::out_of_range("registry parent");
    }
    // The size before the push is the new entry's index: with only the root present, the first add
    // returns 1.
    Entry id = static_cast<Entry>(entries_.size());
    Node node;
    node.name = std::move(name);
    if (!className.empty()) {
        node.classes.push_back(std::move(className));
    }
    entries_.push_back(std::move(node));
    attach(parent, plane, id);
    return id;
}

// Writes both directions of the link, which children and parent rely on. Duplicates are not
// filtered: attaching the same pair twice in a plane lists the child twice.
void Registry::attach(Entry parent, std::string_view plane, Entry child) {
    if (!contains(parent) || !contains(child)) {
        throw std::out_of_range("registry entry");
    }
    entries_[child].parents.push_back(Link{std::string(plane), parent});
    entries_[parent].children.emplace_back(std::string(plane), child);
}

void Registry::addClass(Entry entry, std::string className) {
    if (contains(entry)) {
        entries_[entry].classes.push_back(std::move(className));
    }
}

void Registry::setProperty(Entry entry, std::string name, RegistryValue value) {
    if (!contains(entry)) {
        return;
    }
    // Names stay unique within an entry: setting one again replaces the value and keeps its
    // position.
    for (auto& [key, existing] : entries_[entry].properties) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    entries_[entry].properties.emplace_back(std::move(name), std::move(value));
}

const std::string& Registry::name(Entry entry) const {
    return contains(entry) ? entries_[entry].name : emptyText;
}

// The first class is the one given to add; those appended by addClass after it are seen by
// conformsTo but not here.
const std::string& Registry::className(Entry entry) const {
    if (!contains(entry) || entries_[entry].classes.empty()) {
        return emptyText;
    }
    return entries_[entry].classes.front();
}

// Compares names exactly and knows no class hierarchy, so a base class matches only if it was
// added to the entry too.
bool Registry::conformsTo(Entry entry, std::string_view className) const {
    if (!contains(entry)) {
        return false;
    }
    for (const auto& c : entries_[entry].classes) {
        if (c == className) {
            return true;
        }
    }
    return false;
}

const RegistryProperties& Registry::properties(Entry entry) const {
    static const RegistryProperties none;
    return contains(entry) ? entries_[entry].properties : none;
}

// The pointer leads into the entry's own storage, and a later setProperty may change or move what
// it points to.
const RegistryValue* Registry::property(Entry entry, std::string_view name) const {
    for (const auto& [key, value] : properties(entry)) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

std::vector<Registry::Entry> Registry::children(Entry entry, std::string_view plane) const {
    std::vector<Entry> out;
    if (!contains(entry)) {
        return out;
    }
    for (const auto& [p, child] : entries_[entry].children) {
        if (p == plane) {
            out.push_back(child);
        }
    }
    return out;
}

// With several parents in the same plane, the one attached first is returned.
std::optional<Registry::Entry> Registry::parent(Entry entry, std::string_view plane) const {
    if (!contains(entry)) {
        return std::nullopt;
    }
    for (const auto& link : entries_[entry].parents) {
        if (link.plane == plane) {
            return link.parent;
        }
    }
    return std::nullopt;
}

// Resolves "plane:/a/b" from the plane's first top, whose own name is not part of the path:
// "plane:/" is that top itself, and "/a/b" is its child a, then b. Repeated and trailing slashes
// are skipped.
std::optional<Registry::Entry> Registry::fromPath(std::string_view path) const {
    auto colon = path.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view plane = path.substr(0, colon);
    std::string_view rest = path.substr(colon + 1);
    if (rest.empty() || rest.front() != '/') {
        return std::nullopt;
    }
    auto tops = children(root(), plane);
    if (tops.empty()) {
        return std::nullopt;
    }
    Entry at = tops.front();
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
        }
        if (rest.empty()) {
            break;
        }
        auto slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        std::optional<Entry> next;
        // Among siblings of the same name the first attached wins, and the search does not come
        // back to try another if the path fails further down.
        for (Entry child : children(at, plane)) {
            if (entries_[child].name == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return std::nullopt;
        }
        at = *next;
    }
    return at;
}

// Looks at all entries whatever their plane, the root included, and returns them in order of
// creation.
std::vector<Registry::Entry> Registry::matching(std::string_view className) const {
    std::vector<Entry> out;
    for (Entry e = 0; e < entries_.size(); ++e) {
        if (conformsTo(e, className)) {
            out.push_back(e);
        }
    }
    return out;
}

// Visits parents before their children and leaves out the root itself. An entry linked under two
// parents in the plane is visited once through each.
void Registry::walk(std::string_view plane, const std::function<void(Entry)>& visit) const {
    for (Entry child : children(root(), plane)) {
        walkFrom(child, plane, visit, 0);
    }
}

void Registry::walkFrom(Entry entry, std::string_view plane, const std::function<void(Entry)>& visit,
                        std::size_t depth) const {
    // Tops have depth 0, so levels 0 to 64 are visited and anything deeper is dropped without an
    // error. In a cycle, entries are visited repeatedly until this limit.
    if (depth > maxDepth) {
        return;
    }
    visit(entry);
    for (Entry child : children(entry, plane)) {
        walkFrom(child, plane, visit, depth + 1);
    }
}

// Reuses the plane's first top when there is one, so builders can call it in any order and still
// share a single root.
Registry::Entry serviceRoot(Registry& registry) {
    auto tops = registry.children(registry.root(), servicePlane);
    if (!tops.empty()) {
        return tops.front();
    }
    return registry.add(registry.root(), servicePlane, "platform", "IOPlatformExpertDevice");
}

// Finds or creates in the same way, but the new entry has no class, so className is empty for it
// and matching does not find it.
Registry::Entry deviceTreeRoot(Registry& registry) {
    auto tops = registry.children(registry.root(), deviceTreePlane);
    if (!tops.empty()) {
        return tops.front();
    }
    return registry.add(registry.root(), deviceTreePlane, "device-tree");
}

} // namespace rumo::sys
