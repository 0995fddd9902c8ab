// Test equipment, never shipped: a stand-in for the game that the game link's end-to-end
// tests start, find, attach to, write into and close. It has a window with the game's title
// and the game's memory contract at the game's own addresses, and it logs every signal word
// it sees together with the hook slots at that moment, then clears the word so the next
// signal is seen too.
//
// Log (one line each, in this order): "start", "args <command line after the program>",
// "cwd <folder>", "memory <first> <end>", "player <value>", then one "signal <address>
// <value> slots <27 x HEX/decimal>" per signal, "close" on WM_CLOSE and "exit closed" or
// "exit timeout" last. A memory placement that misses a contract address logs
// "memory-error ..." and exits with code 3 before the window exists.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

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

bool OpenLog() {
    // "-log <file>" last on the command line, else standin.log beside the program.
    char path[MAX_PATH * 2] = {};
    const char* line = GetCommandLineA();
    const char* flag = std::strstr(line, " -log ");
    if (flag != nullptr) {
        std::snprintf(path, sizeof path, "%s", flag + 6);
        for (char* end = path + std::strlen(path); end > path && end[-1] == ' ';)
            *--end = '\0';
    } else {
        const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return false;
        char* slash = std::strrchr(path, '\\');
        std::snprintf(slash != nullptr ? slash + 1 : path,
                      sizeof path - static_cast<std::size_t>((slash ? slash + 1 : path) - path),
                      "standin.log");
    }
    g_log = std::fopen(path, "w");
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
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    std::snprintf(line, sizeof line, "cwd %s", folder);
    Log(line);
    if (!MemoryInPlace())
        return 3;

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
        if (!g_playerSet && elapsed >= PlayerAfterMs) {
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
