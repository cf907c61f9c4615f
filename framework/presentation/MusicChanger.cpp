/*
 * Switches the clip on the music player that is kept across scene loads.
 */
#include "framework/presentation/MusicChanger.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Framework::Audio {

void MusicChanger::ChangeMusic() {
    Engine::AudioClip* music = m_Music.Get();
    if (!PersistentMusic::IsAlive() || !music) return;
    Engine::AudioSource* player = PersistentMusic::Instance()->MusicPlayer();
    // Compares the clip held, not whether it is sounding, so a stopped player with this clip stays
    // stopped.
    if (!player || player->GetClip() == music) return;
    player->Stop();
    player->SetClip(music);
    player->SetVolume(m_Volume);
    player->Play();
}

void MusicChanger::AddActions(GenericEventSystem::ActionList list) {
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, MusicChanger::ChangeMusic)));
}

}  // namespace Tovik::Framework::Audio
