/*
 * Turns the growing byte counters of the network interfaces into download and upload rates.
 * readTotals() walks the system's interface table and sums the counters of physical interfaces
 * that are not loopback; sample() divides the change since the stored totals by the elapsed time.
 * isPhysical() remembers its answer per index, and readTotals() drops those answers when the set
 * of interfaces no longer fits them.
 */
#include "RumoSensors/Providers/NetworkProvider.h"

#include "Platform/NetIf/InterfaceTable.h"
#include "Platform/SysContext.h"
#include "Platform/Sysctl/Sysctl.h"

#include <cstring>

namespace rumo {

namespace {

// Copies the bytes because a message need not be aligned for T. The caller must make sure the
// field lies inside the table.
template <class T> T field(const unsigned char* message, std::size_t offset) {
    T value;
    std::memcpy(&value, message + offset, sizeof value);
    return value;
}

// Fewer bytes than this left in the table cannot start another message.
constexpr std::size_t minimumMessage = 112;

} // namespace

Reading<NetworkSample> NetworkProvider::sample(double now) {
    auto totals = readTotals();
    if (!totals) {
        return Reading<NetworkSample>::unavailable("interface statistics unavailable");
    }
    if (!previous_) {
        previous_ = Previous{*totals, now};
        return Reading<NetworkSample>::unavailable("waiting for a second sample");
    }
    Previous last = *previous_;
    // Stored before the checks, so after a reset the next call already has a fresh baseline. A
    // failed read above leaves the old one, and the next rate then spans the longer gap.
    previous_ = Previous{*totals, now};
    double seconds = now - last.time;
    // The sums also fall when a physical interface disappears, and the unsigned subtraction would
    // then wrap to a huge rate. Going from 1000000 to 3000000 bytes in 2 seconds gives 1000000
    // bytes per second.
    if (seconds > 0 && totals->received >= last.totals.received && totals->sent >= last.totals.sent) {
        return Reading<NetworkSample>::of(
            {static_cast<double>(totals->received - last.totals.received) / seconds,
             static_cast<double>(totals->sent - last.totals.sent) / seconds});
    }
    return Reading<NetworkSample>::unavailable("counters reset");
}

std::optional<NetworkProvider::Totals> NetworkProvider::readTotals() {
    auto& context = sys::SysContext::current();
    int mib[] = {sys::ctlNet, sys::pfRoute, 0, 0, sys::netRtIfList2, 0};
    std::size_t size = 0;
    if (sys::sysctlByMib(context, mib, 6, nullptr, &size) != 0 || size == 0) {
        return std::nullopt;
    }
    // Headroom, so that an interface or two more needs no new buffer.
    if (buffer_.size() < size + 2048) {
        buffer_.assign(size + 4096, 0);
    }
    // Goes in as the capacity and comes back as the bytes written, which bounds the walk below.
    std::size_t length = buffer_.size();
    if (sys::sysctlByMib(context, mib, 6, buffer_.data(), &length) != 0) {
        return std::nullopt;
    }
    Totals totals;
    std::size_t interfaces = 0;
    std::size_t offset = 0;
    while (length - offset >= minimumMessage) {
        const unsigned char* message = buffer_.data() + offset;
        auto messageLength = field<std::uint16_t>(message, sys::interfaceMessage::length);
        // A zero length would keep the walk on the same message forever.
        if (messageLength == 0) {
            break;
        }
        if (message[sys::interfaceMessage::type] == sys::interfaceInfoType &&
            length - offset >= sys::interfaceMessageSize) {
            ++interfaces;
            // Asked before the loopback test so that loopback is cached too; the count of
            // interfaces is compared with the cache size after the walk.
            bool physical = isPhysical(field<std::uint32_t>(message, sys::interfaceMessage::index));
            auto flags = field<std::int32_t>(message, sys::interfaceMessage::flags);
            if (physical && !(flags & sys::interfaceLoopbackFlag)) {
                totals.received += field<std::uint64_t>(message, sys::interfaceMessage::receivedBytes);
                totals.sent += field<std::uint64_t>(message, sys::interfaceMessage::sentBytes);
            }
        }
        // Keeps offset from passing length, as the unsigned difference in the loop condition would
        // otherwise wrap.
        if (messageLength > length - offset) {
            break;
        }
        offset += messageLength;
    }
    // Interfaces came or went: look their indices up again.
    if (interfaces != physical_.size()) {
        physical_.clear();
    }
    return totals;
}

bool NetworkProvider::isPhysical(std::uint32_t index) {
    if (auto it = physical_.find(index); it != physical_.end()) {
        return it->second;
    }
    auto& context = sys::SysContext::current();
    auto name = sys::interfaceName(context, index);
    bool physical = name && sys::interfaceHasDevice(context.root(), *name);
    physical_.emplace(index, physical);
    return physical;
}

} // namespace rumo
