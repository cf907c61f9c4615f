#pragma once
// Registers the resource types under their full names, with the engine's and the holders' types
// they need (idempotent).
namespace Tovik::Framework::PrimaryResourceSystem {
void RegisterResourceTypes();
}  // namespace Tovik::Framework::PrimaryResourceSystem
