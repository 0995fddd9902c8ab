#include "config/textfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace brindle {

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    std::error_code ec;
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
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    return !ec && size > 0;
}

} // namespace brindle
