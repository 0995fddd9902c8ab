#pragma once

// The memory contract between the program, the game and the hook library: fixed 32-bit
// addresses in the game, each written as four little-endian bytes.

#include "core/gamelink/gameos.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace brindle {

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559,
              "the hook reads IEEE-754 single-precision floats");
static_assert(sizeof(std::int32_t) == 4, "signal words are 32-bit");

namespace GameMemory {
inline constexpr GameAddress PlayerPointer = 0x7E4B8C;
inline constexpr GameAddress HookSlots = 0x821000;
inline constexpr GameAddress BoundsSignalAddress = 0x69C030;
inline constexpr GameAddress CameraSignalAddress = 0x69C034;
inline constexpr std::int32_t BoundsSignal = 1337;
inline constexpr std::int32_t CameraSignal = 1338;
inline constexpr int ScrollXSlot = 25;
inline constexpr int ScrollYSlot = 26;
inline constexpr int FirstCameraSlot = 12;
} // namespace GameMemory

inline const std::string GameWindowTitle = "GTA: Vice City";

constexpr GameAddress SlotAddress(std::int32_t index) {
    return GameMemory::HookSlots + 4u * static_cast<GameAddress>(index);
}
static_assert(SlotAddress(12) == 0x821030 && SlotAddress(26) == 0x821068);

// The four bytes of a value as the game stores it: little-endian, floats bit for bit.
inline Word ToWord(std::uint32_t bits) {
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}
inline Word ToWord(float value) {
    return ToWord(std::bit_cast<std::uint32_t>(value));
}
inline Word ToWord(std::int32_t value) {
    return ToWord(static_cast<std::uint32_t>(value));
}

inline std::uint32_t FromWord(const Word& w) {
    return static_cast<std::uint32_t>(w[0]) | static_cast<std::uint32_t>(w[1]) << 8 |
           static_cast<std::uint32_t>(w[2]) << 16 | static_cast<std::uint32_t>(w[3]) << 24;
}

} // namespace brindle
