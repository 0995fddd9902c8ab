/*
 * Plays the operating system for the game link out of plain maps and lists. A handle leads to a
 * process id and the id to a process, and this path is walked again on each read and write, so
 * ending a process cuts off handles that are still open. Calls are recorded before their outcome
 * is decided where a test may want to see failed attempts too. Starting a program or asking a
 * window to close changes no process or window here; the test's hooks do that.
 */
#include "gamelink/fakegameos.h"

#include <algorithm>

namespace brindle {

// Creates bytes that did not exist yet. After a poke at 100 fills 100 to 103, a peek at 102 still
// fails unless 104 and 105 were set as well.
void FakeGameOs::Process::poke(GameAddress address, const Word& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory[address + static_cast<GameAddress>(i)] = bytes[i];
}

std::optional<Word> FakeGameOs::Process::peek(GameAddress address) const {
    Word bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto at = memory.find(address + static_cast<GameAddress>(i));
        if (at == memory.end())
            return std::nullopt;
        bytes[i] = at->second;
    }
    return bytes;
}

FakeGameOs::Process& FakeGameOs::addProcess(ProcessId id) {
    // Adding an id again revives the process with its old memory and writes, and handles still
    // open to it work once more. The reference stays good while other processes are added, as map
    // elements do not move.
    Process& p = m_processes[id];
    p.id = id;
    p.running = true;
    return p;
}

FakeGameOs::Process* FakeGameOs::process(ProcessId id) {
    auto at = m_processes.find(id);
    return at == m_processes.end() ? nullptr : &at->second;
}

void FakeGameOs::endProcess(ProcessId id) {
    // The entry is only marked, not erased, so a test can still examine the memory and writes of
    // an ended process.
    if (Process* p = process(id))
        p->running = false;
}

void FakeGameOs::addWindow(WindowId id, const std::string& title, ProcessId process) {
    // Neither the id nor the process is checked: a window may name a process that was never added,
    // and opening that one then fails.
    m_windows.push_back({id, title, process});
}

void FakeGameOs::removeWindow(WindowId id) {
    std::erase_if(m_windows, [id](const Window& w) { return w.id == id; });
}

bool FakeGameOs::hasWindow(WindowId id) const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [id](const Window& w) { return w.id == id; });
}

std::string FakeGameOs::fileContent(const std::string& path) const {
    auto at = files.find(path);
    return at == files.end() ? std::string() : at->second;
}

FakeGameOs::Process* FakeGameOs::processOf(ProcessHandle handle) {
    auto at = m_handles.find(handle);
    if (at == m_handles.end())
        return nullptr;
    Process* p = process(at->second);
    return p != nullptr && p->running ? p : nullptr;
}

WindowId FakeGameOs::findWindow(const std::string& title) {
    ++findWindowCalls;
    for (const Window& w : m_windows)
        if (w.title == title)
            return w.id;
    return 0;
}

ProcessId FakeGameOs::windowProcessId(WindowId window) {
    for (const Window& w : m_windows)
        if (w.id == window)
            return w.process;
    return 0;
}

ProcessHandle FakeGameOs::openProcess(ProcessId id) {
    ++openAttempts;
    Process* p = process(id);
    if (refuseOpen || p == nullptr || !p->running)
        return 0;
    // Only a successful open uses up a number: from the starting value 0x1F4 the first gives 500
    // and the next 501, even if a refused attempt lies between them.
    const ProcessHandle handle = nextHandle++;
    m_handles[handle] = id;
    opened.push_back(id);
    ++openCount;
    return handle;
}

void FakeGameOs::closeProcess(ProcessHandle handle) {
    // Counted and listed even for a handle that is unknown or already closed, so a double close
    // shows up in a test.
    ++closeCount;
    closed.push_back(handle);
    m_handles.erase(handle);
}

bool FakeGameOs::read4(ProcessHandle handle, GameAddress address, Word& bytes) {
    Process* p = processOf(handle);
    if (p == nullptr)
        return false;
    // The caller's bytes are left untouched unless all four exist.
    std::optional<Word> there = p->peek(address);
    if (!there)
        return false;
    bytes = *there;
    return true;
}

bool FakeGameOs::write4(ProcessHandle handle, GameAddress address, const Word& bytes) {
    Process* p = processOf(handle);
    // Logged before the handle is judged, so a write that goes nowhere is still seen, with process
    // 0. Unlike a read, a write needs no existing bytes at the address.
    writes.push_back({handle, p != nullptr ? p->id : 0, address, bytes});
    if (p == nullptr)
        return false;
    p->poke(address, bytes);
    p->writes.push_back(writes.back());
    return true;
}

bool FakeGameOs::startProgram(const std::string& folder, const std::string& program,
                              const std::string& parameters, std::string& error) {
    starts.push_back({folder, program, parameters});
    if (startFailure) {
        error = *startFailure;
        return false;
    }
    // Runs before the call returns, so a hook that adds the process and window has them in place
    // when the caller first looks. A scripted failure skips it, though the attempt is already in
    // starts.
    if (onStart)
        onStart(starts.back());
    return true;
}

void FakeGameOs::sendClose(WindowId window) {
    closeRequests.push_back(window);
    if (onClose)
        onClose(window);
}

std::int64_t FakeGameOs::fileLength(const std::string& path) {
    auto at = files.find(path);
    // A missing file gives -1, which keeps it apart from an empty one with length 0.
    return at == files.end() ? -1 : static_cast<std::int64_t>(at->second.size());
}

bool FakeGameOs::readFile(const std::string& path, std::string& content) {
    auto at = files.find(path);
    if (at == files.end())
        return false;
    content = at->second;
    return true;
}

bool FakeGameOs::copyFile(const std::string& from, const std::string& to, std::string& error) {
    auto source = files.find(from);
    if (source == files.end()) {
        error = "the file does not exist";
        return false;
    }
    if (auto failure = copyFailures.find(to); failure != copyFailures.end()) {
        error = failure->second;
        return false;
    }
    // Only the destination matters here: a held file can still be copied from, and an existing
    // destination that is not held is replaced.
    if (heldPaths.count(to) != 0) {
        error = "the file is in use by another process";
        return false;
    }
    files[to] = source->second;
    fileLog.push_back("copy " + from + " -> " + to);
    return true;
}

bool FakeGameOs::moveFile(const std::string& from, const std::string& to, std::string& error) {
    auto source = files.find(from);
    if (source == files.end()) {
        error = "the file does not exist";
        return false;
    }
    if (heldPaths.count(from) != 0 || heldPaths.count(to) != 0) {
        error = "the file is in use by another process";
        return false;
    }
    // Never over another file: a move that would replace one fails.
    if (files.count(to) != 0) {
        error = "the file exists";
        return false;
    }
    // The content is taken out before the entry is erased, because erasing ends the iterator's
    // use. Moving a file onto itself never gets this far, as its own name counts as taken.
    std::string content = std::move(source->second);
    files.erase(source);
    files[to] = std::move(content);
    fileLog.push_back("move " + from + " -> " + to);
    return true;
}

bool FakeGameOs::deleteFile(const std::string& path) {
    if (files.count(path) == 0 || heldPaths.count(path) != 0)
        return false;
    files.erase(path);
    fileLog.push_back("delete " + path);
    return true;
}

} // namespace brindle
