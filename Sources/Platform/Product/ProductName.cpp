/*
 * Any DMI value that can be read, even an empty one, keeps the device-tree model from being tried.
 */
#include "Platform/Product/ProductName.h"

namespace rumo::sys {

std::optional<std::string> productNameProperty(const Root& root) {
    if (auto dmi = root.read("sys/class/dmi/id/product_name", 4096)) {
        if (!dmi->empty() && dmi->back() == '\n') {
            dmi->pop_back();
        }
        return dmi;
    }
    return root.read("proc/device-tree/model", 4096);
}

} // namespace rumo::sys
