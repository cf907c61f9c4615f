/*
 * Carries a wall from the player's arrival to the last brick's removal. The impactor judges the
 * player's state and raises one of two events; the destroyer frees the bricks, then hands their
 * bodies to a routine that applies the blast and goes on to the timed removal. Two flags keep the
 * burst and the removal from starting twice, whichever action comes first.
 */
#include "game/environment/WallDestroyer.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "framework/events/CustomAction.h"
#include "game/haptics/VibrationController.h"
#include "game/player/FeverMode.h"
#include "game/player/PlayerMovement.h"

#include <algorithm>

namespace Tovik::Sarvo::Environment {

using PlayerControlling::FeverMode;
using PlayerControlling::PlayerController;

// Returns references, not raw pointers, because the routines hold the list across waits in which
// bricks may be destroyed. The search can also find a body on the wall itself, which is why users
// of the list test IsBrick.
WallDestroyer::Bodies WallDestroyer::CollectBodies() const {
    std::vector<Engine::Rigidbody*> found;
    GetComponentsInChildren(found);
    return Bodies(found.begin(), found.end());
}

void WallDestroyer::DestroyWall(Engine::Collider*, Engine::Component* incoming) {
    if (m_IsDestroyed) return;
    m_IsDestroyed = true;
    if (Engine::Collider* wall = m_Collider.Get()) wall->SetEnabled(false);
    Bodies bodies = CollectBodies();
    for (const auto& ref : bodies)
        if (Engine::Rigidbody* body = ref.Get(); body && IsBrick(*body)) body->SetKinematic(false);
    // Scene wiring may pass nothing: the wall then bursts from its own position.
    const Engine::Vector3 centre = (incoming ? incoming->GetTransform() : GetTransform()).GetPosition();
    // The centre is passed as a position taken now, so the blast does not depend on the incoming
    // component still existing after the wait.
    StartRoutine(Explode(std::move(bodies), centre));
    VibrationController::DestroyWall();
}

Engine::Routine WallDestroyer::Explode(Bodies bodies, Engine::Vector3 centre) {
    // A body made dynamic takes impulses only once the world has stepped it as dynamic.
    co_await Engine::Wait::NextStep();
    for (const auto& ref : bodies)
        if (Engine::Rigidbody* body = ref.Get(); body && IsBrick(*body))
            body->AddExplosionForce(m_Force, centre, m_ForceRadius, m_ForceUpwardModifier, Engine::ForceMode::Impulse);
    // The flag is tested after the wait, since DestroyBricks may have begun the removal in the
    // meantime.
    if (m_DestroyBricks && !m_AreBricksDestroyed) co_await RemoveBricks(std::move(bodies));
}

void WallDestroyer::DestroyBricks() {
    // Does not need a burst first: on a standing wall the bricks are removed while still
    // kinematic.
    if (m_AreBricksDestroyed) return;
    StartRoutine(RemoveBricks(CollectBodies()));
}

Engine::Routine WallDestroyer::RemoveBricks(Bodies bodies) {
    // Set when the removal begins, not when the last brick has gone, so a second removal is
    // refused while this one is still waiting.
    m_AreBricksDestroyed = true;
    std::vector<BrickLifeTime> records;
    records.reserve(bodies.size());
    for (const auto& body : bodies)
        records.push_back({body, m_BrickLifeTime + Engine::Random::Range(0.0f, m_BrickLifeTimeNoise)});
    // The loop below waits for one record at a time, so it relies on this order. With lifetimes of
    // 3.9 and 3.1 unsorted, the second brick would stay until 3.9 s.
    std::sort(records.begin(), records.end(), LifeTimeComparer{});
    // Frame time throughout: the routine may begin right after a physics step, whose time differs.
    const Engine::Clock& clock = Engine::Time::Current();
    const double start = clock.time;
    for (const BrickLifeTime& record : records) {
        while (clock.time - start < static_cast<double>(record.m_LifeTime)) co_await Engine::Wait::NextFrame();
        // The wall's own scene object stays, whatever body it carries.
        if (Engine::Rigidbody* brick = record.m_Brick.Get(); brick && IsBrick(*brick))
            Engine::Object::Destroy(&brick->GetSceneObject());
    }
}

void WallDestroyer::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, WallDestroyer::DestroyWall)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, WallDestroyer::DestroyBricks)));
}

// Without a player neither event is raised.
void WallPlayerImpactor::TryToDestroyWall(Engine::Collider* zone, PlayerController* player) {
    if (!player) return;
    const PlayerControlling::PlayerMovement* movement = player->Movement();
    const FeverMode* fever = player->GetFeverMode();
    if ((movement && movement->IsJumping()) || (fever && fever->isFeverMode)) {
        // Counted before the event goes out, so listeners that look at fever mode see this wall
        // included.
        if (auto* counter = player->GetSceneObject().GetComponent<FeverMode>()) counter->AddActionCounter();
        OnAllowDestroyWall.Invoke(zone, player);
        return;
    }
    if (const Engine::SceneObject* effect = m_HitWallParticle.Get()) {
        // Depth and side come from the wall, height from the player: a wall at (0, 0, 50), a
        // player at height 1 and an offset of (0, 0.5, -1) put the effect at (0, 1.5, 49).
        const Engine::Vector3 wall = GetTransform().GetPosition();
        const Engine::Vector3 at = player->GetTransform().GetPosition();
        const Engine::Vector3 place(wall.x + m_HitWallParticleOffset.x, at.y + m_HitWallParticleOffset.y,
                                    wall.z + m_HitWallParticleOffset.z);
        Engine::SceneObject& copy = Engine::Instantiate(*effect, place, Engine::Quaternion::Identity());
        copy.GetTransform().Rotate(Engine::Vector3(0, 180, 0));
    }
    OnFailDestroyWall.Invoke(zone, player);
}

void WallPlayerImpactor::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, WallPlayerImpactor::TryToDestroyWall)));
}

void WallPlayerImpactor::AddEvents(Events::EventList list) {
    list.Add(&OnAllowDestroyWall);
    list.Add(&OnFailDestroyWall);
}

void RegisterWallTypes() {
    using Engine::TypeRegistry;
    const std::string ns = "Tovik.Sarvo.Environment.";
    TypeRegistry::Register<WallDestroyer, Engine::Component>(ns + "WallDestroyer");
    TypeRegistry::Register<WallPlayerImpactor, Engine::Component>(ns + "WallPlayerImpactor");
}

}  // namespace Tovik::Sarvo::Environment
