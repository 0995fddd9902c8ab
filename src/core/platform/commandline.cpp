/*
 * Converts between Windows command-line text and an argument vector. Both directions hinge on
 * counting the backslashes directly before a quote, because elsewhere a backslash stands for
 * itself.
 */
#include "core/platform/commandline.h"

namespace brindle {

namespace {
bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::vector<std::string> SplitWindowsCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    for (;;) {
        while (pos < size && IsSeparator(text[pos]))
            ++pos;
        if (pos >= size)
            break;
        // Pushed even if it stays empty, so a bare pair of quotes yields one empty argument.
        std::string argument;
        bool quoted = false;
        for (;;) {
            std::size_t backslashes = 0;
            while (pos < size && text[pos] == '\\') {
                ++backslashes;
                ++pos;
            }
            if (pos < size && text[pos] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote, and
                // grouping stays as it was.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && pos + 1 < size && text[pos + 1] == '"') {
                    argument += '"';
                    // Steps over the first quote of the pair; the shared step below takes the
                    // second.
                    ++pos;
                } else {
                    quoted = !quoted;
                }
                ++pos;
                continue;
            }
            argument.append(backslashes, '\\');
            // The end of the text also closes an open group.
            if (pos >= size || (!quoted && IsSeparator(text[pos])))
                break;
            argument += text[pos];
            ++pos;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string JoinWindowsCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        // An empty first argument has already put two quotes here, so the line is empty only
        // before the first argument.
        if (!line.empty())
            line += ' ';
        const bool wrap = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        if (wrap)
            line += '"';
        std::size_t backslashes = 0;
        for (const char c : argument) {
            if (c == '\\') {
                ++backslashes;
            } else {
                // The run itself is already in the line: for one backslash and a quote, two more
                // are added, making three before the quote.
                if (c == '"')
                    line.append(backslashes + 1, '\\');
                backslashes = 0;
            }
            line += c;
        }
        if (wrap) {
            line.append(backslashes, '\\');
            line += '"';
        }
    }
    return line;
}

} // namespace brindle
