// Test equipment, never shipped: a stand-in for the game that the game link's end-to-end
// tests start, find, attach to, write into and close. It has a window with the game's title
// and the game's memory contract at the game's own addresses, and it logs every signal word
// it sees together with the hook slots at that moment, then clears the word so the next
// signal is seen too.
//
// Log (one line each, in this order): "start", "args <command line after the program>",
// "cwd <folder, UTF-8>", "pid <process id>", "d3d8 held" or "d3d8 none <why>", "memory <first>
// <end>", "player <value>", then one "signal <address> <value> slots <27 x HEX/decimal>" per
// signal, "close" on WM_CLOSE and "exit closed" or "exit timeout" last. A memory placement
// that misses a contract address logs "memory-error ..." and exits with code 3 before the
// window exists.
//
// Like the game, it holds d3d8.dll of its folder open from its start to its end, sharing it
// for reading only, so the file cannot be deleted under it on Windows. (The hook file of the
// tests is no real library, so it is opened rather than loaded.)
//
// Words on its command line change what it does, for the launcher's failure paths:
//   -standin-noplayer    the player pointer is never set
//   -standin-nowindow    no window: it runs until it is ended, or logs "exit timeout" at 60 s
//   -standin-exit-early  logs "exit early" and ends (code 6) before making its window

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

// The game's memory from its lowest to its highest contract address. The program is linked
// at image base 0x400000 without a dynamic base, and its own code and data before .bss are
// far smaller than 0x69C030 - 0x400000, so this array in .bss covers those addresses; the
// build checks the file with objdump and nm, and WinMain checks where it really landed.
#ifndef STANDIN_MEMORY_SIZE
#define STANDIN_MEMORY_SIZE 0x500000
#endif
extern "C" {
__attribute__((used, aligned(4096))) volatile unsigned char standin_memory[STANDIN_MEMORY_SIZE];
}

namespace {

constexpr std::uintptr_t PlayerPointer = 0x7E4B8C;
constexpr std::uintptr_t BoundsSignal = 0x69C030;
constexpr std::uintptr_t CameraSignal = 0x69C034;
constexpr std::uintptr_t HookSlots = 0x821000;
constexpr int SlotCount = 27;
constexpr std::uintptr_t LowestAddress = BoundsSignal;
constexpr std::uintptr_t EndAddress = HookSlots + 4 * SlotCount;

constexpr DWORD PlayerAfterMs = 1000;
constexpr DWORD GiveUpAfterMs = 60000;
constexpr DWORD PollMs = 2;

// Modes, from the command line.
bool g_noPlayer = false;
bool g_noWindow = false;
bool g_exitEarly = false;

const char* const WindowTitle = "GTA: Vice City";
const char* const WindowClass = "BrindleStandInGame";

std::FILE* g_log = nullptr;
DWORD g_started = 0;
bool g_playerSet = false;
// Something for the player pointer to point at.
volatile std::uint32_t g_player = 0x50ECA7;

volatile std::uint32_t& Word(std::uintptr_t address) {
    return *reinterpret_cast<volatile std::uint32_t*>(address);
}

void Log(const char* text) {
    if (g_log == nullptr)
        return;
    std::fputs(text, g_log);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

float AsFloat(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void CheckSignal(std::uintptr_t address) {
    const std::uint32_t value = Word(address);
    if (value == 0)
        return;
    // The writer puts the slots first and the signal last, so the slots are complete now.
    char line[2048];
    int used =
        std::snprintf(line, sizeof line, "signal 0x%06X %ld slots", static_cast<unsigned>(address),
                      static_cast<long>(static_cast<std::int32_t>(value)));
    for (int i = 0; i < SlotCount && used > 0 && used < static_cast<int>(sizeof line); ++i) {
        const std::uint32_t bits = Word(HookSlots + 4 * static_cast<std::uintptr_t>(i));
        used +=
            std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), " %08X/%.9g",
                          static_cast<unsigned>(bits), static_cast<double>(AsFloat(bits)));
    }
    // Cleared after the line is written, so a cleared word means the line is there.
    Log(line);
    Word(address) = 0;
}

void Poll() {
    CheckSignal(BoundsSignal);
    CheckSignal(CameraSignal);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // A signal written just before the close is still recorded.
        Poll();
        Log("close");
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// `name` beside the program, in `path`; false when the program's folder is unknown. Wide, so
// a folder with any letters works.
bool BesideProgram(const wchar_t* name, wchar_t (&path)[MAX_PATH + 32]) {
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = length > 0 && length < MAX_PATH ? std::wcsrchr(path, L'\\') : nullptr;
    if (slash == nullptr)
        return false;
    std::wcscpy(slash + 1, name);
    return true;
}

std::string Utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.pop_back();
    return out;
}

bool OpenLog() {
    // "-log <file>" last on the command line, else standin.log beside the program.
    const char* line = GetCommandLineA();
    const char* flag = std::strstr(line, " -log ");
    if (flag != nullptr) {
        char path[MAX_PATH * 2] = {};
        std::snprintf(path, sizeof path, "%s", flag + 6);
        for (char* end = path + std::strlen(path); end > path && end[-1] == ' ';)
            *--end = '\0';
        g_log = std::fopen(path, "w");
    } else {
        wchar_t path[MAX_PATH + 32] = {};
        if (!BesideProgram(L"standin.log", path))
            return false;
        g_log = _wfopen(path, L"w");
    }
    return g_log != nullptr;
}

// The part of the command line after the program's own name.
const char* Arguments() {
    const char* line = GetCommandLineA();
    if (*line == '"') {
        line = std::strchr(line + 1, '"');
        line = line != nullptr ? line + 1 : "";
    } else {
        while (*line != '\0' && *line != ' ')
            ++line;
    }
    while (*line == ' ')
        ++line;
    return line;
}

// Whether `word` stands on its own among the blank-separated words of `text`.
bool HasWord(const char* text, const char* word) {
    const std::size_t length = std::strlen(word);
    for (const char* at = std::strstr(text, word); at != nullptr; at = std::strstr(at + 1, word))
        if ((at == text || at[-1] == ' ') && (at[length] == '\0' || at[length] == ' '))
            return true;
    return false;
}

// d3d8.dll beside the program, held as the game holds the library it loaded: others may read
// it, nobody may delete or change it. The handle stays open until the process ends.
void HoldLibrary() {
    wchar_t path[MAX_PATH + 32] = {};
    if (!BesideProgram(L"d3d8.dll", path)) {
        Log("d3d8 none the program's folder is unknown");
        return;
    }
    const HANDLE library = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (library == INVALID_HANDLE_VALUE) {
        char line[64];
        std::snprintf(line, sizeof line, "d3d8 none error %lu",
                      static_cast<unsigned long>(GetLastError()));
        Log(line);
        return;
    }
    Log("d3d8 held");
}

bool MemoryInPlace() {
    const auto first = reinterpret_cast<std::uintptr_t>(&standin_memory[0]);
    const auto end = first + sizeof standin_memory;
    char line[256];
    if (first > LowestAddress || end < EndAddress) {
        std::snprintf(line, sizeof line,
                      "memory-error the array spans 0x%llX..0x%llX, not 0x%llX..0x%llX",
                      static_cast<unsigned long long>(first), static_cast<unsigned long long>(end),
                      static_cast<unsigned long long>(LowestAddress),
                      static_cast<unsigned long long>(EndAddress));
        Log(line);
        return false;
    }
    // Every contract word must be writable and read back as written.
    for (std::uintptr_t address :
         {PlayerPointer, BoundsSignal, CameraSignal, HookSlots, EndAddress - 4}) {
        Word(address) = 0xA5A5A5A5u;
        const bool ok = Word(address) == 0xA5A5A5A5u;
        Word(address) = 0;
        if (!ok) {
            std::snprintf(line, sizeof line, "memory-error 0x%llX does not hold a write",
                          static_cast<unsigned long long>(address));
            Log(line);
            return false;
        }
    }
    std::snprintf(line, sizeof line, "memory 0x%llX 0x%llX", static_cast<unsigned long long>(first),
                  static_cast<unsigned long long>(end));
    Log(line);
    return true;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    if (!OpenLog())
        return 2;
    Log("start");
    char line[4096];
    std::snprintf(line, sizeof line, "args %s", Arguments());
    Log(line);
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    Log(("cwd " + Utf8(folder)).c_str());
    std::snprintf(line, sizeof line, "pid %lu", static_cast<unsigned long>(GetCurrentProcessId()));
    Log(line);
    g_noPlayer = HasWord(Arguments(), "-standin-noplayer");
    g_noWindow = HasWord(Arguments(), "-standin-nowindow");
    g_exitEarly = HasWord(Arguments(), "-standin-exit-early");
    HoldLibrary();
    if (!MemoryInPlace())
        return 3;
    if (g_exitEarly) {
        Log("exit early");
        std::fclose(g_log);
        return 6;
    }
    if (g_noWindow) {
        // Not polled faster than needed: nothing happens here but the wait.
        Sleep(GiveUpAfterMs);
        Log("exit timeout");
        std::fclose(g_log);
        return 5;
    }

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = WindowClass;
    if (RegisterClassA(&windowClass) == 0) {
        Log("window-error RegisterClass");
        return 4;
    }
    HWND window = CreateWindowExA(0, WindowClass, WindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 320, 240, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        Log("window-error CreateWindow");
        return 4;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    g_started = GetTickCount();

    bool closed = false;
    for (;;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, PollMs, QS_ALLINPUT);
        Poll();
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                closed = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (closed)
            break;
        const DWORD elapsed = GetTickCount() - g_started;
        if (!g_playerSet && !g_noPlayer && elapsed >= PlayerAfterMs) {
            const auto pointer = static_cast<std::uint32_t>(
                reinterpret_cast<std::uintptr_t>(const_cast<std::uint32_t*>(&g_player)));
            // Logged first: whoever reads the pointer finds the line already there.
            std::snprintf(line, sizeof line, "player 0x%08X", static_cast<unsigned>(pointer));
            Log(line);
            Word(PlayerPointer) = pointer;
            g_playerSet = true;
        }
        if (elapsed >= GiveUpAfterMs) {
            Log("exit timeout");
            std::fclose(g_log);
            return 5;
        }
    }
    Log("exit closed");
    std::fclose(g_log);
    return 0;
}
