#pragma once
// The bytes of the device tree's "product-name" property, the machine's model name: the DMI product
// name (sys/class/dmi/id/product_name, without the newline sysfs adds), else the device-tree model
// (proc/device-tree/model, zero-terminated); nothing when neither exists.

#include "Platform/Root.h"

#include <optional>
#include <string>

namespace rumo::sys {

std::optional<std::string> productNameProperty(const Root& root);

} // namespace rumo::sys
