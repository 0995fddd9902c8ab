/*
 * Turns the key of a tree node into a class line, team or vehicle line and has the ServerDocument
 * make the change. Vehicle and team keys are parsed from their text alone, while a class key
 * reaches its line through the ServerModel, so model and document must agree when a method runs.
 * The new, delete and duplicate methods resolve the key, ask if need be, and pass the document's
 * answer through taken, which shows a refusal. After an edit, KeyAfterLines picks the node to
 * select from the tree it is given.
 */
#include "core/edit/structureedits.h"

#include "core/edit/classline.h"
#include "core/ini/parsehost.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <charconv>

namespace brindle {

namespace {

// The whole of `text` after `prefix` as a decimal number, digits only; empty otherwise.
std::optional<std::size_t> NumberAfter(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    std::size_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // No digits or an overflow sets ec, and a stray character leaves end short of the text:
    // "vehicle12x" stops at the x and is refused.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

} // namespace

std::optional<std::size_t> VehicleOfKey(const std::string& key) {
    const std::optional<std::size_t> number = NumberAfter(key, "vehicle");
    if (!number || *number == 0)
        return std::nullopt;
    return *number - 1;
}

std::optional<int> TeamOfKey(const std::string& key) {
    const std::optional<std::size_t> number = NumberAfter(key, "team");
    // Compared before the cast to int, so a huge number cannot shrink into a valid team.
    if (!number || *number >= static_cast<std::size_t>(TeamCount))
        return std::nullopt;
    return static_cast<int>(*number);
}

bool NamesALine(const std::string& key) {
    return ClassifyNodeKey(key).Kind == 1 || TeamOfKey(key) || VehicleOfKey(key);
}

std::string KeyAfterLines(const ServerModel& model, const ConfigTree& tree,
                          const IniDocument& document, const DocumentChange& change) {
    if (change.key == "vehicle") {
        const std::size_t count = document.vehicleCount();
        if (count == 0)
            return "cars";
        // When the last vehicle went, its index equals the new count: index 3 with 3 vehicles left
        // becomes 2, the vehicle now last.
        const std::size_t index = std::min(change.vehicleIndex, count - 1);
        const std::string key = "vehicle" + FormatZeroHash(static_cast<std::int64_t>(index + 1));
        return tree.positionOf(key) > 0 ? key : "cars";
    }
    const std::size_t count = document.classCount();
    if (count == 0)
        return "teams";
    // The line itself, else the nearest after it, else the nearest before, that has a node.
    auto keyOf = [&model, &tree](std::size_t line) -> std::string {
        // The model maps slots to lines and not back, so the slots are searched for the one made
        // from this line. A slot without a node does not end the search.
        for (int t = 0; t < TeamCount; ++t)
            for (int c = 0; c < SlotsPerTeam; ++c)
                if (ClassSourceOf(model, t, c) == line) {
                    const std::string key = "class" + std::to_string(c) + IndexToLetter(t);
                    if (tree.positionOf(key) > 0)
                        return key;
                }
        return {};
    };
    for (std::size_t line = change.classIndex; line < count; ++line)
        if (std::string key = keyOf(line); !key.empty())
            return key;
    // The test runs before the decrement, so the body sees the line before the start down to 0
    // without wrapping. With 4 lines and classIndex 4 the loop above does nothing and this one
    // tries 3, 2, 1, 0.
    for (std::size_t line = std::min(change.classIndex, count); line-- > 0;)
        if (std::string key = keyOf(line); !key.empty())
            return key;
    return "teams";
}

// Only references are kept, so model, document and dialogs must outlive this object.
StructureEdits::StructureEdits(const ServerModel& model, ServerDocument& document, Dialogs& dialogs)
    : m_model(model), m_document(document), m_dialogs(dialogs),
      m_place([] { return WorldMapCentre; }) {}

// With the tag removed, the rest of the key gives team and slot, which the model maps to a line.
// Empty when the key is no class, its suffix does not decode or the slot has no source line.
std::optional<std::size_t> StructureEdits::classLineOf(const std::string& key) const {
    const NodeKeyInfo info = ClassifyNodeKey(key);
    if (info.Kind != 1)
        return std::nullopt;
    const std::optional<ClassRef> ref = DecodeClassSuffix(RemoveAll(key, info.Tag));
    if (!ref)
        return std::nullopt;
    return ClassSourceOf(m_model, ref->team, ref->cls);
}

std::optional<int> StructureEdits::teamOf(const std::string& key) const {
    if (std::optional<int> team = TeamOfKey(key))
        return team;
    // A class's team is read from the text of its line, not from the slot in its key.
    if (std::optional<std::size_t> line = classLineOf(key))
        return ClassLineTeam(m_document.ini().classLine(*line).value_or(""));
    return std::nullopt;
}

// Finds the line a new class or team starts from, nearest source first: the class of the key, the
// first class of its team, the class in the panels, the first class of the file, and a built-in
// line at the new vehicle place when there is none.
std::string StructureEdits::templateLine(const std::string& key) const {
    const IniDocument& ini = m_document.ini();
    if (std::optional<std::size_t> line = classLineOf(key))
        return ini.classLine(*line).value_or("");
    if (std::optional<int> team = TeamOfKey(key))
        if (const std::vector<std::size_t> lines = m_document.teamClasses(*team); !lines.empty())
            return ini.classLine(lines.front()).value_or("");
    // The pointer is null until setSelection is called and is read afresh here, so the selection
    // it points to must still exist.
    if (m_selection)
        if (std::optional<std::size_t> line =
                ClassSourceOf(m_model, m_selection->team, m_selection->cls))
            return ini.classLine(*line).value_or("");
    if (ini.classCount() > 0)
        return ini.classLine(0).value_or("");
    const WorldPoint at = m_place();
    return "0 0 " + FormatFloat(static_cast<float>(at.x)) + " " +
           FormatFloat(static_cast<float>(at.y)) + " 10 0 0 0 0 0 0 0";
}

// The text starts with a space because it is appended to a question. The delete methods also use
// its emptiness to tell that no team is renumbered. For teams 3, 4 and 5 above, it names the first
// and last, 3 and 5.
std::string StructureEdits::teamsMoveDown(int team) const {
    const std::vector<int> above = m_document.teamsAbove(team);
    if (above.empty())
        return {};
    if (above.size() == 1)
        return " Team " + FormatZeroHash(above.front()) + " becomes Team " +
               FormatZeroHash(above.front() - 1) + ", so the teams stay numbered without a gap.";
    return " Teams " + FormatZeroHash(above.front()) + " to " + FormatZeroHash(above.back()) +
           " move down one number, so the teams stay numbered without a gap.";
}

bool StructureEdits::ask(const std::string& question) {
    // Any answer but Yes counts as no.
    return m_dialogs.messageBox(question, std::string(AppTitle), MessageIcon::Question,
                                MessageButtons::YesNo) == MessageAnswer::Yes;
}

bool StructureEdits::taken(bool took, const std::string& error) {
    if (!took)
        refuse(error);
    return took;
}

// Reasons come without a full stop and may start in lower case, as both are mended here: "no room"
// is shown as "No room."
void StructureEdits::refuse(const std::string& reason) {
    std::string text = reason;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    m_dialogs.messageBox(text + ".", std::string(AppTitle), MessageIcon::Exclamation,
                         MessageButtons::Ok);
}

bool StructureEdits::newTeam(const std::string& key) {
    std::string error;
    // taken gets error by reference, so it sees the text addTeam wrote whichever argument is
    // evaluated first. The other edits rely on this too.
    return taken(m_document.addTeam(templateLine(key), &error), error);
}

bool StructureEdits::newClass(const std::string& key) {
    std::vector<std::string> tokens = ClassTokens(templateLine(key));
    // An unreadable template may give no tokens, and the team is written to tokens[0] below.
    if (tokens.empty())
        tokens.emplace_back();
    // Into the selected class's team; a line whose team is no number goes to team 0.
    tokens[0] = std::to_string(teamOf(key).value_or(0));
    std::string error;
    return taken(m_document.addClassLine(JoinTokens(tokens), &error), error);
}

bool StructureEdits::newVehicle() {
    // Asked at each call, so the vehicle follows the map's present view. A place function must be
    // set, as calling an empty one throws; the constructor installs the map centre.
    const WorldPoint at = m_place();
    const std::string line = std::to_string(FirstVehicleModel) + " " +
                             FormatFloat(static_cast<float>(at.x)) + " " +
                             FormatFloat(static_cast<float>(at.y)) + " 10 0 -1 -1";
    std::string error;
    return taken(m_document.addVehicleLine(line, &error), error);
}

bool StructureEdits::deleteSelected(const std::string& key) {
    if (VehicleOfKey(key))
        return deleteVehicle(key, std::nullopt);
    // Only a team node may go this way: deleteTeam also accepts a class key and would take the
    // whole team.
    if (TeamOfKey(key))
        return deleteTeam(key);
    if (!classLineOf(key)) {
        refuse("Select the class, team or vehicle to delete in the tree");
        return false;
    }
    return deleteClass(key);
}

bool StructureEdits::deleteClass(const std::string& key) {
    const std::optional<std::size_t> line = classLineOf(key);
    if (!line) {
        refuse("Select the class to delete in the tree");
        return false;
    }
    // The last class of a team takes the team with it.
    if (const std::optional<int> team = teamOf(key);
        team && m_document.teamClasses(*team).size() == 1) {
        // A question comes only if other teams get a new number. The sole class of the highest
        // team goes without one.
        const std::string moves = teamsMoveDown(*team);
        if (!moves.empty() &&
            !ask("Delete the last class of Team " + FormatZeroHash(*team) + "?" + moves))
            return false;
    }
    std::string error;
    return taken(m_document.deleteClass(*line, &error), error);
}

bool StructureEdits::deleteTeam(const std::string& key) {
    const std::optional<int> team = teamOf(key);
    if (!team) {
        refuse("Select the team, or one of its classes, to delete in the tree");
        return false;
    }
    const std::size_t lines = m_document.teamClasses(*team).size();
    const std::string moves = teamsMoveDown(*team);
    // A team of one class with none above it is a single line, deleted without asking.
    if (lines > 1 || !moves.empty()) {
        const std::string question =
            "Delete Team " + FormatZeroHash(*team) +
            (lines > 1 ? " with its " + std::to_string(lines) + " classes?" : "?") + moves;
        if (!ask(question))
            return false;
    }
    std::string error;
    return taken(m_document.deleteTeam(*team, &error), error);
}

bool StructureEdits::deleteVehicle(const std::string& key, std::optional<std::size_t> shown) {
    const std::size_t count = m_document.ini().vehicleCount();
    std::optional<std::size_t> vehicle = VehicleOfKey(key);
    if (!vehicle) {
        if (count == 0) {
            refuse("The file has no vehicle to delete");
            return false;
        }
        // shown counts from 0 and the box from 1: with 5 vehicles, shown 2 offers 3. A shown index
        // past the end falls back to 1.
        const std::size_t offered = shown && *shown < count ? *shown + 1 : 1;
        const std::string answer =
            m_dialogs.inputBox("Delete which vehicle? (1 to " + std::to_string(count) + ")",
                               std::string(AppTitle), std::to_string(offered));
        if (answer.empty())
            return false; // cancelled
        // Spaces are dropped and the empty prefix makes the whole answer the number, so " 3 " is
        // taken and "2x" refused. An answer of spaces alone is refused too, not treated as a
        // cancel.
        const std::optional<std::size_t> number = NumberAfter(RemoveAll(answer, " "), "");
        if (!number || *number == 0 || *number > count) {
            refuse("There is no vehicle " + answer);
            return false;
        }
        vehicle = *number - 1;
    }
    std::string error;
    return taken(m_document.deleteVehicle(*vehicle, &error), error);
}

bool StructureEdits::duplicate(const std::string& key) {
    const IniDocument& ini = m_document.ini();
    std::string error;
    // The line is held as a string of its own while the document adds to its lines. If the key's
    // line no longer exists, control falls through to the refusal at the end.
    if (const std::optional<std::size_t> vehicle = VehicleOfKey(key))
        if (const std::optional<std::string> line = ini.vehicleLine(*vehicle))
            return taken(m_document.addVehicleLine(*line, &error), error);
    if (const std::optional<std::size_t> cls = classLineOf(key))
        if (const std::optional<std::string> line = ini.classLine(*cls))
            return taken(m_document.addClassLine(*line, &error), error);
    refuse("Select the class or vehicle to duplicate in the tree");
    return false;
}

} // namespace brindle
