/*
 * Turns physics callbacks into zone events, and supplies the actions those events can be wired to.
 * Zone sorts each collider into player or other and counts the player's hit areas, so that several
 * of them entering raise one event. ZonePlayerActions forwards such events to the player
 * controller, and ZoneFeverCollider removes its object when touched by a player who is not in
 * fever. The registration function at the end also registers the other track components.
 */
#include "game/environment/Zone.h"

#include "game/environment/Collectible.h"
#include "game/environment/Decoration.h"
#include "game/environment/LimboBar.h"
#include "game/environment/WallDestroyer.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/events/CustomAction.h"
#include "framework/presentation/ParticleUtility.h"
#include "game/player/PlayerTypes.h"

namespace Tovik::Sarvo::Environment {

using PlayerControlling::HitArea;

// Null when the tag or the HitArea is missing, or when the area has no player. The last case still
// raises the player events, so their listeners must accept a null player.
PlayerController* Zone::PlayerOf(Engine::Collider& collider) {
    if (!collider.CompareTag(Tags::Player)) return nullptr;
    HitArea* hit = collider.GetComponent<HitArea>();
    return hit ? hit->Player() : nullptr;
}

void Zone::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag(Tags::Player) && other.GetComponent<HitArea>()) {
        // Counts hit areas inside the trigger. With two areas, the first entry (0 to 1) raises the
        // event and the second (1 to 2) is silent; on the way out only the step from 1 to 0 raises
        // the exit.
        if (m_TriggerEnteredAreas++ == 0) OnEnterPlayer.Invoke(m_Area.Get(), PlayerOf(other));
        return;
    }
    // Reached by everything that is not a player hit area, including a collider tagged as player
    // but without a HitArea.
    OnEnterAny.Invoke(m_Area.Get(), &other);
}

void Zone::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag(Tags::Player) && other.GetComponent<HitArea>()) {
        if (m_TriggerEnteredAreas-- == 1) OnExitPlayer.Invoke(m_Area.Get(), PlayerOf(other));
        return;
    }
    OnExitAny.Invoke(m_Area.Get(), &other);
}

void Zone::OnContactEnter(const Engine::Contact& contact) {
    Engine::Collider& other = *contact.otherCollider;
    if (!other.CompareTag(Tags::Player) || !other.GetComponent<HitArea>()) return;
    // Solid contacts have a counter of their own, so trigger overlaps do not disturb it. Contacts
    // with other objects raise nothing.
    if (m_CollisionEnteredAreas++ == 0) OnEnterPlayerCollision.Invoke(&contact, m_Area.Get(), PlayerOf(other));
}

void Zone::OnContactExit(const Engine::Contact& contact) {
    Engine::Collider& other = *contact.otherCollider;
    if (!other.CompareTag(Tags::Player) || !other.GetComponent<HitArea>()) return;
    if (m_CollisionEnteredAreas-- == 1) OnExitPlayerCollision.Invoke(&contact, m_Area.Get(), PlayerOf(other));
}

// Wiring that picks an event by its place in this list depends on the order, so a new event
// belongs at the end.
void Zone::AddEvents(Events::EventList list) {
    list.Add(&OnEnterPlayer);
    list.Add(&OnExitPlayer);
    list.Add(&OnEnterPlayerCollision);
    list.Add(&OnExitPlayerCollision);
    list.Add(&OnEnterAny);
    list.Add(&OnExitAny);
}

void ZonePlayerActions::BendBackward(Engine::Collider*, PlayerController* player) {
    if (player) player->BendingToBack();
}
void ZonePlayerActions::BendForward(Engine::Collider*, PlayerController* player) {
    if (player) player->BendingForward();
}
void ZonePlayerActions::Damage(Engine::Collider*, PlayerController* player) {
    // Damage and CrossLimbo share this flag, so the first of them decides the limbo and the other
    // is then ignored. It is set even when the player is null, and the event still fires.
    if (m_IsLimboAffected) return;
    m_IsLimboAffected = true;
    if (player) player->PlayerDamage();
    OnDamage.Invoke();
}
void ZonePlayerActions::CrossLimbo(Engine::Collider*, PlayerController* player) {
    if (m_IsLimboAffected) return;
    m_IsLimboAffected = true;
    if (player) player->PlayerCrossLibmo();
    OnCrossLimbo.Invoke();
}
void ZonePlayerActions::GameOver(Engine::Collider*, PlayerController* player) {
    if (player) player->GameOver();
}
// Needs ExitJumpZone as its counterpart: the state is passed explicitly, and this action never
// sends false.
void ZonePlayerActions::EnterJumpZone(Engine::Collider*, PlayerController* player) {
    if (player) player->ToggleEnterJumpZone(true);
}
void ZonePlayerActions::ExitJumpZone(Engine::Collider*, PlayerController* player) {
    if (player) player->ToggleEnterJumpZone(false);
}
void ZonePlayerActions::DrownGameOver(Engine::Collider*, PlayerController* player) {
    if (player) player->DrownGameOver();
}
// Uses neither argument: the effect appears at this object's position plus the offset, not at the
// player's.
void ZonePlayerActions::InstantiateDeathParticle(Engine::Collider*, PlayerController*) {
    Engine::SceneObject* prototype = m_DeathParticle.Get();
    if (!prototype) return;
    Engine::SceneObject& copy =
        Engine::Instantiate(*prototype, GetTransform().GetPosition() + m_DeathParticleOffset, Engine::Quaternion::Identity());
    if (auto* effect = copy.GetComponent<Engine::ParticleSystem>()) effect->Play(true);
}

void ZonePlayerActions::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::BendBackward)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::BendForward)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::Damage)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::CrossLimbo)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::GameOver)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::EnterJumpZone)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::ExitJumpZone)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::DrownGameOver)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, ZonePlayerActions::InstantiateDeathParticle)));
}

void ZonePlayerActions::AddEvents(Events::EventList list) {
    list.Add(&OnCrossLimbo);
    list.Add(&OnDamage);
}

void ZoneFeverCollider::OnTriggerEnter(Engine::Collider& other) {
    PlayerControlling::PlayerAssetLink* link = m_PlayerLink.Get();
    PlayerController* player = link ? link->LinkedObject() : nullptr;
    // Compares with the linked player's own tag, so nothing happens until the link has a player.
    if (!player || !other.CompareTag(player->GetSceneObject().GetTag())) return;
    PlayerControlling::FeverMode* fever = player->GetFeverMode();
    // In fever the object survives the touch, and a later one outside fever can still destroy it.
    if (fever && fever->isFeverMode) return;
    Engine::Object::Destroy(&GetSceneObject());
}

void RegisterZoneTypes() {
    using Engine::TypeRegistry;
    // Player types come first, then the zone's own, then those of the limbo, collectible, wall and
    // decoration files. RegisterBrickTypes is not among these calls.
    PlayerControlling::RegisterPlayerTypes();
    PlayerControlling::RegisterControllerTypes();
    const std::string ns = "Tovik.Sarvo.Environment.";
    TypeRegistry::Register<Zone, Engine::Component>(ns + "Zone");
    TypeRegistry::Register<ZonePlayerActions, Engine::Component>(ns + "ZonePlayerActions");
    TypeRegistry::Register<ZoneFeverCollider, Engine::Component>(ns + "ZoneFeverCollider");
    RegisterLimboBarTypes();
    RegisterCollectibleTypes();
    RegisterWallTypes();
    RegisterDecorationTypes();
}

}  // namespace Tovik::Sarvo::Environment
