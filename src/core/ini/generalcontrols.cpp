/*
 * Translates between the text values of general keys and the panel controls that show them, driven
 * by a few constant tables. A value goes to the panels through FillForGeneralKey, which returns
 * the texts and the button to set and leaves the setting to its caller. On the way back
 * GeneralKeyOf finds the key of a changed control, and OptionValue, ComposeCoordinates and
 * TeamsNumberToKeep prepare the text to write. Both directions read the same tables, so one new
 * row serves both; the key also needs a row in Keys to be listed and named.
 */
#include "core/ini/generalcontrols.h"

#include "core/text/textutil.h"

namespace brindle {

namespace {

// Lookups compare `key` byte for byte, so it has to stand here lower-cased and without blanks;
// "MaxPlayers" would match no row.
struct KeyInfo {
    std::string_view key;
    std::string_view editName;
};

// In the order the read fills them.
constexpr std::array<KeyInfo, 17> Keys = {{
    {"maxplayers", "Maximum players"},
    {"listenport", "Listen port"},
    {"needpassword", "Password protection"},
    {"password", "Password"},
    {"adminpassword", "Admin password"},
    {"gamename", "Server name"},
    {"gamemode", "Game mode"},
    {"gamemodeversion", "Mode version"},
    {"teams", "Gameplay"},
    {"playerpos", "Character select position"},
    {"campos", "Camera position"},
    {"camlook", "Camera look"},
    {"reporttomasterserver", "Report to master list"},
    {"showonradar", "Show on radar"},
    {"friendlyfire", "Friendly fire"},
    {"rconport", "Remote console port"},
    {"rconmaxusers", "Remote console users"},
}};

// The x y z rows, with the boxes of each.
struct CoordinateRow {
    std::string_view key;
    // Box i takes field i of the value, so X, Y, Z here is also the order of the numbers in the
    // file.
    std::array<PanelControl, 3> boxes;
};
constexpr std::array<CoordinateRow, 3> CoordinateRows = {{
    {"playerpos", {PanelControl::charSelX, PanelControl::charSelY, PanelControl::charSelZ}},
    {"campos", {PanelControl::camPosX, PanelControl::camPosY, PanelControl::camPosZ}},
    {"camlook", {PanelControl::camLookX, PanelControl::camLookY, PanelControl::camLookZ}},
}};

// Boxes that show their value as it stands, and those that drop its quotes.
struct TextBox {
    std::string_view key;
    PanelControl box;
    bool stripQuotes;
};
// The fill tries this table first and returns at the first match, so a key listed here would hide
// a row with the same key in the tables after it.
constexpr std::array<TextBox, 9> TextBoxes = {{
    {"maxplayers", PanelControl::maxPlayers, false},
    {"listenport", PanelControl::listenPort, false},
    {"password", PanelControl::passwordBox, true},
    {"adminpassword", PanelControl::adminPasswordBox, true},
    {"gamename", PanelControl::serverNameBox, true},
    {"gamemode", PanelControl::gameModeBox, true},
    {"gamemodeversion", PanelControl::modeVersionBox, false},
    {"rconport", PanelControl::rconPortBox, false},
    {"rconmaxusers", PanelControl::rconMaxUsersBox, false},
}};

// Option pairs chosen by "true" / "false"; `onTrue` is the button "true" selects.
struct YesNoPair {
    std::string_view key;
    PanelControl onTrue;
    PanelControl onFalse;
};
constexpr std::array<YesNoPair, 4> YesNoPairs = {{
    {"needpassword", PanelControl::needPasswordYes, PanelControl::needPasswordNo},
    {"reporttomasterserver", PanelControl::masterListYes, PanelControl::masterListNo},
    {"showonradar", PanelControl::radarYes, PanelControl::radarNo},
    // "Can players of the same team harm eachother?": the server's friendly fire is on at true.
    {"friendlyfire", PanelControl::friendlyFireYes, PanelControl::friendlyFireNo},
}};

// With two fields, index 2 gives an empty text instead of a read past the end.
std::string FieldOrEmpty(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

} // namespace

// Expects the normalised key. A key that matches no table gives an empty fill that still counts as
// recognised, so `recognised` alone does not tell that a panel shows the key.
GeneralFill FillForGeneralKey(std::string_view key, std::string_view value) {
    GeneralFill fill;
    for (const TextBox& t : TextBoxes)
        if (t.key == key) {
            fill.texts.emplace_back(t.box, t.stripQuotes ? StripQuotes(value) : std::string(value));
            return fill;
        }
    for (const CoordinateRow& row : CoordinateRows)
        if (row.key == key) {
            const std::vector<std::string> fields = Split(value, " ");
            // All three boxes get a text even when the value has fewer fields, so a box is emptied
            // rather than left with the number of an earlier value. Fields past the third are not
            // shown; ComposeCoordinates carries them over.
            for (std::size_t i = 0; i < 3; ++i)
                fill.texts.emplace_back(row.boxes[i], FieldOrEmpty(fields, i));
            return fill;
        }
    // The sign picks the button: "2" selects Teams, and "-1", which OptionValue writes for
    // free-for-all, selects the other.
    if (key == "teams") {
        // An empty or non-numeric value reads as 0: team play.
        fill.option = Val(value) >= 0 ? PanelControl::teamsOption : PanelControl::freeForAllOption;
        return fill;
    }
    for (const YesNoPair& pair : YesNoPairs)
        if (pair.key == key) {
            // A blank left by an inline comment or a missing final line break must not flip
            // a setting.
            const std::string v = StripSpacesLower(value);
            // Other text, such as "yes", selects neither button and clears `recognised`; so does
            // an empty value of a pair other than needpassword.
            if (v == "true")
                fill.option = pair.onTrue;
            else if (v == "false" || (key == "needpassword" && v.empty()))
                fill.option = pair.onFalse; // no password key means no password
            else
                fill.recognised = false;
            return fill;
        }
    return fill;
}

// The reverse of the fill. Each of a row's three boxes leads to the row's one key, and so does
// either button of a pair, because the value is written as a whole. The returned view points at
// constant text and stays valid.
std::string_view GeneralKeyOf(PanelControl control) {
    for (const TextBox& t : TextBoxes)
        if (t.box == control)
            return t.key;
    for (const CoordinateRow& row : CoordinateRows)
        for (PanelControl box : row.boxes)
            if (box == control)
                return row.key;
    for (const YesNoPair& pair : YesNoPairs)
        if (pair.onTrue == control || pair.onFalse == control)
            return pair.key;
    if (control == PanelControl::teamsOption || control == PanelControl::freeForAllOption)
        return "teams";
    return {};
}

std::string_view GeneralEditName(std::string_view key) {
    for (const KeyInfo& k : Keys)
        if (k.key == key)
            return k.editName;
    return {};
}

const std::vector<std::string_view>& PanelGeneralKeys() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        for (const KeyInfo& k : Keys)
            out.push_back(k.key);
        return out;
    }();
    return keys;
}

std::string OptionValue(PanelControl option, std::string_view teamsValue) {
    // The text goes out unchecked: a negative `teamsValue` would select free-for-all when it is
    // read back.
    if (option == PanelControl::teamsOption)
        return std::string(teamsValue);
    if (option == PanelControl::freeForAllOption)
        return "-1";
    for (const YesNoPair& pair : YesNoPairs) {
        if (option == pair.onTrue)
            return "true";
        if (option == pair.onFalse)
            return "false";
    }
    // A control that is no option button, such as a text box, gives an empty string.
    return {};
}

std::optional<std::string> TeamsNumberToKeep(std::string_view value) {
    // The numeric test is needed beside the sign test: Val reads text that is no number as 0,
    // which would pass as a teams value.
    if (!IsNumeric(value) || Val(value) < 0)
        return std::nullopt;
    // For " 4 " the loops stop with begin at 1 and end at 2, which leaves "4".
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t'))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    return std::string(value.substr(begin, end - begin));
}

std::optional<std::string> ComposeCoordinates(const std::array<std::string, 3>& boxes,
                                              std::string_view current, std::string* why) {
    static constexpr std::array<const char*, 3> Axes = {"X", "Y", "Z"};
    // Boxes 1, 2, 3 over a current value of "4 5 6 7" make the fields 1, 2, 3, 7 and the text "1 2
    // 3 7".
    std::vector<std::string> fields(boxes.begin(), boxes.end());
    const std::vector<std::string> held = Split(current, " ");
    // Empty fields carry no number and are dropped, so each field added here has text. The message
    // for an empty field further down depends on that.
    for (std::size_t i = 3; i < held.size(); ++i)
        if (!held[i].empty())
            fields.push_back(held[i]);
    // A tab counts as well, because the reader turns it into a blank.
    for (std::size_t i = 0; i < 3; ++i)
        if (boxes[i].find_first_of(" \t") != std::string::npos) {
            if (why)
                *why = std::string(Axes[i]) + " holds a blank, which would split it in two";
            return std::nullopt;
        }
    // Empty boxes at the end are left out: 1 followed by two empty boxes gives "1", and three
    // empty boxes with nothing carried over give an empty text, which is a result and not a
    // refusal. A carried fourth field stops this trimming, so an empty Z before it is refused.
    std::size_t used = fields.size();
    while (used > 0 && fields[used - 1].empty())
        --used;
    std::string value;
    for (std::size_t i = 0; i < used; ++i) {
        // Here i is below 3 and so within Axes, since the fields added after the boxes are not
        // empty.
        if (fields[i].empty()) {
            if (why)
                *why = std::string(Axes[i]) + " is empty, and the numbers after it would move "
                                              "into its place";
            return std::nullopt;
        }
        if (i > 0)
            value.push_back(' ');
        value += fields[i];
    }
    return value;
}

} // namespace brindle
