#pragma once
// Registers the condition trees (ConditionResource, ConditionResourceTree and its node,
// NestedCondition, IsNestedConditionSatisfied) under their full names, so asset and scene files
// can name them. Idempotent; registers the resources' types first.
namespace Tovik::Framework::PrimaryResourceSystem::Extensions {
void RegisterConditionTypes();
}  // namespace Tovik::Framework::PrimaryResourceSystem::Extensions
