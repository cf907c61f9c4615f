/*
 * Passes a collector's events on to a scene in two ways: one component filters them by resource
 * and raises its own simpler events, the other switches a UI graphic on and off. Both add their
 * listeners when enabled and remove the same ones when disabled, so they hear nothing in between.
 * The registration at the end makes these components, the collector, the flier and the meter known
 * by name.
 */
#include "framework/ui/ResourceCollectingEvents.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UITypes.h"
#include "framework/infrastructure/BuiltinLinks.h"
#include "framework/resources/ResourceTypes.h"
#include "framework/ui/ResourceMeter.h"

#include <string>

namespace Tovik::Framework::UI::ResourceCollecting {

void ResourceCollectingEvents::AddEvents(GenericEventSystem::EventList list) {
    list.Add(&OnStartCollecting);
    list.Add(&OnReachFirstResource);
    list.Add(&OnReachEachResource);
    list.Add(&OnReachLastResource);
}

// Without a collector the component stays silent; one assigned later is picked up only at the next
// enabling.
void ResourceCollectingEvents::OnEnable() {
    ResourceCollector* collector = m_ResourceCollector.Get();
    if (!collector) return;
    collector->OnStartCollecting.AddListener(SARVO_METHOD(this, ResourceCollectingEvents::StartCollecting));
    collector->OnReachFirstFlier.AddListener(SARVO_METHOD(this, ResourceCollectingEvents::ReachFirst));
    collector->OnReachAnyFlier.AddListener(SARVO_METHOD(this, ResourceCollectingEvents::ReachAny));
    collector->OnReachLastFlier.AddListener(SARVO_METHOD(this, ResourceCollectingEvents::ReachLast));
}

// The object and method pairs must mirror those in OnEnable, or a listener would stay connected
// after disabling.
void ResourceCollectingEvents::OnDisable() {
    ResourceCollector* collector = m_ResourceCollector.Get();
    if (!collector) return;
    collector->OnStartCollecting.RemoveListener(SARVO_METHOD(this, ResourceCollectingEvents::StartCollecting));
    collector->OnReachFirstFlier.RemoveListener(SARVO_METHOD(this, ResourceCollectingEvents::ReachFirst));
    collector->OnReachAnyFlier.RemoveListener(SARVO_METHOD(this, ResourceCollectingEvents::ReachAny));
    collector->OnReachLastFlier.RemoveListener(SARVO_METHOD(this, ResourceCollectingEvents::ReachLast));
}

// The collector raises its events for every resource it handles, so each handler here first
// compares the resource with its own.
void ResourceCollectingEvents::StartCollecting(IntResource* resource) {
    if (resource == m_Resource.Get()) OnStartCollecting.Invoke();
}
// The amount is the whole increase of the collection, not the share of the first flier; the
// initial value is dropped.
void ResourceCollectingEvents::ReachFirst(IntResource* resource, int, int amount) {
    if (resource == m_Resource.Get()) OnReachFirstResource.Invoke(amount);
}
// Here the amount is the share of one flier, so the amounts of one collection add up to its whole
// increase.
void ResourceCollectingEvents::ReachAny(IntResource* resource, int, int amount) {
    if (resource == m_Resource.Get()) OnReachEachResource.Invoke(amount);
}
void ResourceCollectingEvents::ReachLast(IntResource* resource, int, int amount) {
    if (resource == m_Resource.Get()) OnReachLastResource.Invoke(amount);
}

void ResourceCollectorBlock::OnEnable() {
    ResourceCollector* collector = m_ResourceCollector.Get();
    if (!collector) return;
    collector->OnStartCollecting.AddListener(SARVO_METHOD(this, ResourceCollectorBlock::Block));
    collector->OnReachLastFlier.AddListener(SARVO_METHOD(this, ResourceCollectorBlock::Unblock));
}

void ResourceCollectorBlock::OnDisable() {
    ResourceCollector* collector = m_ResourceCollector.Get();
    if (!collector) return;
    collector->OnStartCollecting.RemoveListener(SARVO_METHOD(this, ResourceCollectorBlock::Block));
    collector->OnReachLastFlier.RemoveListener(SARVO_METHOD(this, ResourceCollectorBlock::Unblock));
}

// The resource is ignored, so a collection of any kind switches the graphic on.
void ResourceCollectorBlock::Block(IntResource*) {
    if (Engine::UIGraphic* block = m_Block.Get()) block->SetEnabled(true);
}
void ResourceCollectorBlock::Unblock(IntResource*, int, int) {
    if (Engine::UIGraphic* block = m_Block.Get()) block->SetEnabled(false);
}

void RegisterResourceCollectingTypes() {
    using Engine::TypeRegistry;
    ::Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
    ::Tovik::Framework::ComponentAssetLinking::Builtins::RegisterBuiltinLinkTypes();
    // UI and tween types are registered along with the rest because the components below have
    // fields of such types, for instance the blocking graphic and the easings.
    Engine::RegisterUITypes();
    Engine::RegisterTweenTypes();
    // The full names are what saved data refers to, so changing this prefix or a name breaks
    // existing references.
    const std::string ns = "Tovik.Framework.UI.ResourceCollecting.";
    TypeRegistry::Register<ResourceCollector, Engine::DataAsset>(ns + "ResourceCollector");
    TypeRegistry::Register<FlyingResource, Engine::Component>(ns + "FlyingResource");
    TypeRegistry::Register<ResourceCollectingEvents, Engine::Component>(ns + "ResourceCollectingEvents");
    TypeRegistry::Register<ResourceCollectorBlock, Engine::Component>(ns + "ResourceCollectorBlock");
    TypeRegistry::Register<ResourceMeter, Engine::Component>(ns + "ResourceMeter");
}

}  // namespace Tovik::Framework::UI::ResourceCollecting
