#pragma once
// Reading the device tree's frequency properties, shared by the CPU and GPU samplers. A frequency property is
// a byte string of 8-byte entries whose first 4 bytes are an unsigned little-endian frequency in Hz or kHz.

#include "Platform/Registry/Registry.h"

#include <cstdint>

namespace rumo::crumo {

inline constexpr int maxFrequencies = 64;

// Values in MHz stored into `out` (0 to 64), or 0 when the property is rejected: not bytes, shorter than one
// entry, or any value outside 100 to 10,000 MHz. Zero entries are skipped.
int frequencies_from(const sys::RegistryValue* value, double out[maxFrequencies]);
// frequencies_from of the entry's property `name`.
int read_frequencies(const sys::Registry& registry, sys::Registry::Entry entry, const char* name,
                     double out[maxFrequencies]);
// N of a property named exactly "voltage-states<N>-sram" (N plain decimal digits that fit an int), else -1.
int sram_table_index(const char* name);
// "IDLE", "DOWN" and "OFF" are the idle states.
bool is_idle_state(const char* name);
// A number as a long, a byte string of at least 4 bytes as its first u32 LE, else -1.
long integer_property(const sys::Registry& registry, sys::Registry::Entry entry, const char* name);
// The first u32 LE of a byte string of at least 4 bytes.
std::uint32_t le32(const char* bytes);

} // namespace rumo::crumo
