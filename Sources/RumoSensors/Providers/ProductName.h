#pragma once
// The machine's model name, read once per launch for every snapshot.

#include <optional>
#include <string>

namespace rumo::ProductName {

// Nothing when the machine does not name itself.
std::optional<std::string> read();

} // namespace rumo::ProductName
