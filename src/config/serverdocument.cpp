/*
 * Holds one open INI file in memory and turns changes of single settings into undoable edits of
 * its bytes. A setter checks its input, asks the IniDocument to plan a byte edit and hands it to
 * push(), which applies it through the history and then tells the observers. Undo and redo walk
 * the same history and report the same kind of change. Saving passes on the stamp of the last read
 * or write, and a failed save leaves path, stamp and clean mark as they were.
 */
#include "config/serverdocument.h"

#include <array>

namespace brindle {

namespace {

// The index of a name is the position of its token on a class line: weapon1 is 6 and ammo3 is 11.
// Reordering would make setClassField() write into the wrong field.
constexpr std::array<std::string_view, 12> ClassFieldNames = {
    "team",    "model", "x",       "y",     "z",       "angle",
    "weapon1", "ammo1", "weapon2", "ammo2", "weapon3", "ammo3"};

constexpr std::array<std::string_view, 7> VehicleFieldNames = {"model", "x",       "y",      "z",
                                                               "angle", "colour1", "colour2"};

std::string JoinTokens(const std::vector<std::string>& tokens) {
    std::string joined;
    for (const std::string& t : tokens)
        joined += (joined.empty() ? "" : " ") + t;
    return joined;
}

} // namespace

// The match is exact, so the caller must pass the name in lower case.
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

std::vector<std::string> ClassTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    // Each round skips blanks, then takes one word. With trailing blanks the last round finds no
    // word, and the check below keeps an empty token out.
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

void ServerDocument::open(std::string path, std::string bytes, const FileStamp& stamp) {
    m_open = true;
    m_path = std::move(path);
    m_stamp = stamp;
    m_ini = IniDocument(std::move(bytes));
    m_history.clear();
    m_history.setClean();
    // Told last, so observers that look at the document find the new bytes and an empty history.
    tell({DocumentChange::Kind::Whole, {}, 0, 0});
}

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
    // Taken before the push, since the command is moved into the history there.
    const DocumentChange change = changeOf(command);
    if (!m_history.push(m_ini, std::move(command))) {
        if (error)
            *error = "the file changed under the edit";
        return false;
    }
    tell(change);
    return true;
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
    // The step carries the key without blanks and in lower case, so "Max Players" is reported as
    // "maxplayers".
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
    // A blank inside the token would split it in two and shift the fields after it; an empty one
    // would vanish on the next split and shift them the other way.
    if (token.empty() || token.find_first_of(" \t") != std::string_view::npos) {
        if (error)
            *error = "a class field is one word";
        return false;
    }
    std::vector<std::string> tokens = ClassTokens(*line);
    // Compared before padding, so a field that is absent is written even when its value equals the
    // filler.
    if (static_cast<std::size_t>(position) < tokens.size() &&
        tokens[static_cast<std::size_t>(position)] == token)
        return true;
    // Fields missing before this one are filled with "0" so that the token lands in its place: "0
    // 5 1.0" with position 6 and token 24 becomes "0 5 1.0 0 0 0 24".
    while (tokens.size() <= static_cast<std::size_t>(position))
        tokens.emplace_back("0");
    tokens[static_cast<std::size_t>(position)] = std::string(token);
    std::string reason;
    std::optional<ByteEdit> edit = m_ini.planClassLine(classIndex, JoinTokens(tokens), &reason);
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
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
    std::vector<std::string> tokens = VehicleTokens(*line);
    const auto at = static_cast<std::size_t>(position);
    if (at < tokens.size() && tokens[at] == token)
        return true;
    // Missing colours are filled with -1 and other fields with 0: "411 10 20 3" with position 6
    // and token 1 becomes "411 10 20 3 0 -1 1".
    constexpr std::size_t FirstColour = 5;
    while (tokens.size() <= at)
        tokens.emplace_back(tokens.size() >= FirstColour ? "-1" : "0");
    tokens[at] = std::string(token);
    std::string reason;
    std::optional<ByteEdit> edit = m_ini.planVehicleLine(vehicleIndex, JoinTokens(tokens), &reason);
    if (!edit) {
        if (error)
            *error = reason;
        return false;
    }
    // classIndex stays 0; the line is carried in vehicleIndex, which changeOf() passes on.
    EditCommand command{name, std::move(*edit), mergeId, "vehicle", 0};
    command.vehicleIndex = vehicleIndex;
    return push(std::move(command), error);
}

bool ServerDocument::setWorldBounds(std::string_view value, std::string* error) {
    // A drag is many moves: one step until the next edit of something else.
    constexpr int DragMerge = 1 << 20;
    return setGeneral("worldbounds", value, "World boundaries", DragMerge, error);
}

void ServerDocument::endTyping() {
    m_history.closeStep();
}

DocumentChange ServerDocument::changeOf(const EditCommand& step) {
    DocumentChange change;
    change.kind = DocumentChange::Kind::General;
    // The step's key alone decides the kind, so the words "class" and "vehicle" must match those
    // the field setters push.
    if (step.key == "class")
        change.kind = DocumentChange::Kind::Class;
    else if (step.key == "vehicle")
        change.kind = DocumentChange::Kind::Vehicle;
    change.key = step.key;
    change.classIndex = step.classIndex;
    change.vehicleIndex = step.vehicleIndex;
    return change;
}

void ServerDocument::tellStep(const EditCommand* step) {
    if (step != nullptr)
        tell(changeOf(*step));
}

bool ServerDocument::undo() {
    if (!m_history.undo(m_ini))
        return false;
    // After an undo the index stands on the step just taken back; after a redo it stands one past
    // the step, hence the - 1 there.
    tellStep(m_history.step(m_history.index()));
    return true;
}

bool ServerDocument::redo() {
    if (!m_history.redo(m_ini))
        return false;
    tellStep(m_history.step(m_history.index() - 1));
    return true;
}

SaveStatus ServerDocument::save(std::string& error, bool overwriteChanged) {
    SaveOptions options;
    options.overwriteChanged = overwriteChanged;
    FileStamp saved;
    const SaveStatus status = SafeSave(m_path, m_ini.bytes(), m_stamp, error, &saved, options);
    if (status == SaveStatus::Saved) {
        // The new stamp replaces the old one, or the next save would take this write for a change
        // by someone else.
        m_stamp = saved;
        m_history.setClean();
        // Closes the step so that typing after the save does not merge into a step that is already
        // on disk.
        m_history.closeStep();
        tell({DocumentChange::Kind::Saved, {}, 0, 0});
    }
    return status;
}

SaveStatus ServerDocument::saveAs(const std::string& path, std::string& error) {
    SaveOptions options;
    options.keepBackup = false;
    options.overwriteChanged = true; // the user chose the file in the dialog
    FileStamp saved;
    // An empty stamp, because the target was not read before; path and stamp are taken over only
    // after the write succeeded.
    const SaveStatus status = SafeSave(path, m_ini.bytes(), FileStamp{}, error, &saved, options);
    if (status == SaveStatus::Saved) {
        m_path = path;
        m_stamp = saved;
        m_history.setClean();
        m_history.closeStep();
        tell({DocumentChange::Kind::Saved, {}, 0, 0});
    }
    return status;
}

void ServerDocument::tell(const DocumentChange& change) {
    // Observers run inside the call that made the change, so a slow one holds up the edit.
    for (const Observer& observer : m_observers)
        observer(change);
}

} // namespace brindle
