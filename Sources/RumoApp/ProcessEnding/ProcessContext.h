#pragma once
// The process the control panel acts on when it opens over a process row: its name, its pid and, when it
// may not be ended, the short reason shown in place of the End rows. The control panel's own record has
// these same three fields; the delegate hands this one over as it is.

#include <cstdint>
#include <optional>
#include <string>

namespace rumo::app {

struct ProcessContext {
    std::string name;
    std::int32_t pid = 0;
    std::optional<std::string> refusal = std::nullopt;

    bool operator==(const ProcessContext&) const = default;
};

} // namespace rumo::app
