#include "core/edit/catalogue.h"

#include "core/text/textfile.h"

#include <algorithm>
#include <iterator>

namespace brindle {

namespace {

// Tabs count as blanks too: hand-edited catalogues indent with either.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Steps over one line end at `at` (CR LF, LF or CR) and returns the position after it.
std::size_t SkipLineEnd(std::string_view text, std::size_t at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
        return at + 2;
    return at + 1;
}

} // namespace

std::vector<std::string> ReadCatalogueEntries(std::string_view text) {
    std::vector<std::string> entries;
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        while (at < size && IsBlank(text[at]))
            ++at;

        std::size_t end = at;
        if (at < size && text[at] == '"') {
            // A stray quote must not swallow the rest of the file, so the quote also
            // closes at the line end.
            std::size_t close = at + 1;
            while (close < size && text[close] != '"' && !IsLineEnd(text[close]))
                ++close;
            entries.emplace_back(text.substr(at + 1, close - at - 1));
            end = close < size && text[close] == '"' ? close + 1 : close;
            while (end < size && text[end] != ',' && !IsLineEnd(text[end]))
                ++end;
        } else {
            while (end < size && text[end] != ',' && !IsLineEnd(text[end]))
                ++end;
            entries.emplace_back(text.substr(at, end - at));
        }

        if (end >= size)
            break;
        if (text[end] == ',') {
            at = end + 1;
            // A comma always promises another entry, even at the very end of the text.
            if (at == size)
                entries.emplace_back();
        } else {
            at = SkipLineEnd(text, end);
        }
    }
    return entries;
}

bool LoadCatalogue(const std::string& path, std::vector<std::string>& list, std::string* error) {
    std::string text, reason;
    if (!ReadWholeFile(path, text, reason, "a catalogue")) {
        if (error)
            *error = reason;
        return false;
    }
    std::vector<std::string> entries = ReadCatalogueEntries(text);
    list.insert(list.end(), std::make_move_iterator(entries.begin()),
                std::make_move_iterator(entries.end()));
    return true;
}

void FixList(std::vector<std::string>& list) {
    std::erase_if(list, [](const std::string& entry) {
        return entry.find("**") != std::string::npos || std::ranges::all_of(entry, IsBlank);
    });
}

} // namespace brindle
