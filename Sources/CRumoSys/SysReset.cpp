/*
 * Installs a new system context on the given root, or on "/" for null; an invalid root returns -1
 * before anything is installed.
 */
#include "CRumoSys/Boundary.h"
#include "Platform/SysContext.h"
#include "rumo_sys.h"

#include <memory>

extern "C" int rumo_sys_reset(const char* root) noexcept {
    return rumo::crumo::guarded<int>(-1, [&]() -> int {
        rumo::sys::Root tree(root ? root : "/");
        if (!tree.valid()) {
            return -1;
        }
        rumo::sys::SysContext::install(std::make_shared<rumo::sys::SysContext>(std::move(tree)));
        return 0;
    });
}
