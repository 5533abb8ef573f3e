/*
 * Publishes the first DRM card as one entry in two planes, with its clock levels packed into
 * bytes, and hangs an accelerator below it in the service plane. Nothing is added to the registry,
 * not even the plane roots, until a card is found.
 */
#include "Platform/Registry/LinuxGraphicsNodes.h"

#include "Platform/Drm/DrmCard.h"

#include <string>

namespace rumo::sys {

namespace {

void appendLe32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

} // namespace

void addLinuxGraphicsNodes(Registry& registry, const Root& root) {
    auto card = DrmCard::first(root);
    if (!card) {
        return;
    }
    auto node = registry.add(deviceTreeRoot(registry), deviceTreePlane, card->name(), "IOPCIDevice");
    registry.attach(serviceRoot(registry), servicePlane, node);
    auto levels = card->clockLevelsMHz();
    if (!levels.empty()) {
        std::string states;
        for (auto mhz : levels) {
            // MHz become kHz: 800 is stored as 800000 (0x000C3500), bytes 00 35 0C 00, then four
            // zero bytes.
            appendLe32(states, mhz * 1000);
            states.append(4, '\0');
        }
        std::string count;
        appendLe32(count, static_cast<std::uint32_t>(levels.size() + 1));
        registry.setProperty(node, "perf-states", RegistryValue::ofBytes(std::move(states)));
        registry.setProperty(node, "perf-state-count", RegistryValue::ofBytes(std::move(count)));
    }
    auto accelerator = registry.add(node, servicePlane, std::string(card->driverName()), "IOAccelerator");
    // readLiveProperty compares this text with the first card's name before it computes
    // statistics.
    registry.setProperty(accelerator, std::string(drmCardProperty), RegistryValue::ofText(card->name()));
}

} // namespace rumo::sys
