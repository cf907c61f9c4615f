/*
 * Turns a gain of a resource into a burst of flying icons and reports their arrivals. A collection
 * looks up the resource's entry, works out how many icons the amount needs, takes a handler from a
 * pool and spawns the icons on a circle under a parent rect. Each icon calls the handler when it
 * arrives; the handler counts arrivals, calls the caller's callbacks and the collector's events,
 * and returns itself to the pool after the last. The parent rect is created on a canvas chosen
 * whenever the active scene changes, and without it a collection does nothing.
 */
#include "framework/ui/ResourceCollector.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITransform.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tovik::Framework::UI::ResourceCollecting {

// ---- CollectResourceEventHandler --------------------------------------------------------------------

CollectResourceEventHandler::CollectResourceEventHandler() {
    // The caller's callback and the collector's event: room for both, so a reset allocates nothing.
    OnReachFirstFlier.reserve(2);
    OnReachAnyFlier.reserve(2);
    OnReachLastFlier.reserve(2);
}

// Prepares a pooled handler for a new collection. It must run before callbacks are added, since it
// clears the lists. The entry is copied, so later edits of the collector's table do not affect
// icons in flight.
void CollectResourceEventHandler::Reset(const ResourceFlyInfo& info, int flierCount, int resourceInitial,
                                        int resourceIncrease, const std::shared_ptr<Pool>& pool) {
    m_ResourceInfo = info;
    m_FlierCount = flierCount;
    m_ResourceInitial = resourceInitial;
    m_ResourceIncrease = resourceIncrease;
    m_Pool = pool;
    m_ReachedFliers = 0;
    m_FirstFlierReached = false;
    FreeEvents();
}

void CollectResourceEventHandler::Call(const std::vector<CollectCallback>& list, IntResource* resource, int initial,
                                       int amount) {
    for (const CollectCallback& callback : list) callback(resource, initial, amount);
}

// Runs once per arriving icon. For initial 100, amount 25 and unit 10 there are three icons: the
// first-flier callbacks get (100, 25), the any-flier callbacks get (100, 10), (110, 10) and (120,
// 5), and the last-flier callbacks get (100, 25).
void CollectResourceEventHandler::HandleReachCoin() {
    IntResource* resource = m_ResourceInfo.m_Resource.Get();
    const int unit = m_ResourceInfo.m_CollectUnit;
    if (!m_FirstFlierReached) {
        m_FirstFlierReached = true;
        Call(OnReachFirstFlier, resource, m_ResourceInitial, m_ResourceIncrease);
    }
    // j is the number of icons that arrived before this one, so j * unit is what they have already
    // brought.
    const int j = m_ReachedFliers++;
    if (m_ReachedFliers < m_FlierCount) {
        Call(OnReachAnyFlier, resource, m_ResourceInitial + j * unit, unit);
        return;
    }
    // The last flier brings what the others left.
    Call(OnReachAnyFlier, resource, m_ResourceInitial + j * unit, m_ResourceIncrease - j * unit);
    Call(OnReachLastFlier, resource, m_ResourceInitial, m_ResourceIncrease);
    // Drops the callbacks now, so that a handler waiting in the pool does not keep alive what they
    // captured.
    FreeEvents();
    // Returned only after all callbacks have run, so one that starts a new collection cannot be
    // given this handler. The pool is held weakly; if it is gone, the handler simply dies with its
    // last reference.
    if (std::shared_ptr<Pool> pool = m_Pool.lock()) pool->PoolObject(shared_from_this());
}

void CollectResourceEventHandler::FreeEvents() {
    OnReachFirstFlier.clear();
    OnReachAnyFlier.clear();
    OnReachLastFlier.clear();
}

// ---- ResourceCollector ------------------------------------------------------------------------------

ResourceCollector::ResourceCollector() = default;
ResourceCollector::~ResourceCollector() = default;

// Enabling again replaces the pool. Handlers still in flight refer weakly to their old pool, so
// they never enter the new one.
void ResourceCollector::OnEnable() {
    if (Engine::World* world = Engine::World::TryCurrent()) {
        m_SceneWorld = world;
        // The parent rect sits on a canvas of the scene, so it has to be chosen anew when the
        // active scene changes.
        m_SceneToken = world->ActiveSceneChanged.Connect([this](Engine::Scene&) { ChooseCanvas(); });
    }
    m_CollectEventHandlers = std::make_shared<CollectResourceEventHandler::Pool>(HandlerPoolSize);
    m_CollectEventHandlers->FillPool(HandlerPoolSize);
}

void ResourceCollector::OnDisable() {
    if (m_SceneWorld) m_SceneWorld->ActiveSceneChanged.Disconnect(m_SceneToken);
    m_SceneWorld = nullptr;
    m_SceneToken = 0;
}

void ResourceCollector::AddEvents(GenericEventSystem::EventList list) {
    list.Add(&OnStartCollecting);
    list.Add(&OnReachFirstFlier);
    list.Add(&OnReachAnyFlier);
    list.Add(&OnReachLastFlier);
}

// The first matching entry wins. A null resource never matches, not even an entry whose own
// resource is unset.
bool ResourceCollector::GetFlyInfo(const IntResource* resource, ResourceFlyInfo& info) const {
    for (const ResourceFlyInfo& entry : m_FlyingResources)
        if (resource && entry.m_Resource.Get() == resource) {
            info = entry;
            return true;
        }
    return false;
}

float ResourceCollector::GetMinCollectDuration(const IntResource* resource) const {
    ResourceFlyInfo info;
    const FlyingResource* flier = GetFlyInfo(resource, info) ? info.m_Flier.Get() : nullptr;
    return flier ? flier->GetMoveDuration() : DefaultMinCollectDuration;
}

float ResourceCollector::GetMaxCollectDuration(const IntResource* resource) const {
    ResourceFlyInfo info;
    const FlyingResource* flier = GetFlyInfo(resource, info) ? info.m_Flier.Get() : nullptr;
    return flier ? flier->GetMoveDuration() + flier->GetMaxStartDelay() : DefaultMaxCollectDuration;
}

// The move time cancels out, leaving the flier template's start delay, or the difference of the
// two defaults when there is no template.
float ResourceCollector::GetMaxMeterReachDuration(const IntResource* resource) const {
    return GetMaxCollectDuration(resource) - GetMinCollectDuration(resource);
}

void ResourceCollector::Collect(IntResource* resource, int initialValue, int amount, CollectCallback onReachFirstFlier,
                                CollectCallback onReachAnyFlier, CollectCallback onReachLastFlier) {
    // The default spawn point is in viewport coordinates, hence the true.
    CollectFrom(resource, initialValue, amount, Engine::Vector3(m_DefaultSpawnX, m_DefaultSpawnY, 0), true,
                std::move(onReachFirstFlier), std::move(onReachAnyFlier), std::move(onReachLastFlier));
}

void ResourceCollector::CollectFromViewport(IntResource* resource, int initialValue, int amount,
                                            const Engine::Vector3& viewportPosition, CollectCallback onReachFirstFlier,
                                            CollectCallback onReachAnyFlier, CollectCallback onReachLastFlier) {
    CollectFrom(resource, initialValue, amount, viewportPosition, true, std::move(onReachFirstFlier),
                std::move(onReachAnyFlier), std::move(onReachLastFlier));
}

void ResourceCollector::CollectFromWorld(IntResource* resource, int initialValue, int amount,
                                         const Engine::Vector3& spawnWorldPosition, CollectCallback onReachFirstFlier,
                                         CollectCallback onReachAnyFlier, CollectCallback onReachLastFlier) {
    CollectFrom(resource, initialValue, amount, spawnWorldPosition, false, std::move(onReachFirstFlier),
                std::move(onReachAnyFlier), std::move(onReachLastFlier));
}

void ResourceCollector::CollectFrom(IntResource* resource, int initialAmount, int increaseAmount,
                                    const Engine::Vector3& position, bool isViewPortPosition,
                                    CollectCallback onReachFirstFlier, CollectCallback onReachAnyFlier,
                                    CollectCallback onReachLastFlier) {
    Engine::UITransform* parent = m_FlyingResourcesParent.Get();
    ResourceFlyInfo info;
    // From here to the count check, any return means no icons, no callbacks and no events, so
    // callers must not rely on the last-flier callback always coming.
    if (!parent || !GetFlyInfo(resource, info)) return;
    FlyingResource* flierTemplate = info.m_Flier.Get();
    if (!flierTemplate) return;
    const double unit = info.m_CollectUnit;
    // Rounded up so that a remainder gets its own icon: 25 in units of 10 gives 3. Dividing as
    // integers would lose it.
    const int count = static_cast<int>(std::ceil(static_cast<double>(increaseAmount) / unit));
    if (count <= 0) return;
    // Covers a collection that is started before OnEnable has made the pool.
    if (!m_CollectEventHandlers) {
        m_CollectEventHandlers = std::make_shared<CollectResourceEventHandler::Pool>(HandlerPoolSize);
        m_CollectEventHandlers->FillPool(HandlerPoolSize);
    }

    std::shared_ptr<CollectResourceEventHandler> handler = m_CollectEventHandlers->GetObject();
    CollectResourceEventHandler* h = handler.get();
    h->Reset(info, count, initialAmount, increaseAmount, m_CollectEventHandlers);
    if (onReachFirstFlier) h->OnReachFirstFlier.push_back(std::move(onReachFirstFlier));
    // The collector's own event is added after the caller's callback, so on each arrival the
    // caller hears first.
    h->OnReachFirstFlier.emplace_back([this](IntResource* r, int i, int d) { OnReachFirstFlier.Invoke(r, i, d); });
    if (onReachAnyFlier) h->OnReachAnyFlier.push_back(std::move(onReachAnyFlier));
    h->OnReachAnyFlier.emplace_back([this](IntResource* r, int i, int d) { OnReachAnyFlier.Invoke(r, i, d); });
    if (onReachLastFlier) h->OnReachLastFlier.push_back(std::move(onReachLastFlier));
    h->OnReachLastFlier.emplace_back([this](IntResource* r, int i, int d) { OnReachLastFlier.Invoke(r, i, d); });

    // Only a world position needs the camera. Without a main camera, every icon starts at exactly
    // that position, with no spread.
    Engine::Camera* camera = isViewPortPosition ? nullptr : Engine::Camera::Main();
    Engine::SceneObject& parentObject = parent->GetSceneObject();
    for (int k = 1; k <= count; ++k) {
        const float r = Engine::Random::Range(m_MinDistanceRangeToCenter, m_MaxDistanceRangeToCenter);
        // Icons are spaced evenly around the circle, each at its own random distance: with four,
        // they stand at a quarter, half, three quarters and a full turn.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(count);
        const float dx = r * std::cos(a), dy = r * std::sin(a);
        Engine::Vector3 start;
        if (isViewPortPosition) {
            start = ViewportOnParent(position.x + dx, position.y + dy);
        } else if (camera) {
            // The offset is added in viewport space, so the spread on screen does not depend on
            // how far the point is from the camera.
            Engine::Vector3 viewport = camera->WorldToViewportPoint(position);
            viewport.x += dx;
            viewport.y += dy;
            start = camera->ViewportToWorldPoint(viewport);
        } else {
            start = position;
        }
        Engine::SceneObject& copy = Engine::Instantiate(flierTemplate->GetSceneObject(), &parentObject);
        copy.GetTransform().SetPosition(start);
        FlyingResource* flier = copy.GetComponent<FlyingResource>();
        if (!flier) continue;
        // The collector's delay replaces the one set on the template.
        flier->SetMaxStartDelay(m_MaxFlyDelay);
        ::Tovik::Framework::ComponentAssetLinking::Builtins::TransformAssetLink* meter = info.m_Meter.Get();
        // Each icon's callback shares ownership of the handler, which keeps it alive until the
        // last arrival. With no meter the target is null; the icon then stays where it is but
        // still counts.
        flier->StartMovement(meter ? meter->LinkedObject() : nullptr, [handler] { handler->HandleReachCoin(); });
    }
    OnStartCollecting.Invoke(resource);
}

// Maps viewport coordinates onto the parent rect, measured from its pivot. With pivot 0.5, width
// 1000 and scale 1, a vx of 0.75 lies 250 to the right, along the rect's own rotated axis. The
// parent must exist, which CollectFrom checks.
Engine::Vector3 ResourceCollector::ViewportOnParent(float vx, float vy) const {
    const Engine::UITransform& p = *m_FlyingResourcesParent.Get();
    const Engine::Transform& t = p.GetTransform();
    const Engine::Vector2 pivot = p.GetPivot();
    const Engine::Vector2 size = p.GetSize();
    const Engine::Vector3 scale = t.GetLossyScale();
    const Engine::Vector3 offset((vx - pivot.x) * size.x * scale.x, (vy - pivot.y) * size.y * scale.y, 0);
    return t.GetPosition() + t.GetRotation() * offset;
}

// Picks the canvas that carries the icons: overlay canvases before camera ones, and a world-space
// canvas only if there is neither.
void ResourceCollector::ChooseCanvas() {
    // Cleared first, so that each early return below leaves no parent and collections are skipped.
    m_FlyingResourcesParent = Engine::Ref<Engine::UITransform>();
    Engine::World* world = m_SceneWorld ? m_SceneWorld : Engine::World::TryCurrent();
    if (!world) return;
    Engine::Canvas* pick = nullptr;
    Engine::Canvas* firstWorldSpace = nullptr;
    int pickOrder = INT_MIN;
    bool overlaySeen = false;
    world->ForEachSceneObject([&](Engine::SceneObject& object) {
        if (!object.IsActiveInHierarchy()) return;
        for (Engine::Component* component : object.GetComponents()) {
            auto* canvas = dynamic_cast<Engine::Canvas*>(component);
            if (!canvas || !canvas->IsActiveAndEnabled()) continue;
            const int order = canvas->GetSortingOrder();
            switch (canvas->EffectiveRenderMode()) {
                case Engine::CanvasRenderMode::ScreenSpaceOverlay:
                    // The first overlay displaces any camera canvas whatever its order: an overlay
                    // of order 0 beats a camera canvas of order 10. Among overlays the highest
                    // order wins, and on a tie the one met later.
                    if (!overlaySeen || order >= pickOrder) {
                        pick = canvas;
                        pickOrder = order;
                        overlaySeen = true;
                    }
                    break;
                case Engine::CanvasRenderMode::ScreenSpaceCamera:
                    if (!overlaySeen && order >= pickOrder) {
                        pick = canvas;
                        pickOrder = order;
                    }
                    break;
                case Engine::CanvasRenderMode::WorldSpace:
                    // Sorting order plays no part here; the first one met is kept as the fallback.
                    if (!firstWorldSpace) firstWorldSpace = canvas;
                    break;
            }
        }
    });
    if (!pick) pick = firstWorldSpace;
    const Engine::UITransform* prototype = m_FliersParentTemplate.Get();
    if (!pick || !prototype) return;
    Engine::SceneObject& copy = Engine::Instantiate(prototype->GetSceneObject(), &pick->GetSceneObject());
    copy.GetTransform().SetLocalScale(Engine::Vector3(1, 1, 1));
    Engine::UITransform* rect = copy.GetComponent<Engine::UITransform>();
    if (!rect) return;
    // ViewportOnParent measures against this rect, so it is stretched over the canvas to make
    // viewport coordinates span it.
    rect->Stretch();
    m_FlyingResourcesParent = Engine::Ref<Engine::UITransform>(rect);
}

}  // namespace Tovik::Framework::UI::ResourceCollecting
