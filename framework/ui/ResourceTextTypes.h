#pragma once
// Registers the plain resource labels under their full names, with the resource and UI types they
// refer to (idempotent):
//   Tovik.Framework.UI.PrimaryResourceSystem.IntResourceText
//   Tovik.Framework.UI.PrimaryResourceSystem.IntResourceRichText
//   Tovik.Framework.UI.PrimaryResourceSystem.FloatResourceText
namespace Tovik::Framework::UI::PrimaryResourceSystem {
void RegisterResourceTextTypes();
}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
