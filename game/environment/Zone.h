#pragma once
// Zones: colliders along the track that recognise the player and raise typed events for scene
// wiring, and the player actions that wiring targets.
//
// The player is a collider whose scene object has the tag "Player" and a HitArea. A player made of
// several colliders enters a zone once and leaves it once: the zone counts the player colliders
// inside (or touching) and raises the player events on the first in and the last out. The counters
// are not clamped; an unmatched exit takes them below zero and raises nothing.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "game/player/PlayerController.h"

namespace Tovik::Sarvo {

struct Tags {
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
};

}  // namespace Tovik::Sarvo

namespace Tovik::Sarvo::Environment {

namespace Events = Tovik::Framework::GenericEventSystem;
using PlayerControlling::PlayerController;

class Zone final : public Engine::Component, public Events::IMultipleEvent {
public:
    // The player controller a collider stands for, or null.
    static PlayerController* PlayerOf(Engine::Collider& collider);
    Engine::Collider* Area() const { return m_Area.Get(); }
    void AddEvents(Events::EventList list) override;

    Events::CustomEvent<Engine::Collider*, PlayerController*> OnEnterPlayer;
    Events::CustomEvent<Engine::Collider*, PlayerController*> OnExitPlayer;
    Events::CustomEvent<const Engine::Contact*, Engine::Collider*, PlayerController*> OnEnterPlayerCollision;
    Events::CustomEvent<const Engine::Contact*, Engine::Collider*, PlayerController*> OnExitPlayerCollision;
    Events::CustomEvent<Engine::Collider*, Engine::Collider*> OnEnterAny;
    Events::CustomEvent<Engine::Collider*, Engine::Collider*> OnExitAny;

protected:
    void OnCreate() override { m_Area = GetComponent<Engine::Collider>(); }
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnContactExit(const Engine::Contact& contact) override;

private:
    Engine::Ref<Engine::Collider> m_Area;
    int m_TriggerEnteredAreas = 0;
    int m_CollisionEnteredAreas = 0;
};

class ZonePlayerActions final : public Engine::Component,
                                public Events::IMultipleEventHandler,
                                public Events::IMultipleEvent {
public:
    void BendBackward(Engine::Collider* zone, PlayerController* player);
    void BendForward(Engine::Collider* zone, PlayerController* player);
    void Damage(Engine::Collider* zone, PlayerController* player);
    void CrossLimbo(Engine::Collider* zone, PlayerController* player);
    void GameOver(Engine::Collider* zone, PlayerController* player);
    void EnterJumpZone(Engine::Collider* zone, PlayerController* player);
    void ExitJumpZone(Engine::Collider* zone, PlayerController* player);
    void DrownGameOver(Engine::Collider* zone, PlayerController* player);
    void InstantiateDeathParticle(Engine::Collider* zone, PlayerController* player);
    bool IsLimboAffected() const { return m_IsLimboAffected; }

    void AddActions(Events::ActionList list) override;
    void AddEvents(Events::EventList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    Events::CustomEvent<> OnCrossLimbo;
    Events::CustomEvent<> OnDamage;

    static void RegisterFields(Engine::FieldList<ZonePlayerActions>& f) {
        f.Add("m_DeathParticle", &ZonePlayerActions::m_DeathParticle)
            .Add("m_DeathParticleOffset", &ZonePlayerActions::m_DeathParticleOffset);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Engine::SceneObject> m_DeathParticle;  // a particle effect template
    Engine::Vector3 m_DeathParticleOffset;
    bool m_IsLimboAffected = false;
    Events::DestroyCallbackList m_OnDestroy;
};

// A collider that goes away when the player touches it outside fever mode.
class ZoneFeverCollider final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<ZoneFeverCollider>& f) {
        f.Add("m_PlayerLink", &ZoneFeverCollider::m_PlayerLink);
    }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<PlayerControlling::PlayerAssetLink> m_PlayerLink;
};

void RegisterZoneTypes();

}  // namespace Tovik::Sarvo::Environment
