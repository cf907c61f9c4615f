/*
 * Computes the values of tweens, with one set of start and apply rules for each kind of value.
 * Initialize runs once and fixes the start, the end and, for speed-based tweens, the real
 * duration. ApplyValue then turns m_Position into a loop number and an eased fraction, lets the
 * kind compute a value from them, and hands it to the setter. It relies on what Initialize stored,
 * so Initialize has to come first. Setters and waypoint callbacks may kill or move the tween,
 * which is why its state is checked again after they run.
 */
#include "engine/tween/TweenKinds.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// a wrapped into [-180, 180].
float WrapDegrees(float a) {
    // fmod keeps the sign and leaves a magnitude below 360, so one correction is enough: 350
    // becomes -10 and -190 becomes 170.
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

Vector3 ToVector3(const TweenValue& v) { return {v.x, v.y, v.z}; }
TweenValue FromVector3(const Vector3& p) { return {p.x, p.y, p.z, 0, 0}; }

}  // namespace

// Reads the start unless one was set, makes a relative end absolute, and stores end minus start.
// With start 2 and relative end 5, the end becomes 7 and the change 5. It rewrites m_End, so a
// second run would add the start twice.
void Tween::Kinds::ReadChange(Tween& t, int n) {
    if (!t.m_FromSet && t.m_Getter) t.m_Start = t.m_Getter();
    if (t.m_Relative) {
        for (int c = 0; c < n; ++c) Components(t.m_End)[c] += Components(t.m_Start)[c];
        t.m_End.i += t.m_Start.i;
    }
    t.m_Change = TweenValue{};
    for (int c = 0; c < n; ++c) Components(t.m_Change)[c] = Components(t.m_End)[c] - Components(t.m_Start)[c];
    t.m_Change.i = t.m_End.i - t.m_Start.i;
    // Going from 350 to 10 gives a change of -340, wrapped to 20, so the tween ends at 370, the
    // same angle by the short way. Relative turns are left alone, since wrapping would reduce a
    // turn of 720 to nothing.
    if (t.m_ShortestEuler && !t.m_Relative)
        for (int c = 0; c < 3; ++c) Components(t.m_Change)[c] = WrapDegrees(Components(t.m_Change)[c]);
}

// ---- Float, Vector2, Vector3, Vector4 -------------------------------------------------------------------

template <int N>
struct Tween::Kinds::Numbers {
    static constexpr bool kSnaps = true;
    static void Start(Tween& t) {
        ReadChange(t, N);
        // Until here m_Duration holds a speed. A change of (3, 4) at speed 2 has length 5 and so
        // lasts 2.5. A speed of zero or less gives duration 0.
        if (t.m_SpeedBased) {
            float magnitude = 0;
            for (int c = 0; c < N; ++c) magnitude += Components(t.m_Change)[c] * Components(t.m_Change)[c];
            magnitude = std::sqrt(magnitude);
            t.m_Duration = t.m_Duration > 0.0f ? magnitude / t.m_Duration : 0.0f;
        }
    }
    static void Apply(const Tween& t, const Frame& f, TweenValue& v) {
        for (int c = 0; c < N; ++c) {
            const float change = Components(t.m_Change)[c];
            // increments is the number of finished loops when looping incrementally, else 0. With
            // start 0, change 10, increments 2 and eased 0.5 the result is 25.
            Components(v)[c] = Components(t.m_Start)[c] + change * f.increments + change * f.eased;
        }
    }
};

// ---- int ---------------------------------------------------------------------------------------------------

struct Tween::Kinds::Integer {
    static constexpr bool kSnaps = false;
    static void Start(Tween& t) {
        // Zero float components: the integer lives in i, which ReadChange handles whatever the
        // count.
        ReadChange(t, 0);
        if (t.m_SpeedBased) {
            const float magnitude = std::fabs(static_cast<float>(t.m_Change.i));
            t.m_Duration = t.m_Duration > 0.0f ? magnitude / t.m_Duration : 0.0f;
        }
    }
    static void Apply(const Tween& t, const Frame& f, TweenValue& v) {
        const int64_t base = t.m_Start.i + t.m_Change.i * static_cast<int64_t>(f.increments);
        // Rounded to the nearest whole number, halves away from zero: a change of 3 at 0.5 gives
        // 2. Working in double and int64_t keeps large values more exact than float would.
        v.i = base + static_cast<int64_t>(std::llround(static_cast<double>(t.m_Change.i) * f.eased));
        v.x = static_cast<float>(v.i);
    }
};

// ---- Quaternion ------------------------------------------------------------------------------------------

struct Tween::Kinds::Rotation {
    // Rounding the components would ruin the rotation, so snapping does not apply.
    static constexpr bool kSnaps = false;
    static void Start(Tween& t) {
        if (!t.m_FromSet && t.m_Getter) t.m_Start = t.m_Getter();
        const Quaternion start = TweenTraits<Quaternion>::Unpack(t.m_Start);
        Quaternion end = TweenTraits<Quaternion>::Unpack(t.m_End);
        // Quaternion products depend on order, so the start must stay on the left. The absolute
        // end is stored back for Apply.
        if (t.m_Relative) end = start * end;
        t.m_End = TweenTraits<Quaternion>::Pack(end);
        if (t.m_SpeedBased) {
            const float angle = Quaternion::Angle(start, end);
            t.m_Duration = t.m_Duration > 0.0f ? angle / t.m_Duration : 0.0f;
        }
    }
    static void Apply(const Tween& t, const Frame& f, TweenValue& v) {
        // Unclamped, so that an ease that overshoots 1 can carry the rotation past its end.
        const Quaternion q = Quaternion::SlerpUnclamped(TweenTraits<Quaternion>::Unpack(t.m_Start),
                                                        TweenTraits<Quaternion>::Unpack(t.m_End), f.eased);
        v = TweenTraits<Quaternion>::Pack(q);
    }
};

// ---- shake and punch: offsets from the start ---------------------------------------------------------------

struct Tween::Kinds::Offsets {
    static constexpr bool kSnaps = true;
    static void Start(Tween& t) {
        // The start is read even if one was set, because the offsets are added to it and the tween
        // comes to rest on it.
        if (t.m_Getter) t.m_Start = t.m_Getter();
    }
    // Each offset is reached at its time; the ease shapes every stretch between two of them.
    static void Apply(const Tween& t, const Frame& f, TweenValue& v) {
        const float d = t.m_Duration;
        // Uses the uneased local time, since the ease is applied within each stretch below. A zero
        // duration counts as finished.
        const float progress = d > 0.0f ? std::clamp(f.local / d, 0.0f, 1.0f) : 1.0f;
        if (progress >= 1.0f || t.m_Offsets.empty()) return;  // exactly the start value
        // Finds the stretch that holds progress; the times are rising fractions of the duration.
        // With times 0.25, 0.5 and 1, progress 0.4 gives j = 1 and s = 0.15 / 0.25 = 0.6.
        // m_OffsetTimes must match m_Offsets in length, as j indexes both.
        size_t j = 0;
        while (j + 1 < t.m_OffsetTimes.size() && progress > t.m_OffsetTimes[j]) ++j;
        const float segmentStart = j > 0 ? t.m_OffsetTimes[j - 1] : 0.0f;
        const float segmentLength = t.m_OffsetTimes[j] - segmentStart;
        const float s = segmentLength > 0.0f ? (progress - segmentStart) / segmentLength : 1.0f;
        const float es = t.EasedFraction(s, 1.0f);
        // The first stretch sets out from a zero offset, that is, from the start value.
        const TweenValue a = j > 0 ? t.m_Offsets[j - 1] : TweenValue{};
        const TweenValue& b = t.m_Offsets[j];
        v.x = t.m_Start.x + (a.x + (b.x - a.x) * es);
        v.y = t.m_Start.y + (a.y + (b.y - a.y) * es);
        v.z = t.m_Start.z + (a.z + (b.z - a.z) * es);
    }
};

// ---- Path ------------------------------------------------------------------------------------------------------

struct Tween::Kinds::Waypoints {
    static constexpr bool kSnaps = true;
    static void Start(Tween& t) {
        if (!t.m_FromSet && t.m_Getter) t.m_Start = t.m_Getter();
        const Vector3 start = ToVector3(t.m_Start);
        if (t.m_PathPoints.empty()) t.m_PathPoints.push_back(start);
        // Slot 0 is reserved for the start and is overwritten here, so real waypoints begin at
        // index 1.
        t.m_PathPoints[0] = start;
        if (t.m_Relative)
            for (size_t i = 1; i < t.m_PathPoints.size(); ++i) t.m_PathPoints[i] = t.m_PathPoints[i] + start;
        // Built only after the points are final; the speed-based duration below needs the finished
        // length.
        t.m_Path.Set(t.m_PathPoints, t.m_PathType, t.m_PathClosed, t.m_PathResolution);
        if (t.m_SpeedBased) t.m_Duration = t.m_Duration > 0.0f ? t.m_Path.Length() / t.m_Duration : 0.0f;
    }
    static void Apply(const Tween& t, const Frame& f, TweenValue& v) {
        Vector3 p = t.m_Path.GetPoint(f.eased);
        // Each incremental loop continues where the last one ended: if the path runs from x = 0 to
        // x = 10, loop 2 is shifted by 20.
        if (f.increments > 0.0f && t.m_Path.PointCount() > 1)
            p = p + (t.m_PathPoints.back() - t.m_PathPoints.front()) * f.increments;
        v = FromVector3(p);
    }
    // Every waypoint between the last one reached and this one fires, in the order travelled.
    static void Passed(Tween& t, const Frame& f) {
        const int index = t.m_Path.PointIndexAt(f.eased);
        if (!(t.m_CallbackMask & kWaypoint)) {
            // Progress is recorded even when nobody listens, so a callback added later does not
            // get the points already passed.
            t.m_LastWaypoint = index;
            t.m_LastWaypointLoop = f.loop;
            return;
        }
        int previous = t.m_LastWaypoint;
        // A new forward pass of a restarting loop begins at point 0 again.
        if (f.loop != t.m_LastWaypointLoop && t.m_LoopType != LoopType::Yoyo && f.loop > t.m_LastWaypointLoop) previous = -1;
        // Saved before firing, because a callback may move the tween and update these fields
        // itself.
        t.m_LastWaypoint = index;
        t.m_LastWaypointLoop = f.loop;
        const uint32_t serial = t.m_MoveSerial;
        if (index > previous) {
            for (int i = previous + 1; i <= index; ++i) {
                t.FireWaypoint(i);
                // A callback that kills or moves the tween makes the remaining points of this walk
                // stale.
                if (t.m_Killed || serial != t.m_MoveSerial) return;
            }
        } else if (index < previous) {
            // Travelling backwards, the point last reached is not fired again: from 3 to 1 fires
            // 2, then 1.
            for (int i = previous - 1; i >= index; --i) {
                t.FireWaypoint(i);
                if (t.m_Killed || serial != t.m_MoveSerial) return;
            }
        }
    }
};

// ---- what the kinds share ------------------------------------------------------------------------------------

void Tween::Initialize() {
    if (m_Initialized) return;
    // Set before the getter runs, so a nested call returns at once.
    m_Initialized = true;
    if (m_IsSequence) return;
    switch (m_ValueKind) {
        case TweenValueKind::None: break;
        case TweenValueKind::Float: Kinds::Numbers<1>::Start(*this); break;
        case TweenValueKind::Vector2: Kinds::Numbers<2>::Start(*this); break;
        case TweenValueKind::Vector3: Kinds::Numbers<3>::Start(*this); break;
        case TweenValueKind::Vector4: Kinds::Numbers<4>::Start(*this); break;
        case TweenValueKind::Int: Kinds::Integer::Start(*this); break;
        case TweenValueKind::Quaternion: Kinds::Rotation::Start(*this); break;
        case TweenValueKind::Offsets: Kinds::Offsets::Start(*this); break;
        case TweenValueKind::Path: Kinds::Waypoints::Start(*this); break;
    }
    m_Current = m_Start;
}

void Tween::ApplyValue() {
    if (m_ValueKind == TweenValueKind::None) return;
    if (m_HasLink && !m_Link()) return;  // its object is gone: never call into it

    int loop;
    float local;
    ComputeLoop(m_Position, loop, local);
    const float d = m_Duration;
    // Odd yoyo loops mirror the time before easing, so the ease is retraced backwards: with
    // duration 2, local 0.5 becomes 1.5.
    if (m_LoopType == LoopType::Yoyo && (loop & 1)) local = d - local;
    float e;
    if (d > 0.0f) {
        e = EasedFraction(local, d);
    } else {
        // Without a duration there is no fraction to compute, so a complete or endless tween takes
        // the end of the ease and any other its beginning.
        e = (m_Complete || IsEndless()) ? EasedFraction(1.0f, 1.0f) : EasedFraction(0.0f, 1.0f);
    }
    const float increments = m_LoopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

    const Frame frame{loop, local, e, increments};
    // Seeded with the start, which Offsets relies on when it returns without writing.
    TweenValue v = m_Start;
    bool snaps = false;
    switch (m_ValueKind) {
        case TweenValueKind::None: return;
        case TweenValueKind::Float: snaps = Kinds::Apply<Kinds::Numbers<1>>(*this, frame, v); break;
        case TweenValueKind::Vector2: snaps = Kinds::Apply<Kinds::Numbers<2>>(*this, frame, v); break;
        case TweenValueKind::Vector3: snaps = Kinds::Apply<Kinds::Numbers<3>>(*this, frame, v); break;
        case TweenValueKind::Vector4: snaps = Kinds::Apply<Kinds::Numbers<4>>(*this, frame, v); break;
        case TweenValueKind::Int: snaps = Kinds::Apply<Kinds::Integer>(*this, frame, v); break;
        case TweenValueKind::Quaternion: snaps = Kinds::Apply<Kinds::Rotation>(*this, frame, v); break;
        case TweenValueKind::Offsets: snaps = Kinds::Apply<Kinds::Offsets>(*this, frame, v); break;
        case TweenValueKind::Path: snaps = Kinds::Apply<Kinds::Waypoints>(*this, frame, v); break;
    }
    if (m_Snapping && snaps) {
        v.x = std::round(v.x);
        v.y = std::round(v.y);
        v.z = std::round(v.z);
        v.w = std::round(v.w);
    }
    // Stored before the setter runs, so code called from it already finds the new value in
    // m_Current.
    m_Current = v;
    if (m_Setter) m_Setter(v);
    if (m_Killed) return;
    // Comes after the setter, so waypoint callbacks see the target at its new place.
    if (m_ValueKind == TweenValueKind::Path) Kinds::Waypoints::Passed(*this, frame);
}

}  // namespace Engine
