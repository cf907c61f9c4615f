#pragma once
// Haptics: the platform's vibration service, as the game's VibrationController reaches it: vibrate
// for a number of milliseconds, vibrate a pattern, cancel, and three canned taps.
//
// Contents: HapticPattern, IHapticsBackend, NullHaptics, RecordingHaptics, Haptics (the facade).
// The SDL game-controller backend is in ControllerRumbleHaptics.h.
//
// The pattern convention is the phone vibrator's: durations in milliseconds that alternate pause
// and vibration, starting with a pause ({300, 100, 100}: wait 300, vibrate 100, wait 100). `repeat`
// is the index to loop back to once the pattern ends, or -1 to play it once. A pattern with
// another repeat index (< -1 or past the end) plays once. A single duration (Vibrate) is one
// vibration of that many milliseconds, starting at once. A new call replaces whatever is playing.
//
// Main thread only. The facade forwards to the current backend; a device without a vibrator
// (HasVibrator() false) makes every facade operation return without effect.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Milliseconds: pause, vibration, pause, vibration ... (64-bit as on the phones' API).
using HapticPattern = std::vector<int64_t>;

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    // Called by Haptics::Initialize (once per backend made current). Optional.
    virtual void Initialize() {}
    virtual bool HasVibrator() = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void VibratePattern(const HapticPattern& pattern, int repeat) = 0;
    virtual void Cancel() = 0;
    // Real (unscaled) seconds since the last update; for backends that play patterns over time.
    virtual void Update(float deltaSeconds) {}
};

// No vibrator: nothing happens.
class NullHaptics final : public IHapticsBackend {
public:
    bool HasVibrator() override { return false; }
    void Vibrate(int64_t) override {}
    void VibratePattern(const HapticPattern&, int) override {}
    void Cancel() override {}
};

// Records every call, for tests. `hasVibrator` answers HasVibrator().
class RecordingHaptics final : public IHapticsBackend {
public:
    enum class Kind { Initialize, Vibrate, Pattern, Cancel };
    struct Call {
        Kind kind = Kind::Vibrate;
        int64_t milliseconds = 0;   // Vibrate
        HapticPattern pattern;      // Pattern
        int repeat = -1;            // Pattern
        bool operator==(const Call&) const = default;
    };

    bool hasVibrator = true;
    std::vector<Call> calls;
    float updatedSeconds = 0;  // the sum of Update's arguments

    void Initialize() override { calls.push_back({Kind::Initialize, 0, {}, -1}); }
    bool HasVibrator() override { return hasVibrator; }
    void Vibrate(int64_t milliseconds) override { calls.push_back({Kind::Vibrate, milliseconds, {}, -1}); }
    void VibratePattern(const HapticPattern& pattern, int repeat) override {
        calls.push_back({Kind::Pattern, 0, pattern, repeat});
    }
    void Cancel() override { calls.push_back({Kind::Cancel, 0, {}, -1}); }
    void Update(float deltaSeconds) override { updatedSeconds += deltaSeconds; }
};

class Haptics {
public:
    // The canned taps, with the durations the game's VibrationController relies on.
    static constexpr int64_t ShortTapMilliseconds = 50;    // "the facility's short tap"
    static constexpr int64_t MediumTapMilliseconds = 100;  // "the facility's medium tap"
    // "the facility's double tap": pause 0, vibrate 50, pause 50, vibrate 50; not repeated.
    static const HapticPattern& DoubleTapPattern();

    // The backend in use; not owned (remove it before it goes). nullptr: back to NullHaptics.
    static void SetBackend(IHapticsBackend* backend);
    static IHapticsBackend& Backend();

    // Initialises the current backend (VibrationController.Initialization); once per backend.
    static void Initialize();
    static bool HasVibrator();
    static void Vibrate(int64_t milliseconds);
    static void VibratePattern(const HapticPattern& pattern, int repeat = -1);
    static void Cancel();

    // One vibration of 50 ms (a pick-up).
    static void ShortTap();
    // One vibration of 100 ms (a hit on a limbo bar).
    static void MediumTap();
    // The pattern 0, 50, 50, 50 ms, once (a clean pass under a bar).
    static void DoubleTap();

    // Call once per frame with real seconds, so that backends play patterns over time.
    static void Update(float deltaSeconds);
};

}  // namespace Engine
