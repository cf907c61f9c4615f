#pragma once
// Registration of engine/audio's types with the type registry, so that clips, mixer groups and
// mixers load from *.asset.json files ("Engine.AudioClip", "Engine.AudioMixerGroup",
// "Engine.AudioMixer") and sources from scenes and templates ("Engine.AudioSource").
// Idempotent: calling it again changes nothing. Registers the core types too.
namespace Engine {
void RegisterAudioTypes();
}  // namespace Engine
