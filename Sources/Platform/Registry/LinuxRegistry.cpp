/*
 * Decides where the registry comes from and, when it is built from the system, turns the CPU
 * layout, the cluster frequency tables and the product name into device-tree nodes. Numbers are
 * stored as little-endian bytes, not as integers. The builders share the plane roots through
 * serviceRoot and deviceTreeRoot, which create them on first use.
 */
#include "Platform/Registry/LinuxRegistry.h"

#include "Platform/Host/CpuFrequencies.h"
#include "Platform/Host/CpuLayout.h"
#include "Platform/Registry/LinuxGraphicsNodes.h"
#include "Platform/Registry/RegistryDirectory.h"

#include <string>

namespace rumo::sys {

namespace {

std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

// Leaves the property out when the value is missing, negative or wider than 32 bits, so a reader
// never meets a truncated number.
void setInteger(Registry& registry, Registry::Entry entry, const char* name, std::optional<long long> value) {
    if (value && *value >= 0 && *value <= UINT32_MAX) {
        registry.setProperty(entry, name, RegistryValue::ofBytes(le32(static_cast<std::uint32_t>(*value))));
    }
}

// readLine's text gets a zero byte appended to match the device-tree model, which is passed on as
// read. An empty DMI name falls through to the model.
std::optional<std::string> productName(const Root& root) {
    if (auto name = root.readLine("sys/class/dmi/id/product_name"); name && !name->empty()) {
        return *name + '\0';
    }
    if (auto model = root.read("proc/device-tree/model", 4096); model && !model->empty()) {
        return *model;
    }
    return std::nullopt;
}

} // namespace

void addLinuxCpuNodes(Registry& registry, const Root& root) {
    const auto tree = deviceTreeRoot(registry);
    const auto cpus = readCpuLayout(root);

    auto cpusNode = registry.add(tree, deviceTreePlane, "cpus");
    for (const auto& cpu : cpus) {
        auto node = registry.add(cpusNode, deviceTreePlane, "cpu" + std::to_string(cpu.id));
        if (cpu.letter) {
            // The braces make a two-character string; with parentheses the letter would be taken
            // as a repeat count.
            registry.setProperty(node, "cluster-type", RegistryValue::ofBytes(std::string{cpu.letter, '\0'}));
        }
        setInteger(registry, node, "logical-cpu-id", cpu.id);
        setInteger(registry, node, "cpu-id", cpu.id);
        setInteger(registry, node, "cluster-id", cpu.cluster);
        setInteger(registry, node, "cluster-core-id", cpu.core);
    }

    auto pmgr = registry.add(tree, deviceTreePlane, "pmgr", "AppleARMIODevice");
    registry.attach(serviceRoot(registry), servicePlane, pmgr);
    for (char letter : {'P', 'M', 'E'}) {
        auto ids = cpusOfLetter(cpus, letter);
        // A letter without CPUs, or whose CPUs have no frequency table, gets no property, so gaps
        // in the voltage-states numbers are normal.
        if (ids.empty()) {
            continue;
        }
        auto table = clusterFrequencyTable(root, ids);
        if (table.empty()) {
            continue;
        }
        std::string bytes;
        // 2400000 kHz (0x00249F00) becomes 00 9F 24 00 and four zero bytes.
        for (auto khz : table) {
            bytes += le32(khz);
            bytes += std::string(4, '\0');
        }
        registry.setProperty(pmgr, "voltage-states" + std::to_string(tableIndexForLetter(letter)) + "-sram",
                             RegistryValue::ofBytes(std::move(bytes)));
    }

    if (auto name = productName(root)) {
        auto product = registry.add(tree, deviceTreePlane, "product");
        registry.setProperty(product, "product-name", RegistryValue::ofBytes(std::move(*name)));
    }
}

std::shared_ptr<const Registry> makeRegistry(const Root& root) {
    auto registry = std::make_shared<Registry>();
    // A stored tree replaces the system's nodes entirely; the two are not merged.
    if (root.isDirectory("rumo/registry")) {
        loadRegistryDirectory(*registry, root, "rumo/registry");
        return registry;
    }
    // Called for its side effect: the platform entry is created before any other node and so takes
    // the first id after the root.
    serviceRoot(*registry);
    addLinuxCpuNodes(*registry, root);
    addLinuxGraphicsNodes(*registry, root);
    return registry;
}

} // namespace rumo::sys
