/*
 * Finds the kind of machine by trying a short table of name prefixes from top to bottom.
 */
#include "RumoCore/Model/MachineKind.h"

#include <utility>

namespace rumo {

std::optional<MachineKind> machineKind(std::string_view productName) {
    // First match wins, in this order.
    static constexpr std::array prefixes{
        std::pair{std::string_view("MacBook"), MachineKind::laptop},
        std::pair{std::string_view("Mac mini"), MachineKind::mini},
        std::pair{std::string_view("Mac Studio"), MachineKind::studio},
        std::pair{std::string_view("iMac"), MachineKind::iMac},
        std::pair{std::string_view("Mac Pro"), MachineKind::pro},
    };
    for (const auto& [prefix, kind] : prefixes) {
        // Just the start of the name counts: "MacBook Pro" gives laptop and "iMac Pro" gives iMac,
        // not pro.
        if (productName.starts_with(prefix)) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace rumo
