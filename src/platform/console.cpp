#include "platform/console.h"

#ifdef _WIN32
#include "platform/win32text.h"

#include <cstdio>
#endif

namespace brindle {

#ifdef _WIN32
namespace {

// A handle given by the parent, a redirection to a file or a pipe, is used as it is.
bool Leads(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

bool ConnectToConsole() {
    const bool out = Leads(STD_OUTPUT_HANDLE);
    const bool err = Leads(STD_ERROR_HANDLE);
    if (out && err)
        return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return out || err;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
    return true;
}
#else
bool ConnectToConsole() {
    return true;
}
#endif

} // namespace brindle
