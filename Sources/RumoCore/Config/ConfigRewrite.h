#pragma once
// One key of the settings file's text set to a new value in place, so the user's comments, layout and
// quoting survive a change made in the interface. Pure: text in, text out.

#include <optional>
#include <string>
#include <string_view>

namespace rumo {

// The text with the top-level `key` set to `value` (a JSON5 value text). The key is found as the reader
// finds it: a member of the top-level object, quoted either way or not at all, the first of duplicates;
// comments and strings never match. A key the object lacks is added as its last entry, just before the
// closing brace. Comments inside the old value are kept after the new one. None when the text has no
// top-level object that can be followed as far as the key (to add one: as far as its closing brace).
std::optional<std::string> rewriteKey(std::string_view text, std::string_view key, std::string_view value);

} // namespace rumo
