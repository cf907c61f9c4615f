#pragma once
// The small value types of the tweening library: loop and rotation modes, tween ids, handles,
// the packed value every tween animates, and the callable holders tweens store.
//
// Contents: LoopType, RotateMode, TweenId, TweenHandle, TweenValue, TweenTraits<T>, the callback
// holder aliases.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/InlineFunction.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Engine {

class Tween;

// How a looping tween repeats each loop after the first.
enum class LoopType : uint8_t {
    Restart = 0,      // from the start value again
    Yoyo = 1,         // alternately backwards and forwards
    Incremental = 2,  // from where the previous loop ended: each loop adds the change once more
};

// How a rotation given as Euler angles travels (rotation tweens of TweenManager::ToEuler).
enum class RotateMode : uint8_t {
    Fast = 0,           // each angle takes the short way round (at most 180 degrees)
    FastBeyond360 = 1,  // each angle travels the full difference, so 360 spins once
};

// A tween's identifier: none, an int, a pointer, or a 64-bit key (TweenId::Key, for example
// from a name through TweenId::FromName). Ids of different kinds never compare equal.
class TweenId {
public:
    enum class Kind : uint8_t { None, Int, Pointer, Key };

    constexpr TweenId() = default;
    constexpr TweenId(int value) : m_Kind(Kind::Int), m_Value(static_cast<uint64_t>(static_cast<int64_t>(value))) {}  // NOLINT
    TweenId(const void* pointer)  // NOLINT: implicit, so SetId(this) reads naturally
        : m_Kind(pointer ? Kind::Pointer : Kind::None), m_Value(reinterpret_cast<uintptr_t>(pointer)) {}
    static constexpr TweenId Key(uint64_t key) {
        TweenId id;
        id.m_Kind = Kind::Key;
        id.m_Value = key;
        return id;
    }
    // The 64-bit FNV-1a hash of the name as a Key (no string is kept); an empty name gives none.
    static constexpr TweenId FromName(std::string_view name) {
        if (name.empty()) return {};
        uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return Key(h);
    }

    constexpr Kind GetKind() const { return m_Kind; }
    constexpr bool IsNone() const { return m_Kind == Kind::None; }
    constexpr uint64_t Value() const { return m_Value; }
    friend constexpr bool operator==(const TweenId& a, const TweenId& b) {
        return a.m_Kind == b.m_Kind && (a.m_Kind == Kind::None || a.m_Value == b.m_Value);
    }

private:
    Kind m_Kind = Kind::None;
    uint64_t m_Value = 0;
};

// A weak handle to a tween: {index, generation}, zero meaning none. It goes stale the moment its
// tween is killed (the tween's storage may then be reused for another tween, with a new
// generation), and every operation on a stale or empty handle is a safe no-op that returns
// false / 0 / nullptr. The index names the tween's manager as well as its slot, so a handle works
// without naming its manager. Main thread only, like the whole library.
//
// Nested tweens (appended to a sequence) are controlled by their sequence: operations through a
// handle to one are refused with a warning; queries work.
class TweenHandle {
public:
    constexpr TweenHandle() = default;
    constexpr TweenHandle(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}

    constexpr uint32_t Index() const { return m_Index; }
    constexpr uint32_t Generation() const { return m_Generation; }
    constexpr bool IsNone() const { return m_Index == 0; }
    friend constexpr bool operator==(const TweenHandle&, const TweenHandle&) = default;

    // The tween, or nullptr when the handle is empty or stale. The pointer is valid until the tween
    // is killed; use it for setup (callbacks, settings) and do not keep it.
    Tween* Get() const;

    // ---- queries (false / 0 on a stale handle) -----------------------------------------------
    // True while the tween exists (not yet killed); a completed tween that is not auto-killed is
    // still active.
    bool IsActive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Inactive, or complete: what a routine waiting for the tween waits for.
    bool IsDone() const;
    // Duration of one loop, or of all loops (infinity for endless loops). Seconds.
    float Duration(bool includeLoops = true) const;
    // Time played, excluding the delay: within the current loop, or in all loops.
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    float FullPosition() const { return Elapsed(true); }
    float TimeScale() const;

    // ---- control (no-ops on a stale handle; see Tween for their meaning) ---------------------
    void Play() const;
    void Pause() const;
    void TogglePause() const;
    void PlayForward() const;
    void PlayBackwards() const;
    void Flip() const;
    void Rewind(bool includeDelay = true) const;
    void Restart(bool includeDelay = true, float changeDelayTo = -1.0f) const;
    void Complete(bool withCallbacks = false) const;
    void Kill(bool complete = false) const;
    void Goto(float to, bool andPlay = false) const;
    void SetFullPosition(float to) const;
    void GotoWaypoint(int index, bool andPlay = false) const;
    void SetTimeScale(float scale) const;

private:
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

// The packed value every tween animates: up to four floats (x, y, z, w), and the exact integer
// for int tweens.
struct TweenValue {
    float x = 0, y = 0, z = 0, w = 0;
    int64_t i = 0;
};

// What a tween's value is, for interpolation.
enum class TweenValueKind : uint8_t { None, Float, Int, Vector2, Vector3, Vector4, Quaternion, Offsets, Path };

// Packing of the supported value types. Float, int, Vector2, Vector3, Vector4, Color (as a
// Vector4) and Quaternion (interpolated by slerp). Other types are refused at compile time.
template <class T>
struct TweenTraits {
    static constexpr bool kSupported = false;
};
template <>
struct TweenTraits<float> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Float;
    static TweenValue Pack(float v) { return {v, 0, 0, 0, 0}; }
    static float Unpack(const TweenValue& v) { return v.x; }
};
template <>
struct TweenTraits<int> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Int;
    static TweenValue Pack(int v) { return {static_cast<float>(v), 0, 0, 0, v}; }
    static int Unpack(const TweenValue& v) { return static_cast<int>(v.i); }
};
template <>
struct TweenTraits<Vector2> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Vector2;
    static TweenValue Pack(const Vector2& v) { return {v.x, v.y, 0, 0, 0}; }
    static Vector2 Unpack(const TweenValue& v) { return {v.x, v.y}; }
};
template <>
struct TweenTraits<Vector3> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Vector3;
    static TweenValue Pack(const Vector3& v) { return {v.x, v.y, v.z, 0, 0}; }
    static Vector3 Unpack(const TweenValue& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenTraits<Vector4> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Vector4;
    static TweenValue Pack(const Vector4& v) { return {v.x, v.y, v.z, v.w, 0}; }
    static Vector4 Unpack(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct TweenTraits<Color> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Vector4;
    static TweenValue Pack(const Color& c) { return {c.r, c.g, c.b, c.a, 0}; }
    static Color Unpack(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct TweenTraits<Quaternion> {
    static constexpr bool kSupported = true;
    static constexpr TweenValueKind kKind = TweenValueKind::Quaternion;
    static TweenValue Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w, 0}; }
    static Quaternion Unpack(const TweenValue& v) { return Quaternion(v.x, v.y, v.z, v.w); }
};

// Inline capacities (bytes of captured state) of the callables a tween stores.
inline constexpr size_t kTweenCallbackCapacity = 48;
inline constexpr size_t kTweenAccessorCapacity = 48;

using TweenCallback = InlineFunction<void(), kTweenCallbackCapacity>;
using TweenWaypointCallback = InlineFunction<void(int), kTweenCallbackCapacity>;
using TweenGetter = InlineFunction<TweenValue(), kTweenAccessorCapacity>;
using TweenSetter = InlineFunction<void(const TweenValue&), kTweenAccessorCapacity>;
// A custom ease: the eased fraction for a progress 0..1.
using TweenEaseFunction = InlineFunction<float(float), 32>;
// The liveness test of a tween's link.
using TweenLinkCheck = InlineFunction<bool(), 16>;

}  // namespace Engine
