/*
 * Plays the operating system in memory: processes with byte-addressed memory, windows, handles, a
 * started program and a small file store. Calls leave counts and logs behind, and settable
 * failures and callbacks steer what happens. Memory access goes from handle to process id to a
 * process that is still running, so ending a process cuts off the handles already open. When
 * m_real is set, the file methods pass their work to it and the in-memory files, failures, held
 * paths and log play no part.
 */
#include "fakes/fakegameos.h"

#include <algorithm>

namespace brindle {

// Each byte is stored under its own address, so words may overlap and can be read back from any
// offset.
void FakeGameOs::Process::poke(GameAddress address, const Word& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory[address + static_cast<GameAddress>(i)] = bytes[i];
}

std::optional<Word> FakeGameOs::Process::peek(GameAddress address) const {
    Word bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto at = memory.find(address + static_cast<GameAddress>(i));
        // One byte that was never stored makes the whole word unreadable, as an unmapped address
        // would.
        if (at == memory.end())
            return std::nullopt;
        bytes[i] = at->second;
    }
    return bytes;
}

FakeGameOs::Process& FakeGameOs::addProcess(ProcessId id) {
    // An id that is already known gets its old entry back, with memory and recorded writes intact,
    // and is set running again.
    Process& p = m_processes[id];
    p.id = id;
    p.running = true;
    return p;
}

FakeGameOs::Process* FakeGameOs::process(ProcessId id) {
    auto at = m_processes.find(id);
    return at == m_processes.end() ? nullptr : &at->second;
}

// The entry stays in the table, so its memory and writes can still be inspected through process().
void FakeGameOs::endProcess(ProcessId id) {
    if (Process* p = process(id))
        p->running = false;
}

void FakeGameOs::addWindow(WindowId id, const std::string& title, ProcessId process) {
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
    // A missing file and an empty one both give the empty text; hasFile tells them apart.
    if (m_real) {
        std::string content;
        return m_real->readFile(path, content) ? content : std::string();
    }
    auto at = files.find(path);
    return at == files.end() ? std::string() : at->second;
}

bool FakeGameOs::hasFile(const std::string& path) const {
    return m_real ? m_real->fileLength(path) >= 0 : files.count(path) != 0;
}

// Looks the process up afresh on every call, so a handle stops working once its process has ended
// or the handle is closed.
FakeGameOs::Process* FakeGameOs::processOf(ProcessHandle handle) {
    auto at = m_handles.find(handle);
    if (at == m_handles.end())
        return nullptr;
    Process* p = process(at->second);
    return p != nullptr && p->running ? p : nullptr;
}

WindowId FakeGameOs::findWindow(const std::string& title) {
    ++findWindowCalls;
    // The title must match exactly; among equal titles the window added first wins.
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
    // Refused attempts are counted here, while openCount and `opened` grow only on success.
    ++openAttempts;
    Process* p = process(id);
    if (refuseOpen || p == nullptr || !p->running)
        return 0;
    // Closing a handle does not give its number back, so a stale handle is not mistaken for a
    // newer one.
    const ProcessHandle handle = nextHandle++;
    m_handles[handle] = id;
    opened.push_back(id);
    ++openCount;
    return handle;
}

void FakeGameOs::closeProcess(ProcessHandle handle) {
    // Closes are recorded even for an unknown or already closed handle, so a double close shows up
    // in the log.
    ++closeCount;
    closed.push_back(handle);
    m_handles.erase(handle);
}

bool FakeGameOs::read4(ProcessHandle handle, GameAddress address, Word& bytes) {
    Process* p = processOf(handle);
    if (p == nullptr)
        return false;
    std::optional<Word> there = p->peek(address);
    // On failure `bytes` keeps what the caller had in it.
    if (!there)
        return false;
    bytes = *there;
    return true;
}

bool FakeGameOs::write4(ProcessHandle handle, GameAddress address, const Word& bytes) {
    Process* p = processOf(handle);
    // Recorded before the check, so a write through a dead handle is logged too, with process id
    // 0. The process's own list receives only the writes that took effect.
    writes.push_back({handle, p != nullptr ? p->id : 0, address, bytes});
    if (p == nullptr)
        return false;
    p->poke(address, bytes);
    p->writes.push_back(writes.back());
    return true;
}

bool FakeGameOs::startProgram(const std::string& folder, const std::string& program,
                              const std::string& parameters, std::string& error) {
    // The attempt is recorded even when startFailure makes it fail.
    starts.push_back({folder, program, parameters});
    if (startFailure) {
        error = *startFailure;
        return false;
    }
    // Set before the callback, so onStart already sees the program as running.
    startedRunning = true;
    if (onStart)
        onStart(starts.back());
    return true;
}

// Only records the request; the window stays until something, such as the onClose callback,
// removes it.
void FakeGameOs::sendClose(WindowId window) {
    closeRequests.push_back(window);
    if (onClose)
        onClose(window);
}

std::int64_t FakeGameOs::fileLength(const std::string& path) {
    if (m_real)
        return m_real->fileLength(path);
    auto at = files.find(path);
    // -1 marks a missing file, since 0 is the length of an empty one.
    return at == files.end() ? -1 : static_cast<std::int64_t>(at->second.size());
}

bool FakeGameOs::readFile(const std::string& path, std::string& content) {
    if (m_real)
        return m_real->readFile(path, content);
    auto at = files.find(path);
    if (at == files.end())
        return false;
    content = at->second;
    return true;
}

bool FakeGameOs::copyFile(const std::string& from, const std::string& to, std::string& error) {
    if (m_real)
        return m_real->copyFile(from, to, error);
    auto source = files.find(from);
    if (source == files.end()) {
        error = "the file does not exist";
        return false;
    }
    // Failures are keyed by the target path, and writeFile consults the same table.
    if (auto failure = copyFailures.find(to); failure != copyFailures.end()) {
        error = failure->second;
        return false;
    }
    // Unlike writeFile, a copy does not replace an existing target.
    if (files.count(to) != 0) {
        error = "the file exists";
        return false;
    }
    files[to] = source->second;
    // The copy is a file of its own and gets a new id, whereas a move carries the old one along.
    fileIds[to] = newFileId();
    fileLog.push_back("copy " + from + " -> " + to);
    return true;
}

bool FakeGameOs::moveFile(const std::string& from, const std::string& to, std::string& error) {
    if (m_real)
        return m_real->moveFile(from, to, error);
    auto source = files.find(from);
    if (source == files.end()) {
        error = "the file does not exist";
        return false;
    }
    // A held path blocks the move at either end.
    if (heldPaths.count(from) != 0 || heldPaths.count(to) != 0) {
        error = "the file is in use by another process";
        return false;
    }
    // Never over another file: a move that would replace one fails.
    if (files.count(to) != 0) {
        error = "the file exists";
        return false;
    }
    // Taken while the source entry still exists, since fileIdentity would find nothing after the
    // erase. The source was found above, so the value is present.
    const std::optional<FileIdentity> id = fileIdentity(from);
    std::string content = std::move(source->second);
    files.erase(source);
    fileIds.erase(from);
    files[to] = std::move(content);
    fileIds[to] = id->file;
    fileLog.push_back("move " + from + " -> " + to);
    return true;
}

void FakeGameOs::putFile(const std::string& path, const std::string& content) {
    if (m_real)
        return void(m_real->writeFile(path, content, m_lastError));
    files[path] = content;
    // Overwriting also assigns a new id, so an identity taken earlier no longer fits the path. No
    // failure table is consulted and nothing is logged; writeFile adds both.
    fileIds[path] = newFileId();
}

std::optional<FileIdentity> FakeGameOs::fileIdentity(const std::string& path) {
    if (m_real)
        return m_real->fileIdentity(path);
    auto at = files.find(path);
    if (at == files.end())
        return std::nullopt;
    auto id = fileIds.find(path);
    // A file placed directly into `files` has no id yet. It gets one at the first question and
    // keeps it, so repeated calls agree.
    if (id == fileIds.end())
        id = fileIds.emplace(path, newFileId()).first;
    return FileIdentity{1, id->second, static_cast<std::int64_t>(at->second.size()), 0};
}

bool FakeGameOs::writeFile(const std::string& path, const std::string& content,
                           std::string& error) {
    if (m_real)
        return m_real->writeFile(path, content, error);
    if (auto failure = copyFailures.find(path); failure != copyFailures.end()) {
        error = failure->second;
        return false;
    }
    putFile(path, content);
    fileLog.push_back("write " + path);
    return true;
}

// The checks run in a fixed order: a missing file is Absent, one with another identity is
// Different, and only a matching file on a held path is Failed. A file replaced through putFile
// since the identity was taken is therefore left alone.
DeleteOutcome FakeGameOs::deleteFileIf(const std::string& path, const FileIdentity& identity) {
    if (m_real)
        return m_real->deleteFileIf(path, identity);
    const std::optional<FileIdentity> there = fileIdentity(path);
    if (!there)
        return DeleteOutcome::Absent;
    if (*there != identity)
        return DeleteOutcome::Different;
    if (heldPaths.count(path) != 0)
        return DeleteOutcome::Failed;
    files.erase(path);
    fileIds.erase(path);
    fileLog.push_back("delete " + path);
    return DeleteOutcome::Deleted;
}

bool FakeGameOs::deleteOwnFile(const std::string& path) {
    if (m_real)
        return m_real->deleteOwnFile(path);
    // No identity is compared here, and a missing file gives the same false as a held one.
    if (files.count(path) == 0 || heldPaths.count(path) != 0)
        return false;
    files.erase(path);
    fileIds.erase(path);
    fileLog.push_back("delete " + path);
    return true;
}

void FakeGameOs::endStartedProgram() {
    // Counts every call, including those made when nothing is running.
    ++endStartedCalls;
    if (!startedRunning)
        return;
    // Cleared before the callback, so a nested call from onEndStarted returns early instead of
    // firing it again.
    startedRunning = false;
    if (onEndStarted)
        onEndStarted();
}

} // namespace brindle
