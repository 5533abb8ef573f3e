#pragma once
// Splitting text into user-perceived characters, so shortening never cuts an emoji or an accent in half.

#include <string>
#include <string_view>
#include <vector>

namespace rumo::ui {

// The grapheme clusters of a UTF-8 text, in order, each as UTF-8; invalid bytes become U+FFFD.
std::vector<std::string> graphemeClusters(std::string_view text);

} // namespace rumo::ui
