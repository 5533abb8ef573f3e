#pragma once
// CPU temperature services on Linux, named so that the reader's prefix rules classify them:
//   "pACC MTR Temp <label>" (or "eACC …" on efficiency cores): coretemp "Core N", k10temp/zenpower "Tccd*",
//                           thermal zones cpu*-thermal and *big* (*little* is eACC)
//   "PMU tdie <label>":     coretemp "Package id N", k10temp/zenpower "Tctl"/"Tdie", thermal zones
//                           x86_pkg_temp and soc-thermal
// Chips in hwmon index order, inputs in index order; thermal zones only when no CPU hwmon chip exists.
// Other chips (acpitz, nvme, Wi-Fi, GPUs) are not CPU sensors. Readings are temp*_input / 1000 °C.

#include "Platform/Hid/HidEventSystem.h"
#include "Platform/Root.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rumo::sys {

std::unique_ptr<HidEventSystemClient> linuxHidEventSystem(const Root& root);

// The product name of a hwmon input of `chip`; nothing when it is no CPU sensor. `efficiencyCores` holds the
// core ids of efficiency cores, for coretemp's "Core N".
std::optional<std::string> hwmonSensorProduct(std::string_view chip, std::string_view label,
                                              const std::set<long long>& efficiencyCores);
// The product name of a thermal zone of `type`; nothing when it is no CPU zone.
std::optional<std::string> thermalZoneProduct(std::string_view type);

} // namespace rumo::sys
