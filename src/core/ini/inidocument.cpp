/*
 * Keeps the bytes of an INI text together with an index of its entries, and changes the text
 * through small byte edits. scan turns lines into entries with absolute offsets, and two further
 * lists hold the positions of the class and vehicle entries. The plan methods work out a ByteEdit
 * without changing anything; apply and revert both go through splice, which checks the old bytes,
 * replaces them and repairs the index around the change. Offsets belong to the state an edit was
 * planned on, so plan and apply should follow each other with no other change between them.
 * Entries and both lists stay in ascending file order, which the binary searches in splice rely
 * on.
 */
#include "core/ini/inidocument.h"

#include "core/ini/otherlines.h"

#include <algorithm>
#include <array>

namespace brindle {
namespace {

// `key` is compared with the result of NormaliseKey and so has to be lower-case without blanks;
// `spelling` is used when a line for the key is first added.
struct GeneralKey {
    std::string_view key;
    std::string_view spelling;
};

// The reader's general keys, spelled for a new line like the model's fields.
constexpr std::array<GeneralKey, 18> GeneralKeys = {{
    {"maxplayers", "MaxPlayers"},
    {"listenport", "ListenPort"},
    {"needpassword", "NeedPassword"},
    {"password", "Password"},
    {"adminpassword", "AdminPassword"},
    {"gamename", "GameName"},
    {"gamemode", "GameMode"},
    {"gamemodeversion", "GameModeVersion"},
    {"friendlyfire", "FriendlyFire"},
    {"playerpos", "PlayerPos"},
    {"campos", "CamPos"},
    {"camlook", "CamLook"},
    {"showonradar", "ShowOnRadar"},
    {"reporttomasterserver", "ReportToMasterServer"},
    {"rconport", "RconPort"},
    {"rconmaxusers", "RconMaxUsers"},
    {"teams", "Teams"},
    {"worldbounds", "WorldBounds"},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A CR alone ends a line too, so code that steps over a line end has to test for the CR LF pair
// itself, or it would count two ends.
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The reader turns tabs into blanks before it removes blanks from a key.
std::string NormaliseKey(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    for (char c : text) {
        if (IsBlank(c))
            continue;
        // Lowers ASCII letters only, whatever the locale; other bytes pass unchanged. "Max
        // Players" becomes "maxplayers".
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

// Bytes that would end a value early or start another entry or line.
std::optional<std::string> RefusedValue(std::string_view value) {
    for (char c : value) {
        if (IsLineEnd(c))
            return "a value cannot hold a line end";
        // scan stops a value at each of these: "a;b" would read back as "a", with the rest left in
        // the line as a comment.
        if (c == ';' || c == '[' || c == '=')
            return std::string("a value cannot hold \"") + c + "\": the reader ends it there";
    }
    return std::nullopt;
}

// Callers that do not want the reason pass null.
void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

} // namespace

IniDocument::IniDocument(std::string bytes) : m_bytes(std::move(bytes)) {
    index();
}

// Reads the whole text anew; later changes go through splice, which repairs the index in part. The
// entries have to be complete before the lists are filled, since the lists hold positions in them.
void IniDocument::index() {
    m_entries.clear();
    m_classEntries.clear();
    m_vehicleEntries.clear();
    m_entries = scan(0, m_bytes.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (std::vector<std::size_t>* kind = kindOf(m_entries[i]))
            kind->push_back(i);
}

// Returns the address of the list itself, which index fills through and splice compares to tell
// the two lists apart. A class entry counts even with an empty value, while "vehicle =" followed
// by blanks or a comment belongs to neither list.
std::vector<std::size_t>* IniDocument::kindOf(const DocumentEntry& entry) {
    if (entry.key == "class")
        return &m_classEntries;
    if (entry.key == "vehicle" && entry.valueSpan.size() > 0)
        return &m_vehicleEntries;
    return nullptr;
}

// Makes at most one entry for each line. Spans are offsets into the whole text, not into the
// range, so the entries of a partial scan can go straight into m_entries.
std::vector<DocumentEntry> IniDocument::scan(std::size_t from, std::size_t to) const {
    std::vector<DocumentEntry> entries;
    const std::string& b = m_bytes;
    std::size_t pos = from;
    while (pos < to) {
        const std::size_t lineBegin = pos;
        std::size_t lineEnd = lineBegin;
        while (lineEnd < to && !IsLineEnd(b[lineEnd]))
            ++lineEnd;
        pos = lineEnd;
        // Steps over one line end, taking CR LF as a single one. When the line runs up to `to`
        // there is nothing to step over and the loop ends.
        if (pos < to)
            pos += (b[pos] == '\r' && pos + 1 < to && b[pos + 1] == '\n') ? 2 : 1;

        // Nothing from the first ";" or "[" on counts. A line that begins with "[" gets a cut at
        // its first byte, so no "=" is found and it gives no entry.
        std::size_t cut = lineBegin;
        while (cut < lineEnd && b[cut] != ';' && b[cut] != '[')
            ++cut;
        std::size_t equals = lineBegin;
        while (equals < cut && b[equals] != '=')
            ++equals;
        if (equals == cut)
            continue; // no "=" before the comment: the reader takes nothing from this line
        // In "a = b = c" the first "=" is at 2 and the second at 6, so the value span is 4 to 6,
        // "b" with its trailing blank, and the key span is 0 to 1.
        std::size_t valueEnd = equals + 1;
        while (valueEnd < cut && b[valueEnd] != '=')
            ++valueEnd;
        std::size_t valueBegin = equals + 1;
        while (valueBegin < valueEnd && IsBlank(b[valueBegin]))
            ++valueBegin;
        // For a line such as " = 5" both key offsets end up at the "=": the entry is still
        // recorded, with an empty key.
        std::size_t keyBegin = lineBegin;
        while (keyBegin < equals && IsBlank(b[keyBegin]))
            ++keyBegin;
        std::size_t keyEnd = equals;
        while (keyEnd > keyBegin && IsBlank(b[keyEnd - 1]))
            --keyEnd;

        DocumentEntry entry;
        entry.key = NormaliseKey(std::string_view(b).substr(keyBegin, keyEnd - keyBegin));
        entry.keySpan = {keyBegin, keyEnd};
        entry.valueSpan = {valueBegin, valueEnd};
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string IniDocument::readValue(const DocumentEntry& entry) const {
    // The reader's blank rules, applied to the span alone: it starts at a character that is
    // no blank, so what stands before it cannot change how its blanks collapse.
    std::string value;
    // One byte more than the span, for the blank that may be added at the end.
    value.reserve(entry.valueSpan.size() + 1);
    bool afterBlank = false;
    for (std::size_t i = entry.valueSpan.begin; i < entry.valueSpan.end; ++i) {
        const char c = m_bytes[i];
        if (c == ' ') {
            if (!afterBlank)
                value.push_back(' ');
            afterBlank = true;
        } else {
            // A tab becomes a blank but does not start a run, so a blank after it is kept: "a",
            // tab, blank, "b" reads as "a" and "b" with two blanks between them.
            value.push_back(c == '\t' ? ' ' : c);
            afterBlank = false;
        }
    }
    // The reader ends the whole text with one blank unless it ends with one already.
    if (entry.valueSpan.end == m_bytes.size() && entry.valueSpan.size() > 0 && !afterBlank)
        value.push_back(' ');
    return value;
}

// Expects a normalised key; "MaxPlayers" itself finds nothing. Also serves as the test for whether
// a key is general.
std::string_view IniDocument::generalKeySpelling(std::string_view normalisedKey) {
    for (const GeneralKey& k : GeneralKeys)
        if (k.key == normalisedKey)
            return k.spelling;
    return {};
}

// Searches from the back because the last occurrence is the one that counts. Any key matches here,
// so the callers first make sure that it is a general one.
std::optional<std::size_t> IniDocument::lastGeneral(const std::string& key) const {
    for (std::size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i].key == key)
            return i;
    return std::nullopt;
}

std::optional<std::string> IniDocument::general(std::string_view key) const {
    const std::string normalised = NormaliseKey(key);
    // Without this test "class" or "vehicle" would give its last line as if it were a general
    // value.
    if (generalKeySpelling(normalised).empty())
        return std::nullopt;
    if (std::optional<std::size_t> at = lastGeneral(normalised))
        return readValue(m_entries[*at]);
    return std::nullopt;
}

// Two steps: n picks a place in the class list, and that place holds the position in m_entries.
std::optional<std::string> IniDocument::classLine(std::size_t n) const {
    if (n >= m_classEntries.size())
        return std::nullopt;
    return readValue(m_entries[m_classEntries[n]]);
}

// Here n skips vehicle entries without a value: with an empty one between two filled ones, n = 1
// is the second filled one.
std::optional<std::string> IniDocument::vehicleLine(std::size_t n) const {
    if (n >= m_vehicleEntries.size())
        return std::nullopt;
    return readValue(m_entries[m_vehicleEntries[n]]);
}

std::string IniDocument::lineEndStyle() const {
    // The line end the new line will stand beside; a file with none gets the reader's own.
    for (std::size_t i = m_bytes.size(); i-- > 0;) {
        if (m_bytes[i] == '\n')
            return i > 0 && m_bytes[i - 1] == '\r' ? "\r\n" : "\n";
        // This CR stands alone; one followed by LF would have been met at its LF first.
        if (m_bytes[i] == '\r')
            return "\r";
    }
    return "\r\n";
}

// Keeps the quoting of the value it replaces: over an old "abc" in quotes, xy is written in quotes
// too. A new value that holds a quote itself is written as given, so that quotes are not doubled.
std::string IniDocument::valueBytesFor(const DocumentEntry& entry, std::string_view value) const {
    std::string_view old =
        std::string_view(m_bytes).substr(entry.valueSpan.begin, entry.valueSpan.size());
    // The span includes trailing blanks, which would hide the closing quote from the test below.
    while (!old.empty() && IsBlank(old.back()))
        old.remove_suffix(1);
    const bool quoted = old.size() >= 2 && old.front() == '"' && old.back() == '"';
    if (!quoted || value.find('"') != std::string_view::npos)
        return std::string(value);
    // Blanks after the text stay outside the quotes, where they stood.
    std::size_t textEnd = value.size();
    while (textEnd > 0 && IsBlank(value[textEnd - 1]))
        --textEnd;
    std::string bytes = "\"";
    bytes.append(value.substr(0, textEnd));
    bytes.push_back('"');
    bytes.append(value.substr(textEnd));
    return bytes;
}

// An empty value is accepted here, since an empty general entry stays an entry; an empty vehicle
// line would not count as a vehicle.
std::optional<ByteEdit> IniDocument::planGeneral(std::string_view key, std::string_view value,
                                                 std::string* error) const {
    const std::string normalised = NormaliseKey(key);
    const std::string_view spelling = generalKeySpelling(normalised);
    if (spelling.empty()) {
        SetError(error, "\"" + std::string(key) + "\" is not a general key");
        return std::nullopt;
    }
    if (std::optional<std::string> refused = RefusedValue(value)) {
        SetError(error, *refused);
        return std::nullopt;
    }
    // An earlier occurrence has no effect on the value the reader ends with, so the last one is
    // the one to change.
    if (std::optional<std::size_t> at = lastGeneral(normalised)) {
        return planValue(m_entries[*at], value);
    }
    return PlanLineAtEnd(m_bytes, std::string(spelling) + " = " + std::string(value));
}

// n counts from 0 while the message counts from 1. An empty line is allowed, because an empty
// class entry keeps its place in the list and later numbers do not shift.
std::optional<ByteEdit> IniDocument::planClassLine(std::size_t n, std::string_view line,
                                                   std::string* error) const {
    if (n >= m_classEntries.size()) {
        SetError(error, "there is no class line " + std::to_string(n + 1));
        return std::nullopt;
    }
    if (std::optional<std::string> refused = RefusedValue(line)) {
        SetError(error, *refused);
        return std::nullopt;
    }
    return planValue(m_entries[m_classEntries[n]], line);
}

// Blanks and tabs alone are refused like an empty text: scan skips both when it looks for the
// start of a value, which would leave a span of size 0.
std::optional<ByteEdit> IniDocument::planVehicleLine(std::size_t n, std::string_view line,
                                                     std::string* error) const {
    if (n >= m_vehicleEntries.size()) {
        SetError(error, "there is no vehicle line " + std::to_string(n + 1));
        return std::nullopt;
    }
    if (std::optional<std::string> refused = RefusedValue(line)) {
        SetError(error, *refused);
        return std::nullopt;
    }
    // An empty value would take the line out of the vehicles and renumber the rest.
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
        SetError(error, "a vehicle line cannot be empty");
        return std::nullopt;
    }
    return planValue(m_entries[m_vehicleEntries[n]], line);
}

ByteEdit IniDocument::planValue(const DocumentEntry& entry, std::string_view value) const {
    // The blanks between a value and its inline comment are the file's layout, not the value:
    // they stay, and the new value's own trailing blanks are not added to them.
    std::size_t textEnd = entry.valueSpan.end;
    const bool commentFollows =
        textEnd < m_bytes.size() && (m_bytes[textEnd] == ';' || m_bytes[textEnd] == '[');
    // With "Teams = 2  ; x" and the new value "5 ", textEnd moves back over the two blanks, so "2"
    // is replaced by "5" and the line becomes "Teams = 5  ; x".
    while (commentFollows && textEnd > entry.valueSpan.begin && IsBlank(m_bytes[textEnd - 1]))
        --textEnd;
    // Trimmed only where blanks were left in place above; elsewhere the trailing blanks of the new
    // value are part of it and are written.
    if (textEnd < entry.valueSpan.end)
        while (!value.empty() && IsBlank(value.back()))
            value.remove_suffix(1);
    // `before` is copied from the present bytes, so that splice can check it when the edit is
    // applied.
    return ByteEdit{entry.valueSpan.begin,
                    m_bytes.substr(entry.valueSpan.begin, textEnd - entry.valueSpan.begin),
                    valueBytesFor(entry, value)};
}

// An entry knows its key and value spans alone, so the search widens them to take in the
// indentation and any inline comment.
ByteSpan IniDocument::lineOf(const DocumentEntry& entry) const {
    std::size_t begin = entry.keySpan.begin;
    while (begin > 0 && !IsLineEnd(m_bytes[begin - 1]))
        --begin;
    std::size_t end = entry.valueSpan.end;
    while (end < m_bytes.size() && !IsLineEnd(m_bytes[end]))
        ++end;
    // At the end of the text there is no line end to include and `end` stays at the size, which
    // planNewLine and planRemoveLines treat as a case of its own.
    if (end < m_bytes.size())
        end +=
            (m_bytes[end] == '\r' && end + 1 < m_bytes.size() && m_bytes[end + 1] == '\n') ? 2 : 1;
    return {begin, end};
}

// With `after` given, indentation, key and "=" are copied from that line and `key` is not used, so
// the entry passed should have the key that is wanted. `key` serves the line added at the end.
std::optional<ByteEdit> IniDocument::planNewLine(std::string_view key, std::string_view value,
                                                 std::optional<std::size_t> after,
                                                 std::string* error) const {
    if (std::optional<std::string> refused = RefusedValue(value)) {
        SetError(error, *refused);
        return std::nullopt;
    }
    if (value.find_first_not_of(" \t") == std::string_view::npos) {
        SetError(error, "a new line needs a value");
        return std::nullopt;
    }
    if (after && *after >= m_entries.size()) {
        SetError(error, "there is no entry " + std::to_string(*after + 1));
        return std::nullopt;
    }
    if (!after)
        return PlanLineAtEnd(m_bytes, std::string(key) + " = " + std::string(value));
    const DocumentEntry& entry = m_entries[*after];
    // After "  class = 1 ; old" the prefix is "  class = ". It stops where the value starts, so
    // the inline comment is not copied.
    const ByteSpan line = lineOf(entry);
    const std::string_view prefix =
        std::string_view(m_bytes).substr(line.begin, entry.valueSpan.begin - line.begin);
    // Takes off this line's own end and no more, since the line holds at least an "=" where the
    // loop stops.
    std::size_t textEnd = line.end;
    while (textEnd > line.begin && IsLineEnd(m_bytes[textEnd - 1]))
        --textEnd;
    // `before` stays empty: the edit inserts at the first byte after the line and removes nothing.
    ByteEdit edit{line.end, {}, {}};
    // The line end has to come first here, or the new text would run on from the last line. After
    // "class = 1" in a text without any line end, the value 2 inserts CR LF and "class = 2".
    if (textEnd == line.end) { // the last line, without a line end
        edit.after = lineEndStyle();
        edit.after.append(prefix);
        edit.after.append(value);
    } else {
        edit.after.append(prefix);
        edit.after.append(value);
        // Copies the line end of the line before, so a text with mixed line ends keeps its local
        // style.
        edit.after.append(m_bytes, textEnd, line.end - textEnd);
    }
    return edit;
}

std::optional<ByteEdit> IniDocument::planRemoveLines(std::vector<std::size_t> entries,
                                                     std::string* error) const {
    // The cuts below are built from front to back and need ascending entries, each named once.
    // After sorting, checking the last index covers all of them.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    if (entries.empty() || entries.back() >= m_entries.size()) {
        SetError(error, "there is no such line");
        return std::nullopt;
    }
    std::vector<ByteSpan> cuts;
    for (std::size_t e : entries) {
        ByteSpan line = lineOf(m_entries[e]);
        const bool hasLineEnd = line.end > line.begin && IsLineEnd(m_bytes[line.end - 1]);
        if (!hasLineEnd && line.begin > 0) // the file then ends where the line before ends
            line.begin -= (line.begin >= 2 && m_bytes[line.begin - 2] == '\r' &&
                           m_bytes[line.begin - 1] == '\n')
                              ? 2
                              : 1;
        // Neighbouring lines touch, and a last line that took the line end before it overlaps the
        // cut before. In "a=1", LF, "b=2" the cuts are 0 to 4 and 3 to 7, which join to 0 to 7;
        // left apart, the gap between them would come out negative.
        if (!cuts.empty() && line.begin <= cuts.back().end)
            cuts.back().end = std::max(cuts.back().end, line.end);
        else
            cuts.push_back(line);
    }
    // One edit spans from the first cut to the last, so a single revert brings all the lines back.
    // With three lines of four bytes and the first and third removed, `before` is all twelve bytes
    // and `after` the middle four.
    ByteEdit edit{cuts.front().begin,
                  m_bytes.substr(cuts.front().begin, cuts.back().end - cuts.front().begin),
                  {}};
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        edit.after.append(m_bytes, cuts[i].end, cuts[i + 1].begin - cuts[i].end);
    return edit;
}

// Planned and applied on the same state, so the old bytes match. `error` is set by the planning
// step alone.
bool IniDocument::setGeneral(std::string_view key, std::string_view value, std::string* error) {
    std::optional<ByteEdit> edit = planGeneral(key, value, error);
    return edit && apply(*edit);
}

bool IniDocument::setClassLine(std::size_t n, std::string_view line, std::string* error) {
    std::optional<ByteEdit> edit = planClassLine(n, line, error);
    return edit && apply(*edit);
}

bool IniDocument::setVehicleLine(std::size_t n, std::string_view line, std::string* error) {
    std::optional<ByteEdit> edit = planVehicleLine(n, line, error);
    return edit && apply(*edit);
}

bool IniDocument::apply(const ByteEdit& edit) {
    return splice(edit.offset, edit.before, edit.after);
}

// The offset holds for the state right after the edit, so several edits have to be taken back
// newest first.
bool IniDocument::revert(const ByteEdit& edit) {
    return splice(edit.offset, edit.after, edit.before);
}

bool IniDocument::splice(std::size_t offset, std::string_view removed, std::string_view inserted) {
    // The offset is tested first; otherwise the unsigned subtraction could wrap and let a bad
    // range through.
    if (offset > m_bytes.size() || m_bytes.size() - offset < removed.size() ||
        std::string_view(m_bytes).substr(offset, removed.size()) != removed)
        return false;
    // An entry lies within one run of bytes between line ends, so only the runs the change
    // touches are read again; the entries after them move by the change in size. An edit thus
    // costs its lines and what follows them, never the whole file.
    std::size_t from = offset;
    while (from > 0 && !IsLineEnd(m_bytes[from - 1]))
        --from;
    // When the removed text ends with a line end, this runs on through the following line, which
    // may now join what stands before the change and has to be read again.
    std::size_t to = offset + removed.size();
    while (to < m_bytes.size() && !IsLineEnd(m_bytes[to]))
        ++to;
    m_bytes.replace(offset, removed.size(), inserted);
    // `to` is at least removed.size(), so this cannot go below zero.
    const std::size_t newTo = to + inserted.size() - removed.size();

    const auto byStart = [](const DocumentEntry& e, std::size_t o) { return e.keySpan.begin < o; };
    // `first` up to `last` are the old entries in the lines touched; those from `last` on stay and
    // are only moved. Both are found by key start, which rises from entry to entry.
    const auto first = static_cast<std::size_t>(
        std::lower_bound(m_entries.begin(), m_entries.end(), from, byStart) - m_entries.begin());
    const auto last = static_cast<std::size_t>(
        std::lower_bound(m_entries.begin() + static_cast<std::ptrdiff_t>(first), m_entries.end(),
                         to + 1, byStart) -
        m_entries.begin());
    // Runs after the replacement, on the new bytes with the new end; `from` lies before the change
    // and is still right.
    std::vector<DocumentEntry> fresh = scan(from, newTo);
    const std::size_t added = fresh.size();
    const std::size_t gone = last - first;

    // Has to come before entries are inserted or erased, while `last` still marks the first entry
    // behind the change.
    for (std::size_t i = last; i < m_entries.size(); ++i)
        for (ByteSpan* span : {&m_entries[i].keySpan, &m_entries[i].valueSpan}) {
            span->begin = span->begin + inserted.size() - removed.size();
            span->end = span->end + inserted.size() - removed.size();
        }
    const auto at = m_entries.begin() + static_cast<std::ptrdiff_t>(first);
    // Overwrites the old entries in place and then adds or drops the difference. When a value
    // changes and the number of entries stays the same, the later entries keep their positions.
    if (added >= gone) {
        std::move(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(gone), at);
        m_entries.insert(at + static_cast<std::ptrdiff_t>(gone),
                         std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(gone)),
                         std::make_move_iterator(fresh.end()));
    } else {
        std::move(fresh.begin(), fresh.end(), at);
        m_entries.erase(at + static_cast<std::ptrdiff_t>(added),
                        at + static_cast<std::ptrdiff_t>(gone));
    }

    // The class and vehicle lists: those of the lines read again are found anew, later ones
    // move by the change in the number of entries.
    for (std::vector<std::size_t>* list : {&m_classEntries, &m_vehicleEntries}) {
        // The lists still hold the old positions here, so they are searched with the old `first`
        // and `last`.
        const auto lo = std::lower_bound(list->begin(), list->end(), first);
        const auto hi = std::lower_bound(lo, list->end(), last);
        // Done before the erase below, which would invalidate `hi`. These positions are at least
        // `last`, so subtracting `gone` cannot wrap.
        for (auto later = hi; later != list->end(); ++later)
            *later = *later - gone + added;
        // Inserting "class=2" as a line between "class=1" and "teams=0" reads the teams line
        // again: gone is 1, added is 2, and the class list grows from 0 to 0, 1.
        std::vector<std::size_t> found;
        for (std::size_t i = first; i < first + added; ++i)
            if (kindOf(m_entries[i]) == list)
                found.push_back(i);
        // erase returns the place where the old positions stood; putting the new ones there, in
        // ascending order, keeps the list sorted for the next search.
        const auto put = list->erase(lo, hi);
        list->insert(put, found.begin(), found.end());
    }
    return true;
}

} // namespace brindle
