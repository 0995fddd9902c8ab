// The log's time of day: local time, to the second, whenever it is asked.

#include "core/platform/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace brindle {
namespace {

std::string LocalTimeOf(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Asked again and again over a change of second, each answer is the second it was asked in:
// the time worked out once a second must not outlive it.
TEST(SystemClock, EachAnswerIsTheSecondItWasAskedIn) {
    SystemClock clock;
    const std::time_t first = std::time(nullptr);
    int checkedAfter = 0; // answers checked in a later second than the first one
    // Bounded: a second boundary comes within this many tries of about a millisecond each.
    for (int i = 0; i < 3000 && checkedAfter < 20; ++i) {
        const std::time_t before = std::time(nullptr);
        const std::string shown = clock.timeOfDay();
        const std::time_t after = std::time(nullptr);
        if (before == after) {
            EXPECT_EQ(shown, LocalTimeOf(before));
            if (before > first)
                ++checkedAfter;
        }
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_EQ(checkedAfter, 20);
}

} // namespace
} // namespace brindle
