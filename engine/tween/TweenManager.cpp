/*
 * Makes, pools, advances and releases tweens, and turns handles back into the tweens they name.
 * Acquire takes an object from a free list or the heap, gives it a slot and a generation and
 * appends it to m_Active, the list that Update and the id and target controls walk. A kill empties
 * the slot at once but only queues the object; ReleaseKilled pools or deletes it when the
 * outermost Busy scope ends. That delay is what lets callbacks kill tweens while a loop further up
 * the stack still holds pointers to them. Update leaves out tweens that have a parent, as do the
 * controls and the counts.
 */
#include "engine/tween/TweenManager.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

// A handle index holds the manager id in its top 8 bits and the slot in the low 24. Manager 3,
// slot 5 gives 0x03000005. Both parts count from 1, so a zero in either one means no tween.
constexpr uint32_t kSlotBits = 24;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kMaxManagers = 255;

// Indexed by manager id, hence the extra element: entry 0 stays null. The pointers are not owned;
// each manager enters itself on construction and removes itself on destruction.
std::array<TweenManager*, kMaxManagers + 1> g_Managers{};
uint32_t g_NextGeneration = 1;  // process-wide, so a handle never matches a later tween
TweenManager* g_Current = nullptr;

uint32_t NextGeneration() {
    const uint32_t g = g_NextGeneration++;
    // Zero is skipped when the counter wraps, because it is the generation of an empty slot.
    if (g_NextGeneration == 0) g_NextGeneration = 1;
    return g;
}

// -dir turned by a random angle of 0..maxDegrees about a random axis perpendicular to it, kept to
// the axes that have a strength.
Vector3 NextShakeDirection(const Vector3& previous, float maxDegrees, const Vector3& mask) {
    // With maxDegrees 0 the result is a plain reversal. With strength on x alone, (-1,0,0) turned
    // by 30 degrees has x of about -0.87; the mask drops y and z, and normalizing brings it back
    // to (-1,0,0).
    const Vector3 reverse = -previous;
    // The cross product with a random vector gives a random perpendicular axis. It shrinks to
    // nothing when the two are nearly parallel, so Up is tried next, then Right, which cannot be
    // parallel to the same direction as Up.
    Vector3 axis = Vector3::Cross(reverse, Random::OnUnitSphere());
    if (axis.Magnitude() < 1e-4f) axis = Vector3::Cross(reverse, Vector3::Up());
    if (axis.Magnitude() < 1e-4f) axis = Vector3::Cross(reverse, Vector3::Right());
    const float angle = Random::Range(0.0f, maxDegrees);
    Vector3 next = Quaternion::AngleAxis(angle, axis) * reverse;
    next = Vector3::Scale(next, mask).Normalized();
    // A normalized vector has length 1, so a length under 0.5 means the mask removed everything
    // the turn left; the plain reversal is used instead.
    if (next.Magnitude() < 0.5f) next = reverse;
    return next;
}

}  // namespace

// ---- TweenHandle -----------------------------------------------------------------------------------------

Tween* TweenHandle::Get() const {
    // Every call on a handle resolves it afresh, so the pointer is never kept between calls. Once
    // the tween is gone, the controls below do nothing and the queries return false or zero,
    // except IsDone.
    TweenManager* m = TweenManager::FromHandleIndex(m_Index);
    return m ? m->Resolve(*this) : nullptr;
}

bool TweenHandle::IsPlaying() const {
    const Tween* t = Get();
    return t && t->IsPlaying();
}
bool TweenHandle::IsComplete() const {
    const Tween* t = Get();
    return t && t->IsComplete();
}
bool TweenHandle::IsBackwards() const {
    const Tween* t = Get();
    return t && t->IsBackwards();
}
// A handle that no longer resolves counts as done, while IsComplete says false for it. Code that
// waits on a tween can therefore poll this one even if the tween is killed on completion.
bool TweenHandle::IsDone() const {
    const Tween* t = Get();
    return !t || t->IsComplete();
}
float TweenHandle::Duration(bool includeLoops) const {
    const Tween* t = Get();
    return t ? t->Duration(includeLoops) : 0.0f;
}
float TweenHandle::Elapsed(bool includeLoops) const {
    const Tween* t = Get();
    return t ? t->Elapsed(includeLoops) : 0.0f;
}
float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    const Tween* t = Get();
    return t ? t->ElapsedPercentage(includeLoops) : 0.0f;
}
int TweenHandle::CompletedLoops() const {
    const Tween* t = Get();
    return t ? t->CompletedLoops() : 0;
}
float TweenHandle::TimeScale() const {
    const Tween* t = Get();
    return t ? t->GetTimeScale() : 0.0f;
}
void TweenHandle::Play() const {
    if (Tween* t = Get()) t->Play();
}
void TweenHandle::Pause() const {
    if (Tween* t = Get()) t->Pause();
}
void TweenHandle::TogglePause() const {
    if (Tween* t = Get()) t->TogglePause();
}
void TweenHandle::PlayForward() const {
    if (Tween* t = Get()) t->PlayForward();
}
void TweenHandle::PlayBackwards() const {
    if (Tween* t = Get()) t->PlayBackwards();
}
void TweenHandle::Flip() const {
    if (Tween* t = Get()) t->Flip();
}
void TweenHandle::Rewind(bool includeDelay) const {
    if (Tween* t = Get()) t->Rewind(includeDelay);
}
void TweenHandle::Restart(bool includeDelay, float changeDelayTo) const {
    if (Tween* t = Get()) t->Restart(includeDelay, changeDelayTo);
}
void TweenHandle::Complete(bool withCallbacks) const {
    if (Tween* t = Get()) t->Complete(withCallbacks);
}
void TweenHandle::Kill(bool complete) const {
    if (Tween* t = Get()) t->Kill(complete);
}
void TweenHandle::Goto(float to, bool andPlay) const {
    if (Tween* t = Get()) t->Goto(to, andPlay);
}
void TweenHandle::SetFullPosition(float to) const {
    if (Tween* t = Get()) t->SetFullPosition(to);
}
void TweenHandle::GotoWaypoint(int index, bool andPlay) const {
    if (Tween* t = Get()) t->GotoWaypoint(index, andPlay);
}
void TweenHandle::SetTimeScale(float scale) const {
    if (Tween* t = Get()) t->SetTimeScale(scale);
}

// ---- TweenManager: life ------------------------------------------------------------------------------------

TweenManager::TweenManager() {
    // Takes the lowest free id. An id is used again after its manager is destroyed; the
    // process-wide generations keep old handles from matching tweens of the new owner. If none is
    // free, m_Id stays 0: tweens still run here, but FromHandleIndex rejects their handles.
    for (uint32_t i = 1; i <= kMaxManagers; ++i) {
        if (!g_Managers[i]) {
            g_Managers[i] = this;
            m_Id = i;
            break;
        }
    }
    if (m_Id == 0) Log::Error("TweenManager: more than 255 managers at once; handles of this one do not resolve");
    // Occupies slot 0, so that real slots start at 1.
    m_Slots.resize(1);
}

TweenManager::~TweenManager() {
    // Clear ends its Busy scope here, which moves recyclable tweens to the free lists and deletes
    // the others. The free lists are therefore emptied only afterwards.
    Clear();
    // Raised and never lowered, so that a captured object whose destructor calls back into the
    // manager cannot start a release while the free lists are being deleted.
    ++m_BusyDepth;
    for (Tween* t : m_FreeTweens) delete t;
    for (Tween* t : m_FreeSequences) delete t;
    m_FreeTweens.clear();
    m_FreeSequences.clear();
    if (m_Id != 0) g_Managers[m_Id] = nullptr;
    // The facade falls back to the default manager instead of keeping a dangling pointer.
    if (g_Current == this) g_Current = nullptr;
}

TweenManager& TweenManager::Default() {
    static TweenManager manager;
    return manager;
}

TweenManager* TweenManager::FromHandleIndex(uint32_t index) {
    const uint32_t id = index >> kSlotBits;
    return (index & kSlotMask) != 0 && id != 0 ? g_Managers[id] : nullptr;
}

Tween* TweenManager::Resolve(TweenHandle handle) const {
    // Checked even though Get already chose the manager by id, because Resolve is public and may
    // be handed another manager's handle.
    if ((handle.Index() >> kSlotBits) != m_Id) return nullptr;
    const uint32_t slot = handle.Index() & kSlotMask;
    if (slot == 0 || slot >= m_Slots.size()) return nullptr;
    const Slot& s = m_Slots[slot];
    // A slot is reused with a new generation, so a handle to its former tween fails here and gives
    // nullptr.
    return s.generation == handle.Generation() ? s.tween : nullptr;
}

// Only pooled objects count towards the targets, not live ones: with 10 tweens alive and none
// pooled, asking for 50 allocates 50 more. The lists are reserved too, since their growth would
// also allocate.
void TweenManager::Prewarm(size_t tweens, size_t sequences) {
    const size_t total = tweens + sequences;
    m_Slots.reserve(total + 1);
    m_FreeSlots.reserve(total);
    m_Active.reserve(total);
    m_Killed.reserve(total);
    m_Releasing.reserve(total);
    m_FreeTweens.reserve(tweens);
    m_FreeSequences.reserve(sequences);
    while (m_FreeTweens.size() < tweens) {
        m_FreeTweens.push_back(new Tween(false));
        ++m_Allocated;
    }
    while (m_FreeSequences.size() < sequences) {
        m_FreeSequences.push_back(new Sequence());
        ++m_Allocated;
    }
}

// ---- TweenManager: pool ---------------------------------------------------------------------------------------

Tween& TweenManager::Acquire(bool sequence) {
    // Sequences and plain tweens have separate free lists because they are objects of different
    // types; a pooled tween can never serve as a sequence.
    std::vector<Tween*>& free = sequence ? m_FreeSequences : m_FreeTweens;
    Tween* t;
    if (!free.empty()) {
        t = free.back();
        free.pop_back();
    } else {
        t = sequence ? static_cast<Tween*>(new Sequence()) : new Tween(false);
        ++m_Allocated;
    }
    t->m_Manager = this;
    uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.push_back({});
    }
    const uint32_t generation = NextGeneration();
    if (slot <= kSlotMask) {
        m_Slots[slot] = {generation, t};
        t->m_HandleIndex = (m_Id << kSlotBits) | slot;
    } else {
        // Without a slot the tween is still listed and updated, but index 0 makes its handles
        // resolve to nothing.
        Log::Error("TweenManager: more than 16 million tweens alive; this one has no handle");
        t->m_HandleIndex = 0;
    }
    t->m_Generation = generation;
    ApplyDefaults(*t, sequence);
    t->m_Killed = false;
    // The index is taken before the push, so it is the entry the tween is about to fill. Unlist
    // uses it to find the tween without a search.
    t->m_ActiveIndex = static_cast<uint32_t>(m_Active.size());
    m_Active.push_back(t);
    return *t;
}

void TweenManager::ApplyDefaults(Tween& t, bool sequence) const {
    // Sequences start linear whatever the default is. A default of Unset or Custom becomes
    // OutQuad, as TweenDefaults carries no function for a custom ease.
    t.m_Ease = sequence ? Ease::Linear : (m_Defaults.ease == Ease::Unset || m_Defaults.ease == Ease::Custom ? Ease::OutQuad : m_Defaults.ease);
    t.m_EaseOvershoot = m_Defaults.easeOvershootOrAmplitude;
    t.m_EasePeriod = m_Defaults.easePeriod;
    t.m_LoopType = m_Defaults.loopType;
    t.m_AutoKill = m_Defaults.autoKill;
    t.m_Recyclable = m_Defaults.recyclable;
}

// Emptying the slot makes handles stale immediately, and the slot may be handed out again before
// this tween is released. The tween is queued on each call, so this must run once per life, or it
// would be released twice.
void TweenManager::OnKilled(Tween& t) {
    const uint32_t slot = t.m_HandleIndex & kSlotMask;
    if (slot != 0 && slot < m_Slots.size() && m_Slots[slot].tween == &t) {
        m_Slots[slot] = {};
        m_FreeSlots.push_back(slot);
    }
    m_Killed.push_back(&t);
}

void TweenManager::Unlist(Tween& t) {
    const uint32_t i = t.m_ActiveIndex;
    // The entry must still hold this tween. One already unlisted has index -1, which fails the
    // range test, so a second call changes nothing.
    if (i < m_Active.size() && m_Active[i] == &t) {
        // Leaves a null entry and does not erase, so loops that walk m_Active by index neither
        // skip nor repeat a tween.
        m_Active[i] = nullptr;
        ++m_Holes;
        m_NeedsCompaction = true;
    }
    t.m_ActiveIndex = static_cast<uint32_t>(-1);
}

void TweenManager::Compact() {
    if (!m_NeedsCompaction) return;
    m_NeedsCompaction = false;
    m_Holes = 0;
    // Closes the holes in place and keeps the order, which is the update order. The write position
    // never passes the read position, and each moved tween gets its new index.
    size_t out = 0;
    for (Tween* t : m_Active) {
        if (!t) continue;
        t->m_ActiveIndex = static_cast<uint32_t>(out);
        m_Active[out++] = t;
    }
    m_Active.resize(out);
}

// Runs only when no operation is in progress, so nothing is walking m_Active.
void TweenManager::ReleaseKilled() {
    // Raised by hand, since the destructor of a Busy here would call this method again.
    ++m_BusyDepth;  // destructors of captured state may call back into the manager
    while (!m_Killed.empty()) {
        // The swap leaves m_Killed empty, so kills made while this batch is released collect there
        // and the outer loop takes them next. Both vectors keep their storage for later use.
        m_Releasing.swap(m_Killed);
        for (Tween* t : m_Releasing) {
            Unlist(*t);
            // Read before ResetForReuse, which may change the flag.
            const bool keep = t->m_Recyclable;
            t->ResetForReuse();  // stays marked killed until it is handed out again
            std::vector<Tween*>& free = t->m_IsSequence ? m_FreeSequences : m_FreeTweens;
            if (keep && free.size() < m_PoolCapacity) {
                free.push_back(t);
            } else {
                delete t;
                --m_Allocated;
            }
        }
        m_Releasing.clear();
    }
    // Holes are filled at the end of each update, or sooner when they are most of the list.
    if (m_CompactAfterRelease || m_Holes * 2 > m_Active.size()) {
        // The hole test is strict: 51 holes in 100 entries compact at once, 50 wait for the end of
        // an update.
        m_CompactAfterRelease = false;
        Compact();
    }
    --m_BusyDepth;
}

void TweenManager::Clear() {
    Busy busy(*this);
    // Walks the slots and not m_Active, because a tween taken off the update list keeps its slot.
    // The state is set directly, without going through the tween's own kill, and m_Killed makes
    // any loop already running skip the tween.
    for (size_t i = 1; i < m_Slots.size(); ++i) {
        Tween* t = m_Slots[i].tween;
        if (!t) continue;
        t->m_Killed = true;
        t->m_Playing = false;
        m_Slots[i] = {};
        m_FreeSlots.push_back(static_cast<uint32_t>(i));
        m_Killed.push_back(t);
    }
}

// ---- TweenManager: update -------------------------------------------------------------------------------------

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Busy busy(*this);
    // Written as a negated comparison so that NaN becomes 0 as well as negative values.
    if (!(deltaTime > 0.0f)) deltaTime = 0.0f;
    if (!(unscaledDeltaTime > 0.0f)) unscaledDeltaTime = 0.0f;
    const size_t count = m_Active.size();  // tweens made during this update wait for the next
    for (size_t i = 0; i < count; ++i) {
        // Read by index on every step: a callback may create tweens and so reallocate m_Active,
        // which would invalidate iterators.
        Tween* t = m_Active[i];
        if (!t || t->m_Killed || t->m_Parent) continue;
        // The link is tested before the playing flag, so a paused tween is also killed when its
        // link returns false.
        if (t->m_HasLink && !t->m_Link()) {
            t->KillInternal();
            continue;
        }
        if (!t->m_Playing) continue;
        // The manager's scale applies even to tweens that ignore the time scale. An unscaled delta
        // of 0.02 with a tween scale of 0.5 and a manager scale of 2 advances by 0.02.
        const float dt = (t->m_IgnoreTimeScale ? unscaledDeltaTime : deltaTime) * t->m_TimeScale * m_TimeScale;
        t->Advance(dt);
    }
    // Read by ReleaseKilled, which runs when the outermost Busy ends, so the list is compacted
    // after the loop and never during it.
    m_CompactAfterRelease = true;
}

// ---- TweenManager: creation ---------------------------------------------------------------------------------

Tween& TweenManager::CreateValueTween(TweenValueKind kind, TweenGetter getter, TweenSetter setter,
                                      const TweenValue& end, float duration) {
    Tween& t = Acquire(false);
    t.m_ValueKind = kind;
    t.m_Getter = std::move(getter);
    t.m_Setter = std::move(setter);
    t.m_End = end;
    // A negative or NaN duration becomes 0.
    t.m_Duration = duration > 0.0f ? duration : 0.0f;
    return t;
}

Sequence& TweenManager::CreateSequence() { return static_cast<Sequence&>(Acquire(true)); }

Tween& TweenManager::DelayedCall(float seconds, TweenCallback callback, bool ignoreTimeScale) {
    // A tween with no value and no accessors; only its duration and its completion matter.
    Tween& t = CreateValueTween(TweenValueKind::None, nullptr, nullptr, {}, seconds);
    t.m_Ease = Ease::Linear;
    t.m_IgnoreTimeScale = ignoreTimeScale;
    t.OnComplete(std::move(callback));
    return t;
}

Tween& TweenManager::CreateShake(TweenGetter getter, TweenSetter setter, float duration, const Vector3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    Tween& t = CreateValueTween(TweenValueKind::Offsets, std::move(getter), std::move(setter), {}, duration);
    // Uses the duration already clamped by CreateValueTween. 10 per second over 0.45 s gives 4.5,
    // cut to 4 swings ending at 0.25, 0.5, 0.75 and 1 of the duration. At least 2 are needed: one
    // swing out and one back, which also keeps count - 1 from being zero below.
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * t.m_Duration));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    // 1 on each axis that has strength, else 0. Directions are masked before they are normalized,
    // so a shake on x alone uses its full strength there.
    const Vector3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                       strength.z != 0.0f ? 1.0f : 0.0f);
    Vector3 direction = Vector3::Scale(Random::OnUnitSphere(), mask).Normalized();
    if (direction.Magnitude() < 0.5f) direction = mask.Normalized();
    for (int i = 0; i < count; ++i) {
        // Times and offsets are pushed in pairs, so both lists keep the same length; the last time
        // goes in before the break for that reason.
        t.m_OffsetTimes.push_back(i == count - 1 ? 1.0f : static_cast<float>(i + 1) / static_cast<float>(count));
        if (i == count - 1) {
            t.m_Offsets.push_back(TweenValue{});  // back exactly to the start
            break;
        }
        if (i > 0) direction = NextShakeDirection(direction, randomness, mask);
        // With 4 swings the fading sizes are 1, 2/3 and 1/3, and then the zero offset that ends
        // the list.
        const float amplitude = fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
        const Vector3 offset = Vector3::Scale(direction, strength) * amplitude;
        t.m_Offsets.push_back(TweenTraits<Vector3>::Pack(offset));
    }
    return t;
}

Tween& TweenManager::CreatePunch(TweenGetter getter, TweenSetter setter, const Vector3& punch, float duration,
                                 int vibrato, float elasticity) {
    Tween& t = CreateValueTween(TweenValueKind::Offsets, std::move(getter), std::move(setter), {}, duration);
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * t.m_Duration));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        t.m_OffsetTimes.push_back(i == count - 1 ? 1.0f : static_cast<float>(i + 1) / static_cast<float>(count));
        if (i == count - 1) {
            t.m_Offsets.push_back(TweenValue{});
            break;
        }
        // For 5 swings the sizes are 1, 0.75, 0.5 and 0.25, then zero. A punch of 8 with
        // elasticity 0.5 gives 8, -3, 4, -1, 0: only the odd, backward swings are reduced by the
        // elasticity.
        const float amplitude = static_cast<float>(count - 1 - i) / static_cast<float>(count - 1);
        const Vector3 offset = (i % 2 == 0 ? Vector3(punch) : Vector3(-punch * elasticity)) * amplitude;
        t.m_Offsets.push_back(TweenTraits<Vector3>::Pack(offset));
    }
    return t;
}

Tween& TweenManager::CreatePath(TweenGetter getter, TweenSetter setter, std::span<const Vector3> waypoints,
                                float duration, PathType type, bool closed, int resolution) {
    Tween& t = CreateValueTween(TweenValueKind::Path, std::move(getter), std::move(setter), {}, duration);
    // Holding place 0 for the start means waypoint i of the argument is stored at i + 1.
    t.m_PathPoints.push_back(Vector3::Zero());  // the start, read when the tween starts
    t.m_PathPoints.insert(t.m_PathPoints.end(), waypoints.begin(), waypoints.end());
    t.m_PathType = type;
    t.m_PathClosed = closed;
    t.m_PathResolution = resolution;
    return t;
}

// ---- TweenManager: control by id or target -------------------------------------------------------------------

template <class F>
int TweenManager::ForEachMatching(F&& match, void (*action)(Tween&, const void*), const void* arg) {
    // Keeps tweens killed by the action allocated until the walk is over. The count is fixed
    // beforehand, so tweens created by callbacks are not acted on. The result counts matches,
    // whether or not the action changed anything.
    Busy busy(*this);
    int n = 0;
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = m_Active[i];
        if (!t || t->m_Killed || t->m_Parent || !match(*t)) continue;
        action(*t, arg);
        ++n;
    }
    return n;
}

namespace {
struct ById {
    TweenId id;
    bool operator()(const Tween& t) const { return t.GetId() == id; }
};
struct ByTarget {
    const void* target;
    // A null target matches nothing; otherwise it would match the tweens that have no target.
    bool operator()(const Tween& t) const { return target && t.GetTarget() == target; }
};
const bool kTrue = true;
const bool kFalse = false;
// Passes a bool through the const void* argument as the address of a constant, so there is no
// lifetime to manage. FlagOf reads it back.
const void* Flag(bool b) { return b ? &kTrue : &kFalse; }
bool FlagOf(const void* p) { return *static_cast<const bool*>(p); }
}  // namespace

int TweenManager::Kill(TweenId id, bool complete) {
    // Stops here so that a none id cannot kill tweens whose own id compares equal to it.
    if (id.IsNone()) return 0;
    return ForEachMatching(ById{id}, [](Tween& t, const void* a) { t.Kill(FlagOf(a)); }, Flag(complete));
}
int TweenManager::KillTarget(const void* target, bool complete) {
    return ForEachMatching(ByTarget{target}, [](Tween& t, const void* a) { t.Kill(FlagOf(a)); }, Flag(complete));
}
int TweenManager::KillAll(bool complete) {
    return ForEachMatching([](const Tween&) { return true; }, [](Tween& t, const void* a) { t.Kill(FlagOf(a)); },
                           Flag(complete));
}
int TweenManager::Play(TweenId id) {
    return ForEachMatching(ById{id}, [](Tween& t, const void*) { t.Play(); }, nullptr);
}
int TweenManager::Pause(TweenId id) {
    return ForEachMatching(ById{id}, [](Tween& t, const void*) { t.Pause(); }, nullptr);
}
int TweenManager::TogglePause(TweenId id) {
    return ForEachMatching(ById{id}, [](Tween& t, const void*) { t.TogglePause(); }, nullptr);
}
int TweenManager::PlayForward(TweenId id) {
    return ForEachMatching(ById{id}, [](Tween& t, const void*) { t.PlayForward(); }, nullptr);
}
int TweenManager::PlayBackwards(TweenId id) {
    return ForEachMatching(ById{id}, [](Tween& t, const void*) { t.PlayBackwards(); }, nullptr);
}
int TweenManager::Flip(TweenId id) {
    return ForEachMatching(ById{id}, [](Tween& t, const void*) { t.Flip(); }, nullptr);
}
int TweenManager::Rewind(TweenId id, bool includeDelay) {
    return ForEachMatching(ById{id}, [](Tween& t, const void* a) { t.Rewind(FlagOf(a)); }, Flag(includeDelay));
}
int TweenManager::Restart(TweenId id, bool includeDelay) {
    return ForEachMatching(ById{id}, [](Tween& t, const void* a) { t.Restart(FlagOf(a)); }, Flag(includeDelay));
}
int TweenManager::Complete(TweenId id, bool withCallbacks) {
    return ForEachMatching(ById{id}, [](Tween& t, const void* a) { t.Complete(FlagOf(a)); }, Flag(withCallbacks));
}
int TweenManager::Goto(TweenId id, float to, bool andPlay) {
    // Carries two values through the single pointer. It may live on the stack because
    // ForEachMatching runs every action before it returns.
    struct Args {
        float to;
        bool andPlay;
    } args{to, andPlay};
    return ForEachMatching(
        ById{id},
        [](Tween& t, const void* a) {
            const auto* p = static_cast<const Args*>(a);
            t.Goto(p->to, p->andPlay);
        },
        &args);
}
int TweenManager::PauseTarget(const void* target) {
    return ForEachMatching(ByTarget{target}, [](Tween& t, const void*) { t.Pause(); }, nullptr);
}
int TweenManager::PlayTarget(const void* target) {
    return ForEachMatching(ByTarget{target}, [](Tween& t, const void*) { t.Play(); }, nullptr);
}

bool TweenManager::IsTweening(TweenId id, bool alsoPlaying) const {
    if (id.IsNone()) return false;
    // Killed tweens stay listed until they are released, so they must be excluded here, as in the
    // queries below.
    for (const Tween* t : m_Active)
        if (t && !t->m_Killed && !t->m_Parent && t->m_Id == id && (!alsoPlaying || t->m_Playing)) return true;
    return false;
}

bool TweenManager::IsTweeningTarget(const void* target, bool alsoPlaying) const {
    if (!target) return false;
    for (const Tween* t : m_Active)
        if (t && !t->m_Killed && !t->m_Parent && t->m_Target == target && (!alsoPlaying || t->m_Playing)) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const Tween* t : m_Active)
        if (t && !t->m_Killed && !t->m_Parent) ++n;
    return n;
}

size_t TweenManager::PlayingCount() const {
    size_t n = 0;
    for (const Tween* t : m_Active)
        if (t && !t->m_Killed && !t->m_Parent && t->m_Playing) ++n;
    return n;
}

// ---- Tweens ------------------------------------------------------------------------------------------------

TweenManager& Tweens::Manager() { return g_Current ? *g_Current : TweenManager::Default(); }

// The manager is not owned and must outlive its use here; its destructor uninstalls it if it is
// still the current one.
void Tweens::SetManager(TweenManager* manager) { g_Current = manager; }

}  // namespace Engine
