// Optional stored fields: an absent value (null, or a member left out) is told apart from an
// empty array when read, written and copied.
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Engine;

struct Node {
    static void RegisterFields(FieldList<Node>& f) {
        f.Add("m_Children", &Node::m_Children).Add("m_Weight", &Node::m_Weight);
    }
    std::optional<std::vector<int>> m_Children;
    // The default differs from absent on purpose: a member left out leaves 2.0 in place, while a
    // null clears it.
    std::optional<float> m_Weight = 2.0f;
};

Node Read(const char* text) {
    // Reading starts from a default Node, so whatever the text leaves out shows the default.
    Node node;
    // The name given here is the one a LoadError reports as its file.
    ReadContext context("node.json");
    ReadStructFields(StructType<Node>(), &node, Json::parse(text), context);
    return node;
}
Json Write(const Node& node) {
    WriteContext context;
    return WriteStructFields(StructType<Node>(), &node, context);
}

TEST(OptionalFieldTest, AbsentNullEmptyAndListedAreReadApart) {
    EXPECT_FALSE(Read("{}").m_Children.has_value());
    EXPECT_EQ(Read("{}").m_Weight, 2.0f) << "a member left out keeps the default";
    EXPECT_FALSE(Read(R"({"m_Children": null, "m_Weight": null})").m_Children.has_value());
    EXPECT_FALSE(Read(R"({"m_Weight": null})").m_Weight.has_value());
    // An ASSERT, because the next line looks inside the optional, which is undefined when it holds
    // nothing.
    ASSERT_TRUE(Read(R"({"m_Children": []})").m_Children.has_value());
    EXPECT_TRUE(Read(R"({"m_Children": []})").m_Children->empty());
    EXPECT_EQ(Read(R"({"m_Children": [3, 1]})").m_Children, (std::vector<int>{3, 1}));
}

TEST(OptionalFieldTest, WritingAndCopyingKeepAbsentApartFromEmpty) {
    Node absent;
    // The weight has a default, so it must be cleared for both fields to be absent.
    absent.m_Weight.reset();
    Node empty;
    // Creates a list with no elements, which counts as present.
    empty.m_Children.emplace();
    // An absent value is written out as null and not left out. Were the weight left out, reading
    // it back would give the default 2.0 and the round trip would change it.
    EXPECT_EQ(Write(absent), Json::parse(R"({"m_Children": null, "m_Weight": null})"));
    EXPECT_EQ(Write(empty), Json::parse(R"({"m_Children": [], "m_Weight": 2.0})"));
    for (const Node* original : {&absent, &empty}) {
        // Starts with a weight of 2.0, so for the absent node the null has to clear it.
        Node readBack;
        ReadContext context("round trip");
        ReadStructFields(StructType<Node>(), &readBack, Write(*original), context);
        EXPECT_EQ(Write(readBack), Write(*original));
        Node copy;
        // Filled beforehand so that the copy has something to replace: an absent source must clear
        // the list and an empty one must leave it present with no elements.
        copy.m_Children = std::vector<int>{9};
        CopyContext copyContext;
        CopyStructFields(StructType<Node>(), original, &copy, copyContext);
        EXPECT_EQ(copy.m_Children, original->m_Children);
        EXPECT_EQ(copy.m_Weight, original->m_Weight);
    }
}

TEST(OptionalFieldTest, AWrongKindIsRefusedAtItsPlace) {
    try {
        Read(R"({"m_Children": [1, "two"]})");
        // Reached only when the read throws nothing, which fails the test.
        FAIL() << "read";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.File(), "node.json");
        // The path names the faulty element by its index from zero: the 1 at index 0 is fine, the
        // text at index 1 is not.
        EXPECT_EQ(e.JsonPath(), "m_Children[1]");
        EXPECT_EQ(e.Message(), "expected a whole number");
    }
    // A single number is not taken as a list of one.
    EXPECT_THROW(Read(R"({"m_Children": 4})"), LoadError);
}

}  // namespace
