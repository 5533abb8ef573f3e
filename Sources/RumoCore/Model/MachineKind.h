#pragma once
// The kind of machine, told from its model name; it picks the machine glyph.

#include "RumoCore/Model/RawValue.h"

#include <optional>
#include <string_view>

namespace rumo {

enum class MachineKind { laptop, mini, studio, iMac, pro };

template <>
inline constexpr auto rawValues<MachineKind> =
    std::array{std::pair{MachineKind::laptop, "laptop"}, std::pair{MachineKind::mini, "mini"},
               std::pair{MachineKind::studio, "studio"}, std::pair{MachineKind::iMac, "iMac"},
               std::pair{MachineKind::pro, "pro"}};

// By exact, case-sensitive prefix of the model name; nothing for a name it does not know.
std::optional<MachineKind> machineKind(std::string_view productName);

} // namespace rumo
