#pragma once
// Spawners: pooled copies of templates placed at chosen positions, on request or in a timed,
// looping sequence of stages.
//
// IPoolable<T>: what a spawned component implements so that it can go back to the pool it came
//   from (SetPool on hand-out, PoolSelf to return); GetValue() is the component itself.
//   PoolableComponent<T> is the usual implementation: it keeps its pool weakly, and an item whose
//   spawner is gone destroys its own scene object when it would return.
// SpawnInfo: which template (m_Spawnable, or the template selector when m_UseSpawnableSelector)
//   and which position (spawn point m_Position, or the position selector when
//   m_UsePositionSelector). SpawnStage: a SpawnInfo and the seconds to wait after its spawn.
//
// Spawner<T>, when created, builds one ComponentPool<T> per template: capacity and initial fill
// m_PoolSize, named after the template, parked under the spawner's transform, returned items
// deactivated (PoolDeactivationPlugin) and lent ones left for Spawn to activate. A missing template
// is logged and its pool left empty; spawning from it is logged and spawns nothing.
// Spawn(info): with no templates none. The template: the selector's index when it is used, set and
// in range, else m_Spawnable when in range, else the first. The position: the selector's choice
// over m_PositionList when it is used and set, else spawn point m_Position when in range (and
// present), else the spawner's own world position. The item is placed there with the template's
// world rotation, given its pool, activated, and reported by OnSpawn(item). A selector reference
// to an object without its interface (possible only when set in code: scene files refuse one)
// throws InvalidCastException when used.
//
// StagingSpawner<T>: RestartSpawning (nothing without templates or stages) kills a running
// sequence, goes back to stage 0 and plays a new sequence (its first spawn comes with the next
// frame's tween update): per stage a spawn, then its idle time;
// linear, m_StageLoops loops (-1 endless), auto-killed and recycled, raising OnCompleteEachLoop at
// the end of every loop and OnCompleteLoops after the last. Stop kills and forgets it, Play plays
// it (or restarts when there is none), Pause pauses it. The sequence dies with the spawner.
//
// Actions (AddActions order): 0 RestartSpawning, 1 StopSpawning, 2 PlaySpawning, 3 PauseSpawning.
// Events (AddEvents order): Spawner 0 OnSpawn(T*); StagingSpawner 0 OnSpawn(T*), 1 OnCompleteLoops,
// 2 OnCompleteEachLoop. Destruction callbacks run when destroyed. Spawning from warm pools and the
// frames between spawns allocate nothing.
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/events/InterfaceRef.h"
#include "framework/resources/ValueInterfaces.h"
#include "framework/spawning/Selectors.h"
#include "framework/utilities/ComponentPool.h"

#include "engine/core/Component.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

namespace Tovik::Framework::Spawning {

namespace GES = Tovik::Framework::GenericEventSystem;

template <class T>
class IPoolable : public IValueGetter<T*> {
public:
    virtual void SetPool(const std::shared_ptr<Collections::ComponentPool<T>>& pool) = 0;
    virtual void PoolSelf() = 0;
};

template <class T>
class PoolableComponent : public Engine::Component, public IPoolable<T> {
public:
    T* GetValue() const override { return static_cast<T*>(const_cast<PoolableComponent*>(this)); }
    void SetPool(const std::shared_ptr<Collections::ComponentPool<T>>& pool) override { m_Pool = pool; }
    void PoolSelf() override {
        if (auto pool = m_Pool.lock()) {
            T* self = GetValue();
            if (!pool->Contains(self)) pool->PoolObject(self);
        } else {
            Engine::Object::Destroy(&GetSceneObject());
        }
    }

private:
    std::weak_ptr<Collections::ComponentPool<T>> m_Pool;
};

struct SpawnInfo {
    int m_Spawnable = 0;
    GES::InterfaceRef<IIndexSelector> m_SpawnableSelector;
    bool m_UseSpawnableSelector = false;
    int m_Position = 0;
    GES::InterfaceRef<IPositionSelector> m_PositionSelector;
    bool m_UsePositionSelector = false;

    static void RegisterFields(Engine::FieldList<SpawnInfo>& f) {
        f.Add("m_Spawnable", &SpawnInfo::m_Spawnable)
            .Add("m_SpawnableSelector", &SpawnInfo::m_SpawnableSelector)
            .Add("m_UseSpawnableSelector", &SpawnInfo::m_UseSpawnableSelector)
            .Add("m_Position", &SpawnInfo::m_Position)
            .Add("m_PositionSelector", &SpawnInfo::m_PositionSelector)
            .Add("m_UsePositionSelector", &SpawnInfo::m_UsePositionSelector);
    }
};

struct SpawnStage {
    SpawnInfo m_SpawnInfo;
    float m_IdleTime = 0;

    static void RegisterFields(Engine::FieldList<SpawnStage>& f) {
        f.Add("m_SpawnInfo", &SpawnStage::m_SpawnInfo).Add("m_IdleTime", &SpawnStage::m_IdleTime);
    }
};

// The current world positions of spawn points, read on demand (a missing point reads as the origin).
class PositionList final : public PositionReadOnlyList {
public:
    explicit PositionList(const std::vector<Engine::Ref<Engine::Transform>>* points = nullptr) : m_Points(points) {}
    int Count() const override { return m_Points ? static_cast<int>(m_Points->size()) : 0; }
    Engine::Vector3 operator[](int index) const override {
        const Engine::Transform* point = (*m_Points)[static_cast<size_t>(index)].Get();
        return point ? point->GetPosition() : Engine::Vector3();
    }

private:
    const std::vector<Engine::Ref<Engine::Transform>>* m_Points;
};

template <class T>
class Spawner : public Engine::Component, public GES::IMultipleEventHandler, public GES::IMultipleEvent {
    static_assert(std::is_base_of_v<IPoolable<T>, T>, "a spawner spawns poolable components");

public:
    using Pool = Collections::ComponentPool<T>;

    virtual void RestartSpawning() = 0;
    virtual void StopSpawning() = 0;
    virtual void PlaySpawning() = 0;
    virtual void PauseSpawning() = 0;

    void AddActions(GES::ActionList list) override {
        list.Add(GES::MakeAction(SARVO_METHOD(this, Spawner::RestartSpawning)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Spawner::StopSpawning)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Spawner::PlaySpawning)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Spawner::PauseSpawning)));
    }
    void AddEvents(GES::EventList list) override { list.Add(&OnSpawn); }
    void AddOnDestroy(const GES::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GES::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

    virtual T* Spawn(const SpawnInfo& info) {
        if (m_SpawnablePools.empty()) return nullptr;
        const size_t index = static_cast<size_t>(GetPool(info));
        Pool& pool = *m_SpawnablePools[index];
        const T* prototype = pool.m_Template.Get();
        if (!prototype) {
            Engine::Log::Error(fmt::format("Spawner '{}': template {} is missing; nothing spawned", GetName(), index),
                               this);
            return nullptr;
        }
        const Engine::Vector3 position = GetPosition(info);
        T* item = pool.GetObject();
        item->GetTransform().SetPositionAndRotation(position, prototype->GetTransform().GetRotation());
        static_cast<IPoolable<T>*>(item)->SetPool(m_SpawnablePools[index]);
        item->GetSceneObject().SetActive(true);
        OnSpawn.Invoke(item);
        return item;
    }

    const std::vector<std::shared_ptr<Pool>>& SpawnablePools() const { return m_SpawnablePools; }
    const PositionList& Positions() const { return m_PositionList; }

    GES::CustomEvent<T*> OnSpawn;

    std::vector<Engine::Ref<T>> m_Spawnables;
    std::vector<Engine::Ref<Engine::Transform>> m_Positions;
    int m_PoolSize = 1;

    static void RegisterFields(Engine::FieldList<Spawner>& f) {
        f.Add("m_Spawnables", &Spawner::m_Spawnables)
            .Add("m_Positions", &Spawner::m_Positions)
            .Add("m_PoolSize", &Spawner::m_PoolSize);
    }

protected:
    void OnCreate() override {
        m_PositionList = PositionList(&m_Positions);
        m_SpawnablePools.clear();
        for (size_t i = 0; i < m_Spawnables.size(); ++i) {
            T* prototype = m_Spawnables[i].Get();
            auto pool = std::make_shared<Pool>(m_PoolSize < 0 ? 0 : m_PoolSize, prototype,
                                               &Collections::Plugins::PoolDeactivationPlugin<T>::Instance(),
                                               prototype ? prototype->GetSceneObject().GetName() : std::string(),
                                               &GetTransform());
            if (prototype) pool->FillPool(m_PoolSize);
            else Engine::Log::Error(fmt::format("Spawner '{}': template {} is missing", GetName(), i), this);
            m_SpawnablePools.push_back(std::move(pool));
        }
    }
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

    // The pool a spawn takes from.
    int GetPool(const SpawnInfo& info) const {
        const int count = static_cast<int>(m_SpawnablePools.size());
        if (info.m_UseSpawnableSelector)
            if (IIndexSelector* selector = info.m_SpawnableSelector.GetChecked()) {
                const int index = selector->GetIndex(static_cast<int>(m_Spawnables.size()));
                if (index >= 0 && index < count) return index;
            }
        return info.m_Spawnable >= 0 && info.m_Spawnable < static_cast<int>(m_Spawnables.size()) ? info.m_Spawnable
                                                                                                  : 0;
    }
    Engine::Vector3 GetPosition(const SpawnInfo& info) const {
        if (info.m_UsePositionSelector)
            if (IPositionSelector* selector = info.m_PositionSelector.GetChecked())
                return selector->GetPosition(m_PositionList);
        if (info.m_Position >= 0 && info.m_Position < static_cast<int>(m_Positions.size()))
            if (const Engine::Transform* point = m_Positions[static_cast<size_t>(info.m_Position)].Get())
                return point->GetPosition();
        return GetTransform().GetPosition();
    }

    std::vector<std::shared_ptr<Pool>> m_SpawnablePools;
    PositionList m_PositionList;
    GES::DestroyCallbackList m_OnDestroy;

};

template <class T>
class StagingSpawner : public Spawner<T> {
public:
    void RestartSpawning() override {
        if (this->m_SpawnablePools.empty() || m_Stages.empty()) return;
        m_StageSequence.Kill(false);
        m_CurrentStage = 0;
        Engine::Sequence& sequence = Engine::Tweens::Sequence();
        for (const SpawnStage& stage : m_Stages)
            sequence.AppendCallback([this] { SpawnStageStep(); }).AppendInterval(stage.m_IdleTime);
        sequence.SetAutoKill(true).SetRecyclable(true).SetEase(Engine::Ease::Linear).SetLoops(m_StageLoops);
        sequence.OnComplete([this] { OnCompleteLoops.Invoke(); });
        sequence.OnStepComplete([this] { OnCompleteEachLoop.Invoke(); });
        m_StageSequence = sequence.Handle();
        m_StageSequence.Play();
    }
    void StopSpawning() override {
        m_StageSequence.Kill(false);
        m_StageSequence = {};
    }
    void PlaySpawning() override {
        if (m_StageSequence.IsActive()) m_StageSequence.Play();
        else RestartSpawning();
    }
    void PauseSpawning() override { m_StageSequence.Pause(); }

    void AddEvents(GES::EventList list) override {
        Spawner<T>::AddEvents(list);
        list.Add(&OnCompleteLoops);
        list.Add(&OnCompleteEachLoop);
    }

    int CurrentStage() const { return m_CurrentStage; }
    Engine::TweenHandle StageSequence() const { return m_StageSequence; }

    GES::CustomEvent<> OnCompleteLoops;
    GES::CustomEvent<> OnCompleteEachLoop;

    std::vector<SpawnStage> m_Stages;
    int m_StageLoops = 1;

    static void RegisterFields(Engine::FieldList<StagingSpawner>& f) {
        f.Add("m_Stages", &StagingSpawner::m_Stages).Add("m_StageLoops", &StagingSpawner::m_StageLoops);
    }

protected:
    void OnDestroy() override {
        m_StageSequence.Kill(false);
        Spawner<T>::OnDestroy();
    }

    int m_CurrentStage = 0;
    Engine::TweenHandle m_StageSequence;

private:
    void SpawnStageStep() {
        this->Spawn(m_Stages[static_cast<size_t>(m_CurrentStage)].m_SpawnInfo);
        m_CurrentStage = (m_CurrentStage + 1) % static_cast<int>(m_Stages.size());
    }
};

// Registers Spawner<T> and StagingSpawner<T> for scene files under the given full names.
template <class T>
void RegisterSpawners(const std::string& spawnerName, const std::string& stagingSpawnerName) {
    Engine::TypeRegistry::Register<Spawner<T>, Engine::Component>(spawnerName);
    Engine::TypeRegistry::Register<StagingSpawner<T>, Spawner<T>>(stagingSpawnerName);
}

}  // namespace Tovik::Framework::Spawning
