#pragma once
// Registration of the sound layer's types, so that scenes, templates and data assets can use them
// ("Tovik.Framework.Audio.AudioAction", ...). Registers the engine's audio types and the resource
// types too. Idempotent.
namespace Tovik::Framework::Audio {
void RegisterAudioTypes();
}  // namespace Tovik::Framework::Audio
