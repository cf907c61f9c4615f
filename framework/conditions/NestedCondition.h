#pragma once
// Yes/no questions answered from a tree of persisted flags, stored with a data asset.
//
// - ConditionResource: one node's flag (m_Condition) and whether one satisfied child suffices
//   (m_IfAny) or all children must be satisfied when the flag itself does not hold.
// - ConditionResourceTree: the stored tree of them.
// - NestedCondition (data asset): the tree and the flag value that counts as satisfied
//   (m_IsTrueSatisfiable, default true). A node holds when its flag has that value or, failing
//   that, when any/all of its children hold; a leaf whose flag does not have it does not hold, and
//   a node without a flag holds only through its children.
// - IsNestedConditionSatisfied (component, a condition): asks m_ConditionTree about the first
//   node naming m_ConditionNode; a flag no node names, or no tree, is not satisfied.
#include "framework/conditions/SerializableTree.h"
#include "framework/resources/BoolResource.h"
#include "framework/resources/ValueInterfaces.h"

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::PrimaryResourceSystem::Extensions {

struct ConditionResource {
    Engine::Ref<BoolResource> m_Condition;  // may be empty
    bool m_IfAny = false;

    friend bool operator==(const ConditionResource&, const ConditionResource&) = default;

    static void RegisterFields(Engine::FieldList<ConditionResource>& f) {
        f.Add("m_Condition", &ConditionResource::m_Condition).Add("m_IfAny", &ConditionResource::m_IfAny);
    }
};

class ConditionResourceTree : public TreeSerializing::SerializableTree<ConditionResource> {
public:
    static void RegisterFields(Engine::FieldList<ConditionResourceTree>& f) {
        f.Add("m_Nodes", &ConditionResourceTree::m_Nodes);
    }
};

class NestedCondition : public Engine::DataAsset {
public:
    // The first node, in storage order, naming internalCondition; false when none does.
    bool IsSatisfied(const BoolResource* internalCondition) const;
    bool IsSatisfied(int conditionIndex, bool compareValue) const;
    bool AreChildrenSatisfied(int conditionIndex, bool compareValue) const;

    bool m_IsTrueSatisfiable = true;
    ConditionResourceTree m_ConditionTree;

    static void RegisterFields(Engine::FieldList<NestedCondition>& f) {
        f.Add("m_IsTrueSatisfiable", &NestedCondition::m_IsTrueSatisfiable)
            .Add("m_ConditionTree", &NestedCondition::m_ConditionTree);
    }
};

class IsNestedConditionSatisfied : public Engine::Component, public IValueGetter<bool> {
public:
    bool GetValue() const override;

    Engine::Ref<NestedCondition> m_ConditionTree;
    Engine::Ref<BoolResource> m_ConditionNode;

    static void RegisterFields(Engine::FieldList<IsNestedConditionSatisfied>& f) {
        f.Add("m_ConditionTree", &IsNestedConditionSatisfied::m_ConditionTree)
            .Add("m_ConditionNode", &IsNestedConditionSatisfied::m_ConditionNode);
    }
};

}  // namespace Tovik::Framework::PrimaryResourceSystem::Extensions
