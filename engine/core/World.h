#pragma once
// World: the running engine: the clock, the active and persistent scenes, the loaded data assets,
// the routines and the frame loop. One world is current at a time (the first one made, or the one
// made current); Time, Object::Destroy and the asset and scene services use the current world.
//
// One frame, in order:
//   1. the clock advances (delta clamped to the maximum, scaled by the time scale)
//   2. OnStart for components enabled since the last frame
//   3. as many fixed physics steps as fit: OnStep hooks, then each world system's step (physics
//      steps the bodies and delivers trigger and contact notifications), then routines waiting
//      for the step
//   4. OnFrame hooks, then routines waiting a frame, seconds or a condition, then systems' frame
//      work (tweens), then OnLateFrame hooks, then systems' late work
//   5. systems render
//   6. end of frame: objects marked for destruction go; systems' end-of-frame work (scene loads
//      take effect), and what that destroyed goes too
#include "engine/core/ScratchVectors.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

// A service stepped by the world (physics, tweens, rendering, scene loading). Not owned.
class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    virtual void OnPhysicsStep(float fixedDeltaTime) {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
};

// The data assets that are loaded now.
class LoadedAssets {
public:
    LoadedAssets() = default;
    ~LoadedAssets();
    LoadedAssets(const LoadedAssets&) = delete;
    LoadedAssets& operator=(const LoadedAssets&) = delete;

    // Takes the asset and enables it (OnEnable). `path` is its store path, empty for in-memory.
    DataAsset& Add(std::unique_ptr<DataAsset> asset, std::string path);
    // A new in-memory asset of type T, enabled.
    template <class T>
    T& Create(std::string name = {}) {
        auto asset = std::make_unique<T>();
        asset->SetName(std::move(name));
        T& ref = *asset;
        Add(std::move(asset), {});
        return ref;
    }
    DataAsset* Find(std::string_view path) const;
    // OnDisable, OnDestroy, then the asset is gone and its Refs read empty.
    void Unload(DataAsset& asset);
    void UnloadAll();
    const std::vector<std::unique_ptr<DataAsset>>& All() const { return m_Assets; }

private:
    std::vector<std::unique_ptr<DataAsset>> m_Assets;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();
    void MakeCurrent();

    Clock& GetClock() { return m_Clock; }
    const Clock& GetClock() const { return m_Clock; }
    RoutineScheduler& Routines() { return m_Routines; }
    LoadedAssets& Assets() { return m_Assets; }

    Scene& ActiveScene() { return *m_ActiveScene; }
    Scene& PersistentScene() { return *m_PersistentScene; }
    // Unloads the active scene now: every object in it is disabled and destroyed. The world is left
    // with an empty active scene.
    std::unique_ptr<Scene> UnloadActiveScene();
    // Makes `scene` the active scene (the current one is unloaded first); its objects come alive.
    Scene& ActivateScene(std::unique_ptr<Scene> scene);
    // Raised by ActivateScene once the new active scene's objects are alive, however the scene was
    // loaded; listeners that outlive scene managers (data assets) hear every change here.
    Signal<Scene&> ActiveSceneChanged;
    // A new root object in the active scene.
    SceneObject& CreateSceneObject(std::string name = "SceneObject");

    // First object with this name, active in the hierarchy, in the loaded scenes.
    SceneObject* Find(std::string_view name) const;
    // First component of type T in the loaded scenes (active and enabled, unless includeInactive).
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachSceneObject([&](SceneObject& o) {
            if (found || (!includeInactive && !o.IsActiveInHierarchy())) return;
            for (Component* c : o.GetComponents())
                if (auto* t = CastTo<T>(c); t && (includeInactive || c->IsActiveAndEnabled())) {
                    found = t;
                    return;
                }
        });
        return found;
    }
    // Every scene object of the loaded scenes (active scene first), parents before children.
    void ForEachSceneObject(const std::function<void(SceneObject&)>& f) const;

    // Systems run in ascending order; equal orders in the order added.
    void AddSystem(IWorldSystem& system, int order);
    void RemoveSystem(IWorldSystem& system);

    // One frame with this real time step (seconds).
    void Frame(double realDeltaSeconds);
    // With cost measuring on, each frame records the CPU seconds (this thread) spent in the physics
    // steps and in the whole frame; off by default (it reads the CPU clock a few times a frame).
    void SetMeasureCosts(bool measure) { m_MeasureCosts = measure; }
    double LastPhysicsCpuSeconds() const { return m_LastPhysicsCpu; }
    double LastFrameCpuSeconds() const { return m_LastFrameCpu; }
    // `count` frames of `step` seconds each (the virtual clock).
    void RunFrames(int count, double step = 1.0 / 60.0);

    // Unloads the data assets that nothing refers to: not a component of a loaded scene, not an
    // asset kept loaded, not what `extraRoots` visits, nor anything these refer to in turn.
    void SweepAssets(const std::function<void(const std::function<void(Object*)>&)>& extraRoots = {});

    // How many live components are on the list of one hook (HookStep, HookFrame, HookLateFrame).
    size_t HookedCount(uint32_t bit) const;

    // Destroy hooks that keep asking for more destruction are given this many rounds per flush;
    // needing more is a programmer error (a hook that destroys and re-creates without end).
    static constexpr int kMaxDestroyRounds = 64;

private:
    // The engine's internals, reached only by the core classes whose state changes drive them.
    friend class SceneObject;
    friend class Component;
    friend class DataAsset;
    friend class Scene;
    void RequestDestroy(Object& object);
    void FlushDestroyed();
    void RefreshLiveness(SceneObject& root);
    void RefreshLiveness(Component& component);
    void DropHook(Component& component, uint32_t bit);
    void DestroyNow(Component& component);
    class RemovalBatch;
    // Runs the destroy hooks of the object's subtree and lists it for removal.
    void ShutDown(SceneObject& object, RemovalBatch& batch);
    // Stops the component's routines, drops its pending start and runs OnDestroy (once).
    void StopForDestruction(Component& component);

    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    void AddHooks(Component& c);
    void RemoveHooks(Component& c);
    void CompactHooks();
    void RunPendingStarts();
    template <class F>
    void RunHook(int list, F call);
    void UnloadScene(Scene& scene);

    // Temporary lists of the destroy path, kept so that destroying objects in play allocates nothing;
    // declared first, so they outlast everything the teardown destroys.
    ScratchVectors<Ref<Object>> m_ObjectScratch;
    ScratchVectors<Ref<Component>> m_ComponentScratch;
    ScratchVectors<Ref<SceneObject>> m_SceneObjectScratch;
    ScratchVectors<std::unique_ptr<SceneObject>> m_OwnedScratch;
    ScratchVectors<std::vector<std::unique_ptr<SceneObject>>*> m_ListScratch;
    Clock m_Clock;
    double m_RealTimeForRoutines = 0;
    RoutineScheduler m_Routines;
    LoadedAssets m_Assets;
    std::unique_ptr<Scene> m_ActiveScene;
    std::unique_ptr<Scene> m_PersistentScene;
    HookList m_Hooks[3];
    std::vector<Component*> m_PendingStart;
    std::vector<Ref<Object>> m_DestroyQueue;
    std::vector<std::pair<int, IWorldSystem*>> m_Systems;
    int m_Iterating = 0;
    bool m_MeasureCosts = false;
    double m_LastPhysicsCpu = 0, m_LastFrameCpu = 0;
};

}  // namespace Engine
