/*
 * Gives the display names of modules and menu bar metrics, picking between English and Chinese
 * where the two differ.
 */
#include "RumoUI/Control/ControlPanel.h"
#include "RumoUI/Strings/Strings.h"

namespace rumo::ui {

// CPU breaks out to the final return, which also catches a value outside the enum. With no default
// case, compilers can warn when a new module lacks a name.
std::string ControlPanel::name(ModuleID module) {
    switch (module) {
    case ModuleID::cpu:
        break;
    case ModuleID::memory:
        return Strings::pick("Memory", "内存");
    case ModuleID::network:
        return Strings::pick("Network", "网络");
    case ModuleID::processes:
        return Strings::pick("Processes", "进程");
    case ModuleID::gpu:
        return "GPU";
    case ModuleID::power:
        return Strings::pick("Power", "功耗");
    }
    return "CPU";
}

// Built like the overload above, so a new metric needs its own case or it would read as CPU.
std::string ControlPanel::name(MenuBarMetric metric) {
    switch (metric) {
    case MenuBarMetric::cpu:
        break;
    case MenuBarMetric::memory:
        return Strings::pick("Memory", "内存");
    case MenuBarMetric::gpu:
        return "GPU";
    case MenuBarMetric::download:
        return Strings::pick("Download", "下载");
    case MenuBarMetric::upload:
        return Strings::pick("Upload", "上传");
    case MenuBarMetric::power:
        return Strings::pick("Power", "功耗");
    }
    return "CPU";
}

} // namespace rumo::ui
