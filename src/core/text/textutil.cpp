/*
 * Reads numbers out of loosely written text, turns numbers back into text, and cuts, joins and
 * cleans strings. Number reading goes through one scanner that yields a value and the count of
 * characters used: Val takes the first, IsNumeric checks what lies after the second. Rounding to
 * integers is a separate step that can refuse, so parsed text reaches an integer by way of a
 * double, as IdFromListEntry does. The functions share no state and return new strings, so call
 * order does not matter.
 */
#include "core/text/textutil.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace brindle {
namespace {

// A carriage return is not skipped: it ends a number, and IsNumeric rejects "12" followed by CR.
bool IsValSkip(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the number Val sees, copying its characters into a compact buffer; returns how many
// input characters it consumed (skipped blanks included) so IsNumeric can check the rest.
struct Scan {
    double value = 0.0;
    std::size_t consumed = 0; // input characters up to the end of the number
    bool any = false;         // a number was found
};

// Expects `pos` just after the radix letter. Digits add up in a double, so &HFFFF is 65535 and
// long inputs lose precision instead of wrapping to a negative number.
Scan ScanRadix(std::string_view text, std::size_t pos, int radix) {
    Scan scan;
    double value = 0.0;
    bool any = false;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (IsValSkip(c))
            continue;
        int digit = -1;
        if (IsDigit(c))
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // A digit too large for the radix ends the number like a letter does: "&O18" reads 1 and
        // leaves the 8 unconsumed.
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        any = true;
        // Moves on digits only, so blanks after the last one stay outside the number.
        scan.consumed = pos + 1;
    }
    scan.value = value;
    scan.any = any;
    return scan;
}

// Gathers the number's characters without blanks, then lets from_chars convert them. " 1 2.5e1x"
// fills the buffer with "12.5e1", gives 125 and reports 8 characters consumed, stopping before the
// x.
Scan ScanNumber(std::string_view text) {
    std::size_t pos = 0;
    auto skip = [&] {
        while (pos < text.size() && IsValSkip(text[pos]))
            ++pos;
    };
    skip();
    // An ampersand without H or O falls through to the decimal part, which finds no digits there
    // and reports no number. The radix form takes no sign: in "-&H10" the ampersand stops the
    // decimal scan.
    if (pos < text.size() && text[pos] == '&') {
        std::size_t kindPos = pos + 1;
        while (kindPos < text.size() && IsValSkip(text[kindPos]))
            ++kindPos;
        char kind = kindPos < text.size() ? text[kindPos] : '\0';
        if (kind == 'h' || kind == 'H')
            return ScanRadix(text, kindPos + 1, 16);
        if (kind == 'o' || kind == 'O')
            return ScanRadix(text, kindPos + 1, 8);
    }

    std::string buffer;
    Scan scan;
    // from_chars refuses a leading plus, so only a minus is copied.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            buffer.push_back('-');
        ++pos;
    }
    bool mantissaDigits = false;
    bool seenPoint = false;
    for (;; ++pos) {
        skip();
        if (pos >= text.size())
            break;
        char c = text[pos];
        if (IsDigit(c)) {
            buffer.push_back(c);
            mantissaDigits = true;
            scan.consumed = pos + 1;
        } else if (c == '.' && !seenPoint) {
            buffer.push_back('.');
            seenPoint = true;
            // A point counts as consumed at once only after a digit, as in "5."; in ".5" the digit
            // behind it moves the count past both.
            if (mantissaDigits)
                scan.consumed = pos + 1;
        } else {
            break;
        }
    }
    // A lone sign or point is no number. Leaving here also guarantees that the buffer is not empty
    // when its first character is looked at below.
    if (!mantissaDigits)
        return Scan{};
    scan.any = true;

    // Remembered for the range error below, where from_chars does not say whether the number was
    // too large or too small.
    bool positiveExponent = true;
    if (pos < text.size() &&
        (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
        std::size_t epos = pos + 1;
        // from_chars knows only "e", so a D exponent is rewritten.
        std::string exponent = "e";
        while (epos < text.size() && IsValSkip(text[epos]))
            ++epos;
        if (epos < text.size() && (text[epos] == '+' || text[epos] == '-')) {
            positiveExponent = text[epos] == '+';
            if (text[epos] == '-')
                exponent.push_back('-');
            ++epos;
        }
        bool expDigits = false;
        for (; epos < text.size(); ++epos) {
            if (IsValSkip(text[epos]))
                continue;
            if (!IsDigit(text[epos]))
                break;
            exponent.push_back(text[epos]);
            expDigits = true;
            scan.consumed = epos + 1;
        }
        // An exponent letter without digits is not part of the number: "5e-" gives 5 with one
        // character consumed, so IsNumeric says no. The flag goes back to its default because the
        // minus was dropped too.
        if (expDigits)
            buffer += exponent;
        else
            positiveExponent = true;
    }

    double value = 0.0;
    auto [end, ec] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)end;
    // from_chars leaves `value` untouched on this error, so the result is chosen by the exponent's
    // sign: "1e999" gives infinity and "-1e-999" gives -0.0.
    if (ec == std::errc::result_out_of_range) {
        bool negative = buffer[0] == '-';
        if (positiveExponent)
            value = negative ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
        else
            value = negative ? -0.0 : 0.0;
    }
    scan.value = value;
    return scan;
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
template <typename Int> std::optional<Int> RoundTo(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    double rounded = std::nearbyint(value);
    // Checked after rounding and before the cast, which is undefined for a value out of range. For
    // 16 bits 32767.4 still fits, while 32767.5 rounds to 32768 and is refused.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

} // namespace

// Text without a number gives 0, the same as "0"; IsNumeric tells them apart. The result can be
// infinite.
double Val(std::string_view text) {
    return ScanNumber(text).value;
}

// "1 2" passes, as blanks inside a number are skipped, but "12 kg" fails on the k.
bool IsNumeric(std::string_view text) {
    Scan scan = ScanNumber(text);
    if (!scan.any)
        return false;
    for (std::size_t i = scan.consumed; i < text.size(); ++i)
        if (!IsValSkip(text[i]))
            return false;
    return true;
}

std::optional<std::int32_t> RoundToInt32(double value) {
    return RoundTo<std::int32_t>(value);
}
std::optional<std::int16_t> RoundToInt16(double value) {
    return RoundTo<std::int16_t>(value);
}
std::int32_t RoundToInt32Or0(double value) {
    return RoundToInt32(value).value_or(0);
}

std::string FormatFloat(float value) {
    // Also catches negative zero, which would otherwise come out as "-0".
    if (value == 0.0f)
        return "0";
    // Large values switch to an exponent: 16777216 becomes "1.677722E+07". Seven digits do not
    // always bring the same float back.
    std::array<char, 48> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, 7);
    if (ec != std::errc())
        return "0";
    std::string text(buffer.data(), end);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// Negative single digits are padded behind the sign: -5 gives "-05".
std::string FormatZeroHash(std::int64_t value) {
    if (value >= 1 && value <= 9)
        return "0" + std::to_string(value);
    if (value <= -1 && value >= -9)
        return "-0" + std::to_string(-value);
    return std::to_string(value);
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    // find matches an empty delimiter at every position without moving `start`, so the loop below
    // would never end.
    if (delimiter.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
}

namespace {
// True when every CR is followed by LF and every LF follows a CR. Walks each character with
// memchr: find_first_of would call memchr once per byte of the text.
bool AllLineEndsCrLf(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The end test comes first, so a CR as the last character is not read past.
    for (const char* cr = begin;
         (cr = static_cast<const char*>(std::memchr(cr, '\r', static_cast<std::size_t>(end - cr))));
         ++cr)
        if (cr + 1 == end || cr[1] != '\n')
            return false;
    // The first pass cannot see an LF without a CR: "a\nb" gets through it and fails here.
    for (const char* lf = begin;
         (lf = static_cast<const char*>(std::memchr(lf, '\n', static_cast<std::size_t>(end - lf))));
         ++lf)
        if (lf == begin || lf[-1] != '\r')
            return false;
    return true;
}
} // namespace

std::string NormaliseLineEnds(std::string_view text) {
    // Most files already end their lines with CR LF: copy those whole.
    if (AllLineEndsCrLf(text))
        return std::string(text);

    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A CR takes a directly following LF with it, so the pair stays one line end. LF followed
        // by CR counts as two.
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string FixSpaces(std::string_view text) {
    // Pieces between blanks, the empty ones dropped, each followed by one blank; tabs are no
    // separators and turn into blanks afterwards. One pass over a buffer of the final size
    // at most.
    std::string out(text.size() + 1, '\0');
    char* to = out.data();
    bool afterBlank = true; // nothing kept yet: leading blanks go
    for (const char c : text) {
        if (c == ' ') {
            if (!afterBlank)
                *to++ = ' ';
            afterBlank = true;
        } else {
            *to++ = c == '\t' ? ' ' : c;
            // A tab counts as text here, so a blank next to it is kept: "a", tab, blank, "b" gives
            // two blanks between the letters.
            afterBlank = false;
        }
    }
    // Text of blanks only never leaves the starting state and gives an empty result.
    if (!afterBlank)
        *to++ = ' ';
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::string TrimLeadingSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Bytes outside A to Z stay as they are, accented letters of the code page included.
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Goes through the text once and does not look again at what closes up: removing "ab" from "aabb"
// leaves "ab".
std::string RemoveAll(std::string_view text, std::string_view what) {
    if (what.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(what, start);
        if (at == std::string_view::npos) {
            out.append(text.substr(start));
            return out;
        }
        out.append(text.substr(start, at - start));
        start = at + what.size();
    }
}

std::string StripSpacesLower(std::string_view text) {
    // One pass, as every key of a read goes through here.
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != ' ')
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return out;
}

// A path that ends in a separator gives an empty name.
std::string FileNameFromPath(std::string_view path) {
    // Both separators: dialogs hand back "/" on every platform.
    std::size_t at = path.find_last_of("\\/");
    return at == std::string_view::npos ? std::string(path) : std::string(path.substr(at + 1));
}

std::string StripQuotes(std::string_view text) {
    return RemoveAll(text, "\"");
}

// "12 - Name" is stripped to "12-name", cut at the first hyphen and read as 12. A leading hyphen
// leaves nothing before the cut, so negative ids give 0.
std::int32_t IdFromListEntry(std::string_view entry) {
    if (entry.find('-') == std::string_view::npos)
        return 0;
    std::string cleaned = StripSpacesLower(entry);
    return RoundToInt32Or0(Val(cleaned.substr(0, cleaned.find('-'))));
}

std::string UniqueJoin(const std::vector<std::string>& entries) {
    std::string out;
    // The views point into `entries`, which does not change during the loop. Views into `out`
    // would dangle when it grows.
    std::unordered_set<std::string_view> seen;
    for (const std::string& entry : entries) {
        if (entry.empty() || !seen.insert(entry).second)
            continue;
        out += entry;
        out.push_back('|');
    }
    return out;
}

// The length test also protects the index below; "b" gives 2, but " b" gives 0.
std::int32_t LetterToIndex(std::string_view text) {
    if (text.size() != 1)
        return 0;
    char c = ToLowerAscii(text)[0];
    return c >= 'a' && c <= 'p' ? c - 'a' + 1 : 0;
}

// Counts from 0 while LetterToIndex counts from 1, so subtract 1 before passing its result here:
// "c" gives 3, and 3 gives "d".
std::string IndexToLetter(std::int32_t index) {
    if (index < 0 || index > 15)
        return "!";
    return std::string(1, static_cast<char>('a' + index));
}

} // namespace brindle
