#pragma once

// The lines of a server INI that no panel shows: keys the reader does not know (SCRIPT,
// PLUGIN, Hostname, anything), earlier occurrences of a general key (the reader ends with the
// last one, which the panels show), vehicle lines without a value, class lines no team shows,
// and lines that hold text but no "=" before a comment. Comments, section headers and blank
// lines are the file's layout, not its content, and are not listed.
//
// The edits of these lines are planned here as byte changes of the document, so that only the
// bytes of what is edited change, as for every other edit.

#include "core/ini/configtree.h"
#include "core/ini/inidocument.h"
#include "core/ini/servermodel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

struct OtherLine {
    enum class Why {
        Unknown,       // a key no panel shows
        Repeated,      // a general key set again further down: the panels show that one
        EmptyVehicle,  // a vehicle line without a value adds no vehicle
        ClassNotShown, // a class line the read placed in no team the tree shows
        NotRead,       // text without "=": the reader takes nothing from the line
    };
    std::size_t line = 0; // in the file, from 1
    // In IniDocument::entries(); empty for a line the reader takes nothing from.
    std::optional<std::size_t> entry;
    std::string key;   // as written; for a line without "=", its text before any comment
    std::string value; // as the reader stores it; empty for a line without "="
    Why why = Why::Unknown;
    std::size_t shownLine = 0; // Repeated: the line whose value the panels show
};

// The general keys the panels and the map show (normalised, as the reader knows them).
const std::vector<std::string_view>& GeneralKeyNames();

// What the Other lines table says of a line, beside its key and value.
std::string OtherLineNote(const OtherLine& line);

// True for a key whose value is a password (and not the switch that asks for one): shown and
// dumped masked.
bool IsSecretKey(std::string_view key);

// Which class lines (counted in file order from 0, as IniDocument counts them) a read put where
// a class panel shows them: in a slot of a team whose class node the tree holds. `model` and
// `tree` are those the read of the same bytes built.
std::vector<bool> ShownClassLines(const ServerModel& model, const ConfigTree& tree,
                                  std::size_t classCount);

// Every line no panel shows, in file order.
std::vector<OtherLine> ListOtherLines(const IniDocument& document,
                                      const std::vector<bool>& shownClasses);
// The same, reading the document's bytes to learn which class lines a panel shows.
std::vector<OtherLine> ListOtherLines(const IniDocument& document);

// The line (from 1) of each entry of the document, in the order of entries().
std::vector<std::size_t> EntryLines(const IniDocument& document);
// The number of lines the file holds (a final line end starts no line).
std::size_t LineCount(std::string_view bytes);

// Where a line added at the end of the file goes: after the last line that holds anything the
// reader could take, so a closing comment block ("; THE END") stays the end of the file. The
// end of the file when no comment or section header follows that line, or no line holds
// anything.
std::size_t EndOfContent(std::string_view bytes);
// `line` (without its line end) added as a line of its own at EndOfContent, with the line end
// of the line before it. At the end of a file whose last line has no line end, that line gets
// one first.
ByteEdit PlanLineAtEnd(std::string_view bytes, std::string_view line);

// The byte changes of the Other lines table's edits; each refuses (empty, with the reason in
// `error`) text that would change what the file holds beyond it.
//
// A key's bytes replaced by `key` (blanks around it dropped; it cannot be empty).
std::optional<ByteEdit> PlanEntryKey(const IniDocument& document, std::size_t entry,
                                     std::string_view key, std::string* error = nullptr);
// A value's bytes replaced by `value` as typed (blanks before it dropped; no quotes added):
// the table shows values as the file holds them, quotes included.
std::optional<ByteEdit> PlanEntryValue(const IniDocument& document, std::size_t entry,
                                       std::string_view value, std::string* error = nullptr);
// A new "key = value" line: after the last line of the same key, else after the last line of
// its kind (a general key after the last general key's line, any other key after the last line
// of a key no panel knows), else at EndOfContent. Indented, spaced around "=" and line-ended
// as the line it follows (the same key keeps that line's spelling).
std::optional<ByteEdit> PlanNewEntry(const IniDocument& document, std::string_view key,
                                     std::string_view value, std::string* error = nullptr);
// Takes out whole lines (numbered from 1), each with its line end; a last line without one
// takes the line end before it. Everything between them stays as it is.
std::optional<ByteEdit> PlanRemoveFileLines(const IniDocument& document,
                                            std::vector<std::size_t> lines,
                                            std::string* error = nullptr);

} // namespace brindle
