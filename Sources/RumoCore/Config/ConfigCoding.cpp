/*
 * Turns parsed JSON into a settings record, strict about types but lenient about ranges. decode()
 * parses the bytes and hands the result to from_json(), which gives read() each key together with
 * the function that checks and converts its value. normalize() runs once all keys are in, so a
 * number out of range is corrected, while a text in a number's place ends the load with a
 * ConfigError.
 */
#include "RumoCore/Config/Config.h"
#include "RumoCore/Json5/Json5.h"

#include <cmath>
#include <optional>

namespace rumo {

namespace {

using json = nlohmann::json;

// Being noreturn lets whole() end in this call without returning a value.
[[noreturn]] void wrong(std::string_view key, std::string_view expected) {
    throw ConfigError("\"" + std::string(key) + "\" must be " + std::string(expected));
}

// The value of a key, or nothing when it is absent; a null counts as absent, as a missing key does.
const json* present(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

template <class E> E enumeration(const json& value, std::string_view key) {
    if (!value.is_string()) {
        wrong(key, "a text");
    }
    auto parsed = fromRawValue<E>(value.get_ref<const std::string&>());
    if (!parsed) {
        throw ConfigError("\"" + std::string(key) + "\" has an unknown value \"" +
                          value.get_ref<const std::string&>() + "\"");
    }
    return *parsed;
}

template <class E> std::vector<E> enumerations(const json& value, std::string_view key) {
    if (!value.is_array()) {
        wrong(key, "a list of texts");
    }
    std::vector<E> list;
    for (const json& item : value) {
        // Checked before enumeration() so that a wrong item is reported as a fault of the list;
        // enumeration() would ask for a single text.
        if (!item.is_string()) {
            wrong(key, "a list of texts");
        }
        list.push_back(enumeration<E>(item, key));
    }
    return list;
}

bool flag(const json& value, std::string_view key) {
    if (!value.is_boolean()) {
        wrong(key, "true or false");
    }
    return value.get<bool>();
}

// Integers pass too, so an interval of 1 reads as 1.0; the range is left to normalize().
double floating(const json& value, std::string_view key) {
    if (!value.is_number()) {
        wrong(key, "a number");
    }
    return value.get<double>();
}

// A whole number that fits, also when written as 24.0 or 2.4e1; 24.5, 1e30 and Infinity do not.
std::int64_t whole(const json& value, std::string_view key) {
    // is_number_integer() is also true for unsigned values, which need their own check against
    // INT64_MAX before the cast.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        auto magnitude = value.get<std::uint64_t>();
        if (magnitude <= static_cast<std::uint64_t>(INT64_MAX)) {
            return static_cast<std::int64_t>(magnitude);
        }
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // 2^63 itself is out of range; every double below it in magnitude converts exactly.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
            return static_cast<std::int64_t>(d);
        }
    }
    wrong(key, "a whole number");
}

// An absent or null key leaves the field as it was, which in from_json() is the default of a fresh
// Config.
template <class T, class Read> void read(const json& object, std::string_view key, T& field, Read readValue) {
    if (const json* value = present(object, key)) {
        field = readValue(*value, key);
    }
}

} // namespace

void from_json(const json& j, Config& config) {
    if (!j.is_object()) {
        throw ConfigError("the settings must be one object");
    }
    // Filled apart from the caller's record, so a throw at any key leaves config untouched.
    Config c;
    read(j, "modules", c.modules, enumerations<ModuleID>);
    read(j, "hidden", c.hidden, enumerations<ModuleID>);
    read(j, "palette", c.palette, enumeration<PaletteID>);
    read(j, "language", c.language, enumeration<Language>);
    read(j, "interval", c.interval, floating);
    read(j, "motion", c.motion, flag);
    read(j, "maxProcesses", c.maxProcesses, whole);
    read(j, "processSort", c.processSort, enumeration<ProcessSort>);
    read(j, "floating", c.floating, flag);
    read(j, "menuBar", c.menuBar, flag);
    // A list of metric texts, or one metric text alone.
    if (const json* shows = present(j, "menuBarShows")) {
        if (!shows->is_string() && !shows->is_array()) {
            wrong("menuBarShows", "a list of texts or one text");
        }
        // A lone "gpu" gives the same one-entry list as ["gpu"], so later code handles only lists.
        c.menuBarShows = shows->is_string() ? std::vector{enumeration<MenuBarMetric>(*shows, "menuBarShows")}
                                            : enumerations<MenuBarMetric>(*shows, "menuBarShows");
    }
    read(j, "resizeEdges", c.resizeEdges, flag);
    read(j, "updates", c.updates, enumeration<UpdateMode>);
    // Must follow the last read, because it works on the values the file supplied.
    c.normalize();
    config = std::move(c);
}

Config Config::decode(std::string_view bytes) {
    Config config;
    from_json(Json5::parse(bytes), config);
    return config;
}

} // namespace rumo
