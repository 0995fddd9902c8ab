// Val and the checks built on it must accept any text without undefined behaviour.
#include "core/edit/generalchecks.h"
#include "core/text/textutil.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brindle;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = Val(text);
    if (std::isnan(value))
        std::abort();
    (void)RoundToInt32(value);
    (void)RoundToInt16(value);
    (void)FormatFloat(static_cast<float>(value));
    (void)CheckMaxPlayers(text);
    (void)CheckRconValue(text);
    (void)IdFromListEntry(text);
    return 0;
}
