#pragma once
// AudioListener: the global listening settings every AudioSystem applies to its whole mix.
// The volume (0 is silence, 1 is full; below 0 counts as 0) scales the output of every world;
// pausing holds every voice where it is until resumed. Both take effect from the next mixed block.
// Safe from any thread (the mixer reads them without a lock).
namespace Engine {

class AudioListener {
public:
    static void SetVolume(float volume);
    static float GetVolume();
    static void SetPause(bool paused);
    static bool GetPause();
};

}  // namespace Engine
