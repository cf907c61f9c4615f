#pragma once
// Registers every framework and game type that scene, template and asset files may name
// (idempotent). The engine's own types are registered by the engine.
namespace Tovik::Sarvo {

void RegisterGameTypes();

}  // namespace Tovik::Sarvo
