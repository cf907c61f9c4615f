#include "engine/core/World.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Assert.h"

#include <algorithm>
#include <unordered_set>

namespace Engine {
namespace {
World* g_Current = nullptr;

// Visits each object of `list` in order. A visit may add objects, or move the visited one out of
// the list (a component that keeps its object across scene loads detaches it from its parent or
// scene as it comes alive): the walk then goes on with the object that took its place, so no
// sibling is passed over.
template <class F>
void VisitEach(std::vector<std::unique_ptr<SceneObject>>& list, F visit) {
    for (size_t i = 0; i < list.size();) {
        SceneObject* object = list[i].get();
        visit(*object);
        if (i < list.size() && list[i].get() == object) ++i;
    }
}

// Hook list index for a hook bit.
constexpr int ListOf(uint32_t bit) { return bit == HookStep ? 0 : bit == HookFrame ? 1 : 2; }

bool SceneIsLive(const SceneObject& o) { return o.GetScene() && o.GetScene()->IsLoaded(); }
}  // namespace

World::World() {
    m_ActiveScene = std::make_unique<Scene>("Untitled");
    m_ActiveScene->m_World = this;
    m_PersistentScene = std::make_unique<Scene>("KeptAcrossLoads");
    m_PersistentScene->m_World = this;
    m_Routines.SetClock(&m_Clock.time, &m_RealTimeForRoutines);
    if (!g_Current) g_Current = this;
}

World::~World() {
    World* previous = g_Current;
    g_Current = this;  // hooks running during teardown see this world
    UnloadScene(*m_ActiveScene);
    UnloadScene(*m_PersistentScene);
    FlushDestroyed();
    m_Assets.UnloadAll();
    m_Routines.StopAll();
    g_Current = previous == this ? nullptr : previous;
}

World& World::Current() {
    if (!g_Current) throw InvalidOperationException("No world exists.");
    return *g_Current;
}

World* World::TryCurrent() { return g_Current; }
void World::MakeCurrent() { g_Current = this; }

SceneObject& World::CreateSceneObject(std::string name) { return m_ActiveScene->CreateObject(std::move(name)); }

// ---- liveness: the single place where OnCreate / OnEnable / OnDisable are decided ----

void World::RefreshLiveness(Component& c) {
    SceneObject& o = c.GetSceneObject();
    bool activeHere = SceneIsLive(o) && o.GetScene()->GetWorld() == this && o.IsActiveInHierarchy() &&
                      !o.IsDestroying() && !c.IsDestroying();
    if (activeHere && !c.m_Created) {
        c.m_Created = true;
        c.OnCreate();
    }
    // OnCreate may have changed anything; decide again.
    bool live = activeHere && o.IsActiveInHierarchy() && !o.IsDestroying() && !c.IsDestroying() &&
                (c.m_Enabled || !c.CanBeDisabled());
    if (live && !c.m_Live) {
        c.m_Live = true;
        AddHooks(c);
        if (!c.m_Started && c.m_PendingSlot < 0) {
            c.m_PendingSlot = static_cast<int32_t>(m_PendingStart.size());
            m_PendingStart.push_back(&c);
        }
        c.OnEnable();
    } else if (!live && c.m_Live) {
        c.m_Live = false;
        RemoveHooks(c);
        c.OnDisable();
    }
}

void World::RefreshLiveness(SceneObject& root) {
    // Walk by index: hooks may add components or children while we walk.
    bool active = root.IsActiveInHierarchy() && !root.IsDestroying();
    for (size_t i = 0; i < root.m_ComponentView.size(); ++i) RefreshLiveness(*root.m_ComponentView[i]);
    if (!active) {
        for (Component* c : root.m_ComponentView) m_Routines.StopOwnedBy(c);
    }
    VisitEach(root.m_Children, [this](SceneObject& child) { RefreshLiveness(child); });
}

void World::AddHooks(Component& c) {
    for (uint32_t bit : {HookStep, HookFrame, HookLateFrame}) {
        if (!(c.m_Hooks & bit)) continue;
        int list = ListOf(bit);
        if (c.m_HookSlot[list] >= 0) continue;
        c.m_HookSlot[list] = static_cast<int32_t>(m_Hooks[list].items.size());
        m_Hooks[list].items.push_back(&c);
    }
}

void World::RemoveHooks(Component& c) {
    for (int list = 0; list < 3; ++list) {
        int32_t slot = c.m_HookSlot[list];
        if (slot < 0) continue;
        m_Hooks[list].items[static_cast<size_t>(slot)] = nullptr;
        m_Hooks[list].dirty = true;
        c.m_HookSlot[list] = -1;
    }
}

void World::DropHook(Component& c, uint32_t bit) {
    c.m_Hooks &= ~bit;
    int list = ListOf(bit);
    int32_t slot = c.m_HookSlot[list];
    if (slot < 0) return;
    m_Hooks[list].items[static_cast<size_t>(slot)] = nullptr;
    m_Hooks[list].dirty = true;
    c.m_HookSlot[list] = -1;
}

size_t World::HookedCount(uint32_t bit) const {
    const auto& items = m_Hooks[ListOf(bit)].items;
    return static_cast<size_t>(std::count_if(items.begin(), items.end(), [](Component* c) { return c != nullptr; }));
}

void World::CompactHooks() {
    if (m_Iterating) return;
    for (int list = 0; list < 3; ++list) {
        HookList& h = m_Hooks[list];
        if (!h.dirty) continue;
        size_t out = 0;
        for (size_t i = 0; i < h.items.size(); ++i) {
            Component* c = h.items[i];
            if (!c) continue;
            c->m_HookSlot[list] = static_cast<int32_t>(out);
            h.items[out++] = c;
        }
        h.items.resize(out);
        h.dirty = false;
    }
}

template <class F>
void World::RunHook(int list, F call) {
    ++m_Iterating;
    auto& items = m_Hooks[list].items;
    // Components hooked during the walk are appended; they have not started, so they wait.
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c || !c->m_Started) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::Exception(e, c);
        }
    }
    --m_Iterating;
}

void World::RunPendingStarts() {
    for (size_t i = 0; i < m_PendingStart.size(); ++i) {
        Component* c = m_PendingStart[i];
        if (!c) continue;
        c->m_PendingSlot = -1;
        if (!c->m_Live || c->m_Started) continue;
        c->m_Started = true;
        try {
            c->OnStart();
        } catch (const std::exception& e) {
            Log::Exception(e, c);
        }
    }
    m_PendingStart.clear();
}

// ---- the frame ----

void World::Frame(double realDeltaSeconds) {
    World* previous = g_Current;
    g_Current = this;
    const double frameStart = m_MeasureCosts ? Time::ThreadCpuSeconds() : 0;
    Clock& c = m_Clock;
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    c.frameCount++;
    c.realtimeSinceStartup += realDeltaSeconds;
    c.unscaledDeltaTime = static_cast<float>(std::min(realDeltaSeconds, static_cast<double>(c.maximumDeltaTime)));
    c.unscaledTime += c.unscaledDeltaTime;
    m_RealTimeForRoutines = c.unscaledTime;
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;

    m_Routines.BeginFrame();
    RunPendingStarts();

    // Fixed steps catch up with game time. The small tolerance keeps 0.02-second steps from
    // slipping a frame through rounding.
    const double step = c.fixedDeltaTime;
    const double physicsStart = m_MeasureCosts ? Time::ThreadCpuSeconds() : 0;
    while (c.fixedTime + step <= c.time + 1e-9) {
        c.fixedTime += step;
        c.inFixedStep = true;
        m_Routines.BeginStep();
        RunHook(0, [](Component& k) { k.OnStep(); });
        for (auto& [order, system] : m_Systems) system->OnPhysicsStep(static_cast<float>(step));
        c.inFixedStep = false;
        m_Routines.ResumeStep();
    }
    if (m_MeasureCosts) m_LastPhysicsCpu = Time::ThreadCpuSeconds() - physicsStart;

    RunHook(1, [](Component& k) { k.OnFrame(); });
    m_Routines.ResumeFrame();
    for (auto& [order, system] : m_Systems) system->OnFrame();
    RunHook(2, [](Component& k) { k.OnLateFrame(); });
    for (auto& [order, system] : m_Systems) system->OnLateFrame();
    for (auto& [order, system] : m_Systems) system->OnRender();

    FlushDestroyed();
    for (auto& [order, system] : m_Systems) system->OnEndOfFrame();
    FlushDestroyed();
    CompactHooks();
    if (m_MeasureCosts) m_LastFrameCpu = Time::ThreadCpuSeconds() - frameStart;
    g_Current = previous ? previous : this;
}

void World::RunFrames(int count, double step) {
    for (int i = 0; i < count; ++i) Frame(step);
}

void World::AddSystem(IWorldSystem& system, int order) {
    RemoveSystem(system);
    auto at = std::upper_bound(m_Systems.begin(), m_Systems.end(), order,
                               [](int o, const auto& entry) { return o < entry.first; });
    m_Systems.insert(at, {order, &system});
}

void World::RemoveSystem(IWorldSystem& system) {
    std::erase_if(m_Systems, [&](const auto& entry) { return entry.second == &system; });
}

// ---- destruction ----

void World::RequestDestroy(Object& object) { m_DestroyQueue.emplace_back(&object); }

// Scene objects whose destroy hooks have run, taken out of their owners' lists together: each list
// is compacted once however many of its entries go, so destroying many objects costs time in
// proportion to their number. The lists keep the order of what remains. Until Remove() the objects
// stay in the hierarchy, marked as being destroyed, and their Refs resolve.
class World::RemovalBatch {
public:
    explicit RemovalBatch(World& world)
        : m_World(world), m_Lease(world.m_SceneObjectScratch.Take()), m_Objects(*m_Lease) {}
    void Add(SceneObject& object) { m_Objects.emplace_back(&object); }

    // Returns how many objects it removed. No hook runs in here, so nothing changes the lists
    // while they are compacted; the objects are deleted only after every list is compacted (a
    // parent and its child may both be listed), in the order they were added.
    size_t Remove() {
        auto removedLease = m_World.m_OwnedScratch.Take();
        auto listsLease = m_World.m_ListScratch.Take();
        std::vector<std::unique_ptr<SceneObject>>& removed = *removedLease;
        std::vector<std::vector<std::unique_ptr<SceneObject>>*>& lists = *listsLease;
        removed.resize(m_Objects.size());
        for (size_t i = 0; i < m_Objects.size(); ++i) {
            SceneObject* o = m_Objects[i].Get();
            if (!o || o->m_RemovalSlot >= 0) continue;
            auto* list = o->OwnerList();
            if (!list) continue;  // owned by nothing here (a template prototype)
            o->m_RemovalSlot = static_cast<int64_t>(i);
            lists.push_back(list);
        }
        std::sort(lists.begin(), lists.end());
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        for (auto* list : lists) {
            std::erase_if(*list, [&](std::unique_ptr<SceneObject>& p) {
                if (p->m_RemovalSlot < 0) return false;
                SceneObject& o = *p;
                removed[static_cast<size_t>(o.m_RemovalSlot)] = std::move(p);
                o.m_RemovalSlot = -1;
                o.m_Parent = nullptr;
                return true;
            });
        }
        for (const Ref<SceneObject>& ref : m_Objects)
            if (SceneObject* o = ref.Get()) o->m_RemovalSlot = -1;  // listed but not found in its list
        m_Objects.clear();
        size_t count = 0;
        for (auto& o : removed) {
            if (o) ++count;
            o.reset();
        }
        return count;
    }

private:
    World& m_World;
    ScratchVectors<Ref<SceneObject>>::Lease m_Lease;
    std::vector<Ref<SceneObject>>& m_Objects;
};

void World::FlushDestroyed() {
    // Destroy hooks may ask for more destruction; those go in the same flush.
    for (int round = 0; round < kMaxDestroyRounds && !m_DestroyQueue.empty(); ++round) {
        auto lease = m_ObjectScratch.Take();
        std::vector<Ref<Object>>& queue = *lease;
        queue.assign(m_DestroyQueue.begin(), m_DestroyQueue.end());  // both keep their capacity
        m_DestroyQueue.clear();
        RemovalBatch batch(*this);
        for (const Ref<Object>& ref : queue) {
            Object* object = ref.Get();
            if (!object) continue;
            if (auto* o = dynamic_cast<SceneObject*>(object)) ShutDown(*o, batch);
            else if (auto* c = dynamic_cast<Component*>(object)) DestroyNow(*c);
            else if (auto* a = dynamic_cast<DataAsset*>(object)) m_Assets.Unload(*a);
        }
        batch.Remove();
    }
    SARVO_ASSERT(m_DestroyQueue.empty(),
                 "destroy hooks were still asking for more destruction after {} rounds ({} objects waiting, the "
                 "first {})",
                 kMaxDestroyRounds, m_DestroyQueue.size(),
                 m_DestroyQueue.front() ? m_DestroyQueue.front()->ToString() : std::string("gone"));
}

namespace {
void CollectSubtree(SceneObject& o, std::vector<Ref<Component>>& components) {
    for (Component* c : o.GetComponents()) components.emplace_back(c);
    for (const auto& child : o.Children()) CollectSubtree(*child, components);
}
}  // namespace

void World::StopForDestruction(Component& c) {
    m_Routines.StopOwnedBy(&c);
    if (c.m_PendingSlot >= 0) {
        m_PendingStart[static_cast<size_t>(c.m_PendingSlot)] = nullptr;
        c.m_PendingSlot = -1;
    }
    if (c.m_Created) {
        c.m_Created = false;
        try {
            c.OnDestroy();
        } catch (const std::exception& e) {
            Log::Exception(e, &c);
        }
    }
}

void World::ShutDown(SceneObject& object, RemovalBatch& batch) {
    Ref<SceneObject> keep(&object);
    auto lease = m_ComponentScratch.Take();
    std::vector<Ref<Component>>& components = *lease;
    CollectSubtree(object, components);
    // Everything in the subtree counts as being destroyed from here on.
    object.SetDestroying();
    for (auto& r : components)
        if (r) r->SetDestroying();
    RefreshLiveness(object);  // OnDisable for what was live; routines stop
    for (auto& r : components)
        if (Component* c = r.Get()) StopForDestruction(*c);
    if (!keep) return;
    for (auto& r : components)
        if (Component* c = r.Get()) RemoveHooks(*c);
    batch.Add(object);
}

void World::DestroyNow(Component& component) {
    if (dynamic_cast<Transform*>(&component)) return;
    Ref<Component> keep(&component);
    RefreshLiveness(component);
    StopForDestruction(component);
    if (!keep) return;
    RemoveHooks(component);
    SceneObject& owner = component.GetSceneObject();
    auto& view = owner.m_ComponentView;
    view.erase(std::remove(view.begin(), view.end(), &component), view.end());
    auto& owned = owner.m_Components;
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != owned.end()) owned.erase(it);
}

// ---- scenes ----

void World::UnloadScene(Scene& scene) {
    // Newest roots first, so objects made later (which may refer to earlier ones) go first. Hooks
    // may add roots meanwhile; those go in the next pass.
    while (!scene.m_Roots.empty()) {
        RemovalBatch batch(*this);
        for (size_t i = scene.m_Roots.size(); i-- > 0;)
            if (i < scene.m_Roots.size()) ShutDown(*scene.m_Roots[i], batch);
        const size_t removed = batch.Remove();
        SARVO_ASSERT(removed > 0, "the roots of scene '{}' do not name it as their scene", scene.GetName());
        if (removed == 0) break;
    }
}

std::unique_ptr<Scene> World::UnloadActiveScene() {
    UnloadScene(*m_ActiveScene);
    FlushDestroyed();
    std::unique_ptr<Scene> old = std::move(m_ActiveScene);
    old->m_World = nullptr;
    m_ActiveScene = std::make_unique<Scene>("Untitled");
    m_ActiveScene->m_World = this;
    return old;
}

Scene& World::ActivateScene(std::unique_ptr<Scene> scene) {
    if (m_ActiveScene->RootCount() > 0) UnloadActiveScene();
    m_ActiveScene = std::move(scene);
    m_ActiveScene->m_World = this;
    for (auto& root : m_ActiveScene->m_Roots) root->SetSceneRecursive(m_ActiveScene.get());
    // Bring the roots alive in file order; hooks may add roots or move one to the persistent scene.
    VisitEach(m_ActiveScene->m_Roots, [this](SceneObject& root) { RefreshLiveness(root); });
    ActiveSceneChanged.Raise(*m_ActiveScene);
    return *m_ActiveScene;
}

SceneObject* World::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachSceneObject([&](SceneObject& o) {
        if (!found && o.GetName() == name && o.IsActiveInHierarchy()) found = &o;
    });
    return found;
}

namespace {
void Walk(SceneObject& o, const std::function<void(SceneObject&)>& f) {
    f(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.GetChild(i), f);
}
}  // namespace

void World::ForEachSceneObject(const std::function<void(SceneObject&)>& f) const {
    for (const Scene* scene : {m_ActiveScene.get(), m_PersistentScene.get()})
        for (size_t i = 0; i < scene->Roots().size(); ++i) Walk(*scene->Roots()[i], f);
}

// ---- the asset sweep ----

void World::SweepAssets(const std::function<void(const std::function<void(Object*)>&)>& extraRoots) {
    std::unordered_set<const Object*> reached;
    std::vector<const DataAsset*> pending;
    auto visit = [&](Object* o) {
        if (!o || !reached.insert(o).second) return;
        if (auto* asset = dynamic_cast<DataAsset*>(o)) pending.push_back(asset);
    };
    auto visitFields = [&](const Object& o) {
        const TypeInfo& type = o.GetType();
        type.ForEachField([&](const FieldInfo& f) {
            if (f.hasRefs) f.visitRefs(&o, visit);
        });
    };
    ForEachSceneObject([&](SceneObject& o) {
        for (Component* c : o.GetComponents()) visitFields(*c);
    });
    for (const auto& a : m_Assets.All())
        if (a->IsKeptLoaded()) visit(a.get());
    if (extraRoots) extraRoots(visit);
    while (!pending.empty()) {
        const DataAsset* a = pending.back();
        pending.pop_back();
        visitFields(*a);
    }
    std::vector<Ref<DataAsset>> unused;
    for (const auto& a : m_Assets.All())
        if (!reached.count(a.get())) unused.emplace_back(a.get());
    for (auto& r : unused)
        if (DataAsset* a = r.Get()) m_Assets.Unload(*a);
}

}  // namespace Engine
