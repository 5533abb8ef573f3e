/*
 * Fills a registry from a directory tree. loadRegistryDirectory makes the top node, then loadNode
 * works depth first: it sets a node's classes, raw properties and typed properties before it goes
 * into the subdirectories, and hands down the nearest entry that is a service. Input that cannot
 * be read or parsed is skipped without a report. Entries are added during this descent, so their
 * numbers follow it.
 */
#include "Platform/Registry/RegistryDirectory.h"

#include "Platform/Text/TextScan.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

namespace rumo::sys {

namespace {

// The top is depth 0; a node at depth 32 still gets its properties but no children. isDirectory
// follows symbolic links, so a link to an ancestor directory would otherwise nest over and over.
constexpr std::size_t maxDepth = 32;

std::optional<RegistryValue> typedValue(std::string_view kind, std::string_view text) {
    if (kind == "text") {
        return RegistryValue::ofText(std::string(text));
    }
    if (kind == "bool") {
        if (text == "true" || text == "false") {
            return RegistryValue::ofBoolean(text == "true");
        }
        return std::nullopt;
    }
    if (kind == "integer") {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return RegistryValue::ofInteger(v);
    }
    if (kind == "real") {
        std::string copy(text);
        char* end = nullptr;
        // strtod needs a terminated string, hence the copy. On empty text it stops at the start,
        // which is also the end, so only the empty test turns that away.
        double v = std::strtod(copy.c_str(), &end);
        if (copy.empty() || end != copy.c_str() + copy.size()) {
            return std::nullopt;
        }
        return RegistryValue::ofReal(v);
    }
    return std::nullopt;
}

// Sets `path` ("a/b/c") below a dictionary, making the dictionaries on the way.
void setMemberPath(RegistryValue& dictionary, std::string_view path, RegistryValue value) {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        dictionary.setMember(std::string(path), std::move(value));
        return;
    }
    std::string head(path.substr(0, slash));
    RegistryValue inner = RegistryValue::ofDictionary();
    // An existing dictionary is copied, changed and put back, so its other members stay. A member
    // of another kind is replaced: if b holds text, the path "b/c" turns b into a dictionary
    // holding c.
    if (const auto* existing = dictionary.member(head);
        existing && existing->kind() == RegistryValue::Kind::dictionary) {
        inner = *existing;
    }
    setMemberPath(inner, path.substr(slash + 1), std::move(value));
    dictionary.setMember(head, std::move(inner));
}

void readTypedProperties(Registry& registry, Registry::Entry entry, std::string_view text) {
    while (!text.empty()) {
        std::string_view line = trimBlanks(takeLine(text));
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto space = line.find(' ');
        // The first " = " splits the line, so a text value may contain another one. In "integer
        // a/b = 5" space is 7 and equals is 11: the name is the 3 characters from 8, the value
        // starts at 14.
        auto equals = line.find(" = ");
        if (space == std::string_view::npos || equals == std::string_view::npos || equals < space) {
            continue;
        }
        auto value = typedValue(line.substr(0, space), line.substr(equals + 3));
        std::string_view name = trimBlanks(line.substr(space + 1, equals - space - 1));
        if (!value || name.empty()) {
            continue;
        }
        auto slash = name.find('/');
        if (slash == std::string_view::npos) {
            registry.setProperty(entry, std::string(name), std::move(*value));
            continue;
        }
        std::string head(name.substr(0, slash));
        RegistryValue dictionary = RegistryValue::ofDictionary();
        if (const auto* existing = registry.property(entry, head);
            existing && existing->kind() == RegistryValue::Kind::dictionary) {
            dictionary = *existing;
        }
        setMemberPath(dictionary, name.substr(slash + 1), std::move(*value));
        registry.setProperty(entry, head, std::move(dictionary));
    }
}

void loadNode(Registry& registry, const Root& root, const std::string& path, Registry::Entry entry,
              std::optional<Registry::Entry> serviceParent, std::size_t depth) {
    auto names = root.list(path);
    // Sorting makes the order of properties and children independent of the file system. It
    // compares bytes, so "cpu10" comes before "cpu2".
    std::sort(names.begin(), names.end());

    if (auto classes = root.read(path + "/.class", 4096)) {
        std::string_view rest = *classes;
        bool first = true;
        while (!rest.empty()) {
            auto line = trimBlanks(takeLine(rest));
            if (!line.empty()) {
                registry.addClass(entry, std::string(line));
                first = false;
            }
        }
        // Only a node with at least one class line becomes a service. It then replaces
        // serviceParent, so services further down hang under it, while a node without a class
        // passes its ancestor on.
        if (!first) {
            registry.attach(serviceParent.value_or(serviceRoot(registry)), servicePlane, entry);
            serviceParent = entry;
        }
    }

    for (const auto& name : names) {
        if (name.empty() || name.front() == '.') {
            continue;
        }
        std::string child = path + "/" + name;
        if (root.isDirectory(child)) {
            continue;
        }
        if (auto bytes = root.read(child)) {
            registry.setProperty(entry, name, RegistryValue::ofBytes(std::move(*bytes)));
        }
    }
    // Read after the plain files, so a typed value replaces raw bytes of the same name.
    if (auto typed = root.read(path + "/.properties")) {
        readTypedProperties(registry, entry, *typed);
    }

    if (depth >= maxDepth) {
        return;
    }
    for (const auto& name : names) {
        if (name.empty() || name.front() == '.') {
            continue;
        }
        std::string child = path + "/" + name;
        if (!root.isDirectory(child)) {
            continue;
        }
        std::string nodeName = name;
        if (auto given = root.read(child + "/.name", 4096)) {
            nodeName = std::string(trimBlanks(*given));
        }
        auto node = registry.add(entry, deviceTreePlane, nodeName);
        loadNode(registry, root, child, node, serviceParent, depth + 1);
    }
}

} // namespace

void loadRegistryDirectory(Registry& registry, const Root& root, std::string_view directory) {
    // Made first, so the service plane has its root even when no node carries a class.
    serviceRoot(registry);
    std::string path(directory);
    std::string name = "device-tree";
    if (auto given = root.read(path + "/.name", 4096)) {
        name = std::string(trimBlanks(*given));
    }
    auto top = registry.add(registry.root(), deviceTreePlane, name);
    loadNode(registry, root, path, top, std::nullopt, 0);
}

} // namespace rumo::sys
