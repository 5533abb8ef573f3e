#pragma once
// The updater's own failure reasons, word for word (a status, a version or a path follows some of them).

#include <string_view>

namespace rumo::app::UpdateReasons {

constexpr std::string_view serverAnswered = "the release server answered ";
constexpr std::string_view noArchive = "the latest release has no archive rumo can install";
constexpr std::string_view downloadAnswered = "the download answered ";
constexpr std::string_view checksumMismatch =
    "the downloaded archive does not match the checksum of the release";
constexpr std::string_view notRumo = "the archive does not hold rumo ";
constexpr std::string_view tookLonger = "the answer from the release server took longer than ";
constexpr std::string_view toolFailed = " failed with status ";

} // namespace rumo::app::UpdateReasons
