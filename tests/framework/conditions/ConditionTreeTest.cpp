// The stored tree (building, removing, walking, its failures) and the nested conditions on it:
// evaluated in memory, read from asset files (tests/data/conditions) with their flags, asked by a
// gate in a scene, and refused when a file breaks the tree's rules.
#include "testing/TempFolder.h"
#include "framework/conditions/ConditionTypes.h"
#include "framework/conditions/NestedCondition.h"
#include "framework/extensions/ConditionalAction.h"
#include "framework/extensions/ExtensionTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ConditionsTests {
namespace {

namespace TS = Tovik::Framework::TreeSerializing;
namespace PRS = Tovik::Framework::PrimaryResourceSystem;
namespace PRE = Tovik::Framework::PrimaryResourceSystem::Extensions;
namespace EXT = Tovik::Framework::GenericEventSystem::Extensions;

using Tree = TS::SerializableTree<std::string>;

// Joins the items in the order the tree's own iterator gives them, so one string shows both which
// nodes were reached and when. An empty tree gives "".
std::string PreOrder(const Tree& tree) {
    std::string out;
    for (const std::string& item : tree) out += item;
    return out;
}

// Lists the direct children only, in the order of the node's child list: GetChild turns a place in
// that list into a node position, and GetItem reads the item there. A node without a list gives ""
// because its count is 0.
std::string Children(const Tree& tree, int node) {
    std::string out;
    for (int k = 0; k < tree.GetChildrenCount(node); ++k) out += tree.GetItem(tree.GetChild(node, k));
    return out;
}

TEST(SerializableTreeTest, AddsUnderTheRootOrAParentAndWalksDepthFirst) {
    Tree tree;
    EXPECT_EQ(tree.GetRootIndex(), Tree::InvalidIndex);
    EXPECT_EQ(tree.GetLastLeafIndex(), Tree::InvalidIndex);
    EXPECT_EQ(PreOrder(tree), "");
    // Without a parent the first item becomes the root at position 0 and later ones go under the
    // root, so "b" lands at position 1, and "c" is then added below it.
    tree.Add("a");
    tree.Add("b");
    tree.Add("c", 1);
    EXPECT_EQ(PreOrder(tree), "abc");

    // a(b(c, e), d(f)): siblings are reached only after the whole branch before them.
    tree.Add("d");
    // Positions follow the order of adding while the walk follows the branches: "e" is stored at
    // 4, after "d" at 3, yet it is visited before "d" because it hangs under "b".
    tree.Add("e", 1);
    std::vector<std::string> more{"f"};
    // The items go under node 3, which is "d". A null list, as in the next call, adds nothing and
    // does not fail.
    tree.AddRange(&more, 3);
    tree.AddRange(nullptr, 3);
    EXPECT_EQ(PreOrder(tree), "abcedf");
    EXPECT_EQ(tree.GetLastLeafIndex(), tree.IndexOf("f"));
    EXPECT_EQ(tree.GetParentIndex(tree.IndexOf("e")), 1);
    EXPECT_EQ(tree.GetParentIndex(0), Tree::InvalidIndex);

    std::vector<std::string> copied(4, "-");
    // Copying starts at slot 1 of four, so three of the six items fit. Slot 0 keeps its "-", and
    // the items that find no room are dropped without a failure.
    tree.CopyTo(copied, 1);
    EXPECT_EQ(copied, (std::vector<std::string>{"-", "a", "b", "c"})) << "as many as fit, in node order";
}

TEST(SerializableTreeTest, RemovingANodeHandsItsChildrenToItsParentAndRenumbers) {
    Tree tree;
    tree.Add("a");
    tree.Add("b");
    tree.Add("c", 1);
    // Node 1 is "b". Its child "c" moves from position 2 to 1 and the root's child list must be
    // rewritten to match, or it would point past the end.
    ASSERT_TRUE(tree.RemoveAt(1));
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(Children(tree, 0), "c");
    EXPECT_EQ(tree.GetChild(0, 0), 1) << "c moved down to position 1";

    // a(x(p, q), y): removing x appends p and q after y; every later position moves down one.
    Tree wide;
    for (const char* item : {"a", "x", "y"}) wide.Add(item);
    // Stored order is now a0 x1 y2 p3 q4 z5. Once x is gone it is a0 y1 p2 q3 z4, so y's link to z
    // has to change from 5 to 4 although y took no part in the removal.
    wide.Add("p", 1);
    wide.Add("q", 1);
    wide.Add("z", 2);
    EXPECT_TRUE(wide.Remove("x"));
    EXPECT_EQ(Children(wide, 0), "ypq");
    EXPECT_EQ(PreOrder(wide), "ayzpq");
    EXPECT_EQ(wide.GetParentIndex(wide.IndexOf("z")), wide.IndexOf("y"));

    // A copy taken before the refused removals. Comparing the child lists with it afterwards shows
    // that a removal returning false has not changed a link on its way out.
    const std::vector<Tree::Node> before = wide.m_Nodes;
    EXPECT_FALSE(wide.RemoveAt(0)) << "the root";
    EXPECT_FALSE(wide.RemoveAt(9));
    EXPECT_FALSE(wide.Remove("nothing"));
    ASSERT_EQ(wide.m_Nodes.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(wide.m_Nodes[i].m_Children, before[i].m_Children) << i;
}

TEST(SerializableTreeTest, AMissingChildrenListCountsAsNone) {
    Tree tree;
    // The nodes are written directly, without Add, to get two kinds of leaf: "b" has no child list
    // at all and "c" has an empty one. Both walk and count alike; only GetChild tells them apart,
    // by its message.
    tree.m_Nodes = {Tree::Node("a", {1, 2}), Tree::Node("b"), Tree::Node("c", {})};
    EXPECT_EQ(PreOrder(tree), "abc");
    EXPECT_EQ(tree.GetChildrenCount(1), 0);
    tree.Add("d", 1);
    ASSERT_TRUE(tree.m_Nodes[1].m_Children.has_value()) << "made by the first child added";
    EXPECT_EQ(Children(tree, 1), "d");
    EXPECT_EQ(tree.LastIndexOf("d"), 3);
}

TEST(SerializableTreeTest, BadPositionsAndEarlyReadsFailWithTheirMessages) {
    Tree tree;
    tree.m_Nodes = {Tree::Node("a", {1, 2}), Tree::Node("b"), Tree::Node("c", {})};
    struct Case {
        const char* what;
        std::function<void()> call;
        bool outOfRange;  // else an invalid operation
        std::string message;
    };
    // Three nodes make 0 to 2 the valid positions. Node 0 has two children, so child 2 is the
    // first one past its list; node 1 has no list and node 2 an empty one, which gives two
    // different messages. The lambdas share one tree, so a failed call must leave it as it was for
    // the later messages to keep saying (0-2).
    const Case cases[] = {
        {"item", [&] { tree.GetItem(3); }, true, "Node index is out of nodes range in tree: (0-2)"},
        {"count", [&] { tree.GetChildrenCount(-1); }, true, "Node index is out of nodes range in tree: (0-2)"},
        {"child of a bad node", [&] { tree.GetChild(7, 0); }, true, "Node index is out of nodes range in tree: (0-2)"},
        {"parent", [&] { tree.GetParentIndex(5); }, true, "Tree does not have node with index 5"},
        {"no list", [&] { tree.GetChild(1, 0); }, false,
         "Children list in specified node with index 1 is null. Tree cannot return its children."},
        {"empty list", [&] { tree.GetChild(2, 0); }, false,
         "Specified node with index 2 has no children. Tree cannot return its children."},
        {"bad child", [&] { tree.GetChild(0, 2); }, true, "Child index 2 is out of children range of node with index 0"},
        {"bad parent to add to", [&] { tree.Add("x", 3); }, true, "Node index is out of nodes range in tree: (0-2)"},
    };
    // Both exception types are caught and the flag decides which one was due, so the right message
    // on the wrong type still fails. An exception of another type is not caught here and ends the
    // test.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Engine::IndexOutOfRangeException& e) {
            EXPECT_TRUE(c.outOfRange) << c.what;
            EXPECT_EQ(e.what(), c.message) << c.what;
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_FALSE(c.outOfRange) << c.what;
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
    EXPECT_EQ(tree.Count(), 3) << "a bad add adds nothing";

    PRE::RegisterConditionTypes();
    PRE::ConditionResourceTree conditions;
    // The first pass walks an empty tree and the second a tree of one default node. A new walk
    // stands before the first node, so Current fails in both. That failure must not move the walk:
    // MoveNext afterwards still succeeds exactly when there is a node to reach.
    for (bool filled : {false, true}) {
        if (filled) conditions.Add({});
        auto walk = conditions.GetEnumerator();
        try {
            (void)walk.Current();
            ADD_FAILURE() << "no failure";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(),
                         "Cannot return current item in tree. No nodes has been traversed yet or tree of type "
                         "Tovik.Framework.PrimaryResourceSystem.Extensions.ConditionResourceTree is empty.");
        }
        EXPECT_EQ(walk.MoveNext(), filled);
    }
}

// Nested conditions over flags made in memory.
class NestedConditionTest : public ::testing::Test {
protected:
    // Runs for each test of the fixture, so registering the same types repeatedly in one process
    // has to be harmless. The members below are constructed before this body starts.
    NestedConditionTest() { PRE::RegisterConditionTypes(); }

    PRS::BoolResource& Flag(const std::string& name, bool value) {
        auto& flag = world.Assets().Create<PRS::BoolResource>(name);
        flag.SetValue(value);
        return flag;
    }
    // A node that does not say otherwise needs all of its children. For a leaf the choice makes no
    // difference, because its own flag decides.
    static PRE::ConditionResource Node(PRS::BoolResource& flag, bool ifAny = false) {
        return {Engine::Ref<PRS::BoolResource>(&flag), ifAny};
    }

    // The order of these members matters. The settings file lies inside the folder, so the folder
    // is made first; destruction runs backwards, so the world goes first, while the store its
    // resources save to is still open and current, and the folder goes last.
    Testing::TempFolder folder{"sarvo-conditions"};
    Engine::StoredSettings settings{folder.Path() + "/settings.db"};
    // The current store while the world lives (its resources save as they go).
    struct CurrentSettings {
        explicit CurrentSettings(Engine::StoredSettings* s) { Engine::StoredSettings::SetCurrent(s); }
        // Runs after the world is gone and before the settings are destroyed, so the global
        // pointer is not left on a dead store for the next test.
        ~CurrentSettings() { Engine::StoredSettings::SetCurrent(nullptr); }
    } current{&settings};
    Engine::LogCapture log;
    Engine::World world;
};

// A node holds if its own flag equals m_IsTrueSatisfiable; otherwise its children are measured
// against that same value, any or all of them. In the sixth row the wanted value is false: Root is
// true and fails, First is true and fails, Second is false and holds, and one is enough.
TEST_F(NestedConditionTest, ANodeHoldsByItsFlagOrByAnyOrAllOfItsChildren) {
    struct Case {
        bool root, ifAny, first, second, trueSatisfiable;
        bool expected;
    };
    const Case cases[] = {
        {false, true, false, true, true, true},    // one child is enough
        {false, false, false, true, true, false},  // all are needed
        {false, false, true, true, true, true},
        {true, false, false, false, true, true},   // the node's own flag
        {false, true, false, false, true, false},
        {true, true, true, false, false, true},    // false counts: the second child
        {true, false, true, false, false, false},  // all must be false
    };
    for (const Case& c : cases) {
        // Each row needs a condition with an empty tree. With nodes left from an earlier row, the
        // first Add below would no longer make the root.
        PRE::NestedCondition& condition = world.Assets().Create<PRE::NestedCondition>("Lock");
        condition.m_IsTrueSatisfiable = c.trueSatisfiable;
        PRS::BoolResource& root = Flag("Root", c.root);
        condition.m_ConditionTree.Add(Node(root, c.ifAny));
        condition.m_ConditionTree.Add(Node(Flag("First", c.first)));
        condition.m_ConditionTree.Add(Node(Flag("Second", c.second)));
        EXPECT_EQ(condition.IsSatisfied(&root), c.expected)
            << c.root << c.ifAny << c.first << c.second << c.trueSatisfiable;
    }
}

TEST_F(NestedConditionTest, DeeperNodesLeavesAndUnnamedFlags) {
    PRE::NestedCondition& condition = world.Assets().Create<PRE::NestedCondition>("Lock");
    PRS::BoolResource& root = Flag("Root", false);
    PRS::BoolResource& middle = Flag("Middle", false);
    PRS::BoolResource& leaf = Flag("Leaf", false);
    PRE::ConditionResourceTree& tree = condition.m_ConditionTree;
    // The four nodes form one chain, Root 0, unnamed 1, Middle 2, Leaf 3, with "any" on the three
    // that have a child. A value set at the bottom must therefore pass through each level to reach
    // the root.
    tree.Add(Node(root, true));
    tree.Add(PRE::ConditionResource{{}, true});  // no flag: holds through its children only
    tree.Add(Node(middle, true), 1);
    tree.Add(Node(leaf), 2);
    EXPECT_FALSE(condition.IsSatisfied(&root));
    leaf.SetValue(true);
    EXPECT_TRUE(condition.IsSatisfied(&root)) << "three levels down";
    // The question starts at the node that names the flag, not at the root. Middle's own flag is
    // still false here, so it holds through Leaf alone.
    EXPECT_TRUE(condition.IsSatisfied(&middle));
    EXPECT_TRUE(condition.IsSatisfied(&leaf));
    // Leaf wants all of its children and has none. That does not count as "all hold": a node
    // without children stands or falls by its own flag.
    leaf.SetValue(false);
    EXPECT_FALSE(condition.IsSatisfied(&leaf)) << "a leaf without its value";
    EXPECT_FALSE(condition.IsSatisfied(&Flag("Elsewhere", true))) << "no node names it";

    // The component asks about the first node naming its flag; without a tree it is not satisfied.
    auto& asked = world.CreateSceneObject("Asker").AddComponent<PRE::IsNestedConditionSatisfied>();
    asked.m_ConditionNode = Engine::Ref<PRS::BoolResource>(&middle);
    EXPECT_FALSE(asked.GetValue());
    asked.m_ConditionTree = Engine::Ref<PRE::NestedCondition>(&condition);
    EXPECT_FALSE(asked.GetValue());
    // Leaf is false by now, so the change in the answer comes from Middle's own flag. The
    // component works it out at each call and keeps no earlier result.
    middle.SetValue(true);
    EXPECT_TRUE(asked.GetValue());
}

// Files: the tree in tests/data/conditions/Lock.asset.json is
//   Open (any) -> [Finished2 (all) -> [Finished1, Bonus], Bought]
class ConditionFilesTest : public NestedConditionTest {
protected:
    // The types a file names must be known before it is read. The store member already exists at
    // this point, but nothing is loaded from it until the test body. If the assertion fails, gtest
    // skips the body.
    void SetUp() override {
        EXT::RegisterExtensionTypes();
        ASSERT_TRUE(settings.IsPersistent());
    }
    // The tests set a flag through this reference and expect the tree to notice, so loading a path
    // again has to give the very object the tree's nodes refer to.
    PRS::BoolResource& Loaded(const std::string& name) {
        auto* flag = store.Load<PRS::BoolResource>("flags/" + name, true);
        EXPECT_NE(flag, nullptr) << name;
        return *flag;
    }
    // Constructed after the base fixture, whose world it refers to, and destroyed before it.
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/conditions"};
};

TEST_F(ConditionFilesTest, AStoredTreeReadsBackWithItsFlagsAndAnswersAsTheyChange) {
    auto* lock = store.Load<PRE::NestedCondition>("Lock", true);
    // The first log entry is added to the failure text, since a refused file gives its reason in
    // the log and returns only null.
    ASSERT_NE(lock, nullptr) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    const PRE::ConditionResourceTree& tree = lock->m_ConditionTree;
    ASSERT_EQ(tree.Count(), 5);
    // A leaf can be written in three ways, and reading keeps the difference between no list (left
    // out or null) and an empty one.
    EXPECT_FALSE(tree.m_Nodes[2].m_Children.has_value()) << "left out";
    EXPECT_FALSE(tree.m_Nodes[3].m_Children.has_value()) << "null";
    ASSERT_TRUE(tree.m_Nodes[4].m_Children.has_value()) << "empty, not missing";
    std::string order;
    for (const PRE::ConditionResource& node : tree) order += node.m_Condition->GetName() + " ";
    EXPECT_EQ(order, "Open Finished2 Finished1 Bonus Bought ");
    EXPECT_TRUE(tree.m_Nodes[0].m_Data.m_IfAny);
    EXPECT_FALSE(tree.m_Nodes[2].m_Data.m_IfAny) << "left out: false";

    PRS::BoolResource& open = Loaded("Open");
    EXPECT_FALSE(lock->IsSatisfied(&open));
    Loaded("Finished1").SetValue(true);
    EXPECT_FALSE(lock->IsSatisfied(&open)) << "Finished2 needs Bonus too";
    // Finished2's own flag stays false, but both of its children are true now, so it holds through
    // them, and Open needs just one child that holds.
    Loaded("Bonus").SetValue(true);
    EXPECT_TRUE(lock->IsSatisfied(&open));
    EXPECT_TRUE(lock->IsSatisfied(&Loaded("Finished2")));
    Loaded("Bonus").SetValue(false);
    Loaded("Bought").SetValue(true);
    EXPECT_TRUE(lock->IsSatisfied(&open)) << "the other branch";
    EXPECT_FALSE(lock->IsSatisfied(&Loaded("Finished2")));
}

TEST_F(ConditionFilesTest, AGateInASceneAsksTheTree) {
    // Scene and test share one world and one store, so the flag set through Loaded below is the
    // one the door's condition reads.
    Engine::SceneManager scenes{world, store};
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Gate")) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    auto* door = world.Find("Door")->GetComponent<EXT::ConditionalAction>();
    std::vector<std::string> heard;
    struct Ear {
        std::vector<std::string>* heard;
        void Yes() { heard->push_back("yes"); }
        void No() { heard->push_back("no"); }
    } ear{&heard};
    // The door keeps listeners bound to a local object, so it must not be tried again once this
    // test has returned.
    door->OnSucceeded.AddListener(SARVO_METHOD(&ear, Ear::Yes));
    door->OnFailed.AddListener(SARVO_METHOD(&ear, Ear::No));
    // All flags start false, so the first try raises OnFailed. After Bought is set, Open holds by
    // that branch and the same door raises OnSucceeded; each try raises exactly one of the two.
    door->TryToDo();
    Loaded("Bought").SetValue(true);
    door->TryToDo();
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "yes"}));
}

TEST_F(NestedConditionTest, AFileWhoseTreeBreaksItsRulesIsRefusedAtThePlace) {
    PRE::RegisterConditionTypes();
    struct Case {
        const char* nodes;
        const char* place;
        const char* says;
    };
    // Besides bad ranges, each node but the root needs exactly one parent. With two parents it
    // would be walked twice, and with none it would not be reached. In the fifth case nodes 2 and
    // 3 are each other's child: both have one parent, so counting parents finds nothing and only
    // following the ancestors shows the loop. In the second case the tree has a single node, so
    // there is no valid range to quote and the message differs.
    const Case cases[] = {
        {R"([{"m_Children": [1, 3]}, {}, {}])", "m_Nodes[0].m_Children[1]",
         "the position of a node other than the root (1 to 2), not 3"},
        {R"([{"m_Children": [0]}])", "m_Nodes[0].m_Children[0]", "no child: the tree has no node but its root"},
        {R"([{"m_Children": [1, 2]}, {"m_Children": [2]}, {}])", "m_Nodes[1].m_Children[0]",
         "node 2 is a child of node 0 already"},
        {R"([{"m_Children": [1]}, {}, {}])", "m_Nodes[2]", "node 2 to be the child of a node"},
        {R"([{"m_Children": [1]}, {}, {"m_Children": [3]}, {"m_Children": [2]}])", "m_Nodes[2]",
         "node 2 is its own ancestor"},
        {R"([{"m_Children": [1]}, {"m_Children": [-1]}])", "m_Nodes[1].m_Children[0]", "not -1"},
    };
    Testing::TempFolder files{"sarvo-bad-trees"};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Bad" + std::to_string(n++);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the store reads it.
        std::ofstream(files.Path() + "/" + name + ".asset.json")
            << R"({"type": "Tovik.Framework.PrimaryResourceSystem.Extensions.NestedCondition", "fields": {)"
            << R"("m_ConditionTree": {"m_Nodes": )" << c.nodes << "}}}";
        Engine::AssetStore badStore(world, files.Path());
        // Drops the entries of the earlier cases. Exactly one entry must follow, so reading stops
        // at the first broken rule.
        log.Clear();
        EXPECT_EQ(badStore.Load<PRE::NestedCondition>(name, true), nullptr) << c.nodes;
        ASSERT_EQ(log.Entries().size(), 1u) << c.nodes;
        const std::string& message = log.Entries()[0].message;
        EXPECT_NE(message.find(name + ".asset.json"), std::string::npos) << message;
        // The colon closes the path: "m_Nodes[2]:" does not match a message about
        // "m_Nodes[2].m_Children[0]:", so the place has to be exact and not merely a prefix.
        EXPECT_NE(message.find(std::string("fields.m_ConditionTree.") + c.place + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace ConditionsTests
