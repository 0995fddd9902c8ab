// Start-up time, from exec to the main window on screen, of brindle and of a bare Qt Widgets
// window (bench_bare_window), started in turn on the X display of $DISPLAY:
//
//   bench_startup [--runs N] [--warmup N] [--settle MS] [--ini FILE]... BRINDLE BARE_WINDOW
//
// Each --ini starts brindle once more per run with that file on its command line, as a file
// manager opens a file with the program. Its window counts as on screen as any other (its
// title holds the program's), and a second figure, "file shown", is its first drawing while
// its title names the file: the file read and shown.
//
// The clock starts just before fork and exec. A window counts as on screen once the X server
// has mapped it and the program has drawn into it (the DAMAGE extension reports the first
// drawing after the map), and it stays mapped for the settle time: brindle maps its main
// window, hides it and shows it again during start-up, and only the last showing counts. The
// same watch serves both programs, with or without a window manager (a managed window is
// reparented into a frame; it is watched itself, not through the root).
//
// Each program gets its own empty HOME; brindle gets --game-dir of a folder holding a
// gta-vc.exe, so neither the prompt nor the message of a missing game stops it. Prints one
// line per program and the ratios, then a last line "startup BRINDLE_MS BARE_MS BRINDLE_KIB
// BARE_KIB BRINDLE_CPU_MS BARE_CPU_MS" for scripts, and one "startup-ini FILE ..." line of the
// same figures for each --ini: medians; resident memory once the window has settled; processor
// time of all threads until the window was drawn, which other work on a shared machine moves
// less than the wall time; a "startup-ini" line ends with the file shown, in ms.

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The DAMAGE extension spoken directly: the system has libxcb but not its damage binding.
xcb_extension_t g_damageExtension = {"DAMAGE", 0};

struct DamageQueryVersion {
    std::uint8_t major = 0, minor = 0;
    std::uint16_t length = 0;
    std::uint32_t clientMajor = 1, clientMinor = 1;
};
struct DamageCreate {
    std::uint8_t major = 0, minor = 0;
    std::uint16_t length = 0;
    std::uint32_t damage = 0, drawable = 0;
    std::uint8_t level = 0; // raw rectangles: an event for every drawing
    std::uint8_t pad[3] = {};
};
constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;

template <typename Request>
unsigned int SendDamage(xcb_connection_t* c, Request& request, std::uint8_t opcode, bool reply) {
    static_assert(sizeof(Request) % 4 == 0);
    xcb_protocol_request_t header{};
    header.count = 2;
    header.ext = &g_damageExtension;
    header.opcode = opcode;
    header.isvoid = reply ? 0 : 1;
    // xcb writes the opcodes and the length into the request and needs two free slots before.
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(Request);
    return xcb_send_request(c, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &header);
}

struct Watched {
    bool mapped = false;
    bool drawn = false;
    double mappedAt = 0;
    double drawnAt = 0;
    double cpuAtDrawn = 0;
    std::optional<std::string> title;
    bool fileDrawn = false;
    double fileDrawnAt = 0;
};

struct Run {
    double mappedMs = 0;
    double shownMs = 0;
    double cpuMs = 0; // the program's processor time until then, all threads
    long residentKiB = -1;
    double fileShownMs = 0; // with a file: its first drawing while its title names the file
};

// Processor time of all threads of `pid` in ms: less moved by other work on the machine than
// the wall time, though not free of it (caches, memory).
double ProcessorMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0;
        if (schedstat >> ns)
            total += ns / 1e6;
    }
    return total;
}

class Watcher {
  public:
    bool open() {
        m_c = xcb_connect(nullptr, nullptr);
        if (!m_c || xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "bench_startup: cannot open the X display $DISPLAY\n");
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &g_damageExtension);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "bench_startup: the X server has no DAMAGE extension\n");
            return false;
        }
        m_damageEvent = damage->first_event;
        DamageQueryVersion version;
        xcb_generic_error_t* error = nullptr;
        void* reply =
            xcb_wait_for_reply(m_c, SendDamage(m_c, version, kDamageQueryVersion, true), &error);
        std::free(reply);
        if (error) {
            std::free(error);
            std::fprintf(stderr, "bench_startup: DAMAGE refused its version\n");
            return false;
        }
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return true;
    }

    ~Watcher() {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // Starts the program and waits until a window whose title holds `title` is on screen for
    // good.
    std::optional<Run> measure(const std::vector<std::string>& command, const std::string& title,
                               double settleMs, const std::vector<std::string>& environment,
                               const std::string& fileTitle = {}) {
        m_fileTitle = fileTitle;
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const double start = NowMs();
        const pid_t pid = fork();
        if (pid < 0)
            return std::nullopt;
        if (pid == 0) {
            for (const std::string& setting : environment)
                putenv(const_cast<char*>(setting.c_str()));
            // Their notes would interleave with the results; a start that fails shows as such.
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }

        m_pid = pid;
        std::optional<Run> result;
        const double deadline = start + 20000;
        bool exited = false;
        while (NowMs() < deadline) {
            drain();
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true;
                std::fprintf(stderr, "bench_startup: %s ended before its window showed\n", argv[0]);
                break;
            }
            const Watched* shown = shownWindow(title);
            const bool fileShown = fileTitle.empty() || (shown && shown->fileDrawn);
            if (shown && fileShown &&
                NowMs() - std::max({shown->drawnAt, shown->fileDrawnAt, m_lastChange}) >=
                    settleMs) {
                result = Run{shown->mappedAt - start, shown->drawnAt - start, shown->cpuAtDrawn,
                             ResidentKiB(pid), fileTitle.empty() ? 0 : shown->fileDrawnAt - start};
                break;
            }
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        if (!exited)
            end(pid);
        // The program's windows go with its connection; wait for that, so a late event of
        // this run cannot reach the next one (which may get the same window ids).
        const double cleared = NowMs() + 2000;
        while (!m_windows.empty() && NowMs() < cleared) {
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 5);
            drain();
        }
        m_windows.clear();
        return result;
    }

  private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    static long ResidentKiB(pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return -1;
    }

    static void end(pid_t pid) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    void watch(xcb_window_t window) {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
        DamageCreate create;
        create.damage = xcb_generate_id(m_c);
        create.drawable = window;
        SendDamage(m_c, create, kDamageCreate, false);
        xcb_flush(m_c);
        m_windows[window];
    }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            handle(event, NowMs());
            std::free(event);
        }
    }

    void handle(const xcb_generic_event_t* event, double at) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == m_damageEvent) {
            std::uint32_t drawable = 0; // after type, level and sequence
            std::memcpy(&drawable, reinterpret_cast<const char*>(event) + 4, sizeof drawable);
            auto found = m_windows.find(drawable);
            if (found != m_windows.end() && found->second.mapped && !found->second.drawn) {
                found->second.drawn = true;
                found->second.drawnAt = at;
                found->second.cpuAtDrawn = ProcessorMs(m_pid);
            }
            if (found != m_windows.end() && found->second.mapped && !m_fileTitle.empty() &&
                !found->second.fileDrawn) {
                Watched& watched = found->second;
                if (!watched.title)
                    watched.title = titleOf(drawable);
                if (watched.title->find(m_fileTitle) != std::string::npos) {
                    watched.fileDrawn = true;
                    watched.fileDrawnAt = at;
                }
            }
            return;
        }
        switch (type) {
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (create->parent == m_root && !m_windows.count(create->window))
                watch(create->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            auto found = m_windows.find(map->window);
            if (found != m_windows.end() && !found->second.mapped) {
                found->second.mapped = true;
                found->second.drawn = false;
                found->second.mappedAt = at;
                m_lastChange = at;
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            auto found = m_windows.find(unmap->window);
            if (found != m_windows.end()) {
                found->second.mapped = false;
                found->second.drawn = false;
                found->second.fileDrawn = false;
                m_lastChange = at;
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            m_windows.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            auto found = m_windows.find(property->window);
            if (found != m_windows.end() &&
                (property->atom == XCB_ATOM_WM_NAME || property->atom == m_netWmName))
                found->second.title.reset();
            break;
        }
        default:
            break; // errors of windows gone before they were watched, and the rest
        }
    }

    std::string titleOf(xcb_window_t window) {
        for (const auto& [property, type] :
             {std::pair{m_netWmName, m_utf8},
              std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, window, property, type, 0, 256), nullptr);
            std::string text;
            if (reply)
                text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
            if (!text.empty())
                return text;
        }
        return {};
    }

    const Watched* shownWindow(const std::string& title) {
        for (auto& [window, watched] : m_windows) {
            if (!watched.mapped || !watched.drawn)
                continue;
            if (!watched.title)
                watched.title = titleOf(window);
            if (watched.title->find(title) != std::string::npos)
                return &watched;
        }
        return nullptr;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    std::map<xcb_window_t, Watched> m_windows;
    double m_lastChange = 0;
    std::string m_fileTitle; // the run's file, as its window's title names it
    pid_t m_pid = 0;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Program {
    const char* name;
    std::vector<std::string> command;
    std::string title;
    std::vector<std::string> environment;
    std::vector<Run> runs;
    std::string fileTitle; // with a file: the name its title shows once it is read
};

std::string MakeFolder(const std::string& parent, const char* name) {
    const std::string path = parent + "/" + name;
    mkdir(path.c_str(), 0700);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 30, warmup = 3;
    double settleMs = 300;
    std::vector<std::string> programs, inis;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ini" && i + 1 < argc) {
            inis.emplace_back(argv[++i]);
        } else if ((arg == "--runs" || arg == "--warmup" || arg == "--settle") && i + 1 < argc) {
            const double value = std::atof(argv[++i]);
            if (arg == "--runs")
                runs = std::max(1, static_cast<int>(value));
            else if (arg == "--warmup")
                warmup = std::max(0, static_cast<int>(value));
            else
                settleMs = value;
        } else {
            programs.push_back(arg);
        }
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--warmup N] [--settle MS] "
                             "[--ini FILE]... BRINDLE BARE_WINDOW\n");
        return 2;
    }
    for (const std::string& ini : inis)
        if (access(ini.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "bench_startup: cannot read %s: %s\n", ini.c_str(),
                         std::strerror(errno));
            return 2;
        }
    for (const std::string& program : programs)
        if (access(program.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", program.c_str(),
                         std::strerror(errno));
            return 2;
        }

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_startup.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_startup: cannot make a temporary folder\n");
        return 1;
    }
    const std::string work = pattern;
    const std::string game = MakeFolder(work, "game");
    std::ofstream(game + "/gta-vc.exe") << "MZ"; // not empty: an empty one counts as missing

    // Each its own HOME and settings; the X platform even when the caller chose offscreen.
    auto environment = [&](const char* name) {
        const std::string home = MakeFolder(work, name);
        MakeFolder(home, "runtime");
        return std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                        "XDG_CACHE_HOME=" + home + "/.cache",
                                        "XDG_RUNTIME_DIR=" + home + "/runtime",
                                        "QT_QPA_PLATFORM=xcb"};
    };
    Program brindle{"brindle",
                    {programs[0], "--game-dir", game},
                    "Torvane Brindle - dev test",
                    environment("home-brindle"),
                    {},
                    {}};
    Program bare{"bare", {programs[1]}, "Bare Qt Widgets window", environment("home-bare"), {}, {}};
    // The same program, each with a file; each its own home, as a first start with it.
    std::vector<Program> withFile;
    for (std::size_t i = 0; i < inis.size(); ++i)
        withFile.push_back({"+ini",
                            {programs[0], "--game-dir", game, inis[i]},
                            brindle.title,
                            environment(("home-ini" + std::to_string(i)).c_str()),
                            {},
                            std::filesystem::path(inis[i]).filename().string() + " - "});

    Watcher watcher;
    if (!watcher.open())
        return 1;
    int failed = 0;
    for (int i = 0; i < warmup + runs; ++i) {
        // Turn about, so a change in the machine's load reaches both alike.
        std::vector<Program*> order{&brindle, &bare};
        for (Program& program : withFile)
            order.push_back(&program);
        if (i % 2)
            std::reverse(order.begin(), order.end());
        for (Program* program : order) {
            std::optional<Run> run = watcher.measure(program->command, program->title, settleMs,
                                                     program->environment, program->fileTitle);
            if (!run) {
                ++failed;
                continue;
            }
            if (i >= warmup)
                program->runs.push_back(*run);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    const bool someEmpty = std::any_of(withFile.begin(), withFile.end(),
                                       [](const Program& p) { return p.runs.empty(); });
    if (brindle.runs.empty() || bare.runs.empty() || someEmpty ||
        failed > runs * static_cast<int>(2 + withFile.size()) / 10) {
        std::fprintf(stderr, "bench_startup: %d runs failed\n", failed);
        return 1;
    }

    struct Summary {
        double shown, mapped, low, high, cpu;
        long kib;
        double file;
    };
    auto summarise = [](const Program& program) {
        std::vector<double> shown, mapped, cpu, kib, file;
        for (const Run& run : program.runs) {
            file.push_back(run.fileShownMs);
            shown.push_back(run.shownMs);
            mapped.push_back(run.mappedMs);
            cpu.push_back(run.cpuMs);
            kib.push_back(static_cast<double>(run.residentKiB));
        }
        const auto [low, high] = std::minmax_element(shown.begin(), shown.end());
        const Summary s{Median(shown), Median(mapped), *low,
                        *high,         Median(cpu),    static_cast<long>(Median(kib)),
                        Median(file)};
        std::printf("%-8s %zu runs: on screen %.1f ms median (%.1f to %.1f), mapped %.1f ms, "
                    "processor %.1f ms; resident %.1f MB\n",
                    program.name, program.runs.size(), s.shown, s.low, s.high, s.mapped, s.cpu,
                    static_cast<double>(s.kib) / 1024);
        return s;
    };
    const Summary b = summarise(brindle);
    const Summary q = summarise(bare);
    std::printf("ratio    %.2fx time (processor %.2fx), %.2fx memory\n", b.shown / q.shown,
                b.cpu / q.cpu, static_cast<double>(b.kib) / static_cast<double>(q.kib));
    std::printf("startup %.2f %.2f %ld %ld %.2f %.2f\n", b.shown, q.shown, b.kib, q.kib, b.cpu,
                q.cpu);
    for (std::size_t i = 0; i < withFile.size(); ++i) {
        std::printf("with %s\n", inis[i].c_str());
        const Summary f = summarise(withFile[i]);
        std::printf("ratio    %.2fx time (processor %.2fx), %.2fx memory; file shown %.1f ms "
                    "median, %.2fx\n",
                    f.shown / q.shown, f.cpu / q.cpu,
                    static_cast<double>(f.kib) / static_cast<double>(q.kib), f.file,
                    f.file / q.shown);
        std::printf("startup-ini %s %.2f %.2f %ld %ld %.2f %.2f %.2f\n", inis[i].c_str(), f.shown,
                    q.shown, f.kib, q.kib, f.cpu, q.cpu, f.file);
    }
    return 0;
}
