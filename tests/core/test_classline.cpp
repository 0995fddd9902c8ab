// Editing one class line, the number rules of the model and weapon pickers, the spawn marker's
// pixel, and the order in which choosing a class item fills (and so writes back through) the
// panels' controls.

#include "core/edit/classline.h"
#include "core/edit/nodedispatch.h"
#include "core/ini/inidocument.h"
#include "core/ini/servermodel.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace brindle;

// Tokens count from 0. The dispatch cases below take the model from token 1, the coordinates from
// 2 to 4, and three pairs of weapon and rounds from 6 to 11.
const std::string kFullLine = "0 12 1.5 2.5 3.5 0 22 100 0 0 0 0";

TEST(ClassEditToken, ReadsTokensAndReportsMissingOnes) {
    struct Case {
        std::string line;
        std::int32_t position;
        // An empty string and nullopt differ: the first is a token with nothing in it, the second
        // a position the line does not have. Each single blank separates, so "0  12" holds "0", ""
        // and "12", and "0 12 " ends in an empty token, while an empty line has no token at all.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {kFullLine, 1, "12"},
        {kFullLine, 11, "0"},
        {kFullLine, 12, std::nullopt},
        {"0  12", 1, ""},
        {"0  12", 2, "12"},
        {"0 12 ", 2, ""},
        {"", 0, std::nullopt},
        {kFullLine, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.line + "' at " + std::to_string(c.position));
        EXPECT_EQ(ClassToken(c.line, c.position), c.expected);
    }
}

// ---- Matching catalogue entries ----------------------------------------------------------

using Entries = std::vector<std::string>;

struct MatchCase {
    const char* name;
    Entries entries;
    double number;
    std::optional<std::size_t> model;  // FindModelEntry with the number (a whole number)
    std::optional<std::size_t> weapon; // FindWeaponEntry with the same number
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

// The two pickers read entries alike but compare differently: the model list rounds each
// entry's number half to even, the weapon lists compare the double as it is.
const MatchCase kMatchCases[] = {
    {"PlainEntry", {"7 - Generic", "12 - Sailor"}, 12, 1, 1},
    {"HalfRoundsDownToEven", {"2.5 - A", "2 - B"}, 2, 0, 1},
    {"HalfRoundsUpToEven", {"3.5 - A", "4 - B"}, 4, 0, 1},
    {"HalfMatchesNeitherNeighbour", {"2.5 - A"}, 3, std::nullopt, std::nullopt},
    {"FirstMatchWins", {"5 - A", "5 - B"}, 5, 0, 0},
    {"LeadingZeroesAndBlanksRead", {"1 - X", " 0 5 -A", "5 - B"}, 5, 1, 1},
    {"NoDashMatchedByLeadingNumber", {"Sailor", "42Bob"}, 42, 1, 1},
    {"LetterFirstEntryCountsZero", {"Sailor", "0 - Player"}, 0, 0, 0},
    {"NoMatch", {"1 - A", "2 - B"}, 9, std::nullopt, std::nullopt},
    {"EmptyList", {}, 0, std::nullopt, std::nullopt},
    {"MinusFirstCountsZero", {"-5 - A", "5 - B"}, 0, 0, 0},
};

class EntryMatchTable : public ::testing::TestWithParam<MatchCase> {};

// Each row is put to both pickers. In HalfRoundsDownToEven the model list reads "2.5 - A" as 2 and
// takes index 0, while the weapon list finds 2.5 unequal to 2 and goes on to index 1. An entry
// with no leading number counts as 0, so "Sailor" is found before "0 - Player". Blanks inside the
// number are skipped: " 0 5 -A" reads as 5.
TEST_P(EntryMatchTable, ModelRoundsWeaponDoesNot) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(FindModelEntry(c.entries, static_cast<std::int32_t>(c.number)), c.model);
    EXPECT_EQ(FindWeaponEntry(c.entries, c.number), c.weapon);
}

INSTANTIATE_TEST_SUITE_P(ClassEdit, EntryMatchTable, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassEditMatch, WeaponComparesFractionsExactly) {
    const Entries entries = {"2 - A", "2.5 - B", "3 - C"};
    EXPECT_EQ(FindWeaponEntry(entries, 2.5), std::optional<std::size_t>(1));
    // Neither 2 nor 2.5 is near enough for 2.4: there is no tolerance and no rounding, so a
    // fraction finds only an entry with that same fraction.
    EXPECT_EQ(FindWeaponEntry(entries, 2.4), std::nullopt);
}

// The result is the text before the first dash with its blanks taken out, whether or not it is a
// number: "1 2 - Gap" gives "12" and "AK-47" gives "AK". Without a dash the whole entry is the
// text, and a dash in front, as in "-5 - Minus", leaves nothing.
TEST(ClassEditMatch, EntryNumberTextKeepsOrLowersCase) {
    struct Case {
        std::string entry;
        bool lower;
        std::string expected;
    };
    const Case cases[] = {
        {"12 - Sailor", true, "12"}, {" 7 -Name", false, "7"},      {"AK-47", false, "AK"},
        {"AK-47", true, "ak"},       {"&H16 - Hex", false, "&H16"}, {"&H16 - Hex", true, "&h16"},
        {"Sailor", true, "sailor"},  {"Fist", false, "Fist"},       {"-5 - Minus", true, ""},
        {"1 2 - Gap", true, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + (c.lower ? " (lower)" : " (kept)"));
        EXPECT_EQ(EntryNumberText(c.entry, c.lower), c.expected);
    }
}

// Stricter than the matching above, where text that is no number counts as 0 and "42Bob" as 42.
// Here the whole part before the dash has to be a number, so "Sailor" and "12abc - x" give nullopt
// instead of picking model 0 or 12. Halves still go to the even side: 2.5 to 2, 3.5 to 4.
TEST(ClassEditMatch, ModelEntryNumberOfAClick) {
    struct Case {
        std::string entry;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {" 7 -Name", 7},
        {"12 - Sailor", 12},
        {"12-Sailor", 12},
        {"Sailor", std::nullopt},
        {"2.5-x", 2},
        {"3.5-x", 4},
        {"12", 12},
        {"-5 - Minus", std::nullopt},
        {"12abc - x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.entry + "'");
        EXPECT_EQ(ModelEntryNumber(c.entry), c.expected);
    }
}

// ---- The weapon summary ------------------------------------------------------------------

TEST(ClassEditSummary, SixValuesAfterTheCaption) {
    struct Case {
        std::array<std::string, 3> weapons;
        // Put into the summary as typed, so an empty text leaves two blanks in a row: "26  12" in
        // the second case. Weapons and rounds alternate slot by slot.
        std::array<std::string, 3> rounds;
        std::string expected;
    };
    const Case cases[] = {
        {{"22 - Tec-9", "0 - Fist (unarmed)", "0 - Fist (unarmed)"},
         {"100", "0", "0"},
         "Weapon Entry: 22 100 0 0 0 0"},
        {{"22 - Tec-9", "26 - Shotgun", "12 - Grenade"},
         {"100", "", "4"},
         "Weapon Entry: 22 100 26  12 4"},
        // An entry without a dash, and a slot with no choice, count 0.
        {{"Fist", "", "17-Colt"}, {"x", "y", "z"}, "Weapon Entry: 0 x 0 y 17 z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WeaponSummary(c.weapons, c.rounds), c.expected);
    }
}

// This overload takes the numbers themselves, so one that no entry offers, such as 999 or -4, is
// shown instead of turning into 0.
TEST(ClassEditSummary, NumbersInNoEntryShowAsTheyAre) {
    EXPECT_EQ(WeaponSummary(std::array<std::int32_t, 3>{999, 0, -4}, {"100", "", "7"}),
              "Weapon Entry: 999 100 0  -4 7");
}

// ---- The spawn marker --------------------------------------------------------------------

TEST(ClassEditSpawn, MarkerPixelOfTheBoxTexts) {
    // The cases fit a 400-pixel map with 9.75 world units to the pixel, its left edge at x -2350
    // and its top at y 1950, so rows count down as the world's y falls. For "100.5" that is 2450.5
    // / 9.75 = 251.33, pixel 251; for "-200.25" it is 2150.25 / 9.75 = 220.54, pixel 221. If
    // either text is not a number both pixels are 0, which is also the true place of -2350, 1950.
    struct Case {
        std::string x;
        std::string y;
        std::int32_t left;
        std::int32_t top;
    };
    const Case cases[] = {
        {"-1375", "975", 100, 100},
        {"0", "0", 241, 200},
        {"100.5", "-200.25", 251, 221},
        {"-2350", "1950", 0, 0},
        {"1550", "-1950", 400, 400},
        {"abc", "0", 0, 0},
        {"0", "12x", 0, 0},
        {"", "0", 0, 0},
        {"0", "", 0, 0},
        {" 0 ", " 0 ", 241, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.x + "', '" + c.y + "'");
        const Pixel p = SpawnMarkerPosition(c.x, c.y);
        EXPECT_EQ(p.x, c.left);
        EXPECT_EQ(p.y, c.top);
    }
}

// The pin is the marker moved 5 left and 42 up, without clamping: a marker at 0, 0 puts it at -5,
// -42, outside the map.
TEST(ClassEditSpawn, PinStandsAboveTheMarker) {
    const std::pair<Pixel, Pixel> cases[] = {
        {{100, 100}, {95, 58}},
        {{0, 0}, {-5, -42}},
        {{241, 200}, {236, 158}},
    };
    for (const auto& [marker, pin] : cases) {
        SCOPED_TRACE(std::to_string(marker.x) + "," + std::to_string(marker.y));
        const Pixel p = SpawnPinPosition(marker);
        EXPECT_EQ(p.x, pin.x);
        EXPECT_EQ(p.y, pin.y);
    }
}

TEST(ClassEditSpawn, CoordinateProblemSaysWhy) {
    struct Case {
        std::string text;
        std::string problem; // empty: a number
    };
    const Case cases[] = {
        {"0", ""},
        {"-1375.5", ""},
        {"1e3", ""},
        {"&H10", ""},
        {"abc", "'abc' is not a number"},
        {"12abc", "'12abc' is not a number"},
        {"1,5", "'1,5' is not a number: decimals take a point, as in 1.5"},
        {"1,5,5", "'1,5,5' is not a number"},
        {"", "Empty: not a number"},
        {"\t", "Empty: not a number"},
    };
    // The hint about the decimal point comes for "1,5" but not for "1,5,5", which would be no
    // number with points either. Blank text counts as empty, and "&H10" passes as a number.
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(SpawnCoordProblem(c.text), c.problem);
    }
}

TEST(ClassEditSpawn, MarkerOnOffOrNotANumber) {
    using Kind = SpawnMarkerView::Kind;
    struct Case {
        std::string x, y;
        // The part of the map that the panel has room for. The same point can fall on either side
        // of it: x 1100 is on the map at width 400 and off it at 353, though the marker's pixel
        // does not change.
        int shownWidth, shownHeight;
        // Tells apart what the pixel cannot: -2350, 1950 and "abc", 0 both give pixel 0, 0, but
        // the first is OnMap and the second NotANumber.
        Kind kind;
        // The expected values are the marker's pixel plus 4.5 across and 2.5 down, held within the
        // shown area. For x 5000, y 0 that is 353 across, the right edge, and 200 + 2.5 = 202.5
        // down.
        double edgeX, edgeY;  // off the map only
        int towardX, towardY; // signs of the direction, off the map only
    };
    // The panel shows 353 of the 400 columns; world x 1100 is column 354.
    const Case cases[] = {
        {"0", "0", 400, 400, Kind::OnMap, 0, 0, 0, 0},
        {"-2350", "1950", 400, 400, Kind::OnMap, 0, 0, 0, 0},
        {"1100", "0", 400, 400, Kind::OnMap, 0, 0, 0, 0},
        {"1100", "0", 353, 400, Kind::OffMap, 353, 202.5, 1, 0},
        {"5000", "0", 353, 400, Kind::OffMap, 353, 202.5, 1, 0},
        {"-3000", "0", 353, 400, Kind::OffMap, 0, 202.5, -1, 0},
        {"0", "2500", 353, 400, Kind::OffMap, 245.5, 0, 0, -1},
        {"0", "-2500", 353, 400, Kind::OffMap, 245.5, 400, 0, 1},
        {"5000", "5000", 353, 400, Kind::OffMap, 353, 0, 1, -1},
        // Too far for a 32-bit pixel: the direction still holds.
        {"1e30", "0", 353, 400, Kind::OffMap, 353, 202.5, 1, 0},
        {"-1e30", "-1e30", 353, 400, Kind::OffMap, 0, 400, -1, 1},
        {"abc", "0", 353, 400, Kind::NotANumber, 0, 0, 0, 0},
        {"0", "1,5", 353, 400, Kind::NotANumber, 0, 0, 0, 0},
        {"", "", 353, 400, Kind::NotANumber, 0, 0, 0, 0},
    };
    // A component that should be 0 may come out of the arithmetic as a tiny remainder, so anything
    // within 1e-9 counts as 0. Rows count downwards, so -1 for y points up, towards larger world
    // y.
    auto sign = [](double v) { return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.x + "', '" + c.y + "' on " + std::to_string(c.shownWidth));
        const SpawnMarkerView view = ViewSpawnMarker(c.x, c.y, c.shownWidth, c.shownHeight);
        EXPECT_EQ(view.kind, c.kind);
        // The marker stands where it always did; the view only says whether it shows.
        const Pixel marker = SpawnMarkerPosition(c.x, c.y);
        EXPECT_EQ(view.marker.x, marker.x);
        EXPECT_EQ(view.marker.y, marker.y);
        if (c.kind != Kind::OffMap)
            continue;
        EXPECT_DOUBLE_EQ(view.edgeX, c.edgeX);
        EXPECT_DOUBLE_EQ(view.edgeY, c.edgeY);
        EXPECT_EQ(sign(view.towardX), c.towardX);
        EXPECT_EQ(sign(view.towardY), c.towardY);
        EXPECT_NEAR(std::hypot(view.towardX, view.towardY), 1.0, 1e-9);
    }
}

// ---- Filling the panels ------------------------------------------------------------------

std::string Opt(const std::optional<std::int32_t>& n) {
    return n ? std::to_string(*n) : "none";
}
// The quotes keep an empty text, written as '', apart from none, which stands for a missing token.
std::string Opt(const std::optional<std::string>& s) {
    return s ? "'" + *s + "'" : "none";
}

// Writes every call down with the class that was current when it came, so a filler that
// ran before the current class was set shows up with the old class.
class RecordingHost : public PanelHost {
  public:
    explicit RecordingHost(ClassSelection current = {}) : selection(current) {}

    // The only call that changes the recorded class; SetModifying is just logged. Fillers that run
    // before it therefore carry the old class.
    void selectClass(std::int32_t team, std::int32_t cls) override {
        add("select " + std::to_string(team) + " " + std::to_string(cls));
        selection = {team, cls};
    }
    void SetModifying(std::int32_t team, std::int32_t cls) override {
        add("modifying " + std::to_string(team) + " " + std::to_string(cls));
    }
    // Reports that no picture was loaded; the expected sequences show that the dispatch goes on to
    // the panel and fillers regardless.
    bool loadModelPicture(std::int32_t modelNumber) override {
        add("picture " + std::to_string(modelNumber));
        return false;
    }
    void ShowPanel(int index) override { add("panel " + std::to_string(index)); }
    void SetToolBar(const std::string& caption, int image, const std::string& secondary) override {
        add("toolbar " + caption + " " + std::to_string(image) + " " + secondary);
    }
    void arrangeTestsAndShowMap(const std::string& worldBounds) override {
        add("map " + worldBounds);
    }
    void SelectModelEntry(std::optional<std::int32_t> modelNumber) override {
        fill("model " + Opt(modelNumber));
    }
    void SelectWeapon(std::optional<std::int32_t> weaponNumber, int slot) override {
        fill("weapon" + std::to_string(slot) + " " + Opt(weaponNumber));
    }
    void setRoundsText(int slot, const std::optional<std::string>& text) override {
        fill("rounds" + std::to_string(slot) + " " + Opt(text));
    }
    void setCoordText(int index, const std::optional<std::string>& text) override {
        fill("coord" + std::to_string(index) + " " + Opt(text));
    }

    std::vector<std::string> calls;   // everything, in order
    std::vector<std::string> fillers; // the panel fillers only, each with the current class
    ClassSelection selection;         // as the dispatch last selected it

  private:
    void add(const std::string& call) { calls.push_back(call); }
    // Logged twice: "model 12" goes into calls for its order among all calls, and "model 12 @1/3"
    // into fillers for the class it ran under.
    void fill(const std::string& call) {
        add(call);
        fillers.push_back(call + " @" + std::to_string(selection.team) + "/" +
                          std::to_string(selection.cls));
    }
};

struct DispatchCase {
    const char* name;
    std::string key;
    std::string line; // the class line of the key's class
    // A none in an expected filler is a call that empties the control, not a call left out: a line
    // of 7 tokens still has six weapon calls, only the first with a value.
    std::vector<std::string> fillers;
};

void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.name;
}

// Class 3 of team index 1 ("3b"); the current class before the click is 0/0.
const DispatchCase kDispatchCases[] = {
    {"WeaponsSlotBySlot",
     "stat_weapon3b",
     kFullLine,
     {"weapon0 22 @1/3", "rounds0 '100' @1/3", "weapon1 0 @1/3", "rounds1 '0' @1/3",
      "weapon2 0 @1/3", "rounds2 '0' @1/3"}},
    {"WeaponNumbersRoundedHalfToEven",
     "stat_weapon3b",
     "1 12 0 0 0 0 22.5 7 23.5 8 -0.5 9",
     {"weapon0 22 @1/3", "rounds0 '7' @1/3", "weapon1 24 @1/3", "rounds1 '8' @1/3",
      "weapon2 0 @1/3", "rounds2 '9' @1/3"}},
    {"WeaponsRoundsTextUnchanged",
     "stat_weapon3b",
     "1 12 0 0 0 0 22 0100 0 1e3 0 abc",
     {"weapon0 22 @1/3", "rounds0 '0100' @1/3", "weapon1 0 @1/3", "rounds1 '1e3' @1/3",
      "weapon2 0 @1/3", "rounds2 'abc' @1/3"}},
    {"WeaponsOfShortLineAreEmpty",
     "stat_weapon3b",
     "1 12 1.5 2.5 3.5 0 22",
     {"weapon0 22 @1/3", "rounds0 none @1/3", "weapon1 none @1/3", "rounds1 none @1/3",
      "weapon2 none @1/3", "rounds2 none @1/3"}},
    {"SpawnCoordsInOrder",
     "stat_position3b",
     "1 12 100.5 -200.25 10 0 22 100 0 0 0 0",
     {"coord0 '100.5' @1/3", "coord1 '-200.25' @1/3", "coord2 '10' @1/3"}},
    // Boxes without a token are emptied: the previous class's values do not stay.
    {"SpawnOfShortLineIsEmpty",
     "stat_position3b",
     "1 12 100.5",
     {"coord0 '100.5' @1/3", "coord1 none @1/3", "coord2 none @1/3"}},
    {"ModelNumber", "stat_modelid3b", kFullLine, {"model 12 @1/3"}},
    {"ModelNumberRoundedHalfToEven", "stat_modelid3b", "1 12.5 0", {"model 12 @1/3"}},
    {"ModelOfOneTokenLineIsEmpty", "stat_modelid3b", "1", {"model none @1/3"}},
    {"ClassNodeFillsNothing", "class3b", kFullLine, {}},
};

class DispatchOrder : public ::testing::TestWithParam<DispatchCase> {};

// Without a document the dispatch shows the slot's own line. Model and weapon numbers reach the
// panel rounded, 22.5 as 22, 23.5 as 24 and -0.5 as 0, but rounds and coordinates go through as
// text, so "0100" keeps its leading zero.
TEST_P(DispatchOrder, CurrentClassSetBeforeAnyFiller) {
    const DispatchCase& c = GetParam();
    ServerModel model;
    // Team index first, then class, the reverse of the key, where "3b" names class 3 before team
    // b.
    model.ClassSlots[1][3] = c.line;
    RecordingHost host;

    ShowNodePanel(c.key, model, nullptr, host);

    EXPECT_EQ(host.fillers, c.fillers);
    EXPECT_EQ(host.selection, (ClassSelection{1, 3}));
    ASSERT_GE(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0], "select 1 3") << "before the picture, panel and fillers";
    EXPECT_EQ(host.calls[1], "modifying 1 3");
    // The dispatch reads the line; only the panels' handlers write it.
    EXPECT_EQ(model.ClassSlots[1][3], c.line);
}

INSTANTIATE_TEST_SUITE_P(ClassEdit, DispatchOrder, ::testing::ValuesIn(kDispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the complete order for one click: class first, then picture, panel and toolbar, then the
// fillers slot by slot. Filling a control can write back to the current class, so a filler that
// came before the select call could change the wrong class's line.
TEST(ClassEditDispatch, WeaponsItemCallSequence) {
    ServerModel model;
    model.ClassSlots[0][0] = kFullLine;
    RecordingHost host(ClassSelection{4, 9});

    ShowNodePanel("stat_weapon0a", model, nullptr, host);

    const std::vector<std::string> expected = {
        "select 0 0",  "modifying 0 0", "picture 12", "panel 4",     "toolbar Weapons 38 None",
        "weapon0 22",  "rounds0 '100'", "weapon1 0",  "rounds1 '0'", "weapon2 0",
        "rounds2 '0'",
    };
    EXPECT_EQ(host.calls, expected);
}

TEST(ClassEditDispatch, TheOtherLinesNodeShowsNoClassPanelUnderItsOwnHeading) {
    ServerModel model;
    RecordingHost host;
    ShowNodePanel("otherlines", model, nullptr, host);
    const std::vector<std::string> expected = {"panel 500",
                                               "toolbar Other lines 2 Lines no panel shows"};
    EXPECT_EQ(host.calls, expected);
}

TEST(ClassEditDispatch, OtherNodesLeaveTheCurrentClass) {
    for (const std::string key :
         {"general", "general2", "vehicle01", "worldbounds", "teams", "otherlines"}) {
        SCOPED_TRACE(key);
        ServerModel model;
        model.ClassSlots[0][0] = kFullLine;
        // Neither number is 0, so a dispatch that reset the class to 0/0 would be noticed. Slot
        // 0/0 holds a line, so a filler run by mistake would have something to show.
        RecordingHost host(ClassSelection{2, 7});
        ShowNodePanel(key, model, nullptr, host);
        EXPECT_EQ(host.selection, (ClassSelection{2, 7}));
        EXPECT_TRUE(host.fillers.empty());
        for (const std::string& call : host.calls) {
            EXPECT_NE(call.rfind("modifying", 0), 0u) << call;
            EXPECT_NE(call.rfind("select", 0), 0u) << call;
        }
    }
}

// The panels show the file as it now stands, not the line the read placed: a class whose file
// line was edited (or whose slot holds no line of the file) is shown from the right source.
TEST(ClassEditDispatch, FillsFromTheFilesLine) {
    struct Case {
        const char* name;
        std::int32_t source; // the slot's class line in the file; -1 for none
        bool withDocument;
        std::vector<std::string> fillers;
    };
    const Case cases[] = {
        {"FileLineWins",
         1,
         true,
         {"weapon0 30 @0/0", "rounds0 '150' @0/0", "weapon1 0 @0/0", "rounds1 '0' @0/0",
          "weapon2 0 @0/0", "rounds2 '0' @0/0"}},
        {"NoLineOfItsOwnShowsThePlacedLine",
         -1,
         true,
         {"weapon0 22 @0/0", "rounds0 '100' @0/0", "weapon1 0 @0/0", "rounds1 '0' @0/0",
          "weapon2 0 @0/0", "rounds2 '0' @0/0"}},
        {"WithoutADocumentThePlacedLine",
         1,
         false,
         {"weapon0 22 @0/0", "rounds0 '100' @0/0", "weapon1 0 @0/0", "rounds1 '0' @0/0",
          "weapon2 0 @0/0", "rounds2 '0' @0/0"}},
        {"LineGoneFromTheFileShowsThePlacedLine",
         7,
         true,
         {"weapon0 22 @0/0", "rounds0 '100' @0/0", "weapon1 0 @0/0", "rounds1 '0' @0/0",
          "weapon2 0 @0/0", "rounds2 '0' @0/0"}},
    };
    // Blanks of the file's line as written: the document's edits count tokens the same way.
    const IniDocument document("class = 1 5\r\nclass = 0  12 1 2 3 0 30\t150 0 0 0 0\r\n"
                               "worldbounds = 1 2 3 4\r\n");
    // The source counts the document's lines from 0: 1 is the second class line, with weapon 30
    // and 150 rounds, and 7 is past the end, so the slot's line with 22 and 100 is shown. In the
    // file's line a run of blanks or a tab is one separator, whereas ClassToken finds an empty
    // token in "0  12".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerModel model;
        model.ClassSlots[0][0] = kFullLine;
        model.ClassSource[0][0] = c.source;
        // Differs from the document's bounds, so the map call shows which source was used: the
        // document whenever there is one, whatever the class's source is.
        model.General.WorldBoundsText = "read's bounds";
        const auto before = model.ClassSlots;
        RecordingHost host;
        ShowNodePanel("stat_weapon0a", model, c.withDocument ? &document : nullptr, host);
        EXPECT_EQ(host.fillers, c.fillers);
        EXPECT_EQ(model.ClassSlots, before) << "showing a class writes nothing";

        RecordingHost map;
        ShowNodePanel("worldbounds", model, c.withDocument ? &document : nullptr, map);
        EXPECT_NE(std::find(map.calls.begin(), map.calls.end(),
                            c.withDocument ? "map 1 2 3 4" : "map read's bounds"),
                  map.calls.end());
    }
}

} // namespace
