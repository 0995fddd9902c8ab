#pragma once

// File names as the user sees them. Names are bytes (UTF-8 by convention on Linux, and how the
// core holds Windows names); they are shown decoded, never as Latin-1 like INI contents.

#include <cstddef>
#include <string>
#include <string_view>

namespace brindle {

// Length of the well-formed UTF-8 sequence that starts at `at` (1 to 4), or 0 when the byte
// there starts none: a stray continuation byte, an overlong form, a surrogate, a code point
// above U+10FFFF, or a sequence cut short.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at);

// The name as UTF-8 for showing: each byte outside a well-formed sequence becomes U+FFFD, one
// per byte, as Qt decodes file names, so the window and the dump show the same name.
std::string FileNameForShow(std::string_view bytes);

} // namespace brindle
