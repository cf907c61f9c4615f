/*
 * Makes the sound layer's components and volume resource known to the type registry under their
 * full names. The engine's audio types and the resource types are registered first, and the
 * layer's own types follow, each with its base class.
 */
#include "framework/presentation/AudioTypes.h"

#include "engine/audio/AudioTypes.h"
#include "framework/presentation/AudioAction.h"
#include "framework/presentation/AudioSourcePool.h"
#include "framework/presentation/AudioVolumeResource.h"
#include "framework/presentation/MusicChanger.h"
#include "framework/resources/ResourceTypes.h"

namespace Tovik::Framework::Audio {

void RegisterAudioTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterAudioTypes();
    PrimaryResourceSystem::RegisterResourceTypes();
    // Scenes and data assets refer to types by these strings, so renaming a C++ class must not
    // change them.
    const std::string ns = "Tovik.Framework.Audio.";
    TypeRegistry::Register<AudioSourcePool, Engine::Component>(ns + "AudioSourcePool");
    TypeRegistry::Register<PersistentMusic, Engine::Component>(ns + "PersistentMusic");
    TypeRegistry::Register<AudioAction, Engine::Component>(ns + "AudioAction");
    TypeRegistry::Register<RandomAudioAction, Engine::Component>(ns + "RandomAudioAction");
    TypeRegistry::Register<MusicChanger, Engine::Component>(ns + "MusicChanger");
    // Its base is FloatResource, not Component, hence the resource registration above.
    TypeRegistry::Register<AudioVolumeResource, PrimaryResourceSystem::FloatResource>(ns + "AudioVolumeResource");
    TypeRegistry::Register<StartAudioVolumeSetter, Engine::Component>(ns + "StartAudioVolumeSetter");
}

}  // namespace Tovik::Framework::Audio
