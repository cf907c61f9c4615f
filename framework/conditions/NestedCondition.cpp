/*
 * Decides whether a flag's node holds by recursing down the tree: the flag lookup finds an index,
 * the index overload tests that node, and AreChildrenSatisfied calls back into it until a child
 * settles the result. The wanted value is passed down unchanged, and no result is kept between
 * queries.
 */
#include "framework/conditions/NestedCondition.h"

#include "framework/events/TypeName.h"

namespace Tovik::Framework::TreeSerializing {

std::string TreeTypeName(const std::type_info& type) {
    if (const Engine::TypeInfo* registered = Engine::TypeRegistry::Find(std::type_index(type)))
        return registered->fullName;
    return GenericEventSystem::DemangledName(type);
}

}  // namespace Tovik::Framework::TreeSerializing

namespace Tovik::Framework::PrimaryResourceSystem::Extensions {

bool NestedCondition::IsSatisfied(const BoolResource* internalCondition) const {
    const auto& nodes = m_ConditionTree.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].m_Data.m_Condition.Get() == internalCondition)
            return IsSatisfied(static_cast<int>(i), m_IsTrueSatisfiable);
    return false;
}

bool NestedCondition::IsSatisfied(int conditionIndex, bool compareValue) const {
    const BoolResource* condition = m_ConditionTree.GetItem(conditionIndex).m_Condition.Get();
    if (condition != nullptr && condition->GetValue() == compareValue) return true;
    return AreChildrenSatisfied(conditionIndex, compareValue);
}

bool NestedCondition::AreChildrenSatisfied(int conditionIndex, bool compareValue) const {
    const int count = m_ConditionTree.GetChildrenCount(conditionIndex);
    // Without this exit a leaf with m_IfAny false would skip the loop and count as satisfied.
    if (count == 0) return false;
    const bool ifAny = m_ConditionTree.GetItem(conditionIndex).m_IfAny;
    for (int k = 0; k < count; ++k) {
        const bool satisfied = IsSatisfied(m_ConditionTree.GetChild(conditionIndex, k), compareValue);
        if (ifAny && satisfied) return true;
        if (!ifAny && !satisfied) return false;
    }
    // Reached when no child settled the result: with ifAny all of them failed, otherwise all of
    // them held.
    return !ifAny;
}

bool IsNestedConditionSatisfied::GetValue() const {
    const NestedCondition* tree = m_ConditionTree.Get();
    const BoolResource* node = m_ConditionNode.Get();
    // A null node must stop here, since the lookup would match it to a node without a flag.
    return tree != nullptr && node != nullptr && tree->IsSatisfied(node);
}

}  // namespace Tovik::Framework::PrimaryResourceSystem::Extensions
