#pragma once

#include "core/platform/clock.h"

#include <string>
#include <utility>

namespace brindle {

// A clock that stands still until told otherwise, so every logged line is exact.
class FixedClock : public Clock {
  public:
    explicit FixedClock(std::string time = "12:00:00") : time(std::move(time)) {}
    std::string timeOfDay() override { return time; }
    double seconds() override { return now; }
    std::string time;
    double now = 0;
};

} // namespace brindle
