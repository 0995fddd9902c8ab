#include "core/platform/console.h"

#ifdef _WIN32
#include "core/platform/win32text.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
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

// The bytes as written: no "\r" before each "\n", so a dump is the same file as on Linux.
void WriteBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace

bool ConnectToConsole() {
    const bool out = Leads(STD_OUTPUT_HANDLE);
    const bool err = Leads(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        WriteBytes();
        return out || err;
    }
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
    WriteBytes();
    return true;
}
#else
bool ConnectToConsole() {
    return true;
}
#endif

} // namespace brindle
