#pragma once
// Registers the asset event and global message types under their full names, with the resource
// types they build on (idempotent).
namespace Tovik::Framework::AssetEvents {
void RegisterAssetEventTypes();
}  // namespace Tovik::Framework::AssetEvents
