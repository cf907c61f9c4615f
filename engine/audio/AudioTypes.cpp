#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes() {
    RegisterCoreTypes();
    // The stored struct first, so that it carries this name rather than the C++ one.
    TypeRegistry::Register<AudioMixerParameter>("Engine.AudioMixerParameter");
    TypeRegistry::Register<AudioClip, DataAsset>("Engine.AudioClip");
    TypeRegistry::Register<AudioMixerGroup, DataAsset>("Engine.AudioMixerGroup");
    TypeRegistry::Register<AudioMixer, DataAsset>("Engine.AudioMixer");
    TypeRegistry::Register<AudioSource, Component>("Engine.AudioSource");
}

}  // namespace Engine
