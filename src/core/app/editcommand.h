#pragma once

// The headless edit behind `brindle --set KEY=VALUE... FILE.ini [--output OUT.ini]` (with
// --add-class, --add-vehicle and --delete among the assignments): each goes through the same
// document and edit funnel as the window, in the order given, then the file is saved safely.
// Nothing is written unless every one was taken and every value it writes passes the check the
// window runs on it (unless forced).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// An assignment of the command line, as the document takes it.
struct SetArgument {
    enum class Kind { General, ClassField, VehicleField };
    Kind kind = Kind::General;
    std::string key;              // General: the key as the reader normalises it
    std::size_t classIndex = 0;   // ClassField: from 0, in file order
    std::size_t vehicleIndex = 0; // VehicleField: from 0, in file order
    int position = 0;             // a field's token position in its line
    std::string value;            // 8-bit text, as the file holds it
};

// One step of the edit command, in the order of the command line.
struct EditStep {
    enum class Kind { Set, AddClass, AddVehicle, Delete };
    Kind kind = Kind::Set;
    std::string argument; // KEY=VALUE, a line's value, or class.N / vehicle.N
};

// Reads "KEY=VALUE": KEY is a general key the reader knows (blanks and case do not matter)
// or "class.N.FIELD" with N from 1. `classCount` is how many class lines the file has. The
// argument's bytes are read as UTF-8 where they are UTF-8 (a character past U+00FF is
// refused: the file is 8-bit) and kept as they are where they are not. False with the reason
// when the argument names nothing the file can take.
bool ParseSetArgument(std::string_view argument, std::size_t classCount, SetArgument& parsed,
                      std::string& reason);
// As above, where KEY may also be "vehicle.N.FIELD" (model, x, y, z, angle, colour1, colour2)
// with N from 1 up to `vehicleCount`.
bool ParseSetArgument(std::string_view argument, std::size_t classCount, std::size_t vehicleCount,
                      SetArgument& parsed, std::string& reason);

// Applies `sets` in order to `file` and saves: as `output` when given (the file stays as it
// is, no backup), else in place with a backup beside it. Returns the exit code: 0, or 2 with
// one line (no program name, no line end) in `errorLine` naming the argument or the file.
int RunSetCommand(const std::string& file, const std::vector<std::string>& sets,
                  const std::optional<std::string>& output, std::string& errorLine);
// The same with every kind of step: --add-class takes a class line's value (its first token
// names the team), --add-vehicle a vehicle line's, --delete "class.N" or "vehicle.N" with N
// counting from 1 in the file as the steps before left it.
int RunEditCommand(const std::string& file, const std::vector<EditStep>& steps,
                   const std::optional<std::string>& output, std::string& errorLine);
// The same; with `force`, a value that fails its check is written all the same, and `forced`
// gets a line (as `errorLine` would have been) for each step that wrote one.
int RunEditCommand(const std::string& file, const std::vector<EditStep>& steps,
                   const std::optional<std::string>& output, bool force, std::string& errorLine,
                   std::vector<std::string>& forced);

// True when an argument of --set names a password key ("AdminPassword=...", "rconpassword=..."),
// whose value is never printed.
bool IsSecretArgument(std::string_view argument);
// `text` fit for a terminal line: line ends, tabs, escape and the other control characters
// (C0, DEL and C1) as \r \n \t \x1b or \u009b, bytes that are no UTF-8 as \xNN; the rest as it is.
std::string TerminalSafe(std::string_view text);

// The steps applied in order to the file's bytes as --dump reads them, nothing written: the
// bytes the edits leave in `bytes` and 0, or 2 with one line in `errorLine` as above.
int EditedBytes(const std::string& file, const std::vector<EditStep>& steps, std::string& bytes,
                std::string& errorLine);

} // namespace brindle
