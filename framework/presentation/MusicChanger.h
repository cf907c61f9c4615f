#pragma once
// The music: PersistentMusic is a component singleton (kept across scene loads) whose music player
// is the audio source on its own scene object, taken when it initialises. A level scene that
// brings its own copy loses it at creation, so the music started by the first scene plays on
// through every load without restarting.
// MusicChanger switches the player's clip: ChangeMusic() does nothing when no PersistentMusic is
// alive, m_Music is not set or it already plays m_Music (no restart, no volume change); otherwise
// it stops the player, sets the clip and m_Volume and plays. Actions: 0 ChangeMusic().
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/infrastructure/Singletons.h"

namespace Tovik::Framework::Audio {

class PersistentMusic final : public Singletons::ComponentSingleton<PersistentMusic> {
public:
    Engine::AudioSource* MusicPlayer() const { return m_MusicPlayer.Get(); }

    static void RegisterFields(Engine::FieldList<PersistentMusic>& f) {
        f.Add("m_KeepAcrossScenes", &PersistentMusic::m_KeepAcrossScenes);
    }

protected:
    void WakeInitialize() override { m_MusicPlayer = GetComponent<Engine::AudioSource>(); }

private:
    Engine::Ref<Engine::AudioSource> m_MusicPlayer;
};

class MusicChanger final : public Engine::Component, public GenericEventSystem::IMultipleEventHandler {
public:
    void ChangeMusic();

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<MusicChanger>& f) {
        f.Add("m_Music", &MusicChanger::m_Music).Add("m_Volume", &MusicChanger::m_Volume);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Engine::AudioClip> m_Music;
    float m_Volume = 1;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::Audio
