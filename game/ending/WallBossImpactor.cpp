/*
 * Turns a zone contact into one of two outcomes for a wall. The touching collider leads through
 * its BossCollider mark to the BossBody, whose m_CanDestroyWall picks the shake and the event. The
 * first marked contact settles the wall, whichever way it goes.
 */
#include "game/ending/WallBossImpactor.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "framework/events/CustomAction.h"
#include "game/ending/WallTile.h"

namespace Tovik::Sarvo::Ending {

void WallBossImpactor::TryToDestroyWall(Engine::Collider* zone, Engine::Collider* incoming) {
    if (m_IsDestroyed || !incoming) return;
    const BossCollider* mark = incoming->GetSceneObject().GetComponent<BossCollider>();
    if (!mark) return;
    // Set before the events are raised, so further boss colliders touching the zone are ignored.
    // It is set on a failed hit too: a wall that stopped the boss won't break later, even once the
    // boss is armed.
    m_IsDestroyed = true;
    BossBody* body = mark->Body();
    // A mark with no body counts as a failed hit, and the listeners then receive a null body.
    if (body && body->m_CanDestroyWall) {
        ShakeCamera(m_DestroyCameraShake);
        OnAllowDestroyWall.Invoke(zone, body);
    } else {
        ShakeCamera(m_HitCameraShake);
        OnFailDestroyWall.Invoke(zone, body);
    }
}

void WallBossImpactor::ShakeCamera(const ShakeAnimation& shake) {
    auto* link = m_VirtualCamera.Get();
    Engine::Transform* camera = link ? link->LinkedObject() : nullptr;
    if (!camera) return;
    const Engine::Vector3 strength(shake.m_Strength, shake.m_Strength, shake.m_Strength);
    // The last two arguments turn snapping to whole units off and the fade-out on.
    Engine::TransformTweens::ShakePosition(*camera, shake.m_Duration, strength, shake.m_Vibrato, shake.m_Randomness,
                                           false, true)
        .SetRecyclable();
}

void WallBossImpactor::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, WallBossImpactor::TryToDestroyWall)));
}

void WallBossImpactor::AddEvents(Events::EventList list) {
    list.Add(&OnAllowDestroyWall);
    list.Add(&OnFailDestroyWall);
}

void RegisterWallBossTypes() {
    using Engine::TypeRegistry;
    const std::string ns = "Tovik.Sarvo.Ending.";
    TypeRegistry::Register<WallTile, Engine::Component>(ns + "WallTile");
    TypeRegistry::Register<BossBody, Engine::Component>(ns + "BossBody");
    TypeRegistry::Register<BossCollider, Engine::Component>(ns + "BossCollider");
    TypeRegistry::Register<WallBossImpactor::ShakeAnimation>(ns + "WallBossImpactor.ShakeAnimation");
    TypeRegistry::Register<WallBossImpactor, Engine::Component>(ns + "WallBossImpactor");
}

}  // namespace Tovik::Sarvo::Ending
