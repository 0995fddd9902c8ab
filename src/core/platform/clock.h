#pragma once

#include <ctime>
#include <string>

namespace brindle {

// Time for log lines and waits; tests use a fixed one so every line is exact.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::string timeOfDay() = 0; // "HH:MM:SS", local time
    virtual double seconds() = 0;        // monotonic, for waits
};

class SystemClock : public Clock {
  public:
    std::string timeOfDay() override;
    double seconds() override;

  private:
    std::time_t m_shownSecond = 0;
    std::string m_shown;
};

} // namespace brindle
