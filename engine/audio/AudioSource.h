#pragma once
// AudioSource ("Engine.AudioSource"): a component that plays a clip through the world's
// AudioSystem, optionally routed through a mixer group.
//
// - Play() starts the clip from the beginning (restarting it if it plays); Stop() silences it at once
//   and rewinds; Pause() holds it where it is and UnPause() continues. IsPlaying() is false while
//   paused, after Stop(), and once a clip that does not loop has played to its end.
// - Volume (0..1), pitch (0 or more; 2 plays twice as fast and an octave up), loop and the output
//   group may change while it plays; the change is heard from the next mixed block.
// - With m_PlayOnStart the clip plays when the component starts, and again each time it is
//   enabled after that (a pooled source switched back on plays its clip).
// - Disabling the component (or its scene object) stops it and its one-shots.
// - PlayOneShot(clip, volumeScale) plays a clip once over whatever the source plays, with the
//   source's volume, pitch and group; Stop() silences one-shots too.
// - In a world without an AudioSystem nothing is heard and IsPlaying() stays false.
// Game thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    static void RegisterFields(FieldList<AudioSource>& f) {
        f.Add("m_Clip", &AudioSource::m_Clip)
            .Add("m_Volume", &AudioSource::m_Volume)
            .Add("m_Pitch", &AudioSource::m_Pitch)
            .Add("m_Loop", &AudioSource::m_Loop)
            .Add("m_PlayOnStart", &AudioSource::m_PlayOnStart)
            .Add("m_OutputGroup", &AudioSource::m_OutputGroup);
    }
    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);

    // Playback position in seconds of the clip (0 when stopped). SetTime moves a playing or paused
    // source (clamped to the clip); a stopped source always starts at 0.
    float GetTime() const;
    void SetTime(float seconds);

    // Setting another clip stops the source.
    AudioClip* GetClip() const { return m_Clip.Get(); }
    void SetClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);  // below 0 counts as 0
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetPlayOnStart() const { return m_PlayOnStart; }
    void SetPlayOnStart(bool playOnStart) { m_PlayOnStart = playOnStart; }
    AudioMixerGroup* GetOutputGroup() const { return m_OutputGroup.Get(); }
    void SetOutputGroup(AudioMixerGroup* group);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    // The world's system, attaching to it on first need; null when the world has none.
    AudioSystem* System();
    void Refresh();

    Ref<AudioClip> m_Clip;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Loop = false;
    bool m_PlayOnStart = true;
    Ref<AudioMixerGroup> m_OutputGroup;

    AudioSystem* m_System = nullptr;  // set while attached; the system clears it when it goes
    int m_Voice = -1;                 // the voice of the main clip in m_System
};

}  // namespace Engine
