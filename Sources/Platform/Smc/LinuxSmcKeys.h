#pragma once
// The controller's keys on Linux:
//   PSTR  system power: RAPL psys Δenergy/Δt, else the power a discharging battery gives;
//   PDTR  adapter power: the online mains or USB supplies that report power (0 when none is online; no
//         value when only supplies without figures are);
//   Tg0a… GPU temperatures: the temperature inputs of the DRM card's hwmon chips.
// A key whose source the machine lacks does not exist. Rate sources take their baseline here.

#include "Platform/Clock.h"
#include "Platform/Root.h"
#include "Platform/Smc/SmcKeyTable.h"

#include <memory>

namespace rumo::sys {

std::shared_ptr<SmcKeyTable> linuxSmcKeys(const Root& root, const Clock& clock);

} // namespace rumo::sys
