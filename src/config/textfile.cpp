/*
 * Reads files as raw bytes with a reason on failure, and offers quick forms that swallow the
 * error.
 */
#include "config/textfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace brindle {

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    std::error_code ec;
    // Some platforms open a folder as a stream and fail only on reading, so it is refused first.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
        return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = errno ? std::strerror(errno) : "it cannot be opened";
        return false;
    }
    // One read of the whole file where its size is known; piece by piece otherwise (a pipe).
    in.seekg(0, std::ios::end);
    // This is -1 where the stream cannot seek; clear() below then drops the failure so that
    // reading can go on.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        content.resize(static_cast<std::size_t>(size));
        in.read(content.data(), size);
        // Fewer bytes may arrive than the size promised; the rest would be zeros.
        content.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        in.clear();
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        error = "it cannot be read";
        content.clear();
        return false;
    }
    return true;
}

std::string LoadTextFile(const std::string& path) {
    std::string content, error;
    return ReadWholeFile(path, content, error) ? content : std::string();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // On an error the size is the largest value, so ec must be looked at too.
    return !ec && size > 0;
}

} // namespace brindle
