#pragma once
// WallBossImpactor: sits on a wall of the ending and decides, when the boss reaches the wall's
// zone, whether the wall breaks: it breaks while the boss may break walls, else the boss only hits
// it. The camera shakes either way. A wall reacts to the boss once; colliders that are not the
// boss's (the character, loose bricks) leave it waiting.
//
// Actions: 0 TryToDestroyWall(zone collider, incoming collider), bindable to a zone's OnEnterAny.
// Events: 0 OnAllowDestroyWall, 1 OnFailDestroyWall (zone collider, BossBody), which fit
//   WallDestroyer's DestroyWall (the wall bursts from the boss's position).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/infrastructure/BuiltinLinks.h"
#include "game/ending/BossBody.h"

namespace Tovik::Sarvo::Ending {

namespace Events = Tovik::Framework::GenericEventSystem;

class WallBossImpactor final : public Engine::Component,
                               public Events::IMultipleEventHandler,
                               public Events::IMultipleEvent {
public:
    // A position shake of the camera: strength on every axis, vibrato shakes, each direction
    // turning up to randomness degrees from the last.
    struct ShakeAnimation {
        float m_Duration = 1;  // seconds
        float m_Strength = 1;  // world units
        int m_Vibrato = 10;
        float m_Randomness = 90;  // degrees, 0-180

        static void RegisterFields(Engine::FieldList<ShakeAnimation>& f) {
            f.Add("m_Duration", &ShakeAnimation::m_Duration)
                .Add("m_Strength", &ShakeAnimation::m_Strength)
                .Add("m_Vibrato", &ShakeAnimation::m_Vibrato)
                .Add("m_Randomness", &ShakeAnimation::m_Randomness);
        }
    };

    void TryToDestroyWall(Engine::Collider* zone, Engine::Collider* incoming);
    // Shakes the linked camera's position; fades out towards the end, never snaps.
    void ShakeCamera(const ShakeAnimation& shake);
    bool IsDestroyed() const { return m_IsDestroyed; }

    void AddActions(Events::ActionList list) override;
    void AddEvents(Events::EventList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    Events::CustomEvent<Engine::Collider*, BossBody*> OnAllowDestroyWall;
    Events::CustomEvent<Engine::Collider*, BossBody*> OnFailDestroyWall;

    static void RegisterFields(Engine::FieldList<WallBossImpactor>& f) {
        f.Add("m_VirtualCamera", &WallBossImpactor::m_VirtualCamera)
            .Add("m_DestroyCameraShake", &WallBossImpactor::m_DestroyCameraShake)
            .Add("m_HitCameraShake", &WallBossImpactor::m_HitCameraShake)
            .Add("m_IsDestroyed", &WallBossImpactor::m_IsDestroyed);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Framework::ComponentAssetLinking::Builtins::TransformAssetLink> m_VirtualCamera;
    ShakeAnimation m_DestroyCameraShake;
    ShakeAnimation m_HitCameraShake;
    bool m_IsDestroyed = false;  // the wall has reacted to the boss
    Events::DestroyCallbackList m_OnDestroy;
};

// Registers the ending's wall tiles, boss and boss walls for scene files.
void RegisterWallBossTypes();

}  // namespace Tovik::Sarvo::Ending
