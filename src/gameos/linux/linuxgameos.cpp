#include "gameos/linux/linuxgameos.h"

#include "core/platform/commandline.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

// Last: Xlib defines macros (None, Success, Bool, ...) that must not reach other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace brindle {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

FileIdentity identityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Called directly: the wrappers of glibc 2.36 are declared without C linkage.
int openPidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
}
bool pidfdAlive(int pidfd) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0u) == 0 || errno != ESRCH;
}

// --- X11 ------------------------------------------------------------------------------------

int ignoreXError(Display*, XErrorEvent*) {
    // A window that goes away between two requests is normal here; the request's result
    // says it failed.
    return 0;
}

int ignoreXIoError(Display*) {
    return 0;
}

void markDisplayBroken(Display*, void* broken) {
    *static_cast<bool*>(broken) = true;
}

// Xlib's error handlers are global, and the default ones end the program. Ours are set only
// while this connection is used, so whoever else in the process uses Xlib keeps its own.
class XHandlerScope {
  public:
    XHandlerScope()
        : m_error(XSetErrorHandler(ignoreXError)), m_io(XSetIOErrorHandler(ignoreXIoError)) {}
    ~XHandlerScope() {
        XSetErrorHandler(m_error);
        XSetIOErrorHandler(m_io);
    }
    XHandlerScope(const XHandlerScope&) = delete;
    XHandlerScope& operator=(const XHandlerScope&) = delete;

  private:
    XErrorHandler m_error;
    XIOErrorHandler m_io;
};

struct XFreeDeleter {
    void operator()(unsigned char* data) const {
        if (data != nullptr)
            XFree(data);
    }
};

struct Property {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    std::unique_ptr<unsigned char, XFreeDeleter> data;
};

// `type` may be AnyPropertyType; false when the window or the property is missing or of
// another type.
bool getProperty(Display* display, Window window, Atom name, Atom type, long maxLongs,
                 Property& out) {
    unsigned char* data = nullptr;
    unsigned long after = 0;
    const int status = XGetWindowProperty(display, window, name, 0, maxLongs, False, type,
                                          &out.type, &out.format, &out.items, &after, &data);
    out.data.reset(data);
    return status == Success && data != nullptr && out.type != None &&
           (type == AnyPropertyType || out.type == type);
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string refusedReason() {
    int scope = -1;
    std::ifstream("/proc/sys/kernel/yama/ptrace_scope") >> scope;
    const std::string head =
        "Cannot reach the game's memory: the system refuses access to another process";
    if (scope >= 1 && scope <= 2)
        return head + " (Yama ptrace scope " + std::to_string(scope) +
               "). Allow it with: sudo sysctl kernel.yama.ptrace_scope=0";
    if (scope == 3)
        return head + " (Yama ptrace scope 3, which only a restart lowers). Allow it with "
                      "kernel.yama.ptrace_scope=0 in /etc/sysctl.d and a restart";
    return head + " (it runs as another user, or a sandbox forbids it).";
}

// The program's own full path on an absolute folder of PATH: a relative entry would
// look in the game folder, where the program is started.
std::string findOnPath(const std::string& name) {
    std::string path;
    if (const char* set = std::getenv("PATH")) {
        path = set;
    } else {
        // The system's default search path, as the shell would use it.
        path.resize(::confstr(_CS_PATH, nullptr, 0));
        path.resize(::confstr(_CS_PATH, path.data(), path.size()) > 0 ? path.size() - 1 : 0);
    }
    std::string_view rest = path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty() && entry.front() == '/') {
            const std::string candidate = std::string(entry) + "/" + name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

// The environment of the game: ours, with d3d8 loaded from the game folder (the hook's copy)
// before Wine's own. A later entry of WINEDLLOVERRIDES wins, so the user's others are kept.
std::vector<std::string> gameEnvironment() {
    static constexpr std::string_view key = "WINEDLLOVERRIDES=";
    std::string overrides = "d3d8=n,b";
    std::vector<std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (text.starts_with(key)) {
            if (text.size() > key.size())
                overrides = std::string(text.substr(key.size())) + ";" + overrides;
        } else {
            env.emplace_back(text);
        }
    }
    env.push_back(std::string(key) + overrides);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

struct LinuxGameOs::X11 {
    Display* display = nullptr;
    Window root = 0;
    Atom clientList = None, netWmName = None, utf8String = None, netWmPid = None,
         wmProtocols = None, wmDeleteWindow = None;
    bool broken = false; // the connection died: never used again
    bool listDirty = true;
    // The top-level windows in the order the server lists them, and their titles, read once
    // and again only when the window says its title changed (nullopt: to be read).
    std::vector<Window> windows;
    std::unordered_map<Window, std::optional<std::string>> titles;

    void takeEvents();
    void readWindowList();
    std::string readTitle(Window window);
};

void LinuxGameOs::X11::takeEvents() {
    while (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case PropertyNotify:
            if (event.xproperty.window == root) {
                if (event.xproperty.atom == clientList)
                    listDirty = true;
            } else if (event.xproperty.atom == netWmName || event.xproperty.atom == XA_WM_NAME) {
                if (auto it = titles.find(event.xproperty.window); it != titles.end())
                    it->second.reset();
            }
            break;
        case CreateNotify:
        case DestroyNotify:
        case ReparentNotify:
            listDirty = true; // the root's children changed
            break;
        default:
            break;
        }
    }
}

void LinuxGameOs::X11::readWindowList() {
    std::vector<Window> list;
    Property property;
    if (getProperty(display, root, clientList, XA_WINDOW, 1L << 16, property) &&
        property.format == 32) {
        // Format 32 comes as an array of long.
        const auto* ids = reinterpret_cast<const unsigned long*>(property.data.get());
        list.assign(ids, ids + property.items);
    } else {
        // No window manager that keeps the list: the root's children are the top level.
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0 &&
            children != nullptr)
            list.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
    }
    std::unordered_map<Window, std::optional<std::string>> known;
    for (const Window window : list) {
        if (auto it = titles.find(window); it != titles.end()) {
            known.emplace(window, std::move(it->second));
        } else {
            // Watched before its title is read, so no change after the read is missed.
            XSelectInput(display, window, PropertyChangeMask);
            known.emplace(window, std::nullopt);
        }
    }
    windows = std::move(list);
    titles = std::move(known);
    listDirty = false;
}

std::string LinuxGameOs::X11::readTitle(Window window) {
    Property property;
    if (getProperty(display, window, netWmName, utf8String, 1024, property) && property.format == 8)
        return {reinterpret_cast<const char*>(property.data.get()), property.items};
    if (getProperty(display, window, XA_WM_NAME, AnyPropertyType, 1024, property) &&
        property.format == 8) {
        const std::string_view text(reinterpret_cast<const char*>(property.data.get()),
                                    property.items);
        return property.type == XA_STRING ? latin1ToUtf8(text) : std::string(text);
    }
    return {};
}

// --- LinuxGameOs ------------------------------------------------------------------------------

LinuxGameOs::LinuxGameOs(std::function<bool(int)> keyHeld) : m_keyHeld(std::move(keyHeld)) {}

LinuxGameOs::~LinuxGameOs() {
    reapStartedPrograms(); // a game still running is left to run
    if (m_lastStartedPidfd >= 0)
        ::close(m_lastStartedPidfd);
    for (const auto& [handle, pidfd] : m_pidfds)
        if (pidfd >= 0)
            ::close(pidfd);
    if (m_x && !m_x->broken) {
        XHandlerScope scope;
        XCloseDisplay(m_x->display);
    }
}

LinuxGameOs::X11* LinuxGameOs::display() {
    if (m_x)
        return m_x->broken ? nullptr : m_x.get();
    if (m_displayTried)
        return nullptr;
    m_displayTried = true;
    XHandlerScope scope;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        m_reason = name != nullptr && *name != '\0'
                       ? std::string("No X display: the game cannot be found (\"") + name +
                             "\" cannot be opened)."
                       : "No X display: the game cannot be found.";
        return nullptr;
    }
    m_x = std::make_unique<X11>();
    X11& x = *m_x;
    x.display = display;
    XSetIOErrorExitHandler(display, markDisplayBroken, &x.broken);
    x.root = DefaultRootWindow(display);
    std::array<char*, 6> names = {
        const_cast<char*>("_NET_CLIENT_LIST"), const_cast<char*>("_NET_WM_NAME"),
        const_cast<char*>("UTF8_STRING"),      const_cast<char*>("_NET_WM_PID"),
        const_cast<char*>("WM_PROTOCOLS"),     const_cast<char*>("WM_DELETE_WINDOW")};
    std::array<Atom, 6> atoms{};
    XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
    x.clientList = atoms[0];
    x.netWmName = atoms[1];
    x.utf8String = atoms[2];
    x.netWmPid = atoms[3];
    x.wmProtocols = atoms[4];
    x.wmDeleteWindow = atoms[5];
    // Told of changes to the window manager's list and, without one, to the root's children.
    XSelectInput(display, x.root, PropertyChangeMask | SubstructureNotifyMask);
    return m_x->broken ? nullptr : m_x.get();
}

WindowId LinuxGameOs::findWindow(const std::string& title) {
    reapStartedPrograms();
    X11* x = display();
    if (x == nullptr)
        return 0;
    XHandlerScope scope;
    // One round trip brings every event the server made before it, so the cached list and
    // titles are as fresh as reading them all again, at a fraction of the cost every 100 ms.
    XSync(x->display, False);
    x->takeEvents();
    if (x->listDirty)
        x->readWindowList();
    WindowId found = 0;
    for (const Window window : x->windows) {
        std::optional<std::string>& known = x->titles[window];
        if (!known)
            known = x->readTitle(window);
        if (found == 0 && *known == title)
            found = window;
    }
    if (x->broken) {
        m_reason = "The X display went away: the game cannot be found.";
        return 0;
    }
    return found;
}

ProcessId LinuxGameOs::windowProcessId(WindowId window) {
    if (window == 0 || !m_x || m_x->broken)
        return 0;
    XHandlerScope scope;
    Property property;
    if (!getProperty(m_x->display, static_cast<Window>(window), m_x->netWmPid, XA_CARDINAL, 1,
                     property) ||
        property.format != 32 || property.items < 1)
        return 0;
    const unsigned long pid = *reinterpret_cast<const unsigned long*>(property.data.get());
    return pid <= INT_MAX ? static_cast<ProcessId>(pid) : 0;
}

ProcessHandle LinuxGameOs::openProcess(ProcessId process) {
    if (process == 0 || process > static_cast<ProcessId>(INT_MAX))
        return 0;
    const auto pid = static_cast<pid_t>(process);
    struct stat st {};
    if (::stat(("/proc/" + std::to_string(process)).c_str(), &st) != 0)
        return 0;
    // The pidfd pins this very process: a later process given the same id is never written.
    const int pidfd = openPidfd(pid);
    if (pidfd < 0 && errno == ESRCH)
        return 0; // any other failure (an old kernel, a sandbox): the id is all there is
    // Address 0 is never mapped: with access permitted, the read fails with EFAULT.
    std::array<std::uint8_t, 4> probe{};
    iovec local{probe.data(), probe.size()};
    iovec remote{nullptr, probe.size()};
    const ssize_t moved = process_vm_readv(pid, &local, 1, &remote, 1, 0);
    const int error = errno;
    if (moved < 0 && error != EFAULT) {
        if (error == EPERM || error == EACCES)
            m_reason = refusedReason();
        if (pidfd >= 0)
            ::close(pidfd);
        return 0;
    }
    m_reason.clear();
    const auto handle = static_cast<ProcessHandle>(process);
    if (auto it = m_pidfds.find(handle); it != m_pidfds.end() && it->second >= 0)
        ::close(it->second);
    m_pidfds[handle] = pidfd;
    return handle;
}

void LinuxGameOs::closeProcess(ProcessHandle handle) {
    auto it = m_pidfds.find(handle);
    if (it == m_pidfds.end())
        return;
    if (it->second >= 0)
        ::close(it->second);
    m_pidfds.erase(it);
}

bool LinuxGameOs::sameProcess(ProcessHandle handle) {
    auto it = m_pidfds.find(handle);
    if (it == m_pidfds.end())
        return false;
    if (it->second < 0)
        return true;
    return pidfdAlive(it->second);
}

bool LinuxGameOs::read4(ProcessHandle handle, GameAddress address, Word& bytes) {
    if (!sameProcess(handle))
        return false;
    Word buffer{};
    iovec local{buffer.data(), buffer.size()};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), buffer.size()};
    if (process_vm_readv(static_cast<pid_t>(handle), &local, 1, &remote, 1, 0) !=
        static_cast<ssize_t>(buffer.size()))
        return false;
    bytes = buffer;
    return true;
}

bool LinuxGameOs::write4(ProcessHandle handle, GameAddress address, const Word& bytes) {
    if (!sameProcess(handle))
        return false;
    Word buffer = bytes;
    iovec local{buffer.data(), buffer.size()};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), buffer.size()};
    return process_vm_writev(static_cast<pid_t>(handle), &local, 1, &remote, 1, 0) ==
           static_cast<ssize_t>(buffer.size());
}

// --- starting and closing the game -------------------------------------------------------------

bool LinuxGameOs::startProgram(const std::string& folder, const std::string& program,
                               const std::string& parameters, std::string& error) {
    reapStartedPrograms();
    if (folder.empty()) {
        error = "no game folder is set";
        return false;
    }
    if (program.empty() || program.find('/') != std::string::npos || program == "." ||
        program == "..") {
        error = "'" + program + "' is not the name of a file";
        return false;
    }
    std::error_code ec;
    // A full path, so that neither the change of folder nor a name starting with '-' can make
    // Wine read it as anything but the game.
    const fs::path directory = fs::canonical(fs::path(folder), ec);
    if (ec) {
        error = "the game folder cannot be used: " + ec.message();
        return false;
    }
    const fs::path game = directory / program;
    if (!fs::is_regular_file(game, ec)) {
        error = "the file does not exist";
        return false;
    }
    const std::string wine = findOnPath("wine");
    if (wine.empty()) {
        error = "Wine was not found; install it, or put the program 'wine' on the PATH";
        return false;
    }

    std::vector<std::string> args = {wine, game.string()};
    for (std::string& word : SplitWindowsCommandLine(parameters))
        args.push_back(std::move(word));
    std::vector<std::string> env = gameEnvironment();
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A clean signal state, and a process group of its own, so that Ctrl+C in the terminal
    // that started the program does not end the game too.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    const int rc =
        posix_spawn(&child, wine.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = errnoText(rc);
        return false;
    }
    // Not double-forked: the game stays our descendant, which is what a Yama ptrace scope
    // of 1 allows to be read. It is reaped by a later call instead.
    m_started.push_back(child);
    if (m_lastStartedPidfd >= 0)
        ::close(m_lastStartedPidfd);
    m_lastStarted = child;
    // Unreaped, the child's pid cannot be taken by another process yet, so this is the one.
    m_lastStartedPidfd = openPidfd(child);
    return true;
}

bool LinuxGameOs::startedProgramRunning() {
    reapStartedPrograms();
    return m_lastStarted != 0 &&
           std::find(m_started.begin(), m_started.end(), m_lastStarted) != m_started.end();
}

void LinuxGameOs::endStartedProgram() {
    if (!startedProgramRunning())
        return;
    // Through the pidfd where there is one: it cannot reach another process that got the
    // same number.
    if (m_lastStartedPidfd >= 0)
        ::syscall(SYS_pidfd_send_signal, m_lastStartedPidfd, SIGKILL, nullptr, 0u);
    else
        ::kill(m_lastStarted, SIGKILL);
    // Reaped within a moment; later calls reap it if it takes longer.
    for (int i = 0; i < 100 && startedProgramRunning(); ++i)
        ::usleep(10000);
}

std::size_t LinuxGameOs::reapStartedPrograms() {
    std::erase_if(m_started, [](pid_t pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD: someone else reaped it, or SIGCHLD is ignored and the system did.
        return done == pid || (done < 0 && errno == ECHILD);
    });
    if (m_lastStarted != 0 &&
        std::find(m_started.begin(), m_started.end(), m_lastStarted) == m_started.end())
        m_lastStarted = 0;
    return m_started.size();
}

void LinuxGameOs::sendClose(WindowId window) {
    if (window == 0 || !m_x || m_x->broken)
        return;
    XHandlerScope scope;
    // What the window manager sends when the close box is clicked; Wine turns it into
    // WM_CLOSE for the game.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window);
    event.xclient.message_type = m_x->wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_x->wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_x->display, static_cast<Window>(window), False, NoEventMask, &event);
    XSync(m_x->display, False);
}

bool LinuxGameOs::keyHeld(int virtualKey) {
    return m_keyHeld && m_keyHeld(virtualKey);
}

// --- files -------------------------------------------------------------------------------------

std::int64_t LinuxGameOs::fileLength(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return -1;
    const std::uintmax_t length = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(length);
}

bool LinuxGameOs::readFile(const std::string& path, std::string& content) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    content = std::move(data);
    return true;
}

std::optional<FileIdentity> LinuxGameOs::fileIdentity(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return identityOf(st);
}

bool LinuxGameOs::copyFile(const std::string& from, const std::string& to, std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        error = errnoText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        ::close(in);
        return false;
    }
    // A new file only: whatever is under the target's name stays as it is.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        error = errnoText(errno);
        ::close(in);
        return false;
    }
    bool ok = true;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!ok)
            break;
    }
    if (!ok)
        error = errnoText(errno);
    if (::fsync(out) != 0 && ok) {
        error = errnoText(errno);
        ok = false;
    }
    if (::close(out) != 0 && ok) {
        error = errnoText(errno);
        ok = false;
    }
    ::close(in);
    if (!ok)
        ::unlink(to.c_str()); // made by this call, above
    return ok;
}

bool LinuxGameOs::moveFile(const std::string& from, const std::string& to, std::string& error) {
    // Never onto an existing file: a move is how a file is kept, not how one is lost.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int code = errno;
    if (code == EINVAL || code == ENOSYS) {
        // A file system without the no-replace rename: a second name, then the first goes.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        code = errno;
    }
    error = errnoText(code);
    return false;
}

bool LinuxGameOs::writeFile(const std::string& path, const std::string& content,
                            std::string& error) {
    const std::string temporary = path + ".brindle-write";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        error = errnoText(errno);
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < content.size();) {
        const ssize_t put = ::write(out, content.data() + done, content.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        done += put > 0 ? static_cast<std::size_t>(put) : 0;
    }
    ok = ok && ::fsync(out) == 0;
    if (!ok)
        error = errnoText(errno);
    if (::close(out) != 0 && ok) {
        error = errnoText(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errnoText(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

DeleteOutcome LinuxGameOs::deleteFileIf(const std::string& path, const FileIdentity& identity) {
    // POSIX has no delete of an open file: the identity is checked under the name right
    // before the unlink.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? DeleteOutcome::Absent : DeleteOutcome::Failed;
    if (!S_ISREG(st.st_mode) || identityOf(st) != identity)
        return DeleteOutcome::Different;
    if (::unlink(path.c_str()) == 0)
        return DeleteOutcome::Deleted;
    return errno == ENOENT ? DeleteOutcome::Absent : DeleteOutcome::Failed;
}

bool LinuxGameOs::deleteOwnFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

} // namespace brindle
