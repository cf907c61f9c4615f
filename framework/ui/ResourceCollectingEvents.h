#pragma once
// Two small listeners of a ResourceCollector, active while enabled:
//   ResourceCollectingEvents  re-raises the collector's events of one resource as parameterless /
//                             one-amount events for scene wiring. Events (AddEvents order):
//                             0 OnStartCollecting, 1 OnReachFirstResource(amount),
//                             2 OnReachEachResource(amount), 3 OnReachLastResource(amount).
//   ResourceCollectorBlock    enables m_Block when any collection starts and disables it when any
//                             collection's last flier arrives (so two overlapping collections
//                             release it at the end of the first).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIGraphic.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/ui/ResourceCollector.h"

namespace Tovik::Framework::UI::ResourceCollecting {

class ResourceCollectingEvents : public Engine::Component, public GenericEventSystem::IMultipleEvent {
public:
    void AddEvents(GenericEventSystem::EventList list) override;

    GenericEventSystem::CustomEvent<> OnStartCollecting;
    GenericEventSystem::CustomEvent<int> OnReachFirstResource;
    GenericEventSystem::CustomEvent<int> OnReachEachResource;
    GenericEventSystem::CustomEvent<int> OnReachLastResource;

    static void RegisterFields(Engine::FieldList<ResourceCollectingEvents>& f) {
        f.Add("m_ResourceCollector", &ResourceCollectingEvents::m_ResourceCollector)
            .Add("m_Resource", &ResourceCollectingEvents::m_Resource);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartCollecting(IntResource* resource);
    void ReachFirst(IntResource* resource, int initial, int amount);
    void ReachAny(IntResource* resource, int initial, int amount);
    void ReachLast(IntResource* resource, int initial, int amount);

    Engine::Ref<ResourceCollector> m_ResourceCollector;
    Engine::Ref<IntResource> m_Resource;
};

class ResourceCollectorBlock : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<ResourceCollectorBlock>& f) {
        f.Add("m_ResourceCollector", &ResourceCollectorBlock::m_ResourceCollector).Add("m_Block", &ResourceCollectorBlock::m_Block);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Block(IntResource* resource);
    void Unblock(IntResource* resource, int initial, int amount);

    Engine::Ref<ResourceCollector> m_ResourceCollector;
    Engine::Ref<Engine::UIGraphic> m_Block;
};

// Registers the resource-collecting and meter types under their full names
// (Tovik.Framework.UI.ResourceCollecting.*), with the types they refer to (idempotent).
void RegisterResourceCollectingTypes();

}  // namespace Tovik::Framework::UI::ResourceCollecting
