// The configuration tree: node keys are the only link between the tree and the model, so
// the key scheme, the pictures and the refusal rules are checked node by node.

#include "core/ini/configtree.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brindle {
namespace {

// What one node should look like from outside. The parent is given by key, with an empty string
// for a top-level node, and image is 0 for a node whose picture was never set.
struct ExpectedNode {
    const char* key;
    const char* parent;
    const char* text;
    int image;
};

// Checks a node in both directions: from its position to its contents, and from its key back to
// the same position. A failed ASSERT leaves only this helper, so the calling test goes on with its
// next line.
void ExpectNodeAt(const ConfigTree& tree, int position, const ExpectedNode& e) {
    SCOPED_TRACE(std::string("node ") + std::to_string(position) + " '" + e.key + "'");
    // The range is checked first because node() below is called with this position.
    ASSERT_GE(position, 1);
    ASSERT_LE(position, tree.count());
    const TreeNode& node = tree.node(position);
    EXPECT_EQ(node.key, e.key);
    EXPECT_EQ(tree.parentKey(node), e.parent);
    EXPECT_EQ(node.text, e.text);
    EXPECT_EQ(node.image, e.image);
    EXPECT_EQ(tree.positionOf(e.key), position);
}

// --- ConfigTree -------------------------------------------------------------------------

class ConfigTreeTest : public ::testing::Test {
  protected:
    // Builds the chain root, a, b at positions 1, 2 and 3. The order matters, since a parent has
    // to be in the tree before its child. If an add fails here, the test body is not run.
    void SetUp() override {
        ASSERT_EQ(tree.addNode("", "root", "Root"), AddResult::Added);
        ASSERT_EQ(tree.addNode("root", "a", "A"), AddResult::Added);
        ASSERT_EQ(tree.addNode("a", "b", "B"), AddResult::Added);
    }
    ConfigTree tree;
};

TEST_F(ConfigTreeTest, PositionsCountFromOneInOrderOfAdding) {
    EXPECT_EQ(tree.count(), 3);
    ExpectNodeAt(tree, 1, {"root", "", "Root", 0});
    ExpectNodeAt(tree, 2, {"a", "root", "A", 0});
    ExpectNodeAt(tree, 3, {"b", "a", "B", 0});
    // Positions start at 1, which leaves 0 free to mean that no node has the key.
    EXPECT_EQ(tree.positionOf("nope"), 0);
}

// The key index points into the nodes: a copy, a moved tree and a tree that outlived its
// copy each find their own nodes by key, long keys and short ones alike.
TEST_F(ConfigTreeTest, CopiesAndMovesFindTheirOwnNodes) {
    // A long string keeps its characters on the heap, while a short one usually holds them inside
    // the string object, so a key index that points into the nodes can break for one kind and not
    // for the other.
    ASSERT_EQ(tree.addNode("b", "a key longer than a short string", "Long"), AddResult::Added);
    ConfigTree copy(tree);
    {
        // Both trees in this block are destroyed at its end. Cutting gone after the assignment
        // shows that assigned has its own nodes, and the lookups in tree after the block show that
        // it no longer needs assigned.
        ConfigTree gone(tree);
        ConfigTree assigned;
        assigned = gone;
        gone.truncate(1);
        EXPECT_EQ(assigned.positionOf("a key longer than a short string"), 4);
        tree = assigned; // outlives `assigned`
    }
    // Cuts the copy down to root and a, then adds a different b at position 3. Both trees now have
    // a "b" at 3, so only the text can tell whose node was found.
    copy.truncate(2);
    EXPECT_EQ(copy.positionOf("b"), 0);
    EXPECT_EQ(copy.positionOf("a key longer than a short string"), 0);
    EXPECT_EQ(copy.addNode("a", "b", "B again"), AddResult::Added);
    EXPECT_EQ(tree.positionOf("b"), 3);
    EXPECT_EQ(tree.positionOf("a key longer than a short string"), 4);
    // The moved tree must bring a working index along: it finds b, reads the new text, and still
    // refuses the key a second time.
    ConfigTree moved(std::move(copy));
    EXPECT_EQ(moved.positionOf("b"), 3);
    EXPECT_EQ(moved.node(3).text, "B again");
    EXPECT_EQ(moved.addNode("root", "b", "dup"), AddResult::DuplicateKey);
    // Reserving room may move the nodes to other memory, so the lookup by key has to keep working
    // afterwards.
    tree.reserve(1000);
    EXPECT_EQ(tree.count(), 4);
    EXPECT_EQ(tree.positionOf("a"), 2);
}

// Keys are unique in the whole tree, and a refused add changes neither the text nor the parent of
// the node that holds the key.
TEST_F(ConfigTreeTest, RefusesADuplicateKeyAndLeavesTheFirstNode) {
    EXPECT_EQ(tree.addNode("root", "a", "Other"), AddResult::DuplicateKey);
    EXPECT_EQ(tree.count(), 3);
    ExpectNodeAt(tree, 2, {"a", "root", "A", 0});
}

TEST_F(ConfigTreeTest, RefusesAMissingParent) {
    EXPECT_EQ(tree.addNode("ghost", "c", "C"), AddResult::MissingParent);
    EXPECT_EQ(tree.count(), 3);
    // A refused add must not leave its key behind in the index, or a later add of "c" would look
    // like a duplicate.
    EXPECT_EQ(tree.positionOf("c"), 0);
}

// With three nodes, positions -1, 0 and 4 are all outside. They are ignored silently, and none of
// them may land on a neighbouring node.
TEST_F(ConfigTreeTest, SettersIgnorePositionsOutsideTheTree) {
    tree.setImage(2, 7);
    tree.setText(3, "Bee");
    tree.setImage(0, 9);
    tree.setImage(4, 9);
    tree.setText(-1, "x");
    tree.setText(4, "x");
    ExpectNodeAt(tree, 1, {"root", "", "Root", 0});
    ExpectNodeAt(tree, 2, {"a", "root", "A", 7});
    ExpectNodeAt(tree, 3, {"b", "a", "Bee", 0});
}

TEST_F(ConfigTreeTest, TruncateForgetsTheKeysOfRemovedNodes) {
    tree.truncate(1);
    EXPECT_EQ(tree.count(), 1);
    EXPECT_EQ(tree.positionOf("a"), 0);
    EXPECT_EQ(tree.positionOf("b"), 0);
    // A removed key can be added again, and a removed node is no parent any more.
    EXPECT_EQ(tree.addNode("a", "c", "C"), AddResult::MissingParent);
    // The new node takes position 2 again, because positions follow the current count and not the
    // number of adds so far.
    EXPECT_EQ(tree.addNode("root", "a", "A again"), AddResult::Added);
    ExpectNodeAt(tree, 2, {"a", "root", "A again", 0});
}

// The argument is the number of nodes to keep, so both the exact count and a larger one leave the
// tree as it is.
TEST_F(ConfigTreeTest, TruncateBeyondTheEndChangesNothing) {
    tree.truncate(3);
    tree.truncate(10);
    EXPECT_EQ(tree.count(), 3);
    EXPECT_EQ(tree.positionOf("b"), 3);
}

// Writes each callback as a line of text, so that a test can compare the whole sequence, order
// included, with one list.
struct RecordingObserver : TreeObserver {
    // Called before the node exists, so it gets the parent's position and the row the node will
    // take among its siblings, counted from 0.
    void nodeAboutToBeAdded(int parent, int row) override {
        events.push_back("adding under " + std::to_string(parent) + " row " + std::to_string(row));
    }
    void nodeAdded(int position) override { events.push_back("added " + std::to_string(position)); }
    void nodeChanged(int position) override {
        events.push_back("changed " + std::to_string(position));
    }
    void nodesAboutToBeRemoved(int parent, int firstRow, int lastRow) override {
        events.push_back("removing under " + std::to_string(parent) + " rows " +
                         std::to_string(firstRow) + "-" + std::to_string(lastRow));
    }
    // Carries no position: it closes the removal announced just before it.
    void nodesRemoved() override { events.push_back("removed"); }
    void addsBegun() override { events.push_back("run begins"); }
    void addsEnded() override { events.push_back("run ends"); }
    std::vector<std::string> events;
};

TEST_F(ConfigTreeTest, TellsTheObserverWhatChanged) {
    RecordingObserver observer;
    tree.setObserver(&observer);
    // The new node c gets position 4 and row 1, since a already holds row 0 under root.
    tree.addNode("root", "c", "C");
    tree.addNode("root", "c", "again"); // refused: no event
    tree.addNode("ghost", "d", "D");    // refused: no event
    tree.setImage(4, 3);
    tree.setText(1, "R");
    tree.truncate(2);
    // The tree outlives the local observer, so it has to let go of the pointer before the observer
    // is destroyed.
    tree.setObserver(nullptr);
    const std::vector<std::string> expected = {
        "adding under 1 row 1", "added 4", "changed 4", "changed 1",
        // b under a, then c under root: each parent's tail of children, parents in order.
        "removing under 1 rows 1-1", "removed", "removing under 2 rows 0-0", "removed"};
    EXPECT_EQ(observer.events, expected);
}

// A run of adds, nested or not, is one run to the observer; the adds in it are told as ever,
// and an observer that holds them knows where the run ends.
TEST_F(ConfigTreeTest, ARunOfAddsIsOneRunHoweverNested) {
    RecordingObserver observer;
    tree.setObserver(&observer);
    {
        // The run lasts as long as this object: it begins here and ends at the closing brace,
        // after the inner run, which is not reported at all.
        ConfigTree::AddRun outer(tree);
        tree.addNode("root", "c", "C");
        {
            ConfigTree::AddRun inner(tree);
            tree.addNode("c", "d", "D");
        }
        tree.setImage(5, 2);
    }
    // If the extra end were counted, the nesting depth would be off and the next run would not be
    // told as a fresh begin and end.
    tree.endAdds(); // one end too many changes nothing
    { ConfigTree::AddRun again(tree); }
    tree.setObserver(nullptr);
    const std::vector<std::string> expected = {"run begins", "adding under 1 row 1",
                                               "added 4",    "adding under 4 row 0",
                                               "added 5",    "changed 5",
                                               "run ends",   "run begins",
                                               "run ends"};
    EXPECT_EQ(observer.events, expected);
}

// Parents, rows and children lists are what an item model walks: they must agree with the
// keys after every add and truncate.
void ExpectLinksAgree(const ConfigTree& tree) {
    // Counts how often each node turns up in a children list. Positions start at 1, so there is
    // one slot more than there are nodes and slot 0 stays unused.
    std::vector<int> seen(static_cast<std::size_t>(tree.count()) + 1, 0);
    // Starts at 0, because the top-level nodes are listed as the children of position 0.
    for (int parent = 0; parent <= tree.count(); ++parent) {
        const std::vector<int>& children = tree.children(parent);
        for (std::size_t row = 0; row < children.size(); ++row) {
            const int child = children[row];
            // Stops on a position outside the tree before it is used as an index into the nodes
            // and into seen.
            ASSERT_GE(child, 1);
            ASSERT_LE(child, tree.count());
            EXPECT_EQ(tree.node(child).parent, parent);
            EXPECT_EQ(tree.node(child).row, static_cast<int>(row));
            EXPECT_EQ(tree.parentKey(tree.node(child)), parent ? tree.node(parent).key : "");
            ++seen[static_cast<std::size_t>(child)];
        }
    }
    // Each node must have been listed exactly once: 0 means that no parent lists it, 2 that it is
    // listed twice.
    for (int position = 1; position <= tree.count(); ++position)
        EXPECT_EQ(seen[static_cast<std::size_t>(position)], 1) << "node " << position;
}

TEST(ConfigTreeLinks, ChildrenParentsAndRowsFollowAddsAndTruncates) {
    ConfigTree tree;
    tree.addNode("", "root", "Root");
    tree.addNode("", "second root", "Root 2");
    for (const char* key : {"x", "y", "z"})
        tree.addNode("root", key, key);
    // Positions run in order of adding, not by depth: the roots are 1 and 2, x, y and z are 3 to
    // 5, then y1 is 6, s1 is 7, x1 is 8 and y1a is 9.
    tree.addNode("y", "y1", "y1");
    tree.addNode("second root", "s1", "s1");
    tree.addNode("x", "x1", "x1");
    tree.addNode("y1", "y1a", "y1a");
    ExpectLinksAgree(tree);
    EXPECT_EQ(tree.children(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(tree.children(1), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(tree.children(4), (std::vector<int>{6}));
    EXPECT_TRUE(tree.children(9).empty());
    EXPECT_TRUE(tree.children(10).empty()); // outside the tree
    EXPECT_TRUE(tree.children(-1).empty());

    // Keeping 5 cuts y1 (under y), s1 (under the second root), x1 and y1a.
    RecordingObserver observer;
    tree.setObserver(&observer);
    tree.truncate(5);
    tree.setObserver(nullptr);
    // Four nodes go but only three removals are told: y1a sits under y1, which is removed itself,
    // so it goes along without an event of its own. The parents that stay are handled in rising
    // order: 2, 3, 4.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"removing under 2 rows 0-0", "removed",
                                                         "removing under 3 rows 0-0", "removed",
                                                         "removing under 4 rows 0-0", "removed"}));
    ExpectLinksAgree(tree);
    EXPECT_TRUE(tree.children(4).empty());

    // Rows continue from what is left.
    tree.addNode("root", "w", "w");
    tree.addNode("y", "y2", "y2");
    ExpectLinksAgree(tree);
    // Root kept x, y and z in rows 0 to 2, so w gets row 3. Node y lost its only child, so y2
    // starts again at row 0.
    EXPECT_EQ(tree.node(6).row, 3);
    EXPECT_EQ(tree.node(7).row, 0);
}

// --- Fixed nodes and adders --------------------------------------------------------------

class TreeBuildTest : public ::testing::Test {
  protected:
    // Each test starts with the fixed nodes in place, so positions and counts below are written as
    // FixedNodeCount plus something.
    void SetUp() override { AddFixedNodes(tree); }

    std::vector<std::string> KeysFrom(int position) const {
        std::vector<std::string> keys;
        for (int p = position; p <= tree.count(); ++p)
            keys.push_back(tree.node(p).key);
        return keys;
    }

    ConfigTree tree;
    std::vector<std::string> log;
    // Collects log lines in the fixture, so that a test can check both their text and whether they
    // were written at all.
    LogFn logFn = [this](const std::string& line) { log.push_back(line); };
};

TEST_F(TreeBuildTest, SetupTreeViewAddsTheSevenFixedNodes) {
    const ExpectedNode fixed[] = {
        {"main", "", "Vanilla.ini", 1},
        {"general", "main", "General Config", 2},
        {"general2", "general", "Other options", 2},
        {"worldbounds", "main", "World Boundaries", 40},
        {"teams", "main", "Teams", 3},
        {"cars", "main", "Vehicles", 0},
        {"otherlines", "main", "Other lines", 2},
    };
    // The loop takes FixedNodeCount as the length of the table, and fixed nodes have fixed
    // positions, so a node added to the set has to get its row here at the matching place.
    ASSERT_EQ(tree.count(), FixedNodeCount);
    for (int i = 0; i < FixedNodeCount; ++i)
        ExpectNodeAt(tree, i + 1, fixed[i]);
}

// The picture is 20 plus the team number: 2 gives 22 and 15 gives 35. The key uses the bare
// number, "team2", while the label is shown just as it was passed in, "Team 02".
TEST_F(TreeBuildTest, AddTeamNodeKeysByNumberAndPicksTheGroupPicture) {
    const struct {
        std::int16_t number;
        const char* key;
        const char* text;
        int image;
    } cases[] = {
        {2, "team2", "Team 02", 22},
        {12, "team12", "Team 12", 32},
        {0, "team0", "Team 0", 20},
        {15, "team15", "Team 15", 35},
    };
    int position = FixedNodeCount;
    for (const auto& c : cases) {
        AddTeamNode(tree, c.text, c.number);
        ExpectNodeAt(tree, ++position, {c.key, "teams", c.text, c.image});
    }
    EXPECT_EQ(tree.count(), position);
}

TEST_F(TreeBuildTest, AddTeamNodeWithATakenNumberChangesNothing) {
    AddTeamNode(tree, "Team 02", 2);
    // Puts a node of another kind last, so that a picture set on the last node after a refused add
    // would show up as a change from 39.
    tree.addNode("cars", "vehicle01", "landstal");
    tree.setImage(tree.count(), 39);

    // "02" and "2" are the same team number: no second node, and the picture of the last
    // node in the tree is left alone.
    AddTeamNode(tree, "Team 002", 2);
    ASSERT_EQ(tree.count(), FixedNodeCount + 2);
    ExpectNodeAt(tree, FixedNodeCount + 1, {"team2", "teams", "Team 02", 22});
    ExpectNodeAt(tree, FixedNodeCount + 2, {"vehicle01", "cars", "landstal", 39});
}

// One call adds four nodes: the class under its team, then three items under the class. With seven
// fixed nodes the team is at 8, the class at 9 and the items at 10 to 12. The same suffix "0a"
// ends all four keys.
TEST_F(TreeBuildTest, AddClassNodeAddsTheClassAndItsThreeItems) {
    AddTeamNode(tree, "Team 0", 0);
    EXPECT_EQ(AddClassNode(tree, logFn, "Class #0", 0, "0a"), AddResult::Added);
    EXPECT_EQ(log, std::vector<std::string>{"Adding class0a to team0"});
    ASSERT_EQ(tree.count(), FixedNodeCount + 5);
    const int first = FixedNodeCount + 2;
    ExpectNodeAt(tree, first, {"class0a", "team0", "Class #0", 4});
    ExpectNodeAt(tree, first + 1, {"stat_modelid0a", "class0a", "Model ID", 36});
    ExpectNodeAt(tree, first + 2, {"stat_position0a", "class0a", "Spawn location", 37});
    ExpectNodeAt(tree, first + 3, {"stat_weapon0a", "class0a", "Weapons", 38});
}

// The class picture is 4 plus the team index, so team 5 gives 9 and team 15 gives 19. The number
// in the suffix plays no part in it.
TEST_F(TreeBuildTest, ClassPictureFollowsTheTeamIndex) {
    AddTeamNode(tree, "Team 05", 5);
    AddTeamNode(tree, "Team 15", 15);
    ASSERT_EQ(AddClassNode(tree, logFn, "Class #12", 5, "12f"), AddResult::Added);
    ASSERT_EQ(AddClassNode(tree, logFn, "Class #32", 15, "32p"), AddResult::Added);
    EXPECT_EQ(tree.node(tree.positionOf("class12f")).image, 9);
    EXPECT_EQ(tree.node(tree.positionOf("class32p")).image, 19);
    EXPECT_EQ(tree.parentKey(tree.node(tree.positionOf("stat_weapon32p"))), "class32p");
    const std::vector<std::string> expected = {"Adding class12f to team5",
                                               "Adding class32p to team15"};
    EXPECT_EQ(log, expected);
}

// When the class node is refused, the three items must not be added either; the result of the
// failed add is handed back to the caller.
TEST_F(TreeBuildTest, AddClassNodeReportsAMissingTeamNode) {
    EXPECT_EQ(AddClassNode(tree, logFn, "Class #0", 3, "0d"), AddResult::MissingParent);
    EXPECT_EQ(tree.count(), FixedNodeCount);
    EXPECT_EQ(tree.positionOf("stat_modelid0d"), 0);
    // The log line comes before the attempt.
    EXPECT_EQ(log, std::vector<std::string>{"Adding class0d to team3"});
}

TEST_F(TreeBuildTest, AddClassNodeReportsATakenKey) {
    AddTeamNode(tree, "Team 0", 0);
    ASSERT_EQ(AddClassNode(tree, logFn, "Class #0", 0, "0a"), AddResult::Added);
    const int before = tree.count();
    EXPECT_EQ(AddClassNode(tree, logFn, "Class #0", 0, "0a"), AddResult::DuplicateKey);
    EXPECT_EQ(tree.count(), before);
    // The last node is the weapons item of the first call. Its picture would change if the refused
    // call still set the class picture on the last node.
    EXPECT_EQ(tree.node(before).image, 38); // the last item keeps its own picture
}

// The items hang under the class key passed in, so they can only be added after the class node
// itself.
TEST_F(TreeBuildTest, AddClassStatNodesNeedsTheClassNode) {
    EXPECT_EQ(AddClassStatNodes(tree, "class0a", "0a"), AddResult::MissingParent);
    EXPECT_EQ(tree.count(), FixedNodeCount);
}

// Some keys must match whole and others only by their beginning: "general3" gets no tag, while
// "vehicle07" and "vehicle100" both give "vehicle" with the number cut off. Case counts. Kind 0
// alone does not mean an unknown key, since "general" has it too; the empty tag is what marks a
// key without a rule.
TEST(ClassifyNodeKey, TheFirstMatchingRuleDecides) {
    const struct {
        const char* key;
        std::int16_t kind;
        const char* tag;
    } cases[] = {
        {"general", 0, "general"},
        {"general2", 0, "general2"},
        {"general3", 0, ""},
        {"General", 0, ""},
        {"vehicle07", 2, "vehicle"},
        {"vehicle100", 2, "vehicle"},
        {"Vehicle01", 0, ""},
        {"stat_weapon0a", 1, "stat_weapon"},
        {"stat_position3a", 1, "stat_position"},
        {"stat_modelid1b", 1, "stat_modelid"},
        {"worldbounds", 0, "worldbounds"},
        {"class5b", 1, "class"},
        {"class12f", 1, "class"},
        {"team3", 0, ""},
        {"teams", 0, ""},
        {"cars", 0, ""},
        {"otherlines", 0, "otherlines"},
        {"otherlines2", 0, ""},
        {"main", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        NodeKeyInfo info = ClassifyNodeKey(c.key);
        EXPECT_EQ(info.Kind, c.kind);
        EXPECT_EQ(info.Tag, c.tag);
    }
}

// The last character is the team letter and all before it is the class index: in "12f", 12 is the
// class and f, the sixth letter, is team 5 counted from 0.
TEST(DecodeClassSuffix, SplitsClassIndexAndTeamLetter) {
    const struct {
        const char* suffix;
        std::int32_t cls;
        std::int32_t team;
    } cases[] = {
        {"12f", 12, 5}, {"11c", 11, 2}, {"0a", 0, 0}, {"32p", 32, 15}, {"3a", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        std::optional<ClassRef> ref = DecodeClassSuffix(c.suffix);
        // The optional is read right below, so an empty one has to end the test here.
        ASSERT_TRUE(ref.has_value());
        EXPECT_EQ(ref->cls, c.cls);
        EXPECT_EQ(ref->team, c.team);
    }
}

// Both parts must be there, in order and in range: class 32 is accepted but 33 is not, and q is
// one letter past the sixteen teams. Blanks are not skipped as Val would do, so "1 a" fails. "1!"
// is what a team out of range would produce.
TEST(DecodeClassSuffix, RefusesWhatNoClassKeyCanEndIn) {
    const char* invalid[] = {"", "a", "12", "33a", "0q", "xa", "-1a", "1 a", "1!", "a1"};
    for (const char* suffix : invalid) {
        SCOPED_TRACE(suffix);
        EXPECT_FALSE(DecodeClassSuffix(suffix).has_value());
    }
}

TEST(DecodeClassSuffix, ReadsBackEverySuffixTheAdderWrites) {
    // Goes through 16 teams with 5 class indexes each. The indexes take in both ends of the range
    // and the step from one digit to two, where splitting off the letter could go wrong.
    for (std::int32_t team = 0; team < 16; ++team)
        for (std::int32_t cls : {0, 1, 9, 10, 32}) {
            std::string suffix = std::to_string(cls) + IndexToLetter(team);
            SCOPED_TRACE(suffix);
            std::optional<ClassRef> ref = DecodeClassSuffix(suffix);
            ASSERT_TRUE(ref.has_value());
            EXPECT_EQ(ref->team, team);
            EXPECT_EQ(ref->cls, cls);
        }
}

// Ids just outside the range, 129 and 237, give an empty name, as do zero, negative and very large
// ones.
TEST(VehicleModelName, NamesTheModelsFrom130To236) {
    const struct {
        std::int32_t id;
        const char* name;
    } cases[] = {
        {130, "landstal"},
        {131, "idaho"},
        {139, "stretch limo"},
        {144, "mule"},
        {146, "ambulance"},
        {150, "taxi"},
        {162, "rhino tank"},
        {181, "dead dodo"},
        {191, "pcj-600"},
        {198, "sanchez"},
        {200, "patriot"},
        {227, "police maverick"},
        {232, "hotring 1"},
        {235, "bloodring 2"},
        {236, "vicechee"},
        {129, ""},
        {237, ""},
        {0, ""},
        {-1, ""},
        {100000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(VehicleModelName(c.id), c.name);
    }
    // The rows above only sample the names; this loop visits all 107 ids, so that an empty name in
    // the middle is found too.
    for (std::int32_t id = 130; id <= 236; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(VehicleModelName(id).empty());
    }
}

// The number in the key is padded to two digits, 1 to "01", and 100 stays as it is. The text is
// the model's name, so the unknown model 129 gives an empty label, and the picture is 39 whatever
// the model.
TEST_F(TreeBuildTest, AddVehicleNodeNumbersKeysWithZeroHash) {
    const struct {
        std::int32_t count;
        std::int32_t model;
        const char* key;
        const char* text;
    } cases[] = {
        {1, 130, "vehicle01", "landstal"},
        {9, 236, "vehicle09", "vicechee"},
        {10, 198, "vehicle10", "sanchez"},
        {100, 129, "vehicle100", ""}, // unknown model: the node is still added
    };
    int position = FixedNodeCount;
    for (const auto& c : cases) {
        AddVehicleNode(tree, c.count, c.model);
        ExpectNodeAt(tree, ++position, {c.key, "cars", c.text, 39});
    }
}

// The key comes from the number alone, so another model under number 1 is still a duplicate and
// the name stays "landstal". The team node is last here, and its picture must stay 20 and not
// become 39.
TEST_F(TreeBuildTest, AddVehicleNodeWithATakenNumberChangesNothing) {
    AddVehicleNode(tree, 1, 130);
    AddTeamNode(tree, "Team 0", 0);
    AddVehicleNode(tree, 1, 236);
    ASSERT_EQ(tree.count(), FixedNodeCount + 2);
    ExpectNodeAt(tree, FixedNodeCount + 1, {"vehicle01", "cars", "landstal", 39});
    ExpectNodeAt(tree, FixedNodeCount + 2, {"team0", "teams", "Team 0", 20});
}

} // namespace
} // namespace brindle
