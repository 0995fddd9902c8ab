#pragma once

// The headless read behind `brindle --dump`: one JSON object describing what reading a file
// leaves in the model, the tree, the panels, the message boxes and the debug log.

#include <functional>
#include <string>
#include <string_view>

namespace brindle {

struct DumpOptions {
    bool revealSecrets = false;
    std::string timeOfDay = "00:00:00"; // for the log's first line; fixed unless given
};

struct DumpResult {
    bool ok = false;
    std::string json;  // when ok
    std::string error; // one line naming the file and the reason, when not ok
};

// The JSON's "file" is the INI's name decoded as the file system names it (UTF-8); each byte
// of the name that is not UTF-8 shows as U+FFFD, as in the window's tree. Contents stay 8-bit.
DumpResult DumpIni(const std::string& path, const DumpOptions& options);

// The same, handing the JSON to `sink` piece by piece (json stays empty): a large dump never
// sits in memory whole.
using DumpSink = std::function<void(std::string_view)>;
DumpResult DumpIni(const std::string& path, const DumpOptions& options, const DumpSink& sink);

// Escapes 8-bit (Latin-1) text as a JSON string, quotes included.
std::string JsonString(const std::string& latin1);
void AppendJsonString(std::string& out, std::string_view latin1);
// The same for text that is UTF-8 already (a file name made fit to show).
void AppendJsonUtf8(std::string& out, std::string_view utf8);

} // namespace brindle
