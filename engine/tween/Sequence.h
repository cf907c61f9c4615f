#pragma once
// Sequence: a timeline played as one tween. The timing model and the callback order are those of
// Tween (Tween.h).
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A timeline of nested tweens, callbacks and intervals that plays as one tween. Nested tweens are
// owned by the sequence: they leave the manager's update, are driven by the sequence's time, and
// die with it. A nested tween's delay is part of its span; endless loops count as one loop.
// Sequence callbacks fire when the sequence's time passes over them while it updates (forwards or
// backwards), or in Complete(withCallbacks). The sequence's ease (Linear by default) shapes its
// own time. A sequence can be built until it starts; later changes are refused with a warning.
// Loop types Restart and Yoyo are supported; Incremental plays as Restart.
class Sequence final : public Tween {
public:
    // Adds a tween at the end of the timeline. The tween must be new (not started, not nested).
    Sequence& Append(TweenHandle tween);
    // Adds a tween at the start time of the last one appended or inserted.
    Sequence& Join(TweenHandle tween);
    // Adds a tween at `time` seconds.
    Sequence& Insert(float time, TweenHandle tween);
    // Adds an empty stretch of time at the end.
    Sequence& AppendInterval(float seconds);
    // Adds a callback at the end of the timeline / at `time`.
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float time, TweenCallback callback);

    // Chainable forms of the common settings that return the Sequence.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetAutoKill(bool autoKill = true) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& SetRecyclable(bool recyclable = true) { Tween::SetRecyclable(recyclable); return *this; }
    Sequence& SetIgnoreTimeScale(bool ignore = true) { Tween::SetIgnoreTimeScale(ignore); return *this; }
    Sequence& SetId(TweenId id) { Tween::SetId(id); return *this; }
    Sequence& SetTarget(const void* target) { Tween::SetTarget(target); return *this; }
    Sequence& OnComplete(TweenCallback callback) { Tween::OnComplete(std::move(callback)); return *this; }
    Sequence& OnStepComplete(TweenCallback callback) { Tween::OnStepComplete(std::move(callback)); return *this; }
    Sequence& OnKill(TweenCallback callback) { Tween::OnKill(std::move(callback)); return *this; }

    int ItemCount() const { return static_cast<int>(m_Items.size()); }

private:
    friend class Tween;
    friend class TweenManager;
    Sequence() : Tween(true) {}

    struct Item {
        float time = 0;    // start on the sequence's timeline
        float span = 0;    // nested tween: delay + all loops; callbacks 0
        Tween* tween = nullptr;
        TweenCallback callback;
    };

    bool CanBuild(const char* operation) const;
    Tween* Adopt(TweenHandle handle, const char* operation);
    void AddItem(float time, Tween* tween, TweenCallback callback);
    // Plays the timeline between two full positions.
    void ApplyTimeline(double from, double to, Drive drive);
    // One pass over one loop's local timeline, from `from` to `to` (local seconds, eased).
    // forward: the direction on the local timeline; includeFrom: callbacks exactly at `from` are due.
    void ApplyPass(float from, float to, bool includeFrom, bool forward, Drive drive);
    void ResetNested(bool toEnd);
    // Kills the nested tweens (part of killing the sequence), and empties the timeline for reuse.
    void KillNested();
    void ClearForReuse();
    float LocalTime(float raw) const;

    std::vector<Item> m_Items;
    float m_LastInsertTime = 0;
    int64_t m_Pass = -1;  // the loop pass the nested tweens currently show (-1: none, before the first)
};

}  // namespace Engine
