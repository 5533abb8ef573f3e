#pragma once
// A bundle's Contents/Info.plist: an XML property list whose top-level dictionary names the bundle. Only
// its string values are kept; values of other kinds are skipped.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::codesign {

constexpr std::string_view identifierKey = "CFBundleIdentifier";
constexpr std::string_view versionKey = "CFBundleShortVersionString";
// Property lists are small; a larger file is not one of ours.
constexpr std::size_t infoPlistLimit = 1 << 20;

using InfoPlist = std::map<std::string, std::string, std::less<>>;

// None unless the bytes are well-formed XML with a <plist> holding one <dict>, each key once.
std::optional<InfoPlist> parseInfoPlist(std::string_view bytes);

} // namespace rumo::codesign
