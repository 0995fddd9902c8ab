#include "core/platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace brindle {

std::string SystemClock::timeOfDay() {
    // A read logs hundreds of lines within one second: the local time is worked out once a
    // second, not once a line.
    std::time_t now = std::time(nullptr);
    if (now == m_shownSecond && !m_shown.empty())
        return m_shown;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    m_shownSecond = now;
    m_shown = text;
    return m_shown;
}

double SystemClock::seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace brindle
