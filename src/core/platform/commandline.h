#pragma once

// The game runs under Wine on Linux, which takes an argument vector and builds the Windows
// command line the game reads from it. Typed launch parameters are Windows command-line text,
// so they are split here by the Windows rules, and Wine's rebuilding gives the same text back.

#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// Splits the arguments that follow the program name by the rules of the Microsoft C runtime
// from 2008 on: blanks and tabs separate; "..." groups; 2n backslashes and a quote give n
// backslashes and the quote toggles grouping; 2n+1 backslashes and a quote give n backslashes
// and a literal quote; other backslashes are literal; "" inside a group is a literal quote
// and the group goes on.
std::vector<std::string> SplitWindowsCommandLine(std::string_view text);

// Builds a command line from arguments as Wine does: an argument is put in quotes only when
// it is empty or holds a blank or tab; a quote is escaped with a backslash, and the
// backslashes before it (or before a closing quote) are doubled.
std::string JoinWindowsCommandLine(const std::vector<std::string>& arguments);

} // namespace brindle
