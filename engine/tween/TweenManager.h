#pragma once
// TweenManager: makes, pools and advances tweens. One per world, stepped once per frame by the
// world's frame loop (after routines) through Update(deltaTime, unscaledDeltaTime); tests step it
// directly with a fixed delta, which is the virtual clock. Tweens: the static facade over the
// current manager (the process-wide default unless a world installs its own), so game code writes
//
//     Tween& t = Tweens::To(getter, setter, end, 0.3f).SetEase(Ease::OutQuad).SetDelay(0.5f)
//                    .SetLoops(2, LoopType::Yoyo).OnComplete([this] { Done(); });
//     TweenHandle h = t;   // keep the handle, not the Tween&
//
// Contents: TweenDefaults, TweenManager (creation, update, control by id or target, pool), Tweens.
//
// Rules
// - Getters and setters are any callables (lambdas, function pointers) whose captured state fits
//   the inline storage (kTweenAccessorCapacity bytes); callbacks likewise (kTweenCallbackCapacity).
//   Nothing is ever moved to the heap: a too-large capture fails to compile.
// - Supported values: float, int, Vector2, Vector3, Vector4, Color and Quaternion (slerp); glm
//   vectors and doubles are taken as the matching engine type. Rotations along Euler angles with
//   ToEuler. Shake and Punch animate a Vector3 around its start value; Path moves one along
//   waypoints.
// - Tweens start playing at once; their first update is the manager's next Update. Tweens created
//   during an Update (in a callback) are first updated by the next Update. Updates run in creation
//   order, so a run is deterministic.
// - Killing, completing and every other control may be called at any time, including from inside
//   callbacks; kills take effect at once (handles go stale), storage is reused once the outermost
//   operation ends.
// - No heap allocation in Update, ever. Creating a recyclable tween from a warm pool allocates
//   nothing either; a tween that is not recyclable is allocated and deleted each time.
// - Main thread only.
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Settings new tweens take (and recycled tweens return to).
struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    float easeOvershootOrAmplitude = kDefaultEaseOvershoot;
    float easePeriod = 0;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool recyclable = false;
};

namespace detail {
// The engine type a tween animates for a given argument type (glm results and doubles map to the
// engine types).
template <class T>
struct TweenValueOf {
    using type = T;
};
template <>
struct TweenValueOf<double> {
    using type = float;
};
template <>
struct TweenValueOf<glm::vec2> {
    using type = Vector2;
};
template <>
struct TweenValueOf<glm::vec3> {
    using type = Vector3;
};
template <>
struct TweenValueOf<glm::vec4> {
    using type = Vector4;
};
template <>
struct TweenValueOf<glm::quat> {
    using type = Quaternion;
};
template <class T>
using TweenValueOfT = typename TweenValueOf<std::decay_t<T>>::type;

template <class V, class G>
TweenGetter MakeGetter(G&& getter) {
    return [g = std::forward<G>(getter)]() mutable -> TweenValue { return TweenTraits<V>::Pack(static_cast<V>(g())); };
}
template <class V, class S>
TweenSetter MakeSetter(S&& setter) {
    return [s = std::forward<S>(setter)](const TweenValue& v) mutable { s(TweenTraits<V>::Unpack(v)); };
}
}  // namespace detail

class TweenManager {
public:
    TweenManager();
    // Destroys every tween without calling any callback.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The process-wide manager the Tweens facade uses unless another is installed.
    static TweenManager& Default();

    // Advances every playing tween. deltaTime is game time (scaled), unscaledDeltaTime real time
    // (for tweens that ignore the time scale). Negative deltas count as 0.
    void Update(float deltaTime, float unscaledDeltaTime);

    // ---- settings -------------------------------------------------------------------------------
    TweenDefaults& Defaults() { return m_Defaults; }
    const TweenDefaults& Defaults() const { return m_Defaults; }
    // Scales the time of every tween of this manager (default 1).
    void SetTimeScale(float scale) { m_TimeScale = scale < 0.0f ? 0.0f : scale; }
    float GetTimeScale() const { return m_TimeScale; }
    // At most this many killed recyclable tweens (and as many sequences) are kept for reuse.
    void SetPoolCapacity(size_t capacity) { m_PoolCapacity = capacity; }
    // Makes room for `tweens` tweens and `sequences` sequences alive at once, all pooled, so that
    // making them later allocates nothing.
    void Prewarm(size_t tweens, size_t sequences = 0);

    // ---- creation -------------------------------------------------------------------------------
    // A tween of the value read by `getter` and written by `setter` to `end` in `duration`
    // seconds (a speed when speed-based).
    template <class E, class G, class S>
    Tween& To(G&& getter, S&& setter, const E& end, float duration) {
        using V = detail::TweenValueOfT<E>;
        static_assert(TweenTraits<V>::kSupported,
                      "Tweens::To: unsupported value type (float, int, Vector2, Vector3, Vector4, Color, Quaternion)");
        return CreateValueTween(TweenTraits<V>::kKind, detail::MakeGetter<V>(std::forward<G>(getter)),
                                detail::MakeSetter<V>(std::forward<S>(setter)), TweenTraits<V>::Pack(static_cast<V>(end)),
                                duration);
    }
    // A rotation (getter/setter of a Quaternion) to Euler angles `endEuler` (degrees), travelling
    // along the angles as `mode` says.
    template <class G, class S>
    Tween& ToEuler(G&& getter, S&& setter, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast) {
        TweenGetter get = [g = std::forward<G>(getter)]() mutable -> TweenValue {
            return TweenTraits<Vector3>::Pack(Quaternion(g()).EulerAngles());
        };
        TweenSetter set = [s = std::forward<S>(setter)](const TweenValue& v) mutable {
            s(Quaternion::Euler(v.x, v.y, v.z));
        };
        Tween& t = CreateValueTween(TweenValueKind::Vector3, std::move(get), std::move(set),
                                    TweenTraits<Vector3>::Pack(endEuler), duration);
        t.m_ShortestEuler = mode == RotateMode::Fast;
        return t;
    }
    // The alpha of a colour (getter/setter of a Color) to `endAlpha`; the other components are
    // read again at each application, so they may change meanwhile.
    template <class G, class S>
    Tween& ToAlpha(G&& getter, S&& setter, float endAlpha, float duration) {
        static_assert(sizeof(std::decay_t<G>) + sizeof(std::decay_t<S>) <= kTweenAccessorCapacity,
                      "ToAlpha: the getter and setter together must fit the setter's inline storage");
        TweenGetter get = [g = getter]() mutable -> TweenValue { return TweenTraits<float>::Pack(Color(g()).a); };
        TweenSetter set = [g = std::forward<G>(getter), s = std::forward<S>(setter)](const TweenValue& v) mutable {
            Color c = g();
            c.a = v.x;
            s(c);
        };
        return CreateValueTween(TweenValueKind::Float, std::move(get), std::move(set), TweenTraits<float>::Pack(endAlpha),
                                duration);
    }
    // A float from `from` to `to` with no target: `onValue(float)` receives each value (the
    // "per-step callback" form).
    template <class F>
    Tween& Float(float from, float to, float duration, F&& onValue) {
        Tween& t = CreateValueTween(TweenValueKind::Float, nullptr, detail::MakeSetter<float>(std::forward<F>(onValue)),
                                    TweenTraits<float>::Pack(to), duration);
        t.m_Start = TweenTraits<float>::Pack(from);
        t.m_FromSet = true;
        return t;
    }
    // Shakes a Vector3 around its start value: the offset changes direction `vibrato` times per
    // second (at least twice in all), each new direction within `randomness` degrees (0..180) of
    // the reverse of the previous one; its size per axis is `strength`, fading linearly to zero
    // towards the end when fadeOut. The ease shapes each swing. It ends exactly at the start value.
    // Offsets are drawn from Random when the tween is made, so Random::InitState makes it
    // repeatable.
    template <class G, class S>
    Tween& Shake(G&& getter, S&& setter, float duration, const Vector3& strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true) {
        return CreateShake(detail::MakeGetter<Vector3>(std::forward<G>(getter)),
                           detail::MakeSetter<Vector3>(std::forward<S>(setter)), duration, strength, vibrato, randomness,
                           fadeOut);
    }
    template <class G, class S>
    Tween& Shake(G&& getter, S&& setter, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true) {
        return Shake(std::forward<G>(getter), std::forward<S>(setter), duration, Vector3(strength, strength, strength),
                     vibrato, randomness, fadeOut);
    }
    // Punches a Vector3 towards start + punch and springs it back: it swings `vibrato` times per
    // second (at least twice in all), alternately to +punch and to -punch × elasticity (0..1),
    // shrinking linearly, and ends exactly at the start value.
    template <class G, class S>
    Tween& Punch(G&& getter, S&& setter, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f) {
        return CreatePunch(detail::MakeGetter<Vector3>(std::forward<G>(getter)),
                           detail::MakeSetter<Vector3>(std::forward<S>(setter)), punch, duration, vibrato, elasticity);
    }
    // Moves a Vector3 from its start value through `waypoints` (copied) at constant speed. The
    // start value is the path's point 0; relative paths offset the waypoints by it.
    template <class G, class S>
    Tween& Path(G&& getter, S&& setter, std::span<const Vector3> waypoints, float duration,
                PathType type = PathType::Linear, bool closed = false, int resolution = 10) {
        return CreatePath(detail::MakeGetter<Vector3>(std::forward<G>(getter)),
                          detail::MakeSetter<Vector3>(std::forward<S>(setter)), waypoints, duration, type, closed,
                          resolution);
    }
    // An empty sequence, playing (it starts at the next update; build it before that).
    Sequence& CreateSequence();
    // Calls `callback` once after `seconds` of game time (real time when ignoreTimeScale). The
    // callback is the tween's OnComplete.
    Tween& DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = false);

    // The general constructors the templates above use.
    Tween& CreateValueTween(TweenValueKind kind, TweenGetter getter, TweenSetter setter, const TweenValue& end,
                            float duration);
    Tween& CreateShake(TweenGetter getter, TweenSetter setter, float duration, const Vector3& strength, int vibrato,
                       float randomness, bool fadeOut);
    Tween& CreatePunch(TweenGetter getter, TweenSetter setter, const Vector3& punch, float duration, int vibrato,
                       float elasticity);
    Tween& CreatePath(TweenGetter getter, TweenSetter setter, std::span<const Vector3> waypoints, float duration,
                      PathType type, bool closed, int resolution);

    // ---- control by id or target (top-level tweens; each returns how many it acted on) ----------
    int Kill(TweenId id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    int Play(TweenId id);
    int Pause(TweenId id);
    int TogglePause(TweenId id);
    int PlayForward(TweenId id);
    int PlayBackwards(TweenId id);
    int Flip(TweenId id);
    int Rewind(TweenId id, bool includeDelay = true);
    int Restart(TweenId id, bool includeDelay = true);
    int Complete(TweenId id, bool withCallbacks = false);
    int Goto(TweenId id, float to, bool andPlay = false);
    int PauseTarget(const void* target);
    int PlayTarget(const void* target);
    // A live top-level tween has this id (and is playing, when asked).
    bool IsTweening(TweenId id, bool alsoPlaying = false) const;
    bool IsTweeningTarget(const void* target, bool alsoPlaying = false) const;
    // Calls f(Tween&) for each live top-level tween, in update order.
    template <class F>
    void ForEach(F&& f) {
        const size_t count = m_Active.size();
        for (size_t i = 0; i < count; ++i) {
            Tween* t = m_Active[i];
            if (t && !t->m_Killed && !t->m_Parent) f(*t);
        }
    }
    // Destroys every tween at once without calling any callback (for shutdown and test set-up).
    void Clear();

    // ---- statistics -----------------------------------------------------------------------------
    size_t ActiveCount() const;   // live top-level tweens
    size_t PlayingCount() const;  // of which playing
    size_t PooledCount() const { return m_FreeTweens.size() + m_FreeSequences.size(); }
    // Tween objects allocated so far (a warm pool stops this from growing).
    size_t AllocatedCount() const { return m_Allocated; }

    // The manager of a handle index (0 when none).
    static TweenManager* FromHandleIndex(uint32_t index);
    Tween* Resolve(TweenHandle handle) const;

private:
    friend class Tween;
    friend class Sequence;
    friend class TweenHandle;

    struct Slot {
        uint32_t generation = 0;
        Tween* tween = nullptr;
    };
    // Holds off releasing killed tweens while any operation is running.
    struct Busy {
        explicit Busy(TweenManager& m) : manager(m) { ++manager.m_BusyDepth; }
        ~Busy() {
            if (--manager.m_BusyDepth == 0) manager.ReleaseKilled();
        }
        TweenManager& manager;
    };

    Tween& Acquire(bool sequence);
    void ApplyDefaults(Tween& t, bool sequence) const;
    void OnKilled(Tween& t);
    // Takes a tween out of the update list (its entry becomes a hole, filled by Compact).
    void Unlist(Tween& t);
    void ReleaseKilled();
    void Compact();
    template <class F>
    int ForEachMatching(F&& match, void (*action)(Tween&, const void*), const void* arg);

    TweenDefaults m_Defaults;
    float m_TimeScale = 1;
    size_t m_PoolCapacity = static_cast<size_t>(-1);
    uint32_t m_Id = 0;  // 1..255, encoded in handle indices
    int m_BusyDepth = 0;
    bool m_NeedsCompaction = false;  // m_Active has holes
    size_t m_Holes = 0;
    bool m_CompactAfterRelease = false;  // set by Update: fill the holes once it is over
    size_t m_Allocated = 0;

    std::vector<Slot> m_Slots;            // index 0 unused
    std::vector<uint32_t> m_FreeSlots;
    std::vector<Tween*> m_Active;         // top-level tweens in creation order (nullptr: a hole)
    std::vector<Tween*> m_Killed;         // waiting for release
    std::vector<Tween*> m_Releasing;      // being released
    std::vector<Tween*> m_FreeTweens;     // recycled, ready for reuse
    std::vector<Tween*> m_FreeSequences;
};

// The facade game code uses: every function acts on the current manager.
struct Tweens {
    // The current manager: the one installed with SetManager, else TweenManager::Default().
    static TweenManager& Manager();
    // Installs the manager the facade uses (a world installs its own); nullptr restores the default.
    static void SetManager(TweenManager* manager);

    template <class E, class G, class S>
    static Tween& To(G&& getter, S&& setter, const E& end, float duration) {
        return Manager().To(std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    template <class G, class S>
    static Tween& ToEuler(G&& getter, S&& setter, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast) {
        return Manager().ToEuler(std::forward<G>(getter), std::forward<S>(setter), endEuler, duration, mode);
    }
    template <class G, class S>
    static Tween& ToAlpha(G&& getter, S&& setter, float endAlpha, float duration) {
        return Manager().ToAlpha(std::forward<G>(getter), std::forward<S>(setter), endAlpha, duration);
    }
    template <class F>
    static Tween& Float(float from, float to, float duration, F&& onValue) {
        return Manager().Float(from, to, duration, std::forward<F>(onValue));
    }
    template <class G, class S, class Strength>
    static Tween& Shake(G&& getter, S&& setter, float duration, const Strength& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        return Manager().Shake(std::forward<G>(getter), std::forward<S>(setter), duration, strength, vibrato, randomness,
                               fadeOut);
    }
    template <class G, class S>
    static Tween& Punch(G&& getter, S&& setter, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f) {
        return Manager().Punch(std::forward<G>(getter), std::forward<S>(setter), punch, duration, vibrato, elasticity);
    }
    template <class G, class S>
    static Tween& Path(G&& getter, S&& setter, std::span<const Vector3> waypoints, float duration,
                       PathType type = PathType::Linear, bool closed = false, int resolution = 10) {
        return Manager().Path(std::forward<G>(getter), std::forward<S>(setter), waypoints, duration, type, closed,
                              resolution);
    }
    static Engine::Sequence& Sequence() { return Manager().CreateSequence(); }
    static Tween& DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale = false) {
        return Manager().DelayedCall(seconds, std::move(callback), ignoreTimeScale);
    }

    static int Kill(TweenId id, bool complete = false) { return Manager().Kill(id, complete); }
    static int KillTarget(const void* target, bool complete = false) { return Manager().KillTarget(target, complete); }
    static int KillAll(bool complete = false) { return Manager().KillAll(complete); }
    static int Play(TweenId id) { return Manager().Play(id); }
    static int Pause(TweenId id) { return Manager().Pause(id); }
    static int TogglePause(TweenId id) { return Manager().TogglePause(id); }
    static int Restart(TweenId id, bool includeDelay = true) { return Manager().Restart(id, includeDelay); }
    static int Rewind(TweenId id, bool includeDelay = true) { return Manager().Rewind(id, includeDelay); }
    static int Complete(TweenId id, bool withCallbacks = false) { return Manager().Complete(id, withCallbacks); }
    static bool IsTweening(TweenId id, bool alsoPlaying = false) { return Manager().IsTweening(id, alsoPlaying); }
};

}  // namespace Engine
