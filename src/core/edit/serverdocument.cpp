/*
 * Turns a requested change to an open INI file into one byte span replacement, applies it as an
 * undoable step and tells observers what kind of change it was. Setters and line methods check
 * their input, get a planned ByteEdit from the document or a planner, and pass it to push,
 * directly or through pushLines or pushEntries. There guardServer may refuse it before the history
 * applies it to m_ini. Undo and redo walk the same history and tell the change through the same
 * changeOf mapping. Opening, closing and a successful save mark the history clean, and push
 * refuses edits while no file is open.
 */
#include "core/edit/serverdocument.h"

#include "core/ini/otherlines.h"
#include "core/ini/servercheck.h"
#include "core/ini/servermodel.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <array>

namespace brindle {

namespace {

// The order is the order of the tokens on a class line: ClassFieldByName returns the index as the
// position, and setClassField takes its upper bound from the size.
constexpr std::array<std::string_view, 12> ClassFieldNames = {
    "team",    "model", "x",       "y",     "z",       "angle",
    "weapon1", "ammo1", "weapon2", "ammo2", "weapon3", "ammo3"};

// Also in token order, and VehiclePad counts on colour1 standing at index 5.
constexpr std::array<std::string_view, 7> VehicleFieldNames = {"model", "x",       "y",      "z",
                                                               "angle", "colour1", "colour2"};

// The one span where two byte strings differ.
ByteEdit Difference(const std::string& before, const std::string& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail stops where the head ended, so no byte is counted twice. From "aa" to "aaa" the
    // head is 2 and the tail stays 0, which gives an insertion of "a" at 2.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, before.substr(head, before.size() - head - tail),
            after.substr(head, after.size() - head - tail)};
}

// The same two separators as in ClassTokens, so a position found in the split tokens names the
// same token in the raw bytes.
bool IsTokenBlank(char c) {
    return c == ' ' || c == '\t';
}

// `raw` (a line's value as the file holds it) with the token at `position` replaced, every
// other byte as it stands: its blanks, tabs and the blanks after its last token are layout.
// Past the last token, `pad(i)` fills positions up to `position`, each after one blank.
std::string WithToken(std::string_view raw, std::size_t position, std::string_view token,
                      std::string_view (*pad)(std::size_t)) {
    std::size_t at = 0;
    std::size_t count = 0;
    // The end of the last token seen, where padding goes in, ahead of blanks that trail the line.
    std::size_t lastEnd = 0;
    while (at < raw.size()) {
        while (at < raw.size() && IsTokenBlank(raw[at]))
            ++at;
        const std::size_t start = at;
        while (at < raw.size() && !IsTokenBlank(raw[at]))
            ++at;
        // No token began here, so just blanks were left; stopping now keeps count and lastEnd at
        // the last real token.
        if (at == start)
            break;
        // With raw "0  12 5", position 1 and token "7" the result is "0  7 5": both blanks after
        // the 0 stay.
        if (count == position)
            return std::string(raw.substr(0, start)) + std::string(token) +
                   std::string(raw.substr(at));
        ++count;
        lastEnd = at;
    }
    std::string added;
    // Raw "3 100 " with position 3, token "9" and ClassPad arrives with count 2 and lastEnd 5. The
    // loop adds " 0" and then " 9", giving "3 100 0 9 " with the trailing blank kept.
    for (; count <= position; ++count) {
        // A value without tokens gets no blank before its first one.
        if (count > 0)
            added.push_back(' ');
        added.append(count == position ? token : pad(count));
    }
    return std::string(raw.substr(0, lastEnd)) + added + std::string(raw.substr(lastEnd));
}

// The position is ignored but must stay in the signature, since WithToken calls ClassPad and
// VehiclePad through one pointer type.
std::string_view ClassPad(std::size_t) {
    return "0";
}

// Coordinates and angle pad with 0, the colours with -1 (a random colour).
std::string_view VehiclePad(std::size_t position) {
    // The index of colour1 in VehicleFieldNames; a change in that table's order must be made here
    // too.
    constexpr std::size_t FirstColour = 5;
    return position >= FirstColour ? "-1" : "0";
}

} // namespace

// The blank goes in front of a token once something has been joined, so the result has no trailing
// blank and an empty list gives an empty string.
std::string JoinTokens(const std::vector<std::string>& tokens) {
    std::string joined;
    for (const std::string& t : tokens)
        joined += (joined.empty() ? "" : " ") + t;
    return joined;
}

// A line without tokens has no team, so callers can pass an empty string in place of a line the
// document does not return.
std::optional<int> ClassLineTeam(std::string_view line) {
    const std::vector<std::string> tokens = ClassTokens(line);
    if (tokens.empty() || !IsNumeric(tokens[0]))
        return std::nullopt;
    const std::optional<std::int32_t> team = RoundToInt32(Val(tokens[0]));
    // The range is tested after rounding, on the number that is returned. Callers use it as an
    // index into arrays of TeamCount elements without another check.
    if (!team || *team < 0 || *team >= TeamCount)
        return std::nullopt;
    return *team;
}

// Names match exactly, case included. The same name can stand at another position than on a class
// line: "x" is 1 here and 2 there.
std::optional<int> VehicleFieldByName(std::string_view name) {
    for (std::size_t i = 0; i < VehicleFieldNames.size(); ++i)
        if (VehicleFieldNames[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> ClassFieldByName(std::string_view name) {
    for (std::size_t i = 0; i < ClassFieldNames.size(); ++i)
        if (ClassFieldNames[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

// Leading, trailing and repeated separators yield no empty tokens: "0\t 5 " gives "0" and "5".
std::vector<std::string> ClassTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            tokens.emplace_back(line.substr(start, at - start));
    }
    return tokens;
}

// Observers are told last, when path, stamp, bytes and history all belong to the new file. The
// stamp is kept because save passes it on for comparison with the file on disk.
void ServerDocument::open(std::string path, std::string bytes, const FileStamp& stamp) {
    m_open = true;
    m_path = std::move(path);
    m_stamp = stamp;
    m_ini = IniDocument(std::move(bytes));
    m_history.clear();
    m_history.setClean();
    tell({DocumentChange::Kind::Whole, {}, 0, 0});
}

// The Whole change is told even when no file was open.
void ServerDocument::close() {
    m_open = false;
    m_path.clear();
    m_stamp = {};
    m_ini = IniDocument();
    m_history.clear();
    m_history.setClean();
    tell({DocumentChange::Kind::Whole, {}, 0, 0});
}

bool ServerDocument::push(EditCommand command, std::string* error) {
    if (!m_open) {
        if (error)
            *error = "no file is open";
        return false;
    }
    // The guard sees the document before the edit, so a refused edit leaves bytes, history and
    // observers untouched.
    if (!guardServer(command.edit, error))
        return false;
    // Worked out here because the command is moved into the history on the next line; it is told
    // after the history has accepted the step.
    const DocumentChange change = changeOf(command);
    if (!m_history.push(m_ini, std::move(command))) {
        if (error)
            *error = "the file changed under the edit";
        return false;
    }
    tell(change);
    return true;
}

// True means the edit may go ahead. The reason is written when there is a problem and the caller
// passed a place for it.
bool ServerDocument::guardServer(const ByteEdit& edit, std::string* error) const {
    const std::optional<std::string> problem = ServerProblemOfEdit(m_ini, edit);
    if (problem && error)
        *error = *problem;
    return !problem;
}

bool ServerDocument::setGeneral(std::string_view key, std::string_view value,
                                const std::string& name, int mergeId, std::string* error) {
    std::string reason;
    std::optional<ByteEdit> edit = m_ini.planGeneral(key, value, &reason);
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
    if (edit->before == edit->after)
        return true; // the file holds this value already: no step
    // The step and the change told carry the key without blanks or tabs and with ASCII letters in
    // lower case, so "World Bounds" reaches observers as "worldbounds".
    std::string normalised;
    for (char c : key)
        if (c != ' ' && c != '\t')
            normalised.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return push({name, std::move(*edit), mergeId, normalised, 0}, error);
}

bool ServerDocument::setClassField(std::size_t classIndex, int position, std::string_view token,
                                   const std::string& name, int mergeId, std::string* error) {
    const std::optional<std::string> line = m_ini.classLine(classIndex);
    if (!line) {
        if (error)
            *error = "there is no class line " + std::to_string(classIndex + 1);
        return false;
    }
    if (position < 0 || position >= static_cast<int>(ClassFieldNames.size())) {
        if (error)
            *error = "there is no class field " + std::to_string(position);
        return false;
    }
    // An empty token or one with a blank inside would shift every later field of the line: "1 2"
    // would be read as two fields.
    if (token.empty() || token.find_first_of(" \t") != std::string_view::npos) {
        if (error)
            *error = "a class field is one word";
        return false;
    }
    const std::vector<std::string> tokens = ClassTokens(*line);
    const auto at = static_cast<std::size_t>(position);
    // A position past the last token is not caught here, so setting a missing field to "0" still
    // writes it into the file.
    if (at < tokens.size() && tokens[at] == token)
        return true;
    // The comparison above uses the split line, but the new value is built from the raw bytes of
    // the entry, as the layout between the tokens has to survive.
    const ByteSpan span = m_ini.entries()[m_ini.classEntry(classIndex)].valueSpan;
    const std::string raw = m_ini.bytes().substr(span.begin, span.size());
    std::string reason;
    std::optional<ByteEdit> edit =
        m_ini.planClassLine(classIndex, WithToken(raw, at, token, &ClassPad), &reason);
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
    // The key "class" is what makes changeOf report a Class change with this index.
    return push({name, std::move(*edit), mergeId, "class", classIndex}, error);
}

bool ServerDocument::setVehicleField(std::size_t vehicleIndex, int position, std::string_view token,
                                     const std::string& name, int mergeId, std::string* error) {
    const std::optional<std::string> line = m_ini.vehicleLine(vehicleIndex);
    if (!line) {
        if (error)
            *error = "there is no vehicle line " + std::to_string(vehicleIndex + 1);
        return false;
    }
    if (position < 0 || position >= static_cast<int>(VehicleFieldNames.size())) {
        if (error)
            *error = "there is no vehicle field " + std::to_string(position);
        return false;
    }
    if (token.empty() || token.find_first_of(" \t") != std::string_view::npos) {
        if (error)
            *error = "a vehicle field is one word";
        return false;
    }
    // From here on the steps are those of setClassField, with VehiclePad filling the gap: a line
    // that ends after z and gets colour2 receives "0" for the angle and "-1" for colour1.
    const std::vector<std::string> tokens = VehicleTokens(*line);
    const auto at = static_cast<std::size_t>(position);
    if (at < tokens.size() && tokens[at] == token)
        return true;
    const ByteSpan span = m_ini.entries()[m_ini.vehicleEntry(vehicleIndex)].valueSpan;
    const std::string raw = m_ini.bytes().substr(span.begin, span.size());
    std::string reason;
    std::optional<ByteEdit> edit =
        m_ini.planVehicleLine(vehicleIndex, WithToken(raw, at, token, &VehiclePad), &reason);
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
    // The last initialiser fills classIndex, so the vehicle's index is set separately below.
    EditCommand command{name, std::move(*edit), mergeId, "vehicle", 0};
    command.vehicleIndex = vehicleIndex;
    return push(std::move(command), error);
}

bool ServerDocument::setWorldBounds(std::string_view value, std::string* error) {
    // A drag is many moves: one step until the next edit of something else.
    constexpr int DragMerge = 1 << 20;
    // Going through setGeneral means that a move which leaves the value as it is adds no step.
    return setGeneral("worldbounds", value, "World boundaries", DragMerge, error);
}

// The next edit starts a new step even when its merge id equals that of the one before.
void ServerDocument::endTyping() {
    m_history.closeStep();
}

DocumentChange ServerDocument::changeOf(const EditCommand& step, bool undone) {
    DocumentChange change;
    change.kind = DocumentChange::Kind::General;
    // The lines mark is tested before the key, because an added class line also has the key
    // "class" but must be told as Lines: the indexes after it may have moved.
    if (step.lines == EditCommand::Lines::Entries) {
        change.kind = DocumentChange::Kind::Entries;
    } else if (step.lines != EditCommand::Lines::None) {
        change.kind = DocumentChange::Kind::Lines;
        // Undoing turns the direction round. An Added step gives false != false when done, so
        // false, and false != true when undone, so true: the line went.
        change.removed = (step.lines == EditCommand::Lines::Removed) != undone;
    } else if (step.key == "class")
        change.kind = DocumentChange::Kind::Class;
    else if (step.key == "vehicle")
        change.kind = DocumentChange::Kind::Vehicle;
    change.key = step.key;
    change.classIndex = step.classIndex;
    change.vehicleIndex = step.vehicleIndex;
    return change;
}

// A line without a team compares unequal to any number, so lines the organiser skips are left out.
std::vector<std::size_t> ServerDocument::teamClasses(int team) const {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < m_ini.classCount(); ++i)
        if (ClassLineTeam(m_ini.classLine(i).value_or("")) == team)
            lines.push_back(i);
    return lines;
}

bool ServerDocument::pushLines(std::optional<ByteEdit> edit, const std::string& name,
                               const std::string& key, std::size_t index, EditCommand::Lines lines,
                               const std::string& reason, std::string* error) {
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
    // The merge id is -1, as for edits that do not merge. The index goes to classIndex or
    // vehicleIndex by the key, so key must be "class" or "vehicle".
    EditCommand command{name, std::move(*edit), -1, key, 0};
    (key == "class" ? command.classIndex : command.vehicleIndex) = index;
    command.lines = lines;
    // Ends a typing run still open, so the line change stands as a step of its own.
    m_history.closeStep();
    return push(std::move(command), error);
}

bool ServerDocument::addClassLine(std::string_view line, std::string* error) {
    const std::optional<int> team = ClassLineTeam(line);
    if (!team) {
        if (error)
            *error = "a class line starts with its team number, 0 to 15";
        return false;
    }
    std::optional<std::size_t> lastOfTeam;
    for (std::size_t i = 0; i < m_ini.classCount(); ++i)
        if (ClassLineTeam(m_ini.classLine(i).value_or("")) == team)
            lastOfTeam = i;
    std::optional<std::size_t> after;
    // The class index the new line will have; the end of the list unless the team has lines
    // already.
    std::size_t index = m_ini.classCount();
    if (lastOfTeam) {
        // The run the new line joins, counted as the organiser counts it: lines it skips
        // leave a run as it was.
        int length = 0;
        // Walks back from the team's last line, down to and including index 0. With teams 2, 1, 2,
        // skipped, 2 the run for team 2 counts the last line, passes the skipped one, counts the
        // next and stops at team 1: length 2.
        for (std::size_t i = *lastOfTeam + 1; i-- > 0;) {
            const std::optional<int> t = ClassLineTeam(m_ini.classLine(i).value_or(""));
            if (!t)
                continue;
            if (*t != *team)
                break;
            ++length;
        }
        if (length >= SlotsPerTeam) {
            if (error)
                *error = "Team " + FormatZeroHash(*team) + " already holds " +
                         std::to_string(SlotsPerTeam) + " classes, the most a team can hold";
            return false;
        }
        // planNewLine wants an index among all entries, not among class lines, hence classEntry.
        // The new line then follows directly, at class index lastOfTeam + 1.
        after = m_ini.classEntry(*lastOfTeam);
        index = *lastOfTeam + 1;
    } else if (m_ini.classCount() > 0) {
        // A team without lines goes after the last class line. With no class line at all, after
        // stays empty and the line goes to the end of the file.
        after = m_ini.classEntry(m_ini.classCount() - 1);
    }
    std::string reason;
    std::optional<ByteEdit> edit = m_ini.planNewLine("class", line, after, &reason);
    return pushLines(std::move(edit), "New class in Team " + FormatZeroHash(*team), "class", index,
                     EditCommand::Lines::Added, reason, error);
}

bool ServerDocument::addVehicleLine(std::string_view line, std::string* error) {
    // The count serves twice: count - 1 is the line to follow, and count is the index of the new
    // line, told to observers.
    const std::size_t count = m_ini.vehicleCount();
    std::optional<std::size_t> after;
    if (count > 0)
        after = m_ini.vehicleEntry(count - 1);
    std::string reason;
    std::optional<ByteEdit> edit = m_ini.planNewLine("vehicle", line, after, &reason);
    return pushLines(std::move(edit), "New vehicle", "vehicle", count, EditCommand::Lines::Added,
                     reason, error);
}

bool ServerDocument::addTeam(std::string_view line, std::string* error, int* team) {
    std::array<bool, TeamCount> used{};
    for (std::size_t i = 0; i < m_ini.classCount(); ++i)
        if (std::optional<int> t = ClassLineTeam(m_ini.classLine(i).value_or("")))
            used[static_cast<std::size_t>(*t)] = true;
    // The lowest gap is taken before a number past the last team: with 0, 1 and 3 in use the new
    // team is 2.
    int free = 0;
    while (free < TeamCount && used[static_cast<std::size_t>(free)])
        ++free;
    if (free == TeamCount) {
        if (error)
            *error = "all " + std::to_string(TeamCount) + " teams are in use";
        return false;
    }
    std::vector<std::string> tokens = ClassTokens(line);
    // An empty line gets one token, so that there is a first one to overwrite with the team
    // number.
    if (tokens.empty())
        tokens.emplace_back();
    tokens[0] = std::to_string(free);
    if (!addClassLine(JoinTokens(tokens), error))
        return false;
    // Written after the line has gone in, so a refused call leaves the caller's number alone.
    if (team)
        *team = free;
    return true;
}

bool ServerDocument::deleteClass(std::size_t classIndex, std::string* error) {
    if (classIndex >= m_ini.classCount()) {
        if (error)
            *error = "there is no class line " + std::to_string(classIndex + 1);
        return false;
    }
    // A team's last class takes the team with it, and the teams above move down.
    const std::optional<int> team = ClassLineTeam(m_ini.classLine(classIndex).value_or(""));
    // A line without a team, or one whose team has other lines left, is removed without
    // renumbering.
    const bool lastOfTeam = team && teamClasses(*team).size() == 1;
    return removeClasses({classIndex}, lastOfTeam ? team : std::nullopt, "Delete class", error);
}

bool ServerDocument::deleteVehicle(std::size_t vehicleIndex, std::string* error) {
    if (vehicleIndex >= m_ini.vehicleCount()) {
        if (error)
            *error = "there is no vehicle line " + std::to_string(vehicleIndex + 1);
        return false;
    }
    std::string reason;
    std::optional<ByteEdit> edit =
        m_ini.planRemoveLines({m_ini.vehicleEntry(vehicleIndex)}, &reason);
    return pushLines(std::move(edit), "Delete vehicle", "vehicle", vehicleIndex,
                     EditCommand::Lines::Removed, reason, error);
}

// Collecting into flags first gives each number once and in rising order, whatever the order in
// the file: lines of teams 5, 3, 5 above team 2 give 3, 5.
std::vector<int> ServerDocument::teamsAbove(int team) const {
    std::array<bool, TeamCount> used{};
    for (std::size_t i = 0; i < m_ini.classCount(); ++i)
        if (std::optional<int> t = ClassLineTeam(m_ini.classLine(i).value_or("")); t && *t > team)
            used[static_cast<std::size_t>(*t)] = true;
    std::vector<int> teams;
    for (int t = team + 1; t < TeamCount; ++t)
        if (used[static_cast<std::size_t>(t)])
            teams.push_back(t);
    return teams;
}

bool ServerDocument::deleteTeam(int team, std::string* error) {
    const std::vector<std::size_t> classes = teamClasses(team);
    // This refusal also guarantees removeClasses a list that is not empty.
    if (classes.empty()) {
        if (error)
            *error = "no class line is in team " + std::to_string(team);
        return false;
    }
    return removeClasses(classes, team, "Delete Team " + FormatZeroHash(team), error);
}

// Needs at least one class index, as the first is read for the change told. Pass teamGone just
// when the team loses its last line; otherwise the teams above would move down onto a number still
// in use.
bool ServerDocument::removeClasses(const std::vector<std::size_t>& classes,
                                   std::optional<int> teamGone, const std::string& name,
                                   std::string* error) {
    std::vector<std::size_t> entries;
    for (std::size_t c : classes)
        entries.push_back(m_ini.classEntry(c));
    std::string reason;
    std::optional<ByteEdit> edit = m_ini.planRemoveLines(entries, &reason);
    if (edit && teamGone && !teamsAbove(*teamGone).empty()) {
        // The organiser stops at a gap in the team numbers and would hide every later team's
        // classes, so the teams above move down one number, in the same step. Only the team
        // token of their lines changes, written in plain decimal.
        IniDocument after = m_ini;
        // The removal is applied to a copy first, so the class indexes in the loop are those after
        // it, and m_ini stays as it was if a later edit fails.
        bool renumbered = after.apply(*edit);
        for (std::size_t i = 0; renumbered && i < after.classCount(); ++i) {
            const std::optional<int> t = ClassLineTeam(after.classLine(i).value_or(""));
            // Teams below the one that went keep their numbers. After deleting team 3, team 4
            // becomes 3 and team 6 becomes 5.
            if (!t || *t <= *teamGone)
                continue;
            // The span is fetched anew on every pass, because turning "10" into "9" shortens the
            // file and moves all later bytes.
            const ByteSpan value = after.entries()[after.classEntry(i)].valueSpan;
            const std::string& bytes = after.bytes();
            std::size_t end = value.begin;
            while (end < value.end && bytes[end] != ' ' && bytes[end] != '\t')
                ++end;
            // The old token is copied out by substr before apply changes the bytes that the
            // reference above points to.
            renumbered = after.apply({value.begin, bytes.substr(value.begin, end - value.begin),
                                      std::to_string(*t - 1)});
        }
        if (renumbered) {
            // A step holds one ByteEdit, so the removal and all the renumbering are folded into
            // one span, from the first byte that differs to the last. One undo then restores
            // everything.
            edit = Difference(m_ini.bytes(), after.bytes());
        } else {
            // With the edit emptied, pushLines reports the reason and changes nothing.
            edit.reset();
            reason = "the later teams' lines could not be renumbered";
        }
    }
    return pushLines(std::move(edit), name, "class", classes.front(), EditCommand::Lines::Removed,
                     reason, error);
}

void ServerDocument::tellStep(const EditCommand* step, bool undone) {
    if (step != nullptr)
        tell(changeOf(*step, undone));
}

bool ServerDocument::undo() {
    // The step about to be undone sits just below the index; canUndo keeps the subtraction from
    // running below zero.
    const EditCommand* step = m_history.canUndo() ? m_history.step(m_history.index() - 1) : nullptr;
    const bool entries = step && step->lines == EditCommand::Lines::Entries;
    // The general values are read before the bytes change, and just for an Entries step, the one
    // kind followed by a General change for each value that moved.
    const std::vector<std::optional<std::string>> before =
        entries ? generalValues() : std::vector<std::optional<std::string>>();
    if (!m_history.undo(m_ini))
        return false;
    // Undo has lowered the index by one, so the step just undone now stands at the index itself.
    tellStep(m_history.step(m_history.index()), true);
    if (entries)
        tellGeneralsMoved(before);
    return true;
}

bool ServerDocument::redo() {
    // Redo mirrors undo: the step to come stands at the index, and once redone it is found at the
    // index minus one.
    const EditCommand* step = m_history.step(m_history.index());
    const bool entries = step && step->lines == EditCommand::Lines::Entries;
    const std::vector<std::optional<std::string>> before =
        entries ? generalValues() : std::vector<std::optional<std::string>>();
    if (!m_history.redo(m_ini))
        return false;
    tellStep(m_history.step(m_history.index() - 1), false);
    if (entries)
        tellGeneralsMoved(before);
    return true;
}

// Values are in the order of GeneralKeyNames, and tellGeneralsMoved pairs them with the keys by
// position.
std::vector<std::optional<std::string>> ServerDocument::generalValues() const {
    std::vector<std::optional<std::string>> values;
    for (std::string_view key : GeneralKeyNames())
        values.push_back(m_ini.general(key));
    return values;
}

void ServerDocument::tellGeneralsMoved(const std::vector<std::optional<std::string>>& before) {
    const std::vector<std::string_view>& keys = GeneralKeyNames();
    // The values are optional, so a key that appeared or vanished counts as moved, as does one
    // whose value changed.
    for (std::size_t i = 0; i < keys.size() && i < before.size(); ++i)
        if (m_ini.general(keys[i]) != before[i])
            tell({DocumentChange::Kind::General, std::string(keys[i]), 0, 0});
}

bool ServerDocument::pushEntries(std::optional<ByteEdit> edit, const std::string& name,
                                 const std::string& reason, std::string* error) {
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
    if (edit->before == edit->after)
        return true; // the file holds this already: no step
    EditCommand command{name, std::move(*edit), -1, {}, 0};
    command.lines = EditCommand::Lines::Entries;
    // Taken before push, which changes the bytes and tells the Entries change; the General changes
    // follow from the comparison afterwards.
    const std::vector<std::optional<std::string>> before = generalValues();
    // Closed here and again after the push, so the step merges with neither the edit before it nor
    // the one after.
    m_history.closeStep();
    if (!push(std::move(command), error))
        return false;
    m_history.closeStep();
    tellGeneralsMoved(before);
    return true;
}

bool ServerDocument::setEntryKey(std::size_t entry, std::string_view key, std::string* error) {
    std::string reason;
    std::optional<ByteEdit> edit = PlanEntryKey(m_ini, entry, key, &reason);
    // The line is looked up when there is a plan, so a refused entry index is never used on
    // EntryLines. The number shown is the line in the file, not the entry's index.
    const std::string name =
        edit ? "Key on line " + std::to_string(EntryLines(m_ini)[entry]) : std::string();
    return pushEntries(std::move(edit), name, reason, error);
}

bool ServerDocument::setEntryValue(std::size_t entry, std::string_view value, std::string* error) {
    std::string reason;
    std::optional<ByteEdit> edit = PlanEntryValue(m_ini, entry, value, &reason);
    const std::string name =
        edit ? "Value on line " + std::to_string(EntryLines(m_ini)[entry]) : std::string();
    return pushEntries(std::move(edit), name, reason, error);
}

bool ServerDocument::addEntry(std::string_view key, std::string_view value, std::string* error) {
    std::string reason;
    std::optional<ByteEdit> edit = PlanNewEntry(m_ini, key, value, &reason);
    // The trimmed key is for the step's name alone; the planner has received the key as it was
    // given.
    std::string_view shown = key;
    while (!shown.empty() && (shown.front() == ' ' || shown.front() == '\t'))
        shown.remove_prefix(1);
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t'))
        shown.remove_suffix(1);
    return pushEntries(std::move(edit), "New line " + std::string(shown), reason, error);
}

bool ServerDocument::removeFileLines(const std::vector<std::size_t>& lines, std::string* error) {
    std::string reason;
    std::optional<ByteEdit> edit = PlanRemoveFileLines(m_ini, lines, &reason);
    std::vector<std::size_t> distinct = lines;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::string name = distinct.size() == 1
                                 ? "Delete line " + std::to_string(distinct.front())
                                 : "Delete " + std::to_string(distinct.size()) + " lines";
    return pushEntries(std::move(edit), name, reason, error);
}

SaveStatus ServerDocument::save(std::string& error, bool overwriteChanged) {
    SaveOptions options;
    options.overwriteChanged = overwriteChanged;
    FileStamp saved;
    const SaveStatus status = SafeSave(m_path, m_ini.bytes(), m_stamp, error, &saved, options);
    // Any other status leaves stamp and history alone, so the document still counts as modified if
    // it was.
    if (status == SaveStatus::Saved) {
        // The next save compares with the file as just written, not as first read.
        m_stamp = saved;
        m_history.setClean();
        // Later typing with the same merge id must not join the saved step, or undo could no
        // longer stop at the saved bytes.
        m_history.closeStep();
        tell({DocumentChange::Kind::Saved, {}, 0, 0});
    }
    return status;
}

SaveStatus ServerDocument::saveAs(const std::string& path, std::string& error) {
    SaveOptions options;
    options.keepBackup = false;
    options.overwriteChanged = true; // the user chose the file in the dialog
    options.modeFrom = m_path;       // a copy is as private as the file it came from
    FileStamp saved;
    // An empty stamp is passed because m_stamp describes the document's present file, not the
    // target.
    const SaveStatus status = SafeSave(path, m_ini.bytes(), FileStamp{}, error, &saved, options);
    if (status == SaveStatus::Saved) {
        // The document moves to the new path after a successful write; on failure it stays with
        // its old file.
        m_path = path;
        m_stamp = saved;
        m_history.setClean();
        m_history.closeStep();
        tell({DocumentChange::Kind::Saved, {}, 0, 0});
    }
    return status;
}

// The source is left with no list and id -1, so its destructor takes nobody off.
DocumentSubscription::DocumentSubscription(DocumentSubscription&& other) noexcept
    : m_list(std::move(other.m_list)), m_id(std::exchange(other.m_id, -1)) {}

DocumentSubscription& DocumentSubscription::operator=(DocumentSubscription&& other) noexcept {
    if (this != &other) {
        // The place held until now is given up before the other is taken over. Without the self
        // test this would drop the very subscription being assigned.
        reset();
        m_list = std::move(other.m_list);
        m_id = std::exchange(other.m_id, -1);
    }
    return *this;
}

// If the document has gone, the lock fails and there is no list to clean. Ids count up from 0, so
// -1 matches no observer and a second call does nothing.
void DocumentSubscription::reset() {
    if (const std::shared_ptr<List> list = m_list.lock())
        std::erase_if(list->observers, [this](const auto& entry) { return entry.first == m_id; });
    m_list.reset();
    m_id = -1;
}

// Ids are not handed out again, so tell can recognise an observer by its id after others have
// left. The caller must keep the result: dropping it takes the observer off at once.
DocumentSubscription ServerDocument::addObserver(Observer observer) {
    const int id = m_observers->next++;
    m_observers->observers.emplace_back(id, std::move(observer));
    return DocumentSubscription(m_observers, id);
}

void ServerDocument::tell(const DocumentChange& change) {
    // An observer may take itself or another off while told (a view that goes): those taken
    // off are not told, and the one running is kept alive until it returns.
    std::vector<int> ids;
    // An observer added during the round is not in this list and first hears of the next change.
    for (const auto& entry : m_observers->observers)
        ids.push_back(entry.first);
    for (const int id : ids) {
        const auto& list = m_observers->observers;
        // Searched anew for each id, since an observer that ran before may have changed the list
        // and moved its elements.
        const auto found = std::find_if(list.begin(), list.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found == list.end())
            continue;
        const Observer observer = found->second;
        observer(change);
    }
}

} // namespace brindle
