#pragma once
// The I/O registry: named entries with classes and properties, linked into planes ("IODeviceTree" for the
// device tree, "IOService" for services). Entries are numbered in the order they were added; an entry
// may sit in several planes. Built once per context (LinuxRegistry.h, RegistryDirectory.h), then read.

#include "Platform/Registry/RegistryValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::sys {

inline constexpr std::string_view deviceTreePlane = "IODeviceTree";
inline constexpr std::string_view servicePlane = "IOService";

using RegistryProperties = std::vector<std::pair<std::string, RegistryValue>>;

class Registry {
public:
    using Entry = std::uint32_t;

    // Holds only the root entry, "Root".
    Registry();

    Entry root() const { return 0; }
    // A new entry, the last child of `parent` in `plane`.
    Entry add(Entry parent, std::string_view plane, std::string name, std::string className = {});
    // Links an existing entry into another plane as the last child of `parent`.
    void attach(Entry parent, std::string_view plane, Entry child);
    // Adds a class the entry also matches (a superclass).
    void addClass(Entry entry, std::string className);
    // Sets a property, replacing one of the same name in place; a new one goes last.
    void setProperty(Entry entry, std::string name, RegistryValue value);

    std::size_t size() const { return entries_.size(); }
    bool contains(Entry entry) const { return entry < entries_.size(); }
    const std::string& name(Entry entry) const;
    const std::string& className(Entry entry) const;
    bool conformsTo(Entry entry, std::string_view className) const;
    const RegistryProperties& properties(Entry entry) const;
    const RegistryValue* property(Entry entry, std::string_view name) const;
    std::vector<Entry> children(Entry entry, std::string_view plane) const;
    std::optional<Entry> parent(Entry entry, std::string_view plane) const;

    // "IODeviceTree:/cpus/cpu0": names from the plane's root (the root entry's first child in that plane).
    // "IODeviceTree:/" is that root itself.
    std::optional<Entry> fromPath(std::string_view path) const;
    // Every entry of the class or a subclass, in the order they were added.
    std::vector<Entry> matching(std::string_view className) const;
    // Every entry below the root in `plane`, depth first, parents before children.
    void walk(std::string_view plane, const std::function<void(Entry)>& visit) const;

private:
    struct Link {
        std::string plane;
        Entry parent;
    };
    struct Node {
        std::string name;
        std::vector<std::string> classes; // the class first, then what it also matches
        RegistryProperties properties;
        std::vector<Link> parents;
        std::vector<std::pair<std::string, Entry>> children; // (plane, child) in order
    };
    void walkFrom(Entry entry, std::string_view plane, const std::function<void(Entry)>& visit,
                  std::size_t depth) const;
    std::vector<Node> entries_;
};

// The IOService plane's root ("platform") and the device tree's root ("device-tree"), made when missing.
Registry::Entry serviceRoot(Registry& registry);
Registry::Entry deviceTreeRoot(Registry& registry);

} // namespace rumo::sys
