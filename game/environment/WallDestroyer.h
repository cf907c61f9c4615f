#pragma once
// Brick walls: WallPlayerImpactor decides whether the wall gives way when the player reaches the
// zone before it; WallDestroyer bursts it.
//
// A wall is a scene object with a collider (the solid wall) and, as children, the bricks: each a
// scene object with a rigid body, kinematic while the wall stands. A wall goes through its states
// once each: standing → burst → bricks being removed → all bricks gone; the wall's own scene
// object stays. Its routines run on the WallDestroyer and stop with the wall's scene object.
//
// WallDestroyer. Actions: 0 DestroyWall(collider, component), 1 DestroyBricks().
//   DestroyWall (once; later calls do nothing): disables the wall's collider, makes the bricks
//   (the active descendants' bodies) dynamic, and after the next physics step blows them apart
//   with an explosion impulse centred on what hit the wall; then, with m_DestroyBricks, removes
//   them. One vibration per wall.
//   DestroyBricks: starts the removal unless it has started: each brick gets a lifetime of
//   m_BrickLifeTime plus a uniform draw in [0, m_BrickLifeTimeNoise] (in body order) and goes when
//   its lifetime has passed since the removal began, shortest first, several in a frame when due.
// WallPlayerImpactor. Actions: 0 TryToDestroyWall(zone collider, PlayerController), bindable to a
//   zone's OnEnterPlayer. Events: 0 OnAllowDestroyWall, 1 OnFailDestroyWall (zone, player).
//   In the air or in fever the wall gives way and counts towards fever mode like a clean pass;
//   otherwise the hit-wall effect appears where the character meets the wall, facing it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "game/player/PlayerController.h"

#include <vector>

namespace Tovik::Sarvo::Environment {

namespace Events = Tovik::Framework::GenericEventSystem;

// A brick waiting for its removal.
struct BrickLifeTime {
    Engine::Ref<Engine::Rigidbody> m_Brick;
    float m_LifeTime = 0;  // seconds after the removal starts
};

// Shortest lifetime first.
struct LifeTimeComparer {
    bool operator()(const BrickLifeTime& a, const BrickLifeTime& b) const { return a.m_LifeTime < b.m_LifeTime; }
};

class WallDestroyer final : public Engine::Component, public Events::IMultipleEventHandler {
public:
    void DestroyWall(Engine::Collider* zone, Engine::Component* incoming);
    void DestroyBricks();

    bool IsDestroyed() const { return m_IsDestroyed; }
    bool AreBricksDestroyed() const { return m_AreBricksDestroyed; }

    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<WallDestroyer>& f) {
        f.Add("m_Force", &WallDestroyer::m_Force)
            .Add("m_ForceRadius", &WallDestroyer::m_ForceRadius)
            .Add("m_ForceUpwardModifier", &WallDestroyer::m_ForceUpwardModifier)
            .Add("m_DestroyBricks", &WallDestroyer::m_DestroyBricks)
            .Add("m_BrickLifeTime", &WallDestroyer::m_BrickLifeTime)
            .Add("m_BrickLifeTimeNoise", &WallDestroyer::m_BrickLifeTimeNoise);
    }

protected:
    void OnCreate() override { m_Collider = GetComponent<Engine::Collider>(); }
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    using Bodies = std::vector<Engine::Ref<Engine::Rigidbody>>;
    Bodies CollectBodies() const;
    bool IsBrick(const Engine::Rigidbody& body) const { return &body.GetSceneObject() != &GetSceneObject(); }
    Engine::Routine Explode(Bodies bodies, Engine::Vector3 centre);
    Engine::Routine RemoveBricks(Bodies bodies);

    float m_Force = 5;
    float m_ForceRadius = 5;
    float m_ForceUpwardModifier = 0;
    bool m_DestroyBricks = true;
    float m_BrickLifeTime = 3;
    float m_BrickLifeTimeNoise = 1;

    Engine::Ref<Engine::Collider> m_Collider;
    bool m_IsDestroyed = false;
    bool m_AreBricksDestroyed = false;
    Events::DestroyCallbackList m_OnDestroy;
};

class WallPlayerImpactor final : public Engine::Component,
                                 public Events::IMultipleEventHandler,
                                 public Events::IMultipleEvent {
public:
    void TryToDestroyWall(Engine::Collider* zone, PlayerControlling::PlayerController* player);

    void AddActions(Events::ActionList list) override;
    void AddEvents(Events::EventList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    Events::CustomEvent<Engine::Collider*, PlayerControlling::PlayerController*> OnAllowDestroyWall;
    Events::CustomEvent<Engine::Collider*, PlayerControlling::PlayerController*> OnFailDestroyWall;

    static void RegisterFields(Engine::FieldList<WallPlayerImpactor>& f) {
        f.Add("m_HitWallParticle", &WallPlayerImpactor::m_HitWallParticle)
            .Add("m_HitWallParticleOffset", &WallPlayerImpactor::m_HitWallParticleOffset);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Engine::SceneObject> m_HitWallParticle;  // an effect template
    Engine::Vector3 m_HitWallParticleOffset;
    Events::DestroyCallbackList m_OnDestroy;
};

void RegisterWallTypes();

}  // namespace Tovik::Sarvo::Environment
