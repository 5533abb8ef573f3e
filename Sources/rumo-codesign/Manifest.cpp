/*
 * Converts a manifest to JSON text and back. Encoding writes the entries in the order they are
 * held and does not sort or check them. Decoding is the strict side: it demands an exact set of
 * keys at both levels, passes each array item through entryFrom and rejects the whole text on the
 * first failed check. Types are tested before the values are fetched, because the JSON library
 * throws when a value has another type.
 */
#include "rumo-codesign/Manifest.h"

#include "rumo-codesign/Base64.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace rumo::codesign {

namespace {

using nlohmann::json;

// Decoding compares this whole string, so changing it makes manifests written before the change
// unreadable.
constexpr std::string_view format = "rumo-codesign 1";

std::string_view typeName(Entry::Type type) {
    switch (type) {
    case Entry::Type::directory:
        return "directory";
    case Entry::Type::file:
        return "file";
    case Entry::Type::link:
        return "link";
    }
    return "file";
}

// Searches by way of typeName, so the two directions cannot disagree. A new type has to be added
// to this list as well, or it would encode but never decode.
std::optional<Entry::Type> typeNamed(std::string_view name) {
    for (auto type : {Entry::Type::directory, Entry::Type::file, Entry::Type::link}) {
        if (typeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

// The mask leaves twelve bits, so four digits are enough and the buffer cannot overflow: a mode of
// 0100755 gives "0755".
std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

// Exactly four octal digits, so the result is at most 07777. "0755" runs through 0, 7, 61 and 493.
std::optional<unsigned> fromOctal(std::string_view text) {
    if (text.size() != 4) {
        return std::nullopt;
    }
    unsigned mode = 0;
    for (char c : text) {
        if (c < '0' || c > '7') {
            return std::nullopt;
        }
        mode = mode * 8 + static_cast<unsigned>(c - '0');
    }
    return mode;
}

// Upper case is refused, so a digest has just one accepted spelling.
bool isDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The keys present must be exactly these.
bool hasExactly(const json& object, std::initializer_list<std::string_view> keys) {
    // An equal count with each listed key present leaves no room for an unknown one, as long as
    // `keys` names none twice.
    if (!object.is_object() || object.size() != keys.size()) {
        return false;
    }
    return std::all_of(keys.begin(), keys.end(), [&](std::string_view key) { return object.contains(key); });
}

// The key must already be known to exist, since at() throws when it is absent; callers run
// hasExactly first.
bool isString(const json& object, const char* key) {
    return object.at(key).is_string();
}

std::optional<Entry> entryFrom(const json& item) {
    if (!item.is_object() || !item.contains("type") || !item.at("type").is_string()) {
        return std::nullopt;
    }
    auto type = typeNamed(item.at("type").get<std::string>());
    if (!type) {
        return std::nullopt;
    }
    bool shaped = false;
    switch (*type) {
    case Entry::Type::directory:
        // The permitted keys depend on the type: a directory that carries a size, or a link that
        // carries a digest, is refused.
        shaped = hasExactly(item, {"path", "type", "mode"});
        break;
    case Entry::Type::file:
        // The size must be a non-negative integer, so -1 and 1.5 both fail here.
        shaped = hasExactly(item, {"path", "type", "mode", "size", "sha256"}) &&
                 item.at("size").is_number_unsigned() && isString(item, "sha256") &&
                 isDigest(item.at("sha256").get<std::string>());
        break;
    case Entry::Type::link:
        shaped = hasExactly(item, {"path", "type", "mode", "target"}) && isString(item, "target");
        break;
    }
    // Once `shaped` is true, path and mode are known to be present, so this order keeps isString
    // from throwing.
    if (!shaped || !isString(item, "path") || !isString(item, "mode")) {
        return std::nullopt;
    }
    auto mode = fromOctal(item.at("mode").get<std::string>());
    Entry entry;
    entry.path = item.at("path").get<std::string>();
    entry.type = *type;
    // The 0 is only a filler: an unreadable mode is turned away just below, before the entry is
    // returned.
    entry.mode = mode.value_or(0);
    if (!mode || entry.path.empty()) {
        return std::nullopt;
    }
    if (*type == Entry::Type::file) {
        entry.size = item.at("size").get<std::uint64_t>();
        entry.sha256 = item.at("sha256").get<std::string>();
    } else if (*type == Entry::Type::link) {
        entry.target = item.at("target").get<std::string>();
    }
    return entry;
}

} // namespace

std::optional<std::string> Manifest::encode() const {
    json list = json::array();
    for (const Entry& entry : entries) {
        json item{{"path", entry.path}, {"type", typeName(entry.type)}, {"mode", octal(entry.mode)}};
        if (entry.type == Entry::Type::file) {
            item["size"] = entry.size;
            item["sha256"] = entry.sha256;
        } else if (entry.type == Entry::Type::link) {
            item["target"] = entry.target;
        }
        list.push_back(std::move(item));
    }
    json root{{"format", format},
              {"identifier", identifier},
              {"version", version},
              {"key", base64Encode(publicKey)},
              {"entries", std::move(list)}};
    // Building the JSON value does not check the encoding of its strings; dump does, and throws
    // when one is not UTF-8.
    try {
        return root.dump(1) + "\n";
    } catch (const json::exception&) {
        return std::nullopt; // a text that is not UTF-8
    }
}

std::optional<Manifest> Manifest::decode(std::string_view text) {
    if (text.size() > manifestLimit || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    // A syntax error gives a discarded value instead of an exception. It is not an object, so
    // hasExactly turns it away.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!hasExactly(root, {"format", "identifier", "version", "key", "entries"}) ||
        !isString(root, "format") || root.at("format").get<std::string>() != format ||
        !isString(root, "identifier") || !isString(root, "version") || !isString(root, "key") ||
        !root.at("entries").is_array()) {
        return std::nullopt;
    }
    auto key = base64Decode(root.at("key").get<std::string>());
    if (!key || key->size() != 32) {
        return std::nullopt;
    }
    Manifest manifest{
        root.at("identifier").get<std::string>(), root.at("version").get<std::string>(), *key, {}};
    for (const json& item : root.at("entries")) {
        auto entry = entryFrom(item);
        // Each path must be greater than the one before it: after "b", both "a" and a second "b"
        // fail. One comparison thus enforces the order and the absence of repeats.
        if (!entry || (!manifest.entries.empty() && !(manifest.entries.back().path < entry->path))) {
            return std::nullopt;
        }
        manifest.entries.push_back(std::move(*entry));
    }
    return manifest;
}

} // namespace rumo::codesign
