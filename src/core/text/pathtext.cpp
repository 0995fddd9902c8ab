/*
 * Checks bytes against the UTF-8 rules one sequence at a time and builds displayable text from the
 * result, with a replacement character wherever the check fails.
 */
#include "core/text/pathtext.h"

namespace brindle {

// The lead byte is read unchecked, so `at` must be less than the size.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    // The second byte's range excludes overlong forms (E0, F0), surrogates (ED) and code
    // points above U+10FFFF (F4); C0, C1 and F5..FF never start a sequence.
    std::size_t length = 0;
    // Narrowed below for certain leads: E0 80 80 fails because 80 is under A0.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the following bytes are read.
    if (bytes.size() - at < length)
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

std::string FileNameForShow(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (const std::size_t length = Utf8SequenceAt(bytes, at)) {
            shown.append(bytes, at, length);
            at += length;
        } else {
            shown += "\xEF\xBF\xBD"; // U+FFFD
            // Moving on by a single byte lets a valid sequence right after a bad byte still be
            // found. E2 82 at the end of a name gives two marks, one for each byte.
            ++at;
        }
    }
    return shown;
}

} // namespace brindle
