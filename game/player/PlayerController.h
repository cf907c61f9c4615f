#pragma once
// PlayerController: the root of the character and the one place where the game's rules about the
// player meet: it starts the run, turns drag angles and zone commands into bends of the spring
// spine, decides whether releasing a bend jumps, adds a spring for a clean pass, removes springs
// for a hit, and ends the run with a full game over or a drowning.
//
// Events: 0 OnBendBack (a bend back begins), 1 OnBendForward (a bend is let go), 2 OnEnterJumpZone,
// 3 OnCrash (a full game over, raised once the camera is let go and still: the hit's camera shake
// is wired to it; a drowning does not raise it).
//
// Companions: PlayerActions (speed-trail actions), PlayerEventHandler (parameterless forwarders),
// HitArea (marks a collider as the player's) and the link pair PlayerLink / PlayerAssetLink.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "framework/assetevents/AssetEvent.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/infrastructure/ObjectLinks.h"
#include "framework/resources/IntResource.h"
#include "game/player/FeverMode.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMovement.h"

#include <vector>

namespace Tovik::Sarvo::PlayerControlling {


namespace Events = Tovik::Framework::GenericEventSystem;

class PlayerController final : public Engine::Component, public Events::IMultipleEvent {
public:
    void StartGame();
    void BendWithAngle(float angle);
    void BendWithAngle(float minAngle, float maxAngle);
    void BendingToBack();
    void BendingForward();
    void Jump(float jumpBendDuration);
    void PlayerDamage();
    void PlayerCrossLibmo();
    void GameOver();
    void DrownGameOver();
    void ToggleEnterJumpZone(bool isEnter);
    void EnableSpeedEffect(bool isEnabled);
    void MarkBendAngle(float angle);
    void SpringResourceUpdate(int amount);
    void AddEvents(Events::EventList list) override;

    PlayerMovement* Movement() const { return m_PlayerMovement.Get(); }
    JointsRearrangement* Spine() const { return m_JointsRearrangement.Get(); }
    bool IsBendingBack() const { return m_IsBendingBack; }
    int SpringCount() const;
    Engine::Transform* Head() const { return m_Head.Get(); }
    bool CanBend() const;
    bool CanPlayerJump() const { return m_CanPlayerJump; }
    Engine::VirtualCamera* PlayerCamera() const { return m_PlayerCamera.Get(); }
    FeverMode* GetFeverMode() const { return FeverModeRef.Get(); }

    Events::CustomEvent<> OnBendBack;
    Events::CustomEvent<> OnBendForward;
    Events::CustomEvent<> OnEnterJumpZone;
    Events::CustomEvent<> OnCrash;

    Engine::Ref<Engine::VirtualCamera> m_PlayerCamera;  // public: the ending animates its lens
    Engine::Ref<FeverMode> FeverModeRef;                // stored as the public field "FeverMode"

    static void RegisterFields(Engine::FieldList<PlayerController>& f);

protected:
    void OnStart() override;

private:
    bool IsFeverOn() const;

    Engine::Ref<Framework::AssetEvents::AssetEvent<>> m_OnGameOver;
    Engine::Ref<PlayerAnimation> m_PlayerAnimation;
    Engine::Ref<PlayerMovement> m_PlayerMovement;
    Engine::Ref<JointsRearrangement> m_JointsRearrangement;
    int m_InitSpringCount = 5;
    Engine::AnimationCurve m_FallingThreshold;
    int m_AddedSpringOnCross = 3;
    Engine::Ref<Engine::Transform> m_Head;
    Engine::Ref<Framework::PrimaryResourceSystem::IntResource> m_CoinResource;
    Engine::Ref<Framework::PrimaryResourceSystem::IntResource> m_SpringCountResource;
    Engine::Ref<Engine::ParticleSystem> m_LevelupParticle, m_LevelDownParticle, m_SpringPlus, m_SpringMinus;
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_SpeedTrails;

    bool m_IsBendingBack = false;
    float m_StartBendingBackTime = 0;
    bool m_CanPlayerJump = false;
};

class PlayerActions final : public Engine::Component, public Events::IMultipleEventHandler {
public:
    void EnableSpeedEffect(PlayerController* player) {
        if (player) player->EnableSpeedEffect(true);
    }
    void DisableSpeedEffect(PlayerController* player) {
        if (player) player->EnableSpeedEffect(false);
    }
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Events::DestroyCallbackList m_OnDestroy;
};

class PlayerEventHandler final : public Engine::Component {
public:
    void OnPlayerDamage();
    void OnPlayerCross();
    void OnPlayerGameOver();
    void OnPlayerEnterJumpZone();
    void OnPlayerExitJumpZone();
    static void RegisterFields(Engine::FieldList<PlayerEventHandler>& f) {
        f.Add("m_PlayerController", &PlayerEventHandler::m_PlayerController);
    }

private:
    Engine::Ref<PlayerController> m_PlayerController;
};

// Marks a collider (on an object tagged "Player") as the player's.
class HitArea final : public Engine::Component {
public:
    PlayerController* Player() const { return m_Player.Get(); }
    static void RegisterFields(Engine::FieldList<HitArea>& f) { f.Add("m_Player", &HitArea::m_Player); }

private:
    Engine::Ref<PlayerController> m_Player;
};

class PlayerAssetLink final : public Framework::ComponentAssetLinking::DataAssetLink<PlayerController> {};

class PlayerLink final
    : public Framework::ComponentAssetLinking::FieldComponentLink<PlayerController, PlayerAssetLink> {
public:
    static void RegisterFields(Engine::FieldList<PlayerLink>& f) { AddLinkFields(f, "m_Player"); }
};

void RegisterControllerTypes();

}  // namespace Tovik::Sarvo::PlayerControlling
