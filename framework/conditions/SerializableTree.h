#pragma once
// SerializableTree<T>: a tree kept as plain stored data. All nodes sit in one list, m_Nodes; each
// node names its children by their positions in that list. The node at position 0 is the root,
// every other node is the child of exactly one node and no node is its own ancestor.
//
//     tree.Add(a);         // the first item is the root
//     tree.Add(b);         // later ones become the root's last child
//     tree.Add(c, 1);      // or the last child of a given node
//     for (const T& item : tree) ...   // depth first, pre-order: a, b, c
//
// A node's children list may be missing (a node made with Node(data), as every node added at run
// time is): it counts as no children, and adding a child first creates it.
//
// Bad positions fail with Engine::IndexOutOfRangeException, GetChild on a node without children
// and reading an enumeration's item before its first step with Engine::InvalidOperationException.
// Reading a tree from a file checks the three rules above and refuses a tree that breaks one, at
// the children entry (or the node) that breaks it.
//
// EqualeeSerializableTree<T> is the same tree comparing items with T's own typed equality; the
// plain tree compares through the overridable IsEqual, by default T's operator==.
#include "engine/core/Exceptions.h"
#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <concepts>
#include <string>
#include <typeinfo>
#include <vector>

namespace Tovik::Framework::TreeSerializing {

// The readable name of a tree type in messages: its registered name, else its C++ name.
std::string TreeTypeName(const std::type_info& type);

template <class T>
class SerializableTree {
public:
    static constexpr int InvalidIndex = -1;
    static constexpr const char* NodeRangeMessage = "Node index is out of nodes range in tree: (0-{0})";
    static constexpr const char* NoNodeMessage = "Tree does not have node with index ";
    static constexpr const char* NullChildrenMessage =
        "Children list in specified node with index {0} is null. Tree cannot return its children.";
    static constexpr const char* NoChildrenMessage =
        "Specified node with index {0} has no children. Tree cannot return its children.";
    static constexpr const char* ChildRangeMessage = "Child index {0} is out of children range of node with index {1}";
    static constexpr const char* NoCurrentMessage =
        "Cannot return current item in tree. No nodes has been traversed yet or tree of ";
    static constexpr const char* NoCurrentTypeMessage = "type {0} is empty.";

    struct Node {
        T m_Data{};
        std::optional<std::vector<int32_t>> m_Children;  // missing counts as none

        Node() = default;
        Node(T data, std::vector<int32_t> children) : m_Data(std::move(data)), m_Children(std::move(children)) {}
        explicit Node(T data) : m_Data(std::move(data)) {}

        int ChildCount() const { return m_Children ? static_cast<int>(m_Children->size()) : 0; }

        static void RegisterFields(Engine::FieldList<Node>& f) {
            f.Add("m_Data", &Node::m_Data).Add("m_Children", &Node::m_Children);
        }
    };

    // Depth first, pre-order: the stack is the path from the root to the current node.
    class Enumerator {
    public:
        explicit Enumerator(const SerializableTree& tree) : m_Tree(&tree) {}

        bool MoveNext() {
            const std::vector<Node>& nodes = m_Tree->m_Nodes;
            if (nodes.empty()) return false;
            if (m_Started && m_Stack.empty()) return false;  // ended
            if (!m_Started) {
                m_Started = true;
                m_Stack.push_back(0);
                return true;
            }
            const Node& current = nodes[static_cast<size_t>(m_Stack.back())];
            if (current.ChildCount() > 0) {
                m_Stack.push_back((*current.m_Children)[0]);
                return true;
            }
            for (;;) {
                const int popped = m_Stack.back();
                m_Stack.pop_back();
                if (m_Stack.empty()) return false;
                const std::vector<int32_t>& siblings = *nodes[static_cast<size_t>(m_Stack.back())].m_Children;
                auto at = std::find(siblings.begin(), siblings.end(), popped);
                if (at != siblings.end() && std::next(at) != siblings.end()) {
                    m_Stack.push_back(*std::next(at));
                    return true;
                }
            }
        }
        const T& Current() const {
            if (m_Stack.empty())
                throw Engine::InvalidOperationException(
                    NoCurrentMessage + fmt::format(fmt::runtime(NoCurrentTypeMessage), TreeTypeName(typeid(*m_Tree))));
            return m_Tree->m_Nodes[static_cast<size_t>(m_Stack.back())].m_Data;
        }
        // The position of the current node; InvalidIndex before the first step and after the end.
        int CurrentIndex() const { return m_Stack.empty() ? InvalidIndex : m_Stack.back(); }
        void Reset() {
            m_Stack.clear();
            m_Started = false;
        }

    private:
        const SerializableTree* m_Tree;
        std::vector<int> m_Stack;
        bool m_Started = false;
    };

    // For range-for over the items in pre-order.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        explicit Iterator(const SerializableTree& tree) : m_Enumerator(tree) { m_AtEnd = !m_Enumerator->MoveNext(); }
        const T& operator*() const { return m_Enumerator->Current(); }
        Iterator& operator++() {
            m_AtEnd = !m_Enumerator->MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return m_AtEnd && other.m_AtEnd; }

    private:
        std::optional<Enumerator> m_Enumerator;
        bool m_AtEnd = true;
    };

    SerializableTree() = default;
    SerializableTree(const SerializableTree&) = default;
    SerializableTree& operator=(const SerializableTree&) = default;
    SerializableTree(SerializableTree&&) noexcept = default;
    SerializableTree& operator=(SerializableTree&&) noexcept = default;
    virtual ~SerializableTree() = default;

    int Count() const { return static_cast<int>(m_Nodes.size()); }
    bool IsReadOnly() const { return false; }
    int GetRootIndex() const { return m_Nodes.empty() ? InvalidIndex : 0; }

    int GetLastLeafIndex() const {
        if (m_Nodes.empty()) return InvalidIndex;
        int index = 0;
        while (m_Nodes[static_cast<size_t>(index)].ChildCount() > 0) index = m_Nodes[static_cast<size_t>(index)].m_Children->back();
        return index;
    }

    const T& GetItem(int nodeIndex) const { return NodeAt(nodeIndex).m_Data; }
    int GetChildrenCount(int nodeIndex) const { return NodeAt(nodeIndex).ChildCount(); }

    int GetChild(int nodeIndex, int childIndex) const {
        const Node& node = NodeAt(nodeIndex);
        if (!node.m_Children)
            throw Engine::InvalidOperationException(fmt::format(fmt::runtime(NullChildrenMessage), nodeIndex));
        if (node.m_Children->empty())
            throw Engine::InvalidOperationException(fmt::format(fmt::runtime(NoChildrenMessage), nodeIndex));
        if (childIndex < 0 || childIndex >= node.ChildCount())
            throw Engine::IndexOutOfRangeException(fmt::format(fmt::runtime(ChildRangeMessage), childIndex, nodeIndex));
        return (*node.m_Children)[static_cast<size_t>(childIndex)];
    }

    int GetParentIndex(int nodeIndex) const {
        if (!IsNodeIndex(nodeIndex)) throw Engine::IndexOutOfRangeException(NoNodeMessage + std::to_string(nodeIndex));
        for (size_t i = 0; i < m_Nodes.size(); ++i) {
            const auto& children = m_Nodes[i].m_Children;
            if (children && std::find(children->begin(), children->end(), nodeIndex) != children->end())
                return static_cast<int>(i);
        }
        return InvalidIndex;
    }

    void Add(const T& item) {
        const bool hadRoot = !m_Nodes.empty();
        m_Nodes.emplace_back(item);
        if (hadRoot) AppendChild(0, Count() - 1);
    }
    void Add(const T& item, int parentIndex) {
        NodeAt(parentIndex);  // a bad parent fails before anything changes
        m_Nodes.emplace_back(item);
        AppendChild(parentIndex, Count() - 1);
    }
    // Nothing when items is missing.
    void AddRange(const std::vector<T>* items, int parentIndex) {
        if (items == nullptr) return;
        for (const T& item : *items) Add(item, parentIndex);
    }

    bool Remove(const T& item) { return RemoveAt(IndexOf(item)); }

    // The node's children move to the end of its parent's children; false for the root or a
    // position that is no node's.
    bool RemoveAt(int nodeIndex) {
        if (!IsNodeIndex(nodeIndex)) return false;
        const int parent = GetParentIndex(nodeIndex);
        if (parent == InvalidIndex) return false;
        if (const auto& moved = m_Nodes[static_cast<size_t>(nodeIndex)].m_Children) {
            std::vector<int32_t> children = *moved;
            for (int32_t child : children) AppendChild(parent, child);
        }
        m_Nodes.erase(m_Nodes.begin() + nodeIndex);
        for (Node& node : m_Nodes) {
            if (!node.m_Children) continue;
            std::vector<int32_t>& children = *node.m_Children;
            for (size_t k = children.size(); k-- > 0;) {
                if (children[k] == nodeIndex) children.erase(children.begin() + static_cast<std::ptrdiff_t>(k));
                else if (children[k] > nodeIndex) --children[k];
            }
        }
        return true;
    }

    int IndexOf(const T& item) const {
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            if (IsEqual(m_Nodes[i].m_Data, item)) return static_cast<int>(i);
        return InvalidIndex;
    }
    int LastIndexOf(const T& item) const {
        for (size_t i = m_Nodes.size(); i-- > 0;)
            if (IsEqual(m_Nodes[i].m_Data, item)) return static_cast<int>(i);
        return InvalidIndex;
    }
    bool Contains(const T& item) const { return IndexOf(item) != InvalidIndex; }
    void Clear() { m_Nodes.clear(); }

    // The items in node order into `array` from `arrayIndex` on, as many as fit.
    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (arrayIndex < 0) return;
        for (size_t i = 0; i < m_Nodes.size() && static_cast<size_t>(arrayIndex) + i < array.size(); ++i)
            array[static_cast<size_t>(arrayIndex) + i] = m_Nodes[i].m_Data;
    }

    Enumerator GetEnumerator() const { return Enumerator(*this); }
    Iterator begin() const { return Iterator(*this); }
    Iterator end() const { return Iterator(); }

    const std::vector<Node>& Nodes() const { return m_Nodes; }

    static void RegisterFields(Engine::FieldList<SerializableTree>& f) { f.Add("m_Nodes", &SerializableTree::m_Nodes); }

    std::vector<Node> m_Nodes;

protected:
    virtual bool IsEqual(const T& item1, const T& item2) const { return item1 == item2; }

    bool IsNodeIndex(int nodeIndex) const { return nodeIndex >= 0 && nodeIndex < Count(); }
    const Node& NodeAt(int nodeIndex) const {
        if (!IsNodeIndex(nodeIndex))
            throw Engine::IndexOutOfRangeException(fmt::format(fmt::runtime(NodeRangeMessage), Count() - 1));
        return m_Nodes[static_cast<size_t>(nodeIndex)];
    }
    void AppendChild(int parentIndex, int32_t child) {
        auto& children = m_Nodes[static_cast<size_t>(parentIndex)].m_Children;
        if (!children) children.emplace();
        children->push_back(child);
    }
};

template <class T>
class EqualeeSerializableTree : public SerializableTree<T> {
public:
    static void RegisterFields(Engine::FieldList<EqualeeSerializableTree>& f) {
        f.Add("m_Nodes", &EqualeeSerializableTree::m_Nodes);
    }

protected:
    bool IsEqual(const T& item1, const T& item2) const override { return item1 == item2; }
};

// Stored trees: anything derived from a SerializableTree that stores its fields.
template <class Tree>
concept StoredTree = Engine::RegisteredStruct<Tree> && requires(const Tree& tree) {
    typename Tree::Node;
    { tree.Nodes() } -> std::same_as<const std::vector<typename Tree::Node>&>;
};

// The rules a tree read from a file must keep; fails through the context at the first entry that
// breaks one (the context's path is at the tree).
template <class Node>
void CheckStoredNodes(const std::vector<Node>& nodes, Engine::ReadContext& c) {
    const size_t count = nodes.size();
    std::vector<int> parent(count, -1);
    Engine::PathScope nodesScope(c, "m_Nodes");
    for (size_t i = 0; i < count; ++i) {
        if (!nodes[i].m_Children) continue;
        Engine::PathScope nodeScope(c, i);
        Engine::PathScope childrenScope(c, "m_Children");
        const std::vector<int32_t>& children = *nodes[i].m_Children;
        for (size_t k = 0; k < children.size(); ++k) {
            Engine::PathScope entryScope(c, k);
            const int32_t child = children[k];
            if (child < 1 || static_cast<size_t>(child) >= count) {
                c.Fail(count < 2 ? fmt::format("no child: the tree has no node but its root, and this names {}", child)
                                 : fmt::format("the position of a node other than the root (1 to {}), not {}",
                                               count - 1, child));
            }
            if (parent[static_cast<size_t>(child)] != -1) {
                c.Fail(fmt::format("a node that no other node has as a child: node {} is a child of node {} already",
                                   child, parent[static_cast<size_t>(child)]));
            }
            parent[static_cast<size_t>(child)] = static_cast<int>(i);
        }
    }
    for (size_t i = 1; i < count; ++i) {
        if (parent[i] != -1) continue;
        Engine::PathScope nodeScope(c, i);
        c.Fail(fmt::format("node {} to be the child of a node: every node but the root is", i));
    }
    // With one parent each, a node not reached from the root sits on a loop of parents.
    std::vector<bool> reached(count, false);
    std::vector<size_t> pending;
    if (count > 0) pending.push_back(0);
    while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        reached[at] = true;
        if (nodes[at].m_Children)
            for (int32_t child : *nodes[at].m_Children) pending.push_back(static_cast<size_t>(child));
    }
    for (size_t i = 1; i < count; ++i) {
        if (reached[i]) continue;
        Engine::PathScope nodeScope(c, i);
        c.Fail(fmt::format("a node reached from the root: node {} is its own ancestor", i));
    }
}

}  // namespace Tovik::Framework::TreeSerializing

namespace Engine {

// A stored tree reads as its fields and is then checked (CheckStoredNodes).
template <Tovik::Framework::TreeSerializing::StoredTree Tree>
struct Serializer<Tree> {
    static constexpr bool HasRefs = true;
    static void Read(const Json& j, Tree& v, ReadContext& c) {
        Tree read;
        ReadStructFields(StructType<Tree>(), &read, j, c);
        Tovik::Framework::TreeSerializing::CheckStoredNodes(read.Nodes(), c);
        v = std::move(read);
    }
    static Json Write(const Tree& v, WriteContext& c) { return WriteStructFields(StructType<Tree>(), &v, c); }
    static void VisitRefs(const Tree& v, const std::function<void(Object*)>& visit) {
        VisitStructRefs(StructType<Tree>(), &v, visit);
    }
    static void Copy(const Tree& from, Tree& to, CopyContext& c) { CopyStructFields(StructType<Tree>(), &from, &to, c); }
};

}  // namespace Engine
