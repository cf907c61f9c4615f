#pragma once
// ControllerRumbleHaptics: haptics on a game controller's rumble motors through SDL
// (SDL_GameControllerRumble), playing vibration patterns over time as Haptics::Update advances it.
//
// - The first controller that can rumble is used; without one, HasVibrator() is false and every
//   call does nothing. A controller plugged in later is found at the next call (SDL learns about it
//   when the app pumps events).
// - SDL's game controller subsystem is used only while it runs (the app starts it with its window);
//   the backend never starts it. Without it (headless, or SDL not started) HasVibrator() is false and
//   the backend stays silent; it never fails.
// - A vibration segment starts the motors for the segment's length (SDL stops them on time even
//   between updates); a pause segment stops them. Segment starts are seen at the update that
//   reaches them, so with updates once a frame a pattern's pauses are up to a frame late.
// - Tests inject a RumbleSink instead of SDL.
#include "engine/services/Haptics.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

// Where the rumble goes. `rumble(0, 0, 0)` stops the motors.
struct RumbleSink {
    std::function<bool()> isPresent;  // a controller that can rumble is attached
    std::function<void(uint16_t lowFrequency, uint16_t highFrequency, uint32_t durationMs)> rumble;
};

class ControllerRumbleHaptics final : public IHapticsBackend {
public:
    static constexpr uint16_t DefaultLowFrequency = 0xA000;
    static constexpr uint16_t DefaultHighFrequency = 0xC000;

    // Rumble through SDL's game controllers.
    ControllerRumbleHaptics();
    // Rumble through `sink` (tests).
    explicit ControllerRumbleHaptics(RumbleSink sink);
    // Stops the motors and closes the controller.
    ~ControllerRumbleHaptics() override;
    ControllerRumbleHaptics(const ControllerRumbleHaptics&) = delete;
    ControllerRumbleHaptics& operator=(const ControllerRumbleHaptics&) = delete;

    // Motor strengths (0..65535) of the vibration segments.
    void SetIntensity(uint16_t lowFrequency, uint16_t highFrequency);

    void Initialize() override;
    bool HasVibrator() override;
    void Vibrate(int64_t milliseconds) override;
    void VibratePattern(const HapticPattern& pattern, int repeat) override;
    void Cancel() override;
    void Update(float deltaSeconds) override;

    // A pattern (or a single vibration) is being played.
    bool IsPlaying() const { return m_Playing; }
    // The motors were last started and not yet stopped by this backend.
    bool IsRumbling() const { return m_Rumbling; }

private:
    class Sdl;
    void Start(int repeat);
    void BeginSegment();
    void Advance(double milliseconds);
    void Stop();

    std::unique_ptr<Sdl> m_Sdl;  // null when a sink was injected
    RumbleSink m_Sink;
    uint16_t m_Low = DefaultLowFrequency;
    uint16_t m_High = DefaultHighFrequency;

    HapticPattern m_Pattern;   // clamped to >= 0
    int m_Repeat = -1;
    double m_CycleMs = 0;      // length of the repeated part
    size_t m_Index = 0;        // current segment: even = pause, odd = vibration
    double m_Into = 0;         // milliseconds into the current segment
    bool m_Playing = false;
    bool m_Rumbling = false;
};

}  // namespace Engine
