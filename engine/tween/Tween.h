#pragma once
// Tween: one animation of a value from a start to an end over a duration, and the base of
// Sequence (Sequence.h), a timeline of tweens, callbacks and intervals played as one tween. Both
// are made by a TweenManager (or the Tweens facade), live in its pool, and are reached later
// through a TweenHandle; a Tween& is for setting up the tween right after creating it.
//
// Contents (in reading order): the timing model, the callback order, class Tween (settings,
// callbacks, queries, control).
//
// ---- Timing ---------------------------------------------------------------------------------------
// A tween waits `delay` seconds, then plays `loops` loops (-1: endless) of `duration` seconds each.
// Each update advances it by the frame's delta time (the unscaled one when it ignores the time
// scale) times its own time scale times the manager's. The part of a frame's delta that ends the
// delay already plays, so no time is lost. The position ("full position") is the time played
// since the delay, loops included: 0 .. duration × loops. Loop k (0-based) plays forwards except
// odd loops of a Yoyo tween, which play backwards; an Incremental loop k starts at
// start + k × change. A tween plays forwards or backwards (Flip, PlayBackwards) and is playing or
// paused. It is complete when it is at the end of its last loop (endless tweens never are);
// reaching completion while playing stops it and, with auto-kill on (the default), kills it.
// Start values are read from the getter when the tween starts (after its delay), unless From set
// them. A speed-based tween's duration is a speed (units per second; degrees per second for
// rotations; path length per second) until it starts, when it becomes change / speed.
//
// ---- Callbacks and their order ----------------------------------------------------------------------
// Within one update (or one control operation) these fire in this order; each fires at most once,
// except OnWaypointChange and OnStepComplete, which fire once per waypoint / loop end passed:
//   1. OnStart          once in the tween's life: at the first update after its delay (start
//                       values were read just before).
//   2. OnPlay           right after OnStart; later, whenever the tween goes from paused to playing
//                       (Play, TogglePause, PlayForward, PlayBackwards, Restart of a paused tween,
//                       Goto with play); after a Restart that includes a delay, when the delay ends.
//   3. OnWaypointChange path tweens: once per waypoint reached since the last application, in the
//                       order travelled, with the waypoint's index (0 = the start point).
//   4. OnUpdate         each time the value is applied: every update while playing after the
//                       delay, and every Goto, SetFullPosition, Complete, Rewind or Restart that
//                       moves the position.
//   5. OnStepComplete   once per loop end crossed while time passes: forwards at the end of each
//                       loop (the last included, before OnComplete), backwards at each loop start
//                       crossed (the very start included). Not fired by Goto or Complete.
//   6. OnRewind         when the position returns to the start from elsewhere: playing
//                       backwards, Rewind, Restart, Goto(0).
//   7. OnComplete       when the end of the last loop is reached: by playing, Complete or Goto.
//   8. OnPause          when the tween goes from playing to paused: Pause, TogglePause, Rewind,
//                       Goto without play, or reaching its end (its start when backwards) unless
//                       it is then auto-killed.
//   9. OnKill           last, when the tween is killed by any means (Kill, auto-kill, its link
//                       gone, its sequence killed). Its handles already read stale inside it.
// So a played tween reads: Start, Play, Update... StepComplete (per loop), Complete, Kill.
// Nested tweens (in a sequence) get OnStart and OnPlay when their sequence first reaches them and
// never OnPlay or OnPause after that; when the sequence is killed, their OnKill fires before the
// sequence's own. A callback may do anything, including killing its own tween: nothing more of
// that tween fires after a kill except OnKill. Setting a callback replaces the previous one of
// that kind, also from inside that callback. Callbacks run on the main thread, inside
// TweenManager::Update or the control call that caused them.
//
// ---- Recycling ------------------------------------------------------------------------------------
// A killed tween is released as soon as no manager operation is running: at once when it is
// killed from outside, at the end of the update or control call when it is killed from inside a
// callback. Releasing resets it completely (callbacks and captured state destroyed, every setting
// back to the manager's defaults, id, target and link cleared). A recyclable tween is then kept
// for reuse; its storage (shake points, path, sequence entries, curve keys) keeps its capacity, so
// making tweens from a warm pool allocates nothing. A tween that is not recyclable is deleted.
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Path.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Sequence;
class TweenManager;

class Tween {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- identity ---------------------------------------------------------------------------------
    TweenHandle Handle() const { return TweenHandle(m_HandleIndex, m_Generation); }
    operator TweenHandle() const { return Handle(); }  // NOLINT: TweenHandle h = Tweens::To(...)...
    bool IsSequence() const { return m_IsSequence; }
    TweenValueKind ValueKind() const { return m_ValueKind; }
    TweenManager& Manager() const { return *m_Manager; }

    // ---- settings (chainable) ---------------------------------------------------------------------
    // Ease with its parameters (overshoot for Back, amplitude and period for Elastic, count for
    // Flash). Unset means the manager's default ease.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // An animation curve as the ease: progress 0..1 maps onto the curve's times 0..last key, and
    // the curve's value is the fraction applied. The keys are copied into the tween.
    Tween& SetEase(const AnimationCurve& curve);
    // A function as the ease: progress 0..1 -> fraction.
    Tween& SetEase(TweenEaseFunction function);
    Tween& SetDelay(float seconds);
    // loops: -1 endless, 0 counts as 1. Inside a sequence, endless counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetAutoKill(bool autoKill = true);
    Tween& SetRecyclable(bool recyclable = true);
    // Read when the tween starts; changing it afterwards has no effect. Not inside sequences.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end is start + end (rotation: start * end). Read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // Runs on unscaled (real) time instead of game time.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // This tween's own time scale (default 1), applied on top of the game's.
    Tween& SetTimeScale(float scale);
    // Rounds the applied float components to whole numbers.
    Tween& SetSnapping(bool snapping = true);
    Tween& SetId(TweenId id);
    // The object the tween animates, for lookups and KillTarget(); not used otherwise.
    Tween& SetTarget(const void* target);
    // Ties the tween to an object: once the object is gone the tween is killed at its next update,
    // without calling its setter (OnKill still fires). Kept for nested tweens too, whose values
    // are then no longer applied.
    template <class T>
    Tween& SetLink(const Ref<T>& object) {
        return SetLinkCheck([object]() { return object.Get() != nullptr; });
    }
    // The general form of SetLink: the tween lives while `isAlive` returns true.
    Tween& SetLinkCheck(TweenLinkCheck isAlive);
    // Makes `value` the start value, applied at once (so the target jumps there now); the end is
    // the one given at creation. For value tweens only; the type must be the tween's own.
    template <class T>
    Tween& From(const T& value) {
        static_assert(TweenTraits<T>::kSupported, "From: unsupported value type");
        return FromPacked(TweenTraits<T>::Pack(value), TweenTraits<T>::kKind);
    }
    // The reverse direction: the current value becomes the end and the given end the start,
    // applied at once.
    Tween& From();
    // Copies the settings of another tween: ease (with its curve), delay, loops and loop type,
    // auto-kill, recyclable, speed-based, relative, time-scale independence, time scale, id and
    // target. Callbacks, values and links are not copied.
    Tween& CopySettings(const Tween& other);

    // ---- callbacks (chainable; an empty callable clears) ------------------------------------------
    Tween& OnStart(TweenCallback callback) { return SetCallback(kStart, m_OnStart, std::move(callback)); }
    Tween& OnPlay(TweenCallback callback) { return SetCallback(kPlay, m_OnPlay, std::move(callback)); }
    Tween& OnPause(TweenCallback callback) { return SetCallback(kPause, m_OnPause, std::move(callback)); }
    Tween& OnUpdate(TweenCallback callback) { return SetCallback(kUpdate, m_OnUpdate, std::move(callback)); }
    Tween& OnRewind(TweenCallback callback) { return SetCallback(kRewind, m_OnRewind, std::move(callback)); }
    Tween& OnComplete(TweenCallback callback) { return SetCallback(kComplete, m_OnComplete, std::move(callback)); }
    Tween& OnStepComplete(TweenCallback callback) {
        return SetCallback(kStepComplete, m_OnStepComplete, std::move(callback));
    }
    Tween& OnKill(TweenCallback callback) { return SetCallback(kKill, m_OnKill, std::move(callback)); }
    Tween& OnWaypointChange(TweenWaypointCallback callback);

    enum class CallbackKind : uint8_t { Start, Play, Pause, Update, Rewind, Complete, StepComplete, Kill, WaypointChange };
    bool HasCallback(CallbackKind kind) const { return (m_CallbackMask & (1u << static_cast<unsigned>(kind))) != 0; }
    bool HasAnyCallback() const { return m_CallbackMask != 0; }

    // ---- queries ----------------------------------------------------------------------------------
    bool IsActive() const { return !m_Killed; }
    bool IsPlaying() const { return m_Playing && !m_Killed; }
    bool IsComplete() const { return m_Complete; }
    bool IsBackwards() const { return m_Backwards; }
    // OnStart has fired (it has played past its delay at least once).
    bool HasStarted() const { return m_StartFired; }
    // Its start values have been read.
    bool IsInitialized() const { return m_Initialized; }
    bool IsNested() const { return m_Parent != nullptr; }
    bool IsDelayComplete() const { return m_DelayDone; }

    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float ElapsedDelay() const { return m_DelayElapsed; }
    int CompletedLoops() const;
    float FullPosition() const { return static_cast<float>(m_Position); }

    Ease GetEase() const { return m_Ease; }
    float GetEaseOvershootOrAmplitude() const { return m_EaseOvershoot; }
    float GetEasePeriod() const { return m_EasePeriod; }
    bool HasEaseCurve() const { return m_UseCurve; }
    bool HasEaseFunction() const { return static_cast<bool>(m_EaseFunction); }
    float GetDelay() const { return m_Delay; }
    int GetLoops() const { return m_Loops; }
    LoopType GetLoopType() const { return m_LoopType; }
    bool IsAutoKill() const { return m_AutoKill; }
    bool IsRecyclable() const { return m_Recyclable; }
    bool IsSpeedBased() const { return m_SpeedBased; }
    bool IsRelative() const { return m_Relative; }
    bool IgnoresTimeScale() const { return m_IgnoreTimeScale; }
    bool IsSnapping() const { return m_Snapping; }
    float GetTimeScale() const { return m_TimeScale; }
    TweenId GetId() const { return m_Id; }
    const void* GetTarget() const { return m_Target; }
    bool HasLink() const { return m_HasLink; }

    // The value as last computed (after the start values are read), packed.
    const TweenValue& CurrentValue() const { return m_Current; }

    // Path tweens: the point at `percentage` of the path (reads the start values if not yet
    // read), its length, and its points (the start point first). Zero for other tweens.
    Vector3 PathGetPoint(float percentage);
    float PathLength();
    const Engine::Path* GetPath() const { return m_ValueKind == TweenValueKind::Path ? &m_Path : nullptr; }

    // Reads the start values now instead of when the tween starts (no callback fires).
    void ForceInit();

    // ---- control ----------------------------------------------------------------------------------
    // Plays in the current direction; nothing when already at the end of that direction.
    Tween& Play();
    Tween& Pause();
    void TogglePause();
    void PlayForward();
    // Plays backwards; nothing when at the start.
    void PlayBackwards();
    // Reverses the direction; playing stays as it was.
    void Flip();
    // Back to the start, paused. includeDelay: the delay is waited again when played; otherwise it
    // counts as elapsed.
    void Rewind(bool includeDelay = true);
    // Back to the start, forwards and playing. changeDelayTo >= 0 replaces the delay first.
    void Restart(bool includeDelay = true, float changeDelayTo = -1.0f);
    // Jumps to the end of the last loop; then kills it when auto-kill is on, otherwise leaves it
    // paused there. Nothing for endless tweens. withCallbacks: a sequence also fires the
    // callbacks it passes over.
    void Complete(bool withCallbacks = false);
    // Kills the tween (after completing it when asked). OnKill fires; every handle goes stale.
    void Kill(bool complete = false);
    // Moves to time `to` (seconds after the delay, loops included; clamped), marking the delay as
    // elapsed, and plays from there when andPlay or pauses. Reaching the end this way fires
    // OnComplete but never auto-kills: the tween stays, paused at its end, until played or killed.
    void Goto(float to, bool andPlay = false);
    // Goto that keeps the playing state.
    void SetFullPosition(float to);
    // Path tweens: Goto the time at which waypoint `index` (0 = start point) is reached in the first
    // loop. Exact with a Linear ease (it maps the waypoint's share of the path length to time).
    void GotoWaypoint(int index, bool andPlay = false);

protected:
    explicit Tween(bool isSequence) : m_IsSequence(isSequence) {}

private:
    friend class TweenManager;
    friend class Sequence;
    friend class TweenHandle;

    enum CallbackBit : uint16_t {
        kStart = 1u << 0,
        kPlay = 1u << 1,
        kPause = 1u << 2,
        kUpdate = 1u << 3,
        kRewind = 1u << 4,
        kComplete = 1u << 5,
        kStepComplete = 1u << 6,
        kKill = 1u << 7,
        kWaypoint = 1u << 8,
    };
    // How a move of the position was caused, which decides the callbacks it fires.
    enum class Drive : uint8_t {
        Update,              // time passing: everything
        Jump,                // Goto, Complete, Rewind, Restart: no OnStart, OnStepComplete or sequence callbacks
        JumpWithCallbacks,   // Complete(withCallbacks): a Jump whose sequences fire their callbacks
        Silent,              // a sequence resetting its nested tweens between loops: nothing fires
    };

    Tween& SetCallback(uint16_t bit, TweenCallback& slot, TweenCallback&& callback);
    Tween& FromPacked(const TweenValue& value, TweenValueKind kind);
    void Fire(uint16_t bit, TweenCallback& callback);
    void FireWaypoint(int index);
    bool Guarded() const;  // refuses control of nested or killed tweens (with a warning for nested)

    // Per-frame entry from the manager: dt already scaled.
    void Advance(float dt);
    // Moves the position to `target` (clamped) and applies it. reachEnd: the move asks for the end
    // (completes the tween when the target is at the end).
    void MoveTo(double target, Drive drive, bool reachEnd);
    // A nested tween moved by its sequence: `local` is the time since its insertion, delay included.
    void MoveFromParent(double local, Drive drive, bool forward);
    // The position a value is computed at: the loop, the time within it (run backwards on a yoyo's
    // way back), its eased fraction, and how many changes an incremental loop has added.
    struct Frame {
        int loop;
        float local;
        float eased;
        float increments;
    };
    // What each value kind does: reads its start values, computes its value at a frame (TweenKinds.h).
    struct Kinds;

    void Initialize();
    void ApplyValue();
    float EasedFraction(float time, float duration) const;
    void ComputeLoop(double position, int& loop, float& localTime) const;
    double FullDuration() const;
    bool IsEndless() const { return m_Loops < 0; }
    void StopPlaying(bool quietly);
    void KillInternal();
    void ResetForReuse();

    // ---- read by every update: kept together at the front, in as few cache lines as possible ----
    TweenManager* m_Manager = nullptr;
    Sequence* m_Parent = nullptr;
    double m_Position = 0;
    float m_Duration = 0;
    float m_Delay = 0;
    float m_DelayElapsed = 0;
    float m_TimeScale = 1;
    int m_Loops = 1;
    uint32_t m_MoveSerial = 0;  // counts moves, so a callback that moved the tween is noticed
    float m_EaseOvershoot = kDefaultEaseOvershoot;
    float m_EasePeriod = 0;
    uint16_t m_CallbackMask = 0;
    uint16_t m_CallbacksAssigned = 0;  // cleared while a callback runs, to see whether it was replaced
    const bool m_IsSequence;
    TweenValueKind m_ValueKind = TweenValueKind::None;
    LoopType m_LoopType = LoopType::Restart;
    Ease m_Ease = Ease::OutQuad;
    // state
    bool m_Playing = true;
    bool m_Backwards = false;
    bool m_Complete = false;
    bool m_DelayDone = true;
    bool m_Initialized = false;
    bool m_StartFired = false;
    bool m_Killed = false;
    bool m_HasLink = false;
    // settings
    bool m_AutoKill = true;
    bool m_IgnoreTimeScale = false;
    bool m_Snapping = false;
    bool m_UseCurve = false;
    bool m_Recyclable = false;
    bool m_SpeedBased = false;
    bool m_Relative = false;
    bool m_FromSet = false;
    bool m_ShortestEuler = false;  // Euler rotation taking the short way (RotateMode::Fast)
    bool m_SequenceFresh = true;   // sequences: callbacks at the current position still due
    TweenValue m_Start, m_Change;
    TweenSetter m_Setter;
    TweenValue m_Current;

    // ---- the rest ----
    uint32_t m_HandleIndex = 0;
    uint32_t m_Generation = 0;
    uint32_t m_ActiveIndex = 0;  // where the manager's update list holds it
    int m_LastWaypoint = 0;
    int m_LastWaypointLoop = 0;
    TweenId m_Id;
    const void* m_Target = nullptr;
    TweenValue m_End;
    TweenGetter m_Getter;
    TweenLinkCheck m_Link;
    TweenEaseFunction m_EaseFunction;
    AnimationCurve m_Curve;
    std::vector<TweenValue> m_Offsets;  // shake/punch: the offsets from the start, the last zero
    std::vector<float> m_OffsetTimes;   // their end times as fractions of the duration, the last 1
    Engine::Path m_Path;
    std::vector<Vector3> m_PathPoints;  // path tweens: point 0 (the start, filled in at start) and the waypoints
    PathType m_PathType = PathType::Linear;
    bool m_PathClosed = false;
    int m_PathResolution = 10;

    // callbacks
    TweenCallback m_OnStart, m_OnPlay, m_OnPause, m_OnUpdate, m_OnRewind, m_OnComplete, m_OnStepComplete, m_OnKill;
    TweenWaypointCallback m_OnWaypointChange;
};

}  // namespace Engine
