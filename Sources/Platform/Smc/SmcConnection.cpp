/*
 * Answers key requests that come as fixed-size byte records. callStructMethod checks the call,
 * copies the record in, looks the key up in the shared table and copies a fresh record out. The
 * return value tells only whether the call was well formed; whether the key was found or had data
 * is in the record's result byte, so a caller must check both.
 */
#include "Platform/Smc/SmcConnection.h"

#include "Platform/Smc/SmcKeyData.h"

#include <array>
#include <cstring>

namespace rumo::sys {

namespace {

// memcpy because a field in a byte record need not be aligned for a 32-bit load; the byte order is
// the host's.
std::uint32_t load32(const std::uint8_t* record, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

void store32(std::uint8_t* record, std::size_t offset, std::uint32_t value) {
    std::memcpy(record + offset, &value, sizeof value);
}

} // namespace

SmcConnection::SmcConnection(std::shared_ptr<const SmcKeyTable> keys)
    : keys_(std::move(keys)) {}

int SmcConnection::callStructMethod(std::uint32_t selector, const void* input, std::size_t inputSize,
                                    void* output, std::size_t* outputSize) const {
    // On a bad argument neither output nor *outputSize is touched.
    if (selector != smc::selector || !input || !output || !outputSize || inputSize != smc::recordSize ||
        *outputSize != smc::recordSize) {
        return smc::callBadArgument;
    }
    std::array<std::uint8_t, smc::recordSize> in;
    std::memcpy(in.data(), input, in.size());
    std::array<std::uint8_t, smc::recordSize> out{};
    std::uint32_t key = load32(in.data(), smc::keyOffset);
    store32(out.data(), smc::keyOffset, key);
    // Stands unless a command below succeeds, so an unknown command or a null table also ends as
    // keyNotFound.
    std::uint8_t result = smc::keyNotFound;

    switch (in[smc::commandOffset]) {
    case smc::readKeyInfo:
        if (auto info = keys_ ? keys_->info(key) : std::nullopt) {
            store32(out.data(), smc::dataSizeOffset, info->size);
            store32(out.data(), smc::dataTypeOffset, info->type);
            result = smc::success;
        }
        break;
    case smc::readKey:
        // Asked first to tell a key that does not exist from one that has no value right now,
        // which gives noData.
        if (!keys_ || !keys_->info(key)) {
            break;
        }
        if (auto data = keys_->read(key)) {
            std::memcpy(out.data() + smc::dataOffset, data->data(), data->size());
            result = smc::success;
        } else {
            result = smc::noData;
        }
        break;
    case smc::keyAtIndex:
        if (auto found = keys_ ? keys_->keyAt(load32(in.data(), smc::indexOffset)) : std::nullopt) {
            // The found key replaces the one copied from the request.
            store32(out.data(), smc::keyOffset, *found);
            result = smc::success;
        }
        break;
    default:
        break;
    }
    out[smc::resultOffset] = result;
    // Written only at the end, from a separate record, so input and output may be the same buffer.
    std::memcpy(output, out.data(), out.size());
    *outputSize = out.size();
    return smc::callSucceeded;
}

} // namespace rumo::sys
