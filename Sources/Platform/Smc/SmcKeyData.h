#pragma once
// The record the SMC user client exchanges: 80 bytes in each direction, the same layout both ways.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rumo::sys::smc {

inline constexpr std::size_t recordSize = 80;
inline constexpr std::uint32_t selector = 2; // the struct method that carries the record

// Byte offsets of the fields that matter.
inline constexpr std::size_t keyOffset = 0;       // u32 four-character code
inline constexpr std::size_t dataSizeOffset = 28; // u32, key info
inline constexpr std::size_t dataTypeOffset = 32; // u32 four-character code, key info
inline constexpr std::size_t resultOffset = 40;   // u8, non-zero is a failure
inline constexpr std::size_t commandOffset = 42;  // u8
inline constexpr std::size_t indexOffset = 44;    // u32, for keyAtIndex
inline constexpr std::size_t dataOffset = 48;     // 32 data bytes
inline constexpr std::size_t dataCapacity = 32;

// Commands.
inline constexpr std::uint8_t readKey = 5;
inline constexpr std::uint8_t keyAtIndex = 8;
inline constexpr std::uint8_t readKeyInfo = 9;

// Result bytes.
inline constexpr std::uint8_t success = 0;
inline constexpr std::uint8_t keyNotFound = 0x84;
inline constexpr std::uint8_t noData = 0x85;

// Call statuses.
inline constexpr int callSucceeded = 0;
inline constexpr int callBadArgument = -1;

// The code of a four-character key or type, first character in the most significant byte.
constexpr std::uint32_t fourCharCode(std::string_view text) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        code = (code << 8) | static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    }
    return code;
}

inline constexpr std::uint32_t floatType = fourCharCode("flt ");
inline constexpr std::uint32_t uint32Type = fourCharCode("ui32");
inline constexpr std::uint32_t keyCountKey = fourCharCode("#KEY");

} // namespace rumo::sys::smc
