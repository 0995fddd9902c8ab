#pragma once

// What the server will make of an INI, read the way the server reads it rather than the way
// Brindle's reader does: every place where it refuses to start, stops, overwrites memory or
// reads the file otherwise than its text says, with the line, a stable code and a message
// that says what happens and how to fix it.
//
// The server's reader, as modelled here: the file is read in pieces of at most 255 bytes, each
// up to and with its LF (a longer line is cut, the rest read as a line of its own); leading
// blanks and tabs are skipped; an empty piece, or one starting with ";" or "[" (or "=") is
// skipped; the key runs to a blank, tab, "=", ";" or the line end and must be followed by
// blanks and "="; the value runs from after "=" and its blanks to the line end or the first
// ";", every double quote dropped, trailing blanks, tabs and CR cut. At most 1024 entries; a
// file ending in a line end has its last piece read twice; the first occurrence of a single
// key counts; Class and Vehicle lines are lists.

#include "core/ini/inidocument.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

enum class CheckSeverity {
    Error,   // the server refuses to start, exits, hangs, crashes or overwrites memory
    Warning, // it starts, but reads the file otherwise than its text says
    Note,    // a key the server never reads
};

struct CheckFinding {
    int line = 1; // the file's own line, from 1 (CR LF, LF and a lone CR each end one)
    CheckSeverity severity = CheckSeverity::Error;
    std::string code;    // short and stable: "blank-in-key", "vehicles-too-many", ...
    std::string message; // one line, 8-bit text as the file's
    // What the finding is about, for a window to select: a node key of the tree
    // ("class3b", "stat_position3b", "vehicle07", "worldbounds", "teams", "cars"), a general
    // key as the reader normalises it ("maxplayers"), or empty for none.
    std::string node;
    bool operator==(const CheckFinding&) const = default;
};

// Every finding, in order of line (and, on one line, of the reader's steps).
std::vector<CheckFinding> CheckServerIni(std::string_view bytes);

// "error", "warning" or "note".
const char* SeverityName(CheckSeverity severity);
bool HasError(const std::vector<CheckFinding>& findings);
// The form compilers use: "FILE:LINE: error: TEXT".
std::string FormatFinding(std::string_view file, const CheckFinding& finding);

// Whether the server would cut this line: it is 256 characters or longer with its LF (a last
// line without one: 256 or longer by itself).
bool ServerSplitsLine(std::string_view lineWithEnd);

// The guard of the document's edits: an edit may not leave the lines it touches with a
// problem for the server they did not have (a line the server cuts, a value of blanks only).
// The reason, or empty when the edit may go ahead.
std::optional<std::string> ServerProblemOfEdit(const IniDocument& before, const ByteEdit& edit);

} // namespace brindle
