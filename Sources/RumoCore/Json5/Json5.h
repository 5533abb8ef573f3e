#pragma once
// The settings file's syntax: JSON plus comments, unquoted keys, single-quoted strings, trailing commas,
// hexadecimal, leading '+', '.5' and '5.', Infinity and NaN, and a byte-order mark. The reader yields plain
// JSON values. Pure: text in, value out, so the record that reads the settings needs nothing of the OS.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rumo {

// A syntax fault, with the 1-based line and column (in characters) where it was found.
class Json5Error : public std::runtime_error {
public:
    Json5Error(const std::string& problem, std::size_t line, std::size_t column);
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

struct Json5 {
    Json5() = delete;

    // Deeper nesting is refused, so no text can exhaust the stack.
    static constexpr int maxDepth = 512;

    // One value (usually an object). Of duplicate keys the first wins. The text must be UTF-8.
    // Throws Json5Error.
    static nlohmann::json parse(std::string_view text);

    // Bytes of the one white-space character (ASCII or Unicode) at the start of `text`; 0 for none.
    // Comments are not white space here.
    static std::size_t spaceLength(std::string_view text);
};

} // namespace rumo
