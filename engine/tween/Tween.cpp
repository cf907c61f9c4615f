#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// a wrapped into [-180, 180].
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

int ComponentCount(TweenValueKind kind) {
    switch (kind) {
        case TweenValueKind::Float: return 1;
        case TweenValueKind::Vector2: return 2;
        case TweenValueKind::Vector3:
        case TweenValueKind::Offsets:
        case TweenValueKind::Path: return 3;
        case TweenValueKind::Vector4:
        case TweenValueKind::Quaternion: return 4;
        default: return 0;
    }
}

float* Components(TweenValue& v) { return &v.x; }
const float* Components(const TweenValue& v) { return &v.x; }

Vector3 ToVector3(const TweenValue& v) { return {v.x, v.y, v.z}; }
TweenValue FromVector3(const Vector3& p) { return {p.x, p.y, p.z, 0, 0}; }

}  // namespace

Tween::~Tween() = default;

// ---- settings --------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, m_Manager->Defaults().easeOvershootOrAmplitude, m_Manager->Defaults().easePeriod);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (ease == Ease::Unset) ease = m_IsSequence ? Ease::Linear : m_Manager->Defaults().ease;
    if (ease == Ease::Custom) ease = Ease::Linear;  // Custom only through a curve or a function
    m_Ease = ease;
    m_EaseOvershoot = overshootOrAmplitude;
    m_EasePeriod = period;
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
    m_Delay = seconds > 0.0f ? seconds : 0.0f;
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
    m_HasLink = static_cast<bool>(m_Link);
    return *this;
}

Tween& Tween::FromPacked(const TweenValue& value, TweenValueKind kind) {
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
    TweenManager::Busy busy(*m_Manager);
    m_Start = value;
    m_FromSet = true;
    m_Current = value;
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
    if (m_Relative) {
        if (m_ValueKind == TweenValueKind::Quaternion) {
            start = TweenTraits<Quaternion>::Pack(TweenTraits<Quaternion>::Unpack(current) *
                                                  TweenTraits<Quaternion>::Unpack(m_End));
        } else {
            for (int c = 0; c < 4; ++c) Components(start)[c] = Components(current)[c] + Components(m_End)[c];
            start.i = current.i + m_End.i;
        }
        m_Relative = false;
    }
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
        SetEase(other.m_Ease == Ease::Custom ? Ease::Linear : other.m_Ease, other.m_EaseOvershoot, other.m_EasePeriod);
    }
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
    if (slot)
        m_CallbackMask |= bit;
    else
        m_CallbackMask &= static_cast<uint16_t>(~bit);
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
    m_CallbacksAssigned &= static_cast<uint16_t>(~bit);
    running();
    if (!(m_CallbacksAssigned & bit)) callback = std::move(running);
}

void Tween::FireWaypoint(int index) {
    if (!(m_CallbackMask & kWaypoint) || !m_OnWaypointChange) return;
    TweenWaypointCallback running(std::move(m_OnWaypointChange));
    m_CallbacksAssigned &= static_cast<uint16_t>(~kWaypoint);
    running(index);
    if (!(m_CallbacksAssigned & kWaypoint)) m_OnWaypointChange = std::move(running);
}

// ---- queries -------------------------------------------------------------------------------------------

double Tween::FullDuration() const {
    if (IsEndless()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(m_Duration) * m_Loops;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return m_Duration;
    return static_cast<float>(FullDuration());
}

void Tween::ComputeLoop(double position, int& loop, float& localTime) const {
    const double d = m_Duration;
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
    if (!IsEndless() && position >= d * m_Loops) {
        loop = m_Loops - 1;
        localTime = m_Duration;
        return;
    }
    double k = std::floor(position / d);
    if (k < 0) k = 0;
    if (k > 2147483647.0) k = 2147483647.0;
    loop = static_cast<int>(k);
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
    if (includeLoops && !IsEndless()) {
        const double full = FullDuration();
        if (!(full > 0.0)) return m_Complete ? 1.0f : 0.0f;
        return static_cast<float>(m_Position / full);
    }
    if (!(m_Duration > 0.0f)) return m_Complete ? 1.0f : 0.0f;
    return Elapsed(false) / m_Duration;
}

int Tween::CompletedLoops() const {
    if (!(m_Duration > 0.0f)) return m_Complete ? m_Loops : 0;
    double k = std::floor(m_Position / m_Duration);
    if (!IsEndless() && k > m_Loops) k = m_Loops;
    if (k > 2147483647.0) k = 2147483647.0;
    return static_cast<int>(k);
}

Vector3 Tween::PathGetPoint(float percentage) {
    if (m_ValueKind != TweenValueKind::Path || m_Killed) return Vector3::Zero();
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

// ---- start values ----------------------------------------------------------------------------------------

void Tween::Initialize() {
    if (m_Initialized) return;
    m_Initialized = true;
    if (m_IsSequence) return;
    switch (m_ValueKind) {
        case TweenValueKind::None: break;
        case TweenValueKind::Offsets:
            if (m_Getter) m_Start = m_Getter();
            break;
        case TweenValueKind::Path: {
            if (!m_FromSet && m_Getter) m_Start = m_Getter();
            const Vector3 start = ToVector3(m_Start);
            if (m_PathPoints.empty()) m_PathPoints.push_back(start);
            m_PathPoints[0] = start;
            if (m_Relative)
                for (size_t i = 1; i < m_PathPoints.size(); ++i) m_PathPoints[i] = m_PathPoints[i] + start;
            m_Path.Set(m_PathPoints, m_PathType, m_PathClosed, m_PathResolution);
            if (m_SpeedBased) m_Duration = m_Duration > 0.0f ? m_Path.Length() / m_Duration : 0.0f;
            break;
        }
        case TweenValueKind::Quaternion: {
            if (!m_FromSet && m_Getter) m_Start = m_Getter();
            const Quaternion start = TweenTraits<Quaternion>::Unpack(m_Start);
            Quaternion end = TweenTraits<Quaternion>::Unpack(m_End);
            if (m_Relative) end = start * end;
            m_End = TweenTraits<Quaternion>::Pack(end);
            if (m_SpeedBased) {
                const float angle = Quaternion::Angle(start, end);
                m_Duration = m_Duration > 0.0f ? angle / m_Duration : 0.0f;
            }
            break;
        }
        default: {
            if (!m_FromSet && m_Getter) m_Start = m_Getter();
            const int n = ComponentCount(m_ValueKind);
            if (m_Relative) {
                for (int c = 0; c < n; ++c) Components(m_End)[c] += Components(m_Start)[c];
                m_End.i += m_Start.i;
            }
            m_Change = TweenValue{};
            for (int c = 0; c < n; ++c) Components(m_Change)[c] = Components(m_End)[c] - Components(m_Start)[c];
            m_Change.i = m_End.i - m_Start.i;
            if (m_ShortestEuler && !m_Relative)
                for (int c = 0; c < 3; ++c) Components(m_Change)[c] = WrapDegrees(Components(m_Change)[c]);
            if (m_SpeedBased) {
                float magnitude = 0;
                if (m_ValueKind == TweenValueKind::Int) {
                    magnitude = std::fabs(static_cast<float>(m_Change.i));
                } else {
                    for (int c = 0; c < n; ++c) magnitude += Components(m_Change)[c] * Components(m_Change)[c];
                    magnitude = std::sqrt(magnitude);
                }
                m_Duration = m_Duration > 0.0f ? magnitude / m_Duration : 0.0f;
            }
            break;
        }
    }
    m_Current = m_Start;
}

// ---- applying the position ------------------------------------------------------------------------------

float Tween::EasedFraction(float time, float duration) const {
    if (m_Ease != Ease::Custom) return EaseEvaluate(m_Ease, time, duration, m_EaseOvershoot, m_EasePeriod);
    if (m_UseCurve) {
        const float progress = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        const float end = m_Curve.EndTime();
        return m_Curve.Evaluate(end > 0.0f ? progress * end : progress);
    }
    if (m_EaseFunction) {
        const float progress = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        return m_EaseFunction(progress);
    }
    return EaseEvaluate(m_Ease, time, duration, m_EaseOvershoot, m_EasePeriod);
}

void Tween::ApplyValue() {
    if (m_ValueKind == TweenValueKind::None) return;
    if (m_HasLink && !m_Link()) return;  // its object is gone: never call into it

    int loop;
    float local;
    ComputeLoop(m_Position, loop, local);
    const float d = m_Duration;
    if (m_LoopType == LoopType::Yoyo && (loop & 1)) local = d - local;
    float e;
    if (d > 0.0f) {
        e = EasedFraction(local, d);
    } else {
        e = (m_Complete || IsEndless()) ? EasedFraction(1.0f, 1.0f) : EasedFraction(0.0f, 1.0f);
    }
    const float increments = m_LoopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

    TweenValue v = m_Start;
    switch (m_ValueKind) {
        case TweenValueKind::Int: {
            const int64_t base = m_Start.i + m_Change.i * static_cast<int64_t>(increments);
            v.i = base + static_cast<int64_t>(std::llround(static_cast<double>(m_Change.i) * e));
            v.x = static_cast<float>(v.i);
            break;
        }
        case TweenValueKind::Quaternion: {
            const Quaternion q = Quaternion::SlerpUnclamped(TweenTraits<Quaternion>::Unpack(m_Start),
                                                            TweenTraits<Quaternion>::Unpack(m_End), e);
            v = TweenTraits<Quaternion>::Pack(q);
            break;
        }
        case TweenValueKind::Offsets: {
            const float progress = d > 0.0f ? std::clamp(local / d, 0.0f, 1.0f) : 1.0f;
            if (progress >= 1.0f || m_Offsets.empty()) break;  // exactly the start value
            size_t j = 0;
            while (j + 1 < m_OffsetTimes.size() && progress > m_OffsetTimes[j]) ++j;
            const float segmentStart = j > 0 ? m_OffsetTimes[j - 1] : 0.0f;
            const float segmentLength = m_OffsetTimes[j] - segmentStart;
            const float s = segmentLength > 0.0f ? (progress - segmentStart) / segmentLength : 1.0f;
            const float es = EasedFraction(s, 1.0f);
            const TweenValue a = j > 0 ? m_Offsets[j - 1] : TweenValue{};
            const TweenValue& b = m_Offsets[j];
            v.x = m_Start.x + (a.x + (b.x - a.x) * es);
            v.y = m_Start.y + (a.y + (b.y - a.y) * es);
            v.z = m_Start.z + (a.z + (b.z - a.z) * es);
            break;
        }
        case TweenValueKind::Path: {
            Vector3 p = m_Path.GetPoint(e);
            if (increments > 0.0f && m_Path.PointCount() > 1)
                p = p + (m_PathPoints.back() - m_PathPoints.front()) * increments;
            v = FromVector3(p);
            break;
        }
        default: {
            const int n = ComponentCount(m_ValueKind);
            for (int c = 0; c < n; ++c) {
                const float change = Components(m_Change)[c];
                Components(v)[c] = Components(m_Start)[c] + change * increments + change * e;
            }
            break;
        }
    }
    if (m_Snapping && m_ValueKind != TweenValueKind::Int && m_ValueKind != TweenValueKind::Quaternion) {
        v.x = std::round(v.x);
        v.y = std::round(v.y);
        v.z = std::round(v.z);
        v.w = std::round(v.w);
    }
    m_Current = v;
    if (m_Setter) m_Setter(v);
    if (m_Killed) return;

    if (m_ValueKind == TweenValueKind::Path && (m_CallbackMask & kWaypoint)) {
        int index = m_Path.PointIndexAt(e);
        int previous = m_LastWaypoint;
        // A new forward pass of a restarting loop begins at point 0 again.
        if (loop != m_LastWaypointLoop && m_LoopType != LoopType::Yoyo && loop > m_LastWaypointLoop) previous = -1;
        m_LastWaypoint = index;
        m_LastWaypointLoop = loop;
        const uint32_t serial = m_MoveSerial;
        if (index > previous) {
            for (int i = previous + 1; i <= index; ++i) {
                FireWaypoint(i);
                if (m_Killed || serial != m_MoveSerial) return;
            }
        } else if (index < previous) {
            for (int i = previous - 1; i >= index; --i) {
                FireWaypoint(i);
                if (m_Killed || serial != m_MoveSerial) return;
            }
        }
    } else if (m_ValueKind == TweenValueKind::Path) {
        m_LastWaypoint = m_Path.PointIndexAt(e);
        m_LastWaypointLoop = loop;
    }
}

void Tween::MoveTo(double target, Drive drive, bool reachEnd) {
    const double full = FullDuration();
    if (!(target > 0.0)) target = 0.0;
    if (target > full) target = full;
    const double old = m_Position;
    const bool wasComplete = m_Complete;
    const uint32_t serial = ++m_MoveSerial;
    m_Position = target;
    m_Complete = !IsEndless() && target >= full && reachEnd;

    // Loop ends crossed while time passes.
    int64_t steps = 0;
    if (drive == Drive::Update) {
        const double d = m_Duration;
        if (d > 0.0) {
            if (target > old && target >= d) {  // (within the first loop nothing ends)
                double a = std::floor(old / d), b = std::floor(target / d);
                if (!IsEndless()) {
                    a = std::min(a, static_cast<double>(m_Loops));
                    b = std::min(b, static_cast<double>(m_Loops));
                }
                steps = static_cast<int64_t>(b - a);
            } else if (target < old && (old > d || target <= 0.0)) {
                steps = static_cast<int64_t>(std::ceil(old / d) - std::ceil(target / d));
            }
        } else if (reachEnd && !wasComplete) {
            steps = IsEndless() ? 1 : m_Loops;
        }
    }

    if (m_IsSequence)
        static_cast<Sequence*>(this)->ApplyTimeline(old, target, drive);
    else
        ApplyValue();
    if (m_Killed || serial != m_MoveSerial) return;

    if (drive != Drive::Silent) {
        Fire(kUpdate, m_OnUpdate);
        if (m_Killed || serial != m_MoveSerial) return;
        for (int64_t i = 0; i < steps; ++i) {
            Fire(kStepComplete, m_OnStepComplete);
            if (m_Killed || serial != m_MoveSerial) return;
        }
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
        dt = m_DelayElapsed - m_Delay;
        m_DelayElapsed = m_Delay;
        m_DelayDone = true;
        if (m_StartFired) {  // a restart that included the delay: playing resumes now
            const uint32_t serial = m_MoveSerial;
            Fire(kPlay, m_OnPlay);
            if (m_Killed || !m_Playing || serial != m_MoveSerial) return;
        }
    }
    if (!m_Initialized) Initialize();
    if (!m_StartFired) {
        m_StartFired = true;
        const uint32_t serial = m_MoveSerial;
        Fire(kStart, m_OnStart);
        if (m_Killed || !m_Playing || serial != m_MoveSerial) return;
        Fire(kPlay, m_OnPlay);
        if (m_Killed || !m_Playing || serial != m_MoveSerial) return;
    }
    const double target = m_Backwards ? m_Position - dt : m_Position + dt;
    MoveTo(target, Drive::Update, !m_Backwards);
}

void Tween::MoveFromParent(double local, Drive drive, bool forward) {
    const double full = FullDuration();
    const double span = m_Delay + full;
    local = std::clamp(local, 0.0, span);
    bool justInitialized = false;
    if (!m_Initialized) {
        if (!forward || local < m_Delay) return;  // not reached: nothing to do yet
        Initialize();
        justInitialized = true;
    }
    if (local >= m_Delay) {
        m_DelayDone = true;
        m_DelayElapsed = m_Delay;
    }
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
    if (!justInitialized && position == m_Position && m_Complete == reachEnd && drive != Drive::Silent) return;
    MoveTo(position, drive, reachEnd);
}

// ---- control --------------------------------------------------------------------------------------------

bool Tween::Guarded() const {
    if (m_Killed) return false;
    if (m_Parent) {
        Log::Warning("Tween: a tween inside a sequence is controlled by its sequence; the call is ignored");
        return false;
    }
    return true;
}

void Tween::StopPlaying(bool quietly) {
    if (!m_Playing) return;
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
    m_Playing = false;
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
    if (wasPlaying) Fire(kPause, m_OnPause);
}

void Tween::Restart(bool includeDelay, float changeDelayTo) {
    if (!Guarded()) return;
    TweenManager::Busy busy(*m_Manager);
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
    m_Playing = true;
    if (!wasPlaying && m_StartFired && m_DelayDone) Fire(kPlay, m_OnPlay);
}

void Tween::Complete(bool withCallbacks) {
    if (!Guarded()) return;
    if (IsEndless() || m_Complete) return;
    TweenManager::Busy busy(*m_Manager);
    if (!m_Initialized) Initialize();
    m_DelayDone = true;
    m_DelayElapsed = m_Delay;
    const bool wasPlaying = m_Playing;
    m_Playing = false;
    const uint32_t serial = m_MoveSerial;
    MoveTo(FullDuration(), withCallbacks ? Drive::JumpWithCallbacks : Drive::Jump, true);
    if (m_Killed || serial + 1 != m_MoveSerial || !m_Complete) return;
    m_SequenceFresh = true;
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
    MoveTo(target, Drive::Jump, reachEnd);
    if (m_Killed || serial + 1 != m_MoveSerial) return;
    m_SequenceFresh = true;
}

void Tween::GotoWaypoint(int index, bool andPlay) {
    if (m_ValueKind != TweenValueKind::Path || !Guarded()) return;
    ForceInit();
    Goto(m_Path.PointPercentage(index) * m_Duration, andPlay);
}

void Tween::KillInternal() {
    if (m_Killed) return;
    m_Killed = true;
    m_Playing = false;
    m_Manager->OnKilled(*this);
    if (m_IsSequence) {
        for (Sequence::Item& item : static_cast<Sequence*>(this)->m_Items)
            if (item.tween) item.tween->KillInternal();
    }
    Fire(kKill, m_OnKill);
}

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
    m_Offsets.clear();
    m_OffsetTimes.clear();
    m_PathPoints.clear();
    m_PathType = PathType::Linear;
    m_PathClosed = false;
    m_PathResolution = 10;
    m_Path.Clear();
    m_OnStart.Reset();
    m_OnPlay.Reset();
    m_OnPause.Reset();
    m_OnUpdate.Reset();
    m_OnRewind.Reset();
    m_OnComplete.Reset();
    m_OnStepComplete.Reset();
    m_OnKill.Reset();
    m_OnWaypointChange.Reset();
    if (m_IsSequence) {
        auto* s = static_cast<Sequence*>(this);
        s->m_Items.clear();
        s->m_LastInsertTime = 0;
        s->m_Pass = -1;
    }
}

// ---- Sequence -------------------------------------------------------------------------------------------

bool Sequence::CanBuild(const char* operation) const {
    if (m_Killed) return false;
    if (m_Initialized || m_StartFired || m_Parent) {
        Log::WarningFormat("Sequence::{}: a sequence cannot change once it has started or is nested", operation);
        return false;
    }
    return true;
}

Tween* Sequence::Adopt(TweenHandle handle, const char* operation) {
    Tween* t = m_Manager->Resolve(handle);
    if (!t) {
        Log::WarningFormat("Sequence::{}: the tween is not active", operation);
        return nullptr;
    }
    if (t == this || t->m_Parent) {
        Log::WarningFormat("Sequence::{}: the tween is already inside a sequence", operation);
        return nullptr;
    }
    if (t->m_Initialized || t->m_StartFired || t->m_Position > 0.0) {
        Log::WarningFormat("Sequence::{}: the tween has already started", operation);
        return nullptr;
    }
    if (t->IsEndless()) t->m_Loops = 1;
    t->m_SpeedBased = false;
    t->m_Parent = this;
    t->m_Playing = false;
    m_Manager->Unlist(*t);
    return t;
}

void Sequence::AddItem(float time, Tween* tween, TweenCallback callback) {
    Item item;
    item.time = time;
    item.tween = tween;
    item.span = tween ? static_cast<float>(tween->m_Delay + tween->FullDuration()) : 0.0f;
    item.callback = std::move(callback);
    auto at = std::upper_bound(m_Items.begin(), m_Items.end(), time,
                               [](float t, const Item& i) { return t < i.time; });
    const float end = time + item.span;
    m_Items.insert(at, std::move(item));
    if (end > m_Duration) m_Duration = end;
}

Sequence& Sequence::Append(TweenHandle tween) {
    if (!CanBuild("Append")) return *this;
    if (Tween* t = Adopt(tween, "Append")) {
        m_LastInsertTime = m_Duration;
        AddItem(m_Duration, t, nullptr);
    }
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (!CanBuild("Join")) return *this;
    if (Tween* t = Adopt(tween, "Join")) AddItem(m_LastInsertTime, t, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float time, TweenHandle tween) {
    if (!CanBuild("Insert")) return *this;
    if (Tween* t = Adopt(tween, "Insert")) {
        time = std::max(0.0f, time);
        m_LastInsertTime = time;
        AddItem(time, t, nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanBuild("AppendInterval")) return *this;
    if (seconds > 0.0f) m_Duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (!CanBuild("AppendCallback")) return *this;
    if (callback) AddItem(m_Duration, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    if (!CanBuild("InsertCallback")) return *this;
    if (callback) AddItem(std::max(0.0f, time), nullptr, std::move(callback));
    return *this;
}

float Sequence::LocalTime(float raw) const {
    if (!(m_Duration > 0.0f) || (m_Ease == Ease::Linear && !m_UseCurve && !m_EaseFunction)) return raw;
    return EasedFraction(raw, m_Duration) * m_Duration;
}

void Sequence::ResetNested(bool toEnd) {
    if (toEnd) {
        for (Item& item : m_Items)
            if (item.tween) item.tween->MoveFromParent(item.span, Drive::Silent, true);
    } else {
        for (size_t i = m_Items.size(); i-- > 0;) {
            Item& item = m_Items[i];
            if (item.tween && item.tween->m_Initialized) item.tween->MoveFromParent(0.0, Drive::Silent, false);
        }
    }
}

void Sequence::ApplyPass(float from, float to, bool includeFrom, bool forward, Drive drive) {
    const bool callbacks = drive == Drive::Update || drive == Drive::JumpWithCallbacks;
    const uint32_t serial = m_MoveSerial;
    if (forward) {
        for (size_t i = 0; i < m_Items.size(); ++i) {
            Item& item = m_Items[i];
            if (item.time > to) break;
            if (!item.tween) {
                if (callbacks && (item.time > from || (includeFrom && item.time == from))) {
                    item.callback();
                    if (m_Killed || serial != m_MoveSerial) return;
                }
                continue;
            }
            if (item.time + item.span < from) continue;  // finished before this stretch
            item.tween->MoveFromParent(static_cast<double>(to) - item.time, drive, true);
            if (m_Killed || serial != m_MoveSerial) return;
        }
    } else {
        for (size_t i = m_Items.size(); i-- > 0;) {
            Item& item = m_Items[i];
            if (item.time > from) continue;  // not reached in this stretch
            if (!item.tween) {
                if (callbacks && item.time >= to && (item.time < from || (includeFrom && item.time == from))) {
                    item.callback();
                    if (m_Killed || serial != m_MoveSerial) return;
                }
                continue;
            }
            if (item.time + item.span < to) continue;  // stays at its end
            if (!item.tween->m_Initialized) continue;  // never reached: nothing to undo
            item.tween->MoveFromParent(std::max(0.0, static_cast<double>(to) - item.time), drive, false);
            if (m_Killed || serial != m_MoveSerial) return;
        }
    }
}

void Sequence::ApplyTimeline(double from, double to, Drive drive) {
    const double d = m_Duration;
    const bool forward = to >= from;
    const uint32_t serial = m_MoveSerial;
    bool fresh = m_SequenceFresh;

    if (!(d > 0.0)) {
        // Everything sits at time 0: each loop passes over it once on the way to the end.
        if (forward && (m_Complete || IsEndless())) {
            const int passes = IsEndless() ? 1 : m_Loops;
            for (int p = 0; p < passes; ++p) {
                if (p > 0) ResetNested(false);
                ApplyPass(0.0f, 0.0f, true, true, drive);
                if (m_Killed || serial != m_MoveSerial) return;
            }
        } else if (!forward || !m_Complete) {
            ApplyPass(0.0f, 0.0f, false, false, drive);
        }
        m_Pass = 0;
        m_SequenceFresh = false;
        return;
    }

    const int64_t lastPass = IsEndless() ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(m_Loops) - 1;
    double e = from;
    for (;;) {
        // The loop pass that e lies in, seen in the direction of travel.
        int64_t k = forward ? static_cast<int64_t>(std::floor(e / d)) : static_cast<int64_t>(std::ceil(e / d)) - 1;
        k = std::clamp<int64_t>(k, 0, lastPass);
        if (m_Pass >= 0 && k != m_Pass) {
            // Entering another pass: a restarting loop puts its nested tweens back first; a
            // yoyo turns round where it is.
            if (m_LoopType != LoopType::Yoyo) {
                ResetNested(!forward);
                if (m_Killed || serial != m_MoveSerial) return;
                fresh = true;
            } else {
                fresh = false;
            }
        }
        m_Pass = k;
        const double passStart = static_cast<double>(k) * d;
        const double passEnd = passStart + d;
        const double segmentEnd = forward ? std::min(to, passEnd) : std::max(to, passStart);
        const bool reversed = m_LoopType == LoopType::Yoyo && (k & 1);
        float a = static_cast<float>(std::clamp(e - passStart, 0.0, d));
        float b = static_cast<float>(std::clamp(segmentEnd - passStart, 0.0, d));
        if (reversed) {
            a = static_cast<float>(d) - a;
            b = static_cast<float>(d) - b;
        }
        ApplyPass(LocalTime(a), LocalTime(b), fresh, forward != reversed, drive);
        if (m_Killed || serial != m_MoveSerial) return;
        fresh = false;
        e = segmentEnd;
        if (e == to) break;
    }
    m_SequenceFresh = false;
}

}  // namespace Engine
