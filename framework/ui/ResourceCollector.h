#pragma once
// Resource collecting: a gain of a resource shown as icons (fliers) that appear around a point of
// the screen and fly one by one to the resource's meter, each arrival reporting the share of the
// gain it stands for. The caller changes the resource itself; the collector only animates.
//
// ResourceFlyInfo             per resource: the flier template, how much one flier stands for
//                             (m_CollectUnit) and the link to the meter's transform.
// CollectResourceEventHandler one running collection: counts arrivals and raises first / any /
//                             last with (value before this part, amount of this part). The last
//                             flier brings the remainder, so the parts add up to the gain exactly
//                             (25 by 10 from 100: (100,10) (110,10) (120,5)); first and last carry
//                             the whole gain (100,25). Its callback lists run in the order added:
//                             the caller's callback, then the collector's event. After the last
//                             arrival it empties the lists and goes back to its pool.
// ResourceCollector           the data asset. Collect* spawn ceil(gain / unit) fliers on a ring
//                             around the point (evenly by angle, at a random distance between the
//                             min and max range, in viewport units) under the fliers' parent, and
//                             raise OnStartCollecting. Without a canvas or fly info for the
//                             resource, or with a gain of 0 or less, nothing happens.
//                             Events (AddEvents order): 0 OnStartCollecting(IntResource),
//                             1 OnReachFirstFlier, 2 OnReachAnyFlier, 3 OnReachLastFlier
//                             (IntResource, int, int).
//                             After every change of the active scene (World::ActiveSceneChanged,
//                             heard however the scene was loaded) it forgets its fliers' parent,
//                             picks the top screen canvas of the loaded scenes (overlay canvases
//                             first, then camera canvases, by sorting order, ties to the later;
//                             else the first world-space canvas) and puts a fresh copy of
//                             m_FliersParentTemplate over it, stretched and drawn last.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/infrastructure/BuiltinLinks.h"
#include "framework/resources/IntResource.h"
#include "framework/ui/FlyingResource.h"
#include "framework/utilities/ObjectPool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Scene;
class UITransform;
class World;
}  // namespace Engine

namespace Tovik::Framework::UI::ResourceCollecting {

using ::Tovik::Framework::PrimaryResourceSystem::IntResource;

// A caller's arrival callback: (resource, value before this part, amount of this part).
using CollectCallback = std::function<void(IntResource*, int, int)>;

struct ResourceFlyInfo {
    Engine::Ref<IntResource> m_Resource;
    Engine::Ref<FlyingResource> m_Flier;
    int m_CollectUnit = 1;
    Engine::Ref<::Tovik::Framework::ComponentAssetLinking::Builtins::TransformAssetLink> m_Meter;

    static void RegisterFields(Engine::FieldList<ResourceFlyInfo>& f) {
        f.Add("m_Resource", &ResourceFlyInfo::m_Resource)
            .Add("m_Flier", &ResourceFlyInfo::m_Flier)
            .Add("m_CollectUnit", &ResourceFlyInfo::m_CollectUnit)
            .Add("m_Meter", &ResourceFlyInfo::m_Meter);
    }
};

// A running handler is owned by its fliers' arrival callbacks: the last arrival hands it back to its
// pool, and fliers destroyed on the way (a scene unloaded mid-flight) free it with them.
class CollectResourceEventHandler : public std::enable_shared_from_this<CollectResourceEventHandler> {
public:
    using Pool = Collections::ObjectPool<CollectResourceEventHandler>;

    CollectResourceEventHandler();

    void Reset(const ResourceFlyInfo& info, int flierCount, int resourceInitial, int resourceIncrease,
               const std::shared_ptr<Pool>& pool);
    // One flier arrived.
    void HandleReachCoin();
    void FreeEvents();

    // Called in the order added.
    std::vector<CollectCallback> OnReachFirstFlier;
    std::vector<CollectCallback> OnReachAnyFlier;
    std::vector<CollectCallback> OnReachLastFlier;

    int ReachedFliers() const { return m_ReachedFliers; }
    int FlierCount() const { return m_FlierCount; }

private:
    static void Call(const std::vector<CollectCallback>& list, IntResource* resource, int initial, int amount);

    ResourceFlyInfo m_ResourceInfo;
    int m_FlierCount = 0;
    int m_ResourceInitial = 0;
    int m_ResourceIncrease = 0;
    std::weak_ptr<Pool> m_Pool;
    int m_ReachedFliers = 0;
    bool m_FirstFlierReached = false;
};

class ResourceCollector : public Engine::DataAsset, public GenericEventSystem::IMultipleEvent {
public:
    static constexpr float DefaultMinCollectDuration = 1;
    static constexpr float DefaultMaxCollectDuration = 3;
    static constexpr int HandlerPoolSize = 10;

    ResourceCollector();
    ~ResourceCollector() override;

    void Collect(IntResource* resource, int initialValue, int amount, CollectCallback onReachFirstFlier = {},
                 CollectCallback onReachAnyFlier = {}, CollectCallback onReachLastFlier = {});
    void CollectFromViewport(IntResource* resource, int initialValue, int amount, const Engine::Vector3& viewportPosition,
                             CollectCallback onReachFirstFlier = {}, CollectCallback onReachAnyFlier = {},
                             CollectCallback onReachLastFlier = {});
    void CollectFromWorld(IntResource* resource, int initialValue, int amount, const Engine::Vector3& spawnWorldPosition,
                          CollectCallback onReachFirstFlier = {}, CollectCallback onReachAnyFlier = {},
                          CollectCallback onReachLastFlier = {});
    void CollectFrom(IntResource* resource, int initialAmount, int increaseAmount, const Engine::Vector3& position,
                     bool isViewPortPosition, CollectCallback onReachFirstFlier = {}, CollectCallback onReachAnyFlier = {},
                     CollectCallback onReachLastFlier = {});

    bool GetFlyInfo(const IntResource* resource, ResourceFlyInfo& info) const;
    float GetMinCollectDuration(const IntResource* resource) const;
    float GetMaxCollectDuration(const IntResource* resource) const;
    float GetMaxMeterReachDuration(const IntResource* resource) const;

    Engine::UITransform* FlyinResourcesParent() const { return m_FlyingResourcesParent.Get(); }
    // Finds the canvas again (what a change of the active scene does).
    void ChooseCanvas();

    void AddEvents(GenericEventSystem::EventList list) override;

    GenericEventSystem::CustomEvent<IntResource*> OnStartCollecting;
    GenericEventSystem::CustomEvent<IntResource*, int, int> OnReachFirstFlier;
    GenericEventSystem::CustomEvent<IntResource*, int, int> OnReachAnyFlier;
    GenericEventSystem::CustomEvent<IntResource*, int, int> OnReachLastFlier;

    static void RegisterFields(Engine::FieldList<ResourceCollector>& f) {
        f.Add("m_FlyingResources", &ResourceCollector::m_FlyingResources)
            .Add("m_MaxDistanceRangeToCenter", &ResourceCollector::m_MaxDistanceRangeToCenter)
            .Add("m_MinDistanceRangeToCenter", &ResourceCollector::m_MinDistanceRangeToCenter)
            .Add("m_MaxFlyDelay", &ResourceCollector::m_MaxFlyDelay)
            .Add("m_DefaultSpawnX", &ResourceCollector::m_DefaultSpawnX)
            .Add("m_DefaultSpawnY", &ResourceCollector::m_DefaultSpawnY)
            .Add("m_FliersParentTemplate", &ResourceCollector::m_FliersParentTemplate);
    }

    std::vector<ResourceFlyInfo> m_FlyingResources;
    float m_MaxDistanceRangeToCenter = 0.07f;
    float m_MinDistanceRangeToCenter = 0.03f;
    float m_MaxFlyDelay = 2;
    float m_DefaultSpawnX = 0.5f;
    float m_DefaultSpawnY = 0.5f;
    Engine::Ref<Engine::UITransform> m_FliersParentTemplate;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The viewport point (z ignored) placed on the fliers' parent.
    Engine::Vector3 ViewportOnParent(float vx, float vy) const;

    std::shared_ptr<CollectResourceEventHandler::Pool> m_CollectEventHandlers;
    Engine::Ref<Engine::UITransform> m_FlyingResourcesParent;
    Engine::World* m_SceneWorld = nullptr;
    uint64_t m_SceneToken = 0;
};

}  // namespace Tovik::Framework::UI::ResourceCollecting
