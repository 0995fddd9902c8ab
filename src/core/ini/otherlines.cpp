/*
 * Finds the lines of a server INI that no panel shows, and plans the byte edits that add, change
 * or remove lines in it. The listing reads the document once more through ParseINIText into a
 * throwaway model and tree to learn which class lines get a node, then walks file lines and
 * document entries side by side. The planners apply nothing: they return an edit against the bytes
 * they were given, so it must be applied before those bytes change. A refused request gives an
 * empty result and, if asked for, a reason. Entries are counted from 0, file lines from 1.
 */
#include "core/ini/otherlines.h"

#include "core/ini/generalcontrols.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <algorithm>

namespace brindle {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A line of the file as the reader splits it: its text, then its line end (if any).
struct FileLine {
    // Offsets into the split bytes, with begin <= textEnd <= end. The last two are equal just on a
    // last line that has no line end, which PlanNewEntry and PlanRemoveFileLines test for.
    std::size_t begin = 0;
    std::size_t textEnd = 0;
    std::size_t end = 0;
};

// "a\r\nb" gives the lines {0,1,3} and {3,4,4}. A final line end starts no further line, so "a\n"
// is one line and empty bytes are none.
std::vector<FileLine> SplitFileLines(std::string_view b) {
    std::vector<FileLine> lines;
    std::size_t pos = 0;
    while (pos < b.size()) {
        FileLine line;
        line.begin = pos;
        while (pos < b.size() && !IsLineEnd(b[pos]))
            ++pos;
        line.textEnd = pos;
        if (pos < b.size())
            pos += (b[pos] == '\r' && pos + 1 < b.size() && b[pos + 1] == '\n') ? 2 : 1;
        line.end = pos;
        lines.push_back(line);
    }
    return lines;
}

// The text the reader looks at: what stands before the first ";" or "[".
std::string_view ReadPart(std::string_view b, const FileLine& line) {
    std::size_t cut = line.begin;
    while (cut < line.textEnd && b[cut] != ';' && b[cut] != '[')
        ++cut;
    return b.substr(line.begin, cut - line.begin);
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool HoldsText(std::string_view text) {
    return !TrimBlanks(text).empty();
}

// Blanks go from inside the key too, so "Max Players" becomes "maxplayers". Just A to Z are
// lowered and other bytes pass unchanged, whatever the locale. PlanNewEntry compares the result
// with the keys of the entries, so the two forms must stay alike.
std::string Normalise(std::string_view text) {
    std::string key;
    for (char c : text)
        if (!IsBlank(c))
            key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return key;
}

bool IsGeneral(std::string_view normalisedKey) {
    return !IniDocument::generalKeySpelling(normalisedKey).empty();
}

// A key of its own kind: none of the panels' keys.
bool IsUnknownKey(std::string_view normalisedKey) {
    return !IsGeneral(normalisedKey) && normalisedKey != "class" && normalisedKey != "vehicle";
}

// Bytes that would end the text early or start another entry or line.
std::optional<std::string> Refused(std::string_view text, const char* what) {
    for (char c : text) {
        if (IsLineEnd(c))
            return std::string(what) + " cannot hold a line end";
        // SplitIniEntries cuts a line at the first ";" or "[" and a value at the second "=": "x =
        // a=b" would read back as "a".
        if (c == ';' || c == '[' || c == '=')
            return std::string(what) + " cannot hold \"" + c + "\": the reader ends it there";
    }
    return std::nullopt;
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// The line end of the file's last line that has one; a file with none gets the reader's own.
std::string FileLineEnd(std::string_view b) {
    // The test lowers i before the body runs, so the body sees size - 1 down to 0 and never a
    // wrapped index. In a file of mixed ends the last one decides: "a\r\nb\n" gives "\n".
    for (std::size_t i = b.size(); i-- > 0;) {
        if (b[i] == '\n')
            return i > 0 && b[i - 1] == '\r' ? "\r\n" : "\n";
        if (b[i] == '\r')
            return "\r";
    }
    return "\r\n";
}

// The line end that ends right before `offset` (the start of a line after the first).
std::string LineEndBefore(std::string_view b, std::size_t offset) {
    // The pair is tested first; the single-byte test below would match its "\n" and lose the "\r".
    if (offset >= 2 && b[offset - 2] == '\r' && b[offset - 1] == '\n')
        return "\r\n";
    if (offset >= 1 && IsLineEnd(b[offset - 1]))
        return std::string(1, b[offset - 1]);
    return FileLineEnd(b);
}

// Walks outward from `offset`, which must lie in the text of a line and not between the two bytes
// of a CR LF. This finds one line without splitting the whole file.
FileLine LineAt(std::string_view b, std::size_t offset) {
    FileLine line;
    line.begin = offset;
    while (line.begin > 0 && !IsLineEnd(b[line.begin - 1]))
        --line.begin;
    line.textEnd = offset;
    while (line.textEnd < b.size() && !IsLineEnd(b[line.textEnd]))
        ++line.textEnd;
    line.end = line.textEnd;
    if (line.end < b.size())
        line.end +=
            (b[line.end] == '\r' && line.end + 1 < b.size() && b[line.end + 1] == '\n') ? 2 : 1;
    return line;
}

} // namespace

// Built on the first call and shared from then on. ListOtherLines uses the places in this list as
// indices, so the order must not change between calls.
const std::vector<std::string_view>& GeneralKeyNames() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all = PanelGeneralKeys();
        all.push_back("worldbounds"); // the map's
        return all;
    }();
    return keys;
}

std::string OtherLineNote(const OtherLine& line) {
    switch (line.why) {
    case OtherLine::Why::Unknown:
        return "No panel shows this key";
    case OtherLine::Why::Repeated:
        return "Set again on line " + std::to_string(line.shownLine) + ": the panels show that one";
    case OtherLine::Why::EmptyVehicle:
        return "A vehicle line without a value adds no vehicle";
    case OtherLine::Why::ClassNotShown:
        return "No team shows this class line";
    case OtherLine::Why::NotRead:
        return "Not read by Brindle's reader: no \"=\" before a comment";
    }
    return {};
}

// Takes the key as the file spells it: "Admin Password" becomes "adminpassword" and matches. The
// match is on part of the key, so an unknown key that merely contains "pass" or "pwd" counts as
// secret as well.
bool IsSecretKey(std::string_view key) {
    const std::string normalised = Normalise(key);
    // The switch that asks for a password is no secret; every other key about one is.
    return normalised != "needpassword" && (normalised.find("pass") != std::string::npos ||
                                            normalised.find("pwd") != std::string::npos);
}

// A class line loses its slot when its team comes back in a later run, since PlaceClasses starts
// again at slot 0. With class lines for teams 0, 1, 0 the third takes the slot of the first, so
// the first stays false here.
std::vector<bool> ShownClassLines(const ServerModel& model, const ConfigTree& tree,
                                  std::size_t classCount) {
    std::vector<bool> shown(classCount, false);
    for (int team = 0; team < TeamCount; ++team)
        for (int slot = 0; slot < SlotsPerTeam; ++slot) {
            const std::int32_t source =
                model.ClassSource[static_cast<std::size_t>(team)][static_cast<std::size_t>(slot)];
            if (source < 0 || static_cast<std::size_t>(source) >= classCount)
                continue;
            // A placed line can still lack a node, as when its team lies past the last one shown,
            // so the tree has the final word. Slots fill from 0 without gaps, which lets the slot
            // number stand in the node's key.
            if (tree.positionOf("class" + std::to_string(slot) + IndexToLetter(team)) > 0)
                shown[static_cast<std::size_t>(source)] = true;
        }
    return shown;
}

std::vector<OtherLine> ListOtherLines(const IniDocument& document) {
    ServerModel model;
    ConfigTree tree;
    // The read sets the text of node 1 and truncates the tree to its fixed nodes, so these must be
    // there first.
    AddFixedNodes(tree);
    RecordingHost quiet;
    ParseINIText({}, document.bytes(), model, tree, quiet);
    return ListOtherLines(document, ShownClassLines(model, tree, document.classCount()));
}

// `shownClasses` goes by class line in file order; a class line past its end counts as not shown.
// A caller that already has a read model and tree can pass the result of ShownClassLines and spare
// the second read.
std::vector<OtherLine> ListOtherLines(const IniDocument& document,
                                      const std::vector<bool>& shownClasses) {
    const std::string_view b = document.bytes();
    const std::vector<DocumentEntry>& entries = document.entries();
    const std::vector<std::size_t> entryLines = EntryLines(document);
    // Each entry's general key (its place in GeneralKeyNames, or none), and the occurrence of
    // each general key the reader ends with.
    const std::vector<std::string_view>& generalKeys = GeneralKeyNames();
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::vector<std::size_t> general(entries.size(), None);
    std::vector<std::size_t> lastGeneral(generalKeys.size(), None);
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t k = 0; k < generalKeys.size(); ++k)
            if (entries[i].key == generalKeys[k]) {
                general[i] = k;
                lastGeneral[k] = i;
                break;
            }

    std::vector<OtherLine> others;
    auto list = [&](std::size_t line, std::size_t at, OtherLine::Why why, std::size_t shownLine) {
        const DocumentEntry& entry = entries[at];
        OtherLine other;
        other.line = line;
        other.entry = at;
        // The spelling in the file, not the normalised entry.key used for comparing.
        other.key = std::string(b.substr(entry.keySpan.begin, entry.keySpan.size()));
        other.value = document.readValue(entry);
        other.why = why;
        other.shownLine = shownLine;
        others.push_back(std::move(other));
    };
    std::size_t next = 0;      // the next entry, in line order
    std::size_t classLine = 0; // class lines met so far
    const std::vector<FileLine> lines = SplitFileLines(b);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // One cursor is enough because entries come in file order, at most one to a line.
        // EntryLines must count lines just as SplitFileLines does: an entry whose number were
        // passed over would hold `next` back, and the lines after it would be listed as not read.
        if (next < entries.size() && entryLines[next] == l + 1) {
            const std::size_t at = next++;
            const DocumentEntry& entry = entries[at];
            if (general[at] != None) {
                const std::size_t last = lastGeneral[general[at]];
                if (last != at)
                    list(l + 1, at, OtherLine::Why::Repeated, entryLines[last]);
            } else if (entry.key == "class") {
                const bool shown = classLine < shownClasses.size() && shownClasses[classLine];
                // Counted for shown and hidden class lines alike, or the index into shownClasses
                // would drift.
                ++classLine;
                if (!shown)
                    list(l + 1, at, OtherLine::Why::ClassNotShown, 0);
            } else if (entry.key == "vehicle") {
                if (entry.valueSpan.size() == 0)
                    list(l + 1, at, OtherLine::Why::EmptyVehicle, 0);
            } else {
                list(l + 1, at, OtherLine::Why::Unknown, 0);
            }
            continue;
        }
        const std::string_view text = TrimBlanks(ReadPart(b, lines[l]));
        if (text.empty())
            continue; // a blank line, a comment or a section header: layout
        // No entry belongs to this line, so its whole text before a comment becomes the key:
        // "hello ; note" is listed as "hello". The value and entry number keep their defaults.
        OtherLine other;
        other.line = l + 1;
        other.key = std::string(text);
        other.why = OtherLine::Why::NotRead;
        others.push_back(std::move(other));
    }
    return others;
}

std::vector<std::size_t> EntryLines(const IniDocument& document) {
    const std::string_view b = document.bytes();
    std::vector<std::size_t> result;
    result.reserve(document.entries().size());
    std::size_t line = 1;
    std::size_t pos = 0;
    for (const DocumentEntry& entry : document.entries()) {
        for (; pos < entry.keySpan.begin; ++pos)
            if (b[pos] == '\n' || (b[pos] == '\r' && (pos + 1 >= b.size() || b[pos + 1] != '\n')))
                ++line;
        result.push_back(line);
    }
    return result;
}

// `line` comes without a line end. If the file's last line is unfinished, the edit finishes it
// first: adding "b = 2" to "a=1" inserts "\r\nb = 2\r\n".
ByteEdit PlanLineAtEnd(std::string_view bytes, std::string_view line) {
    const std::size_t at = EndOfContent(bytes);
    ByteEdit edit{at, {}, {}};
    const std::string lineEnd = at < bytes.size() ? LineEndBefore(bytes, at) : FileLineEnd(bytes);
    if (at == bytes.size() && !bytes.empty() && !IsLineEnd(bytes.back()))
        edit.after = lineEnd;
    edit.after.append(line);
    edit.after.append(lineEnd);
    return edit;
}

std::size_t LineCount(std::string_view bytes) {
    return SplitFileLines(bytes).size();
}

// Gives the place after the last line with text the reader looks at, so that closing comments or
// section headers stay last. "a=1\n\n; end\n" gives 4, right after the first line; "a=1\n\n" has
// just blank lines behind it and gives its size, 5. A file without such text also gives its size.
std::size_t EndOfContent(std::string_view bytes) {
    const std::vector<FileLine> lines = SplitFileLines(bytes);
    std::size_t lastContent = lines.size();
    for (std::size_t l = lines.size(); l-- > 0;)
        if (HoldsText(ReadPart(bytes, lines[l]))) {
            lastContent = l;
            break;
        }
    if (lastContent == lines.size())
        return bytes.size();
    for (std::size_t l = lastContent + 1; l < lines.size(); ++l) {
        const FileLine& line = lines[l];
        if (HoldsText(bytes.substr(line.begin, line.textEnd - line.begin)))
            return lines[lastContent + 1].begin;
    }
    return bytes.size();
}

namespace {

// Why a key cannot be written as it is, or nothing when it can.
std::optional<std::string> KeyRefusal(std::string_view key) {
    // Callers trim the key first, so one made of blanks alone is refused here too.
    if (key.empty())
        return "a key cannot be empty";
    return Refused(key, "a key");
}

} // namespace

// Replaces the key's own bytes alone, so indentation, the spacing around "=", the value and a
// comment stay. The new key is written with the caller's capitals and inner blanks.
std::optional<ByteEdit> PlanEntryKey(const IniDocument& document, std::size_t entry,
                                     std::string_view key, std::string* error) {
    if (entry >= document.entries().size()) {
        SetError(error, "there is no entry " + std::to_string(entry + 1));
        return std::nullopt;
    }
    key = TrimBlanks(key);
    if (std::optional<std::string> refused = KeyRefusal(key)) {
        SetError(error, *refused);
        return std::nullopt;
    }
    const ByteSpan span = document.entries()[entry].keySpan;
    return ByteEdit{span.begin, document.bytes().substr(span.begin, span.size()), std::string(key)};
}

std::optional<ByteEdit> PlanEntryValue(const IniDocument& document, std::size_t entry,
                                       std::string_view value, std::string* error) {
    if (entry >= document.entries().size()) {
        SetError(error, "there is no entry " + std::to_string(entry + 1));
        return std::nullopt;
    }
    // The reader drops leading blanks, so they would not come back. Unlike a key, a value may end
    // up empty.
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    if (std::optional<std::string> refused = Refused(value, "a value")) {
        SetError(error, *refused);
        return std::nullopt;
    }
    const std::string& b = document.bytes();
    const ByteSpan span = document.entries()[entry].valueSpan;
    // The blanks between a value and its inline comment are layout: they stay, and the new
    // value's own trailing blanks are not added to them.
    std::size_t textEnd = span.end;
    // With "name = abc  ; note" the span runs up to the ";". Stepping back over the two blanks
    // leaves "abc" to replace, so the new value "xyz " gives "name = xyz  ; note".
    const bool commentFollows = textEnd < b.size() && (b[textEnd] == ';' || b[textEnd] == '[');
    while (commentFollows && textEnd > span.begin && IsBlank(b[textEnd - 1]))
        --textEnd;
    if (textEnd < span.end)
        while (!value.empty() && IsBlank(value.back()))
            value.remove_suffix(1);
    return ByteEdit{span.begin, b.substr(span.begin, textEnd - span.begin), std::string(value)};
}

// The new line goes after the last entry with the same key, else after the last of its kind,
// general or unknown. A first class or vehicle line has no such neighbour and goes to the end of
// the content. Added after the last one, a repeated general key is the one the reader ends with.
std::optional<ByteEdit> PlanNewEntry(const IniDocument& document, std::string_view key,
                                     std::string_view value, std::string* error) {
    key = TrimBlanks(key);
    if (std::optional<std::string> refused = KeyRefusal(key)) {
        SetError(error, *refused);
        return std::nullopt;
    }
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    if (std::optional<std::string> refused = Refused(value, "a value")) {
        SetError(error, *refused);
        return std::nullopt;
    }
    const std::string normalised = Normalise(key);
    const std::vector<DocumentEntry>& entries = document.entries();
    auto lastWhere = [&entries](auto&& take) -> std::optional<std::size_t> {
        for (std::size_t i = entries.size(); i-- > 0;)
            if (take(entries[i].key))
                return i;
        return std::nullopt;
    };
    std::optional<std::size_t> after =
        lastWhere([&](const std::string& k) { return k == normalised; });
    const bool sameKey = after.has_value();
    if (!after && IsGeneral(normalised))
        after = lastWhere([](const std::string& k) { return IsGeneral(k); });
    else if (!after && IsUnknownKey(normalised))
        after = lastWhere([](const std::string& k) { return IsUnknownKey(k); });

    const std::string& b = document.bytes();
    if (!after)
        return PlanLineAtEnd(b, std::string(key) + " = " + std::string(value));
    const DocumentEntry& neighbour = entries[*after];
    const FileLine line = LineAt(b, neighbour.keySpan.begin);
    // The neighbour's indentation, spelling of a shared key and spacing are copied, but not its
    // comment. After "  Foo=1", a new key Bar with value 2 becomes "  Bar=2".
    std::string text = b.substr(line.begin, neighbour.keySpan.begin - line.begin);
    text.append(sameKey ? b.substr(neighbour.keySpan.begin, neighbour.keySpan.size())
                        : std::string(key));
    // The spacing around "=" as the neighbour has it; one without a key or a value has none
    // to copy.
    text.append(
        neighbour.keySpan.size() > 0 && neighbour.valueSpan.size() > 0
            ? b.substr(neighbour.keySpan.end, neighbour.valueSpan.begin - neighbour.keySpan.end)
            : std::string(" = "));
    text.append(value);
    ByteEdit edit{line.end, {}, {}};
    if (line.textEnd == line.end) { // the last line, without a line end: the new one is last
        edit.after = FileLineEnd(b);
        edit.after.append(text);
    } else {
        edit.after = std::move(text);
        edit.after.append(b, line.textEnd, line.end - line.textEnd);
    }
    return edit;
}

// `lines` may come in any order and with repeats. One bad number refuses the whole request, so no
// partial removal is planned.
std::optional<ByteEdit> PlanRemoveFileLines(const IniDocument& document,
                                            std::vector<std::size_t> lines, std::string* error) {
    const std::string& b = document.bytes();
    const std::vector<FileLine> fileLines = SplitFileLines(b);
    // Once sorted, the first and last numbers stand for all in the range check, and the cuts below
    // come out in file order.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (lines.empty() || lines.front() == 0 || lines.back() > fileLines.size()) {
        SetError(error, "there is no such line");
        return std::nullopt;
    }
    std::vector<ByteSpan> cuts;
    for (std::size_t number : lines) {
        const FileLine& line = fileLines[number - 1];
        ByteSpan cut{line.begin, line.end};
        if (line.textEnd == line.end &&
            cut.begin > 0) // the file then ends where the one before does
            cut.begin -=
                (cut.begin >= 2 && b[cut.begin - 2] == '\r' && b[cut.begin - 1] == '\n') ? 2 : 1;
        // The cut of an unfinished last line reaches back over the line end before it and can
        // overlap the previous cut. Removing both lines of "a\nb" gives {0,2} and {1,3}, joined
        // into {0,3}; without the join the kept text between cuts would get a negative length.
        if (!cuts.empty() && cut.begin <= cuts.back().end)
            cuts.back().end = std::max(cuts.back().end, cut.end);
        else
            cuts.push_back(cut);
    }
    ByteEdit edit{
        cuts.front().begin, b.substr(cuts.front().begin, cuts.back().end - cuts.front().begin), {}};
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        edit.after.append(b, cuts[i].end, cuts[i + 1].begin - cuts[i].end);
    return edit;
}

} // namespace brindle
