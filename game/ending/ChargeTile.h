#pragma once
// ChargeTile: one tile of the ending's charge run. Its action, bound by scene wiring to its zone's
// OnEnterPlayer, counts the pass as charged only while the character is bent back: it then raises
// OnEnterBended and fires m_OnEnterBended (may be empty). The ending manager hears of charged tiles
// only through that asset event, which a level gives every tile and the manager alike.
// Events (AddEvents order): 0 OnEnterBended. Actions (AddActions order): 0 CheckPlayerBending
// (zone collider, PlayerController).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "framework/assetevents/AssetEvent.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "game/player/PlayerController.h"

namespace Tovik::Sarvo::Ending {

namespace Events = Tovik::Framework::GenericEventSystem;

class ChargeTile final : public Engine::Component, public Events::IMultipleEvent, public Events::IMultipleEventHandler {
public:
    void CheckPlayerBending(Engine::Collider* zone, PlayerControlling::PlayerController* player);

    void AddEvents(Events::EventList list) override { list.Add(&OnEnterBended); }
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    Events::CustomEvent<> OnEnterBended;

    static void RegisterFields(Engine::FieldList<ChargeTile>& f) { f.Add("m_OnEnterBended", &ChargeTile::m_OnEnterBended); }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Framework::AssetEvents::AssetEvent<>> m_OnEnterBended;
    Events::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Sarvo::Ending
