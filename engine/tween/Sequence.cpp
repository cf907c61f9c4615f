/*
 * Builds a timeline of nested tweens and callbacks and plays it in either direction as one tween.
 * While building, Adopt takes over a tween and AddItem files it in m_Items by start time,
 * extending m_Duration. While playing, ApplyTimeline cuts a move into loop passes and ApplyPass
 * gives the items their local time. Running an item may kill or move this sequence, so both
 * compare m_Killed and m_MoveSerial after a pass's work and return early rather than continue with
 * stale positions.
 */
#include "engine/tween/Sequence.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

bool Sequence::CanBuild(const char* operation) const {
    if (m_Killed) return false;
    if (m_Initialized || m_StartFired || m_Parent) {
        Log::WarningFormat("Sequence::{}: a sequence cannot change once it has started or is nested", operation);
        return false;
    }
    return true;
}

// All checks come before the first change, so a refused tween is left as it was and the caller
// adds no item.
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
    // An endless tween has no finite span, and the timeline needs one to place what follows.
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
    // The span is taken once, here; a delay of 0.5 and two loops of 1 second give 2.5.
    item.span = tween ? static_cast<float>(tween->m_Delay + tween->FullDuration()) : 0.0f;
    item.callback = std::move(callback);
    // Inserting after equal times keeps items with the same start in the order they were added.
    auto at = std::upper_bound(m_Items.begin(), m_Items.end(), time,
                               [](float t, const Item& i) { return t < i.time; });
    const float end = time + item.span;
    m_Items.insert(at, std::move(item));
    if (end > m_Duration) m_Duration = end;
}

Sequence& Sequence::Append(TweenHandle tween) {
    if (!CanBuild("Append")) return *this;
    if (Tween* t = Adopt(tween, "Append")) {
        // Must be noted before AddItem extends m_Duration. With 2 seconds built, a 1 second tween
        // starts at 2 and the end moves to 3, yet a following Join must start at 2.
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
    // An interval is no item, only a later end. m_LastInsertTime stays, so a Join after it still
    // lines up with the tween before it.
    if (seconds > 0.0f) m_Duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (!CanBuild("AppendCallback")) return *this;
    // Empty callbacks are dropped here because ApplyPass calls item.callback without testing it.
    if (callback) AddItem(m_Duration, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    if (!CanBuild("InsertCallback")) return *this;
    if (callback) AddItem(std::max(0.0f, time), nullptr, std::move(callback));
    return *this;
}

void Sequence::KillNested() {
    for (Item& item : m_Items)
        if (item.tween) item.tween->KillInternal();
}

void Sequence::ClearForReuse() {
    m_Items.clear();
    m_LastInsertTime = 0;
    m_Pass = -1;
}

float Sequence::LocalTime(float raw) const {
    // Returning raw untouched keeps pass ends exact, which the equality tests on item times in
    // ApplyPass rely on.
    if (!(m_Duration > 0.0f) || (m_Ease == Ease::Linear && !m_UseCurve && !m_EaseFunction)) return raw;
    return EasedFraction(raw, m_Duration) * m_Duration;
}

void Sequence::ResetNested(bool toEnd) {
    if (toEnd) {
        for (Item& item : m_Items)
            if (item.tween) item.tween->MoveFromParent(item.span, Drive::Silent, true);
    } else {
        // Going last to first lets the earliest tween write last, so a property shared by several
        // tweens ends at its earliest start value.
        for (size_t i = m_Items.size(); i-- > 0;) {
            Item& item = m_Items[i];
            if (item.tween && item.tween->m_Initialized) item.tween->MoveFromParent(0.0, Drive::Silent, false);
        }
    }
}

// A callback exactly at `to` is due, but one at `from` only with includeFrom. Playing 0 to 1 and
// then 1 to 2 thus fires a callback at 1 once.
void Sequence::ApplyPass(float from, float to, bool includeFrom, bool forward, Drive drive) {
    const bool callbacks = drive == Drive::Update || drive == Drive::JumpWithCallbacks;
    const uint32_t serial = m_MoveSerial;
    if (forward) {
        for (size_t i = 0; i < m_Items.size(); ++i) {
            Item& item = m_Items[i];
            // Items are sorted by time, so nothing later can be due either.
            if (item.time > to) break;
            if (!item.tween) {
                if (callbacks && (item.time > from || (includeFrom && item.time == from))) {
                    item.callback();
                    if (m_Killed || serial != m_MoveSerial) return;
                }
                continue;
            }
            if (item.time + item.span < from) continue;  // finished before this stretch
            // The time may exceed the span: an item at 1 lasting 2 seconds receives 4 when the
            // stretch runs from 2 to 5.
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
            // Moving back from 4 to 2 gives an item at 3 the time -1, raised to 0 so that it lands
            // on its start.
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
            // Endless loops of no length could never be used up, so they count as one pass.
            const int passes = IsEndless() ? 1 : m_Loops;
            for (int p = 0; p < passes; ++p) {
                if (p > 0) ResetNested(false);
                ApplyPass(0.0f, 0.0f, true, true, drive);
                if (m_Killed || serial != m_MoveSerial) return;
            }
        } else if (!forward || !m_Complete) {
            // No callback is due here, since includeFrom is false and no item starts before 0;
            // tweens already begun return to time 0.
            ApplyPass(0.0f, 0.0f, false, false, drive);
        }
        m_Pass = 0;
        m_SequenceFresh = false;
        return;
    }

    const int64_t lastPass = IsEndless() ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(m_Loops) - 1;
    double e = from;
    // Each turn handles one pass. With loops of 2 seconds, a restarting move from 1 to 5 becomes
    // the local stretches 1 to 2, 0 to 2 and 0 to 1.
    for (;;) {
        // The loop pass that e lies in, seen in the direction of travel.
        int64_t k = forward ? static_cast<int64_t>(std::floor(e / d)) : static_cast<int64_t>(std::ceil(e / d)) - 1;
        // A boundary belongs to the pass being entered: with 2 second loops, position 4 is pass 2
        // forwards and pass 1 backwards. The clamp keeps the very end in the last pass.
        k = std::clamp<int64_t>(k, 0, lastPass);
        if (m_Pass >= 0 && k != m_Pass) {
            // Entering another pass: a restarting loop puts its nested tweens back first; a
            // yoyo turns round where it is.
            if (m_LoopType != LoopType::Yoyo) {
                // Travelling backwards enters the earlier pass at its end, so the nested tweens
                // must first stand at their ends.
                ResetNested(!forward);
                if (m_Killed || serial != m_MoveSerial) return;
                fresh = true;
            } else {
                // The callback at the turning point has just fired on the way in and must not fire
                // again on the way out.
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
        // Odd yoyo passes run mirrored: with a length of 2, moving from 0 to 0.5 becomes 2 to 1.5,
        // and ApplyPass is told the opposite direction.
        if (reversed) {
            a = static_cast<float>(d) - a;
            b = static_cast<float>(d) - b;
        }
        ApplyPass(LocalTime(a), LocalTime(b), fresh, forward != reversed, drive);
        if (m_Killed || serial != m_MoveSerial) return;
        fresh = false;
        e = segmentEnd;
        // Exact equality works because segmentEnd takes the value of `to` itself in the final
        // pass. `to` must lie within the total length of the loops, or the clamped pass would
        // never reach it.
        if (e == to) break;
    }
    m_SequenceFresh = false;
}

}  // namespace Engine
