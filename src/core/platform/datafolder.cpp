#include "core/platform/datafolder.h"

#include "core/platform/paths.h"

namespace brindle {

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// The folder above, by the name alone: the program folder comes from the system with links
// resolved, so no file system call is needed. A name without a last part to drop (a root,
// ".", "..") gets ".." appended instead.
std::string ParentFolder(const std::string& folder) {
    std::size_t end = folder.size();
    while (end > 0 && IsSeparator(folder[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !IsSeparator(folder[start - 1]))
        --start;
    const std::string last = folder.substr(start, end - start);
    if (start == 0 || last.empty() || last == "." || last == "..")
        return JoinPath(folder.substr(0, end), "..");
    std::size_t cut = start;
    while (cut > 1 && IsSeparator(folder[cut - 2]))
        --cut;
    return folder.substr(0, cut == 1 ? 1 : cut - 1); // a root keeps its separator
}

} // namespace

std::vector<std::string> DataFolders(const std::string& programFolder) {
    std::string installed = ParentFolder(programFolder);
    if (installed.empty() || !IsSeparator(installed.back()))
        installed += PathSeparator;
    installed += std::string("share") + PathSeparator + "brindle";
    return {programFolder, installed};
}

std::string DataFolderFor(const std::string& programFolder, const std::string& name,
                          const std::function<bool(const std::string&)>& present) {
    const std::vector<std::string> folders = DataFolders(programFolder);
    for (const std::string& folder : folders)
        if (present(JoinPath(folder, name)))
            return folder;
    return folders.back();
}

} // namespace brindle
