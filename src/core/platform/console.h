#pragma once

// A Windows program with windows gets no console of its own; started from one, it writes to
// that one instead, so the command line's output and errors show where they were asked for.

namespace brindle {

// True when standard output and standard error lead somewhere: a terminal, a pipe or a file,
// or, on Windows, the console of the program that started this one, which is attached for
// them. False on Windows when there is none (a double click); never false elsewhere. On
// Windows both then write their bytes untranslated, as on Linux.
bool ConnectToConsole();

} // namespace brindle
