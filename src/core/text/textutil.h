#pragma once

// Text and number helpers shared by the reader, the organiser, the panels and the map.
// All text is 8-bit (the INI's code page); nothing here depends on the user's locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

inline constexpr std::string_view NewLine = "\r\n";

// The program-wide reading of a number: blanks, tabs and line feeds are skipped anywhere,
// then the longest leading number (sign, digits, one ".", exponent E or D, or &H / &O).
double Val(std::string_view text);

// True when the whole text (blanks allowed around it) is one number Val can read.
bool IsNumeric(std::string_view text);

// Round half to even. Empty when the value is not finite or falls outside the range.
std::optional<std::int32_t> RoundToInt32(double value);
std::optional<std::int16_t> RoundToInt16(double value);

// Like the above, with 0 standing in for a value that cannot be converted.
std::int32_t RoundToInt32Or0(double value);

// General format of a 32-bit float: at most 7 significant digits, "." always.
std::string FormatFloat(float value);

// The "0#" pattern: 0 -> "0", 1..9 -> "05", 10 and more unchanged.
std::string FormatZeroHash(std::int64_t value);

// Splits at every occurrence of the delimiter, keeping empty pieces. An empty text gives no
// pieces at all, so callers that index into the result must check its size.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter);

// Turns LF-only and CR-only line ends into CR LF; CR LF stays as it is.
std::string NormaliseLineEnds(std::string_view text);

std::string FixSpaces(std::string_view text);
std::string TrimLeadingSpaces(std::string_view text);
std::string StripSpacesLower(std::string_view text);
std::string FileNameFromPath(std::string_view path);
std::string StripQuotes(std::string_view text);
std::string RemoveAll(std::string_view text, std::string_view what);
std::string ToLowerAscii(std::string_view text);
std::int32_t IdFromListEntry(std::string_view entry);

// The distinct entries in order of first occurrence, each followed by "|".
std::string UniqueJoin(const std::vector<std::string>& entries);

// Team letters: "a" is 1 ... "p" is 16, anything else 0 (one more than the team index).
std::int32_t LetterToIndex(std::string_view text);
// 0 -> "a" ... 15 -> "p", anything else "!".
std::string IndexToLetter(std::int32_t index);

} // namespace brindle
