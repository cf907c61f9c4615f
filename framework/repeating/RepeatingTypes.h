#pragma once
// Registers the camera area, its asset link, the repeaters and the tiles with the type registry
// under their full names, so scene files can name them. Idempotent.
namespace Tovik::Framework::AreaRepeating2D {
void RegisterRepeatingTypes();
}  // namespace Tovik::Framework::AreaRepeating2D
