#pragma once
namespace Engine {
// Registers the engine's base types (idempotent). Every library above has its own RegisterTypes.
void RegisterCoreTypes();
}  // namespace Engine
