/*
 * Drives a single tween from its settings to its end. Time enters through Advance for a top-level
 * tween, or through MoveFromParent for one inside a sequence. Both pass a target to MoveTo, which
 * stores the position, applies the value or timeline and then fires callbacks in a fixed order.
 * The control calls change the delay, playing and direction flags and mostly go through MoveTo as
 * well. User code can run in the middle of any of this, so the steps share m_Killed and
 * m_MoveSerial, and code after a callback rechecks them before it goes on.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Tween::~Tween() = default;

// ---- settings --------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    // The manager's overshoot and period replace whatever parameters an earlier call had set.
    return SetEase(ease, m_Manager->Defaults().easeOvershootOrAmplitude, m_Manager->Defaults().easePeriod);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // Unset is resolved here and now, so a later change of the manager's default does not reach
    // this tween. The Custom test comes second, so a default that is itself Custom also ends up as
    // Linear.
    if (ease == Ease::Unset) ease = m_IsSequence ? Ease::Linear : m_Manager->Defaults().ease;
    if (ease == Ease::Custom) ease = Ease::Linear;  // Custom only through a curve or a function
    m_Ease = ease;
    m_EaseOvershoot = overshootOrAmplitude;
    m_EasePeriod = period;
    // Just one ease source may be live, so choosing one switches the others off. The curve's keys
    // stay stored; the flag alone makes EasedFraction ignore them.
    m_UseCurve = false;
    m_EaseFunction.Reset();
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    m_Curve = curve;  // vector assignment: reuses the storage of an earlier curve
    m_UseCurve = true;
    m_EaseFunction.Reset();
    m_Ease = Ease::Custom;
    return *this;
}

Tween& Tween::SetEase(TweenEaseFunction function) {
    // Ease::Custom with neither a curve nor a function behind it would have nothing to evaluate,
    // so an empty function selects Linear.
    if (!function) return SetEase(Ease::Linear);
    m_EaseFunction = std::move(function);
    m_UseCurve = false;
    m_Ease = Ease::Custom;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (m_Parent) {
        Log::Warning("Tween: the delay of a tween inside a sequence cannot change");
        return *this;
    }
    // Written as a positive test so that a negative delay and a NaN both become 0.
    m_Delay = seconds > 0.0f ? seconds : 0.0f;
    // Before the start the wait is judged again. With 1.5 s waited of a 2 s delay, SetDelay(1)
    // trims the elapsed time to 1, so the next Advance ends the delay and plays its whole dt.
    // After the start only the stored delay changes, and the progress flags stay as they are.
    if (!m_StartFired) {
        m_DelayDone = m_Delay <= 0.0f;
        if (m_DelayElapsed > m_Delay) m_DelayElapsed = m_Delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (m_Parent) {
        Log::Warning("Tween: the loops of a tween inside a sequence cannot change");
        return *this;
    }
    m_Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    m_LoopType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    m_AutoKill = autoKill;
    return *this;
}

Tween& Tween::SetRecyclable(bool recyclable) {
    m_Recyclable = recyclable;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (m_IsSequence || m_Parent) {
        // The warning is limited to requests for true, so CopySettings can pass false to a
        // sequence or nested tween without noise.
        if (speedBased) Log::Warning("Tween: sequences and tweens inside them cannot be speed-based");
        return *this;
    }
    m_SpeedBased = speedBased;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    m_Relative = relative;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    m_IgnoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // Direction lives in m_Backwards, so a negative scale becomes 0 instead of reversing the
    // tween.
    m_TimeScale = scale < 0.0f ? 0.0f : scale;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    m_Snapping = snapping;
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    m_Id = id;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    m_Target = target;
    return *this;
}

Tween& Tween::SetLinkCheck(TweenLinkCheck isAlive) {
    m_Link = std::move(isAlive);
    // Caches whether a check is set, so other code can test a plain bool. Passing an empty check
    // removes the link.
    m_HasLink = static_cast<bool>(m_Link);
    return *this;
}

Tween& Tween::FromPacked(const TweenValue& value, TweenValueKind kind) {
    // A path tween takes a plain Vector3 as its start. Offsets tweens pass this type test too, but
    // the next condition turns them away.
    const bool compatible = kind == m_ValueKind || (kind == TweenValueKind::Vector3 &&
                                                    (m_ValueKind == TweenValueKind::Offsets || m_ValueKind == TweenValueKind::Path));
    if (!compatible || m_ValueKind == TweenValueKind::Offsets) {
        Log::Warning("Tween: From needs a value tween of the same value type");
        return *this;
    }
    if (m_Initialized) {
        Log::Warning("Tween: From is refused once the tween has started");
        return *this;
    }
    // The setter below is user code and may kill this tween. While a manager operation is open, a
    // killed tween is not released, so the members stay valid until the method ends. The other
    // Busy guards serve the same purpose.
    TweenManager::Busy busy(*m_Manager);
    m_Start = value;
    m_FromSet = true;
    m_Current = value;
    // The link is tested first because the setter may touch the linked object, which could be
    // gone.
    if (m_Setter && (!m_HasLink || m_Link())) m_Setter(value);
    return *this;
}

Tween& Tween::From() {
    if (m_Initialized || !m_Getter || m_ValueKind == TweenValueKind::Offsets || m_ValueKind == TweenValueKind::Path ||
        m_ValueKind == TweenValueKind::None) {
        Log::Warning("Tween: From() needs a value tween with a getter that has not started");
        return *this;
    }
    TweenManager::Busy busy(*m_Manager);
    const TweenValue current = m_Getter();
    TweenValue start = m_End;
    // A relative end is an offset from the current value. With a current value of 10 and an end of
    // 5, the tween starts at 15 and ends at 10. The flag is then cleared, because the end is now
    // absolute and must not be offset again at the start.
    if (m_Relative) {
        if (m_ValueKind == TweenValueKind::Quaternion) {
            start = TweenTraits<Quaternion>::Pack(TweenTraits<Quaternion>::Unpack(current) *
                                                  TweenTraits<Quaternion>::Unpack(m_End));
        } else {
            // All four components and the integer are added whatever the value kind, which avoids
            // a branch per type. Rotations are composed by multiplication instead.
            for (int c = 0; c < 4; ++c) Components(start)[c] = Components(current)[c] + Components(m_End)[c];
            start.i = current.i + m_End.i;
        }
        m_Relative = false;
    }
    // The start was built from the old m_End above, so the end may be overwritten only now.
    m_End = current;
    m_Start = start;
    m_FromSet = true;
    m_Current = start;
    if (m_Setter && (!m_HasLink || m_Link())) m_Setter(start);
    return *this;
}

Tween& Tween::CopySettings(const Tween& other) {
    if (other.m_UseCurve) {
        SetEase(other.m_Curve);
    } else {
        // An ease function is not copied. A tween eased by one hands over Linear, along with its
        // overshoot and period.
        SetEase(other.m_Ease == Ease::Custom ? Ease::Linear : other.m_Ease, other.m_EaseOvershoot, other.m_EasePeriod);
    }
    // Delay and loops go through their setters, so a nested tween keeps its own values and logs a
    // warning for each.
    SetDelay(other.m_Delay);
    SetLoops(other.m_Loops, other.m_LoopType);
    m_AutoKill = other.m_AutoKill;
    m_Recyclable = other.m_Recyclable;
    SetSpeedBased(other.m_SpeedBased);
    m_Relative = other.m_Relative;
    m_IgnoreTimeScale = other.m_IgnoreTimeScale;
    m_TimeScale = other.m_TimeScale;
    m_Id = other.m_Id;
    m_Target = other.m_Target;
    return *this;
}

// ---- callbacks ---------------------------------------------------------------------------------------

Tween& Tween::SetCallback(uint16_t bit, TweenCallback& slot, TweenCallback&& callback) {
    slot = std::move(callback);
    // The mask bit mirrors whether the slot holds a callable, which lets Fire and HasCallback
    // decide from the mask.
    if (slot)
        m_CallbackMask |= bit;
    else
        m_CallbackMask &= static_cast<uint16_t>(~bit);
    // Set even when the callback is being cleared. Fire reads this bit after running a callback,
    // and without it a callback that clears itself would be put back.
    m_CallbacksAssigned |= bit;
    return *this;
}

Tween& Tween::OnWaypointChange(TweenWaypointCallback callback) {
    m_OnWaypointChange = std::move(callback);
    if (m_OnWaypointChange)
        m_CallbackMask |= kWaypoint;
    else
        m_CallbackMask &= static_cast<uint16_t>(~kWaypoint);
    m_CallbacksAssigned |= kWaypoint;
    return *this;
}

// The callback runs from a local copy, so it may replace (or clear) itself safely; it is put back
// unless it was replaced meanwhile.
void Tween::Fire(uint16_t bit, TweenCallback& callback) {
    if (!(m_CallbackMask & bit) || !callback) return;
    TweenCallback running(std::move(callback));
    // Clearing the bit arms the check below: if it is set again afterwards, SetCallback ran during
    // the call, and the new slot content, even an empty one, wins over the callback that just ran.
    m_CallbacksAssigned &= static_cast<uint16_t>(~bit);
    running();
    if (!(m_CallbacksAssigned & bit)) callback = std::move(running);
}

// Follows the same move-out and put-back steps as Fire, since this callback has a different
// signature and takes the waypoint index.
void Tween::FireWaypoint(int index) {
    if (!(m_CallbackMask & kWaypoint) || !m_OnWaypointChange) return;
    TweenWaypointCallback running(std::move(m_OnWaypointChange));
    m_CallbacksAssigned &= static_cast<uint16_t>(~kWaypoint);
    running(index);
    if (!(m_CallbacksAssigned & kWaypoint)) m_OnWaypointChange = std::move(running);
}

// ---- queries -------------------------------------------------------------------------------------------

double Tween::FullDuration() const {
    // Infinity lets callers clamp and compare against the full duration without a special case: no
    // finite position reaches it.
    if (IsEndless()) return std::numeric_limits<double>::infinity();
    // Multiplied in double so that many loops do not pile up float rounding.
    return static_cast<double>(m_Duration) * m_Loops;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return m_Duration;
    return static_cast<float>(FullDuration());
}

void Tween::ComputeLoop(double position, int& loop, float& localTime) const {
    const double d = m_Duration;
    // A zero duration cannot be divided by. A finite tween reports its last loop, an endless one
    // loop 0.
    if (!(d > 0.0)) {
        loop = IsEndless() ? 0 : m_Loops - 1;
        localTime = 0;
        return;
    }
    if (position < d) {  // the first loop: the common case
        loop = 0;
        localTime = position > 0.0 ? static_cast<float>(position) : 0.0f;
        return;
    }
    // At the very end the division would point one loop too far. With 3 loops of 1 s, position 3
    // must read as loop 2 at local time 1, not loop 3 at 0. Inner boundaries do roll over:
    // position 1 is loop 1 at 0.
    if (!IsEndless() && position >= d * m_Loops) {
        loop = m_Loops - 1;
        localTime = m_Duration;
        return;
    }
    double k = std::floor(position / d);
    if (k < 0) k = 0;
    // Converting a double beyond the int range is undefined, and an endless tween can in principle
    // get there.
    if (k > 2147483647.0) k = 2147483647.0;
    loop = static_cast<int>(k);
    // The clamp absorbs rounding in k * d. For example, position 2.5 with d = 1 gives loop 2 and
    // local time 0.5.
    localTime = static_cast<float>(std::clamp(position - k * d, 0.0, d));
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return static_cast<float>(m_Position);
    int loop;
    float local;
    ComputeLoop(m_Position, loop, local);
    return local;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    // An endless tween has no total to divide by, so it falls through to the fraction of its
    // current loop even when loops are asked for.
    if (includeLoops && !IsEndless()) {
        const double full = FullDuration();
        // With no length there is no fraction to compute, so completion alone decides between 0
        // and 1.
        if (!(full > 0.0)) return m_Complete ? 1.0f : 0.0f;
        return static_cast<float>(m_Position / full);
    }
    if (!(m_Duration > 0.0f)) return m_Complete ? 1.0f : 0.0f;
    return Elapsed(false) / m_Duration;
}

int Tween::CompletedLoops() const {
    if (!(m_Duration > 0.0f)) return m_Complete ? m_Loops : 0;
    // Counts finished loops, unlike the loop index from ComputeLoop: at the end of 3 loops this
    // gives 3, while the index is 2.
    double k = std::floor(m_Position / m_Duration);
    if (!IsEndless() && k > m_Loops) k = m_Loops;
    if (k > 2147483647.0) k = 2147483647.0;
    return static_cast<int>(k);
}

Vector3 Tween::PathGetPoint(float percentage) {
    if (m_ValueKind != TweenValueKind::Path || m_Killed) return Vector3::Zero();
    // The path's first point is the start value, so it has to be read before the path can answer.
    ForceInit();
    return m_Path.GetPoint(percentage);
}

float Tween::PathLength() {
    if (m_ValueKind != TweenValueKind::Path || m_Killed) return 0.0f;
    ForceInit();
    return m_Path.Length();
}

void Tween::ForceInit() {
    if (m_Killed || m_Initialized) return;
    TweenManager::Busy busy(*m_Manager);
    Initialize();
}

// ---- applying the position ------------------------------------------------------------------------------
// Initialize and ApplyValue live in TweenKinds.cpp, beside the value kinds they hand the work to.

float Tween::EasedFraction(float time, float duration) const {
    // Built-in eases are the common case and take time and duration directly. Curves and functions
    // get a progress clamped to 0..1, with a zero duration counting as finished.
    if (m_Ease != Ease::Custom) return EaseEvaluate(m_Ease, time, duration, m_EaseOvershoot, m_EasePeriod);
    if (m_UseCurve) {
        const float progress = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        const float end = m_Curve.EndTime();
        // Stretches progress over the curve's own time range: with the last key at 2, progress 0.5
        // samples time 1. A curve ending at or before 0 receives the raw progress. The result is
        // not clamped, so a curve may overshoot.
        return m_Curve.Evaluate(end > 0.0f ? progress * end : progress);
    }
    if (m_EaseFunction) {
        const float progress = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        return m_EaseFunction(progress);
    }
    return EaseEvaluate(m_Ease, time, duration, m_EaseOvershoot, m_EasePeriod);
}

void Tween::MoveTo(double target, Drive drive, bool reachEnd) {
    const double full = FullDuration();
    // The negated test also turns a NaN target into 0.
    if (!(target > 0.0)) target = 0.0;
    if (target > full) target = full;
    const double old = m_Position;
    const bool wasComplete = m_Complete;
    // Each move takes a new serial. A callback that moves this tween again raises m_MoveSerial
    // past this copy, and the outer move then stops, leaving the rest to the newer one.
    const uint32_t serial = ++m_MoveSerial;
    m_Position = target;
    // Being at the end is not enough to be complete; the move must also ask for it. A finished
    // tween turned backwards and advanced by a dt of 0 sits at the end but is no longer complete.
    m_Complete = !IsEndless() && target >= full && reachEnd;

    // Loop ends crossed while time passes.
    int64_t steps = 0;
    if (drive == Drive::Update) {
        const double d = m_Duration;
        if (d > 0.0) {
            if (target > old && target >= d) {  // (within the first loop nothing ends)
                // Forward crossings are the difference of the floors. With d = 1, going from 0.5
                // to 2.25 gives 2 - 0 = 2 loop ends. The cap at m_Loops keeps rounding from adding
                // a loop that does not exist.
                double a = std::floor(old / d), b = std::floor(target / d);
                if (!IsEndless()) {
                    a = std::min(a, static_cast<double>(m_Loops));
                    b = std::min(b, static_cast<double>(m_Loops));
                }
                steps = static_cast<int64_t>(b - a);
            } else if (target < old && (old > d || target <= 0.0)) {
                // Backwards, ceilings count the loop starts crossed: 2.5 to 0.5 gives 3 - 1 = 2,
                // and 0.5 to 0 gives 1. Leaving from exactly 2 does not count that boundary again.
                steps = static_cast<int64_t>(std::ceil(old / d) - std::ceil(target / d));
            }
        } else if (reachEnd && !wasComplete) {
            // With no duration, all loops pass in one move: 3 loops give 3 steps. An endless tween
            // never completes, so it gets one step per update.
            steps = IsEndless() ? 1 : m_Loops;
        }
    }

    // Position and completion are already stored, so user code run while the value is applied sees
    // the new state.
    if (m_IsSequence)
        static_cast<Sequence*>(this)->ApplyTimeline(old, target, drive);
    else
        ApplyValue();
    // Applying can run setters and nested callbacks, so the tween may already be dead or moved on.
    if (m_Killed || serial != m_MoveSerial) return;

    if (drive != Drive::Silent) {
        Fire(kUpdate, m_OnUpdate);
        if (m_Killed || serial != m_MoveSerial) return;
        for (int64_t i = 0; i < steps; ++i) {
            Fire(kStepComplete, m_OnStepComplete);
            if (m_Killed || serial != m_MoveSerial) return;
        }
        // Needs a real return to the start: a move from 0 to 0 is no rewind.
        if (target <= 0.0 && old > 0.0) {
            Fire(kRewind, m_OnRewind);
            if (m_Killed || serial != m_MoveSerial) return;
        }
        if (m_Complete && !wasComplete) {
            Fire(kComplete, m_OnComplete);
            if (m_Killed || serial != m_MoveSerial) return;
        }
    }

    // A top-level tween stops at the end of its direction.
    if (!m_Parent && m_Playing) {
        const bool reachedEnd = !m_Backwards && m_Complete;
        const bool reachedStart = m_Backwards && m_Position <= 0.0;
        if (reachedEnd || reachedStart) {
            m_Playing = false;
            // Only passing time kills here. A jump to the end leaves the tween paused, and
            // Complete does its own kill.
            const bool autoKill = reachedEnd && m_AutoKill && drive == Drive::Update;
            if (!autoKill && drive != Drive::Silent) {
                Fire(kPause, m_OnPause);
                if (m_Killed) return;
            }
            if (autoKill) KillInternal();
        }
    }
}

void Tween::Advance(float dt) {
    if (!m_DelayDone) {
        m_DelayElapsed += dt;
        if (m_DelayElapsed < m_Delay) return;
        // Time beyond the delay plays in this same frame: a 1 s delay with 0.9 s waited and a dt
        // of 0.25 leaves 0.15 s to play.
        dt = m_DelayElapsed - m_Delay;
        m_DelayElapsed = m_Delay;
        m_DelayDone = true;
        // On the first run OnPlay waits for OnStart below. This branch covers later runs, where
        // OnStart does not fire again.
        if (m_StartFired) {  // a restart that included the delay: playing resumes now
            const uint32_t serial = m_MoveSerial;
            Fire(kPlay, m_OnPlay);
            if (m_Killed || !m_Playing || serial != m_MoveSerial) return;
        }
    }
    // Start values are read before OnStart, so that callback can already query them.
    if (!m_Initialized) Initialize();
    if (!m_StartFired) {
        // Set before firing, so a callback that leads back here cannot fire OnStart twice.
        m_StartFired = true;
        const uint32_t serial = m_MoveSerial;
        Fire(kStart, m_OnStart);
        // If the callback killed, paused or moved the tween, the rest of this frame's dt is
        // dropped.
        if (m_Killed || !m_Playing || serial != m_MoveSerial) return;
        Fire(kPlay, m_OnPlay);
        if (m_Killed || !m_Playing || serial != m_MoveSerial) return;
    }
    // May run past either end; MoveTo clamps it.
    const double target = m_Backwards ? m_Position - dt : m_Position + dt;
    MoveTo(target, Drive::Update, !m_Backwards);
}

void Tween::MoveFromParent(double local, Drive drive, bool forward) {
    const double full = FullDuration();
    // Local time covers the delay and all loops. With a delay of 0.5 and 2 loops of 1 s the span
    // is 2.5, and a local time of 2 means position 1.5.
    const double span = m_Delay + full;
    local = std::clamp(local, 0.0, span);
    bool justInitialized = false;
    if (!m_Initialized) {
        // Start values are read when the sequence first arrives going forwards, after earlier
        // tweens have changed the target. Going backwards over a tween that was never reached must
        // leave the target alone.
        if (!forward || local < m_Delay) return;  // not reached: nothing to do yet
        Initialize();
        justInitialized = true;
    }
    if (local >= m_Delay) {
        m_DelayDone = true;
        m_DelayElapsed = m_Delay;
    }
    // Jumps and silent resets leave m_StartFired unset, so OnStart can still fire when time later
    // passes here.
    if (drive == Drive::Update && forward && !m_StartFired && local >= m_Delay) {
        m_StartFired = true;
        const uint32_t serial = m_MoveSerial;
        Fire(kStart, m_OnStart);
        if (m_Killed || serial != m_MoveSerial) return;
        Fire(kPlay, m_OnPlay);
        if (m_Killed || serial != m_MoveSerial) return;
    }
    const double position = std::max(0.0, local - m_Delay);
    const bool reachEnd = forward && !IsEndless() && position >= full;
    // Avoids applying and firing OnUpdate again for a tween that is not moving. A freshly
    // initialized tween must still apply its first value, even at position 0, and a silent reset
    // is let through in every case.
    if (!justInitialized && position == m_Position && m_Complete == reachEnd && drive != Drive::Silent) return;
    MoveTo(position, drive, reachEnd);
}

// ---- control --------------------------------------------------------------------------------------------

bool Tween::Guarded() const {
    // Checked before the parent, so calls on a dead tween are ignored without a warning.
    if (m_Killed) return false;
    if (m_Parent) {
        Log::Warning("Tween: a tween inside a sequence is controlled by its sequence; the call is ignored");
        return false;
    }
    return true;
}

void Tween::StopPlaying(bool quietly) {
    if (!m_Playing) return;
    // Cleared before OnPause fires, so the callback sees a paused tween and may call Play.
    m_Playing = false;
    if (!quietly) Fire(kPause, m_OnPause);
}

Tween& Tween::Play() {
    if (!Guarded()) return *this;
    TweenManager::Busy busy(*m_Manager);
    if (m_Playing) return *this;
    if (!m_Backwards && m_Complete) return *this;
    if (m_Backwards && m_Position <= 0.0) return *this;
    m_Playing = true;
    // Before the start, or while a delay is still running, Advance fires OnPlay itself. Firing
    // here too would report it twice.
    if (m_StartFired && m_DelayDone) Fire(kPlay, m_OnPlay);
    return *this;
}

Tween& Tween::Pause() {
    if (!Guarded()) return *this;
    TweenManager::Busy busy(*m_Manager);
    StopPlaying(false);
    return *this;
}

void Tween::TogglePause() {
    if (!Guarded()) return;
    if (m_Playing)
        Pause();
    else
        Play();
}

void Tween::PlayForward() {
    if (!Guarded()) return;
    // Set first because Play checks for the end of the current direction. A tween that is already
    // playing just turns around, without OnPlay.
    m_Backwards = false;
    Play();
}

void Tween::PlayBackwards() {
    if (!Guarded()) return;
    if (m_Position <= 0.0 && !m_Complete) return;
    m_Backwards = true;
    Play();
}

void Tween::Flip() {
    if (!Guarded()) return;
    m_Backwards = !m_Backwards;
}

void Tween::Rewind(bool includeDelay) {
    if (!Guarded()) return;
    TweenManager::Busy busy(*m_Manager);
    const bool wasPlaying = m_Playing;
    // Cleared before the move so that MoveTo does not fire OnPause; it fires once below, after
    // OnRewind.
    m_Playing = false;
    if (includeDelay) {
        m_DelayElapsed = 0;
        m_DelayDone = m_Delay <= 0.0f;
    } else {
        m_DelayElapsed = m_Delay;
        m_DelayDone = true;
    }
    const uint32_t serial = m_MoveSerial;
    // A tween that has not read its start values has applied nothing, so there is nothing to move
    // back.
    if (m_Initialized && (m_Position > 0.0 || m_Complete)) {
        MoveTo(0.0, Drive::Jump, false);
        // The call above adds exactly one to the serial. Any other count means a callback moved
        // the tween, and that newer state is kept.
        if (m_Killed || serial + 1 != m_MoveSerial) return;
    }
    m_SequenceFresh = true;
    if (wasPlaying) Fire(kPause, m_OnPause);
}

void Tween::Restart(bool includeDelay, float changeDelayTo) {
    if (!Guarded()) return;
    TweenManager::Busy busy(*m_Manager);
    // Written directly rather than through SetDelay, because the elapsed delay is reset just below
    // in either case. A negative argument keeps the old delay.
    if (changeDelayTo >= 0.0f) m_Delay = changeDelayTo;
    const bool wasPlaying = m_Playing;
    m_Playing = false;
    m_Backwards = false;
    if (includeDelay) {
        m_DelayElapsed = 0;
        m_DelayDone = m_Delay <= 0.0f;
    } else {
        m_DelayElapsed = m_Delay;
        m_DelayDone = true;
    }
    const uint32_t serial = m_MoveSerial;
    if (m_Initialized && (m_Position > 0.0 || m_Complete)) {
        MoveTo(0.0, Drive::Jump, false);
        if (m_Killed || serial + 1 != m_MoveSerial) return;
    }
    m_SequenceFresh = true;
    // Raised after the move, so OnRewind runs while the tween still reads as paused. m_StartFired
    // is untouched, so a restart does not repeat OnStart.
    m_Playing = true;
    if (!wasPlaying && m_StartFired && m_DelayDone) Fire(kPlay, m_OnPlay);
}

void Tween::Complete(bool withCallbacks) {
    if (!Guarded()) return;
    if (IsEndless() || m_Complete) return;
    TweenManager::Busy busy(*m_Manager);
    // The end value may depend on the start values, for instance with a relative end, so they are
    // read before jumping.
    if (!m_Initialized) Initialize();
    m_DelayDone = true;
    m_DelayElapsed = m_Delay;
    const bool wasPlaying = m_Playing;
    m_Playing = false;
    const uint32_t serial = m_MoveSerial;
    MoveTo(FullDuration(), withCallbacks ? Drive::JumpWithCallbacks : Drive::Jump, true);
    if (m_Killed || serial + 1 != m_MoveSerial || !m_Complete) return;
    m_SequenceFresh = true;
    // Auto-kill takes the place of the pause: OnKill fires and OnPause does not.
    if (m_AutoKill) {
        KillInternal();
    } else if (wasPlaying) {
        Fire(kPause, m_OnPause);
    }
}

void Tween::Kill(bool complete) {
    if (!Guarded()) return;
    TweenManager::Busy busy(*m_Manager);
    if (complete && !IsEndless() && !m_Complete) {
        Complete();
        // Complete has already killed the tween if auto-kill is on. With it off, or if a callback
        // moved the tween away from its end, the kill below still follows.
        if (m_Killed) return;
    }
    KillInternal();
}

void Tween::Goto(float to, bool andPlay) {
    if (!Guarded()) return;
    TweenManager::Busy busy(*m_Manager);
    if (!m_Initialized) Initialize();
    const bool wasPlaying = m_Playing;
    m_DelayDone = true;
    m_DelayElapsed = m_Delay;
    // Set before the move so that MoveTo can stop a tween sent to its end with andPlay, firing
    // OnPause there.
    m_Playing = andPlay;
    const double full = FullDuration();
    const double target = std::clamp(static_cast<double>(to), 0.0, full);
    const bool reachEnd = !IsEndless() && static_cast<double>(to) >= full;
    const uint32_t serial = m_MoveSerial;
    MoveTo(target, Drive::Jump, reachEnd);
    if (m_Killed || serial + 1 != m_MoveSerial) return;
    m_SequenceFresh = true;
    if (!andPlay && wasPlaying) {
        Fire(kPause, m_OnPause);
    } else if (andPlay && !wasPlaying && m_Playing && m_StartFired) {
        Fire(kPlay, m_OnPlay);
    }
}

void Tween::SetFullPosition(float to) {
    if (!Guarded()) return;
    TweenManager::Busy busy(*m_Manager);
    if (!m_Initialized) Initialize();
    m_DelayDone = true;
    m_DelayElapsed = m_Delay;
    const double full = FullDuration();
    const double target = std::clamp(static_cast<double>(to), 0.0, full);
    const bool reachEnd = !IsEndless() && static_cast<double>(to) >= full;
    const uint32_t serial = m_MoveSerial;
    // m_Playing is left alone here, but MoveTo still pauses a playing tween that lands at the end
    // of its direction.
    MoveTo(target, Drive::Jump, reachEnd);
    if (m_Killed || serial + 1 != m_MoveSerial) return;
    m_SequenceFresh = true;
}

void Tween::GotoWaypoint(int index, bool andPlay) {
    if (m_ValueKind != TweenValueKind::Path || !Guarded()) return;
    // The path has to be built before it can give a percentage, and a speed-based tween has its
    // duration in seconds only after this.
    ForceInit();
    // A waypoint at a quarter of the path in a 4 s loop gives Goto(1).
    Goto(m_Path.PointPercentage(index) * m_Duration, andPlay);
}

void Tween::KillInternal() {
    if (m_Killed) return;
    // Set before anything else, so a second kill from a callback returns at once and OnKill cannot
    // fire twice.
    m_Killed = true;
    m_Playing = false;
    // The manager is told first, which is why handles already read stale in the nested and own
    // OnKill callbacks that follow.
    m_Manager->OnKilled(*this);
    if (m_IsSequence) static_cast<Sequence*>(this)->KillNested();
    Fire(kKill, m_OnKill);
}

// Must cover each member that carries state from one use to the next. A new field left out here
// would leak its value into the next tween made from the pool.
void Tween::ResetForReuse() {
    m_Parent = nullptr;
    m_HandleIndex = 0;
    m_Generation = 0;
    m_ValueKind = TweenValueKind::None;
    m_Playing = true;
    m_Backwards = false;
    m_Complete = false;
    m_DelayDone = true;
    m_Initialized = false;
    m_StartFired = false;
    // While it waits in the pool, the flag makes Guarded refuse control calls made through an old
    // reference.
    m_Killed = true;  // until the manager hands it out again
    m_FromSet = false;
    m_ShortestEuler = false;
    m_SequenceFresh = true;
    m_AutoKill = true;
    m_Recyclable = false;
    m_SpeedBased = false;
    m_Relative = false;
    m_IgnoreTimeScale = false;
    m_Snapping = false;
    m_UseCurve = false;
    m_LoopType = LoopType::Restart;
    m_Ease = Ease::OutQuad;
    m_Loops = 1;
    m_Duration = 0;
    m_Delay = 0;
    m_DelayElapsed = 0;
    m_TimeScale = 1;
    m_EaseOvershoot = kDefaultEaseOvershoot;
    m_EasePeriod = 0;
    m_Position = 0;
    m_LastWaypoint = 0;
    m_LastWaypointLoop = 0;
    m_MoveSerial = 0;
    m_CallbackMask = 0;
    m_CallbacksAssigned = 0;
    m_Id = TweenId();
    m_Target = nullptr;
    m_Start = m_End = m_Change = m_Current = TweenValue{};
    m_Getter.Reset();
    m_Setter.Reset();
    m_Link.Reset();
    m_HasLink = false;
    m_EaseFunction.Reset();
    while (m_Curve.Length() > 0) m_Curve.RemoveKey(m_Curve.Length() - 1);  // keeps the storage
    // Clearing a vector keeps its capacity, so the next shake or path can fill it without
    // allocating.
    m_Offsets.clear();
    m_OffsetTimes.clear();
    m_PathPoints.clear();
    m_PathType = PathType::Linear;
    m_PathClosed = false;
    m_PathResolution = 10;
    m_Path.Clear();
    // Destroys whatever the callbacks captured, so a pooled tween does not keep those objects
    // alive.
    m_OnStart.Reset();
    m_OnPlay.Reset();
    m_OnPause.Reset();
    m_OnUpdate.Reset();
    m_OnRewind.Reset();
    m_OnComplete.Reset();
    m_OnStepComplete.Reset();
    m_OnKill.Reset();
    m_OnWaypointChange.Reset();
    if (m_IsSequence) static_cast<Sequence*>(this)->ClearForReuse();
}

}  // namespace Engine
