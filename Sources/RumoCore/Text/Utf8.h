#pragma once
// UTF-8 well-formedness, as the Unicode standard defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.

#include <cstddef>
#include <string_view>

namespace rumo {

// Length of the UTF-8 sequence at the start of `text`, or 0 when it is not a well-formed one.
std::size_t utf8SequenceLength(std::string_view text);

// True when the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);

} // namespace rumo
