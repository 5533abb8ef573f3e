#pragma once
// The start-up check that the panel's first family is installed: without it digits lose their equal
// widths and every figure jitters, so the app logs it once.

#include <string_view>

namespace rumo::ui {

inline constexpr std::string_view panelFamilyMissing = "Noto Sans did not resolve";

// Whether Qt resolves the panel font to Noto Sans itself rather than a fallback.
bool panelFamilyResolves();

} // namespace rumo::ui
