/*
 * Turns bend commands, jump zones, hits and clean passes into calls on the spine, movement,
 * animation, particles and fever mode. Bending back stamps a start time, and letting go either
 * spends the jump permission given by a zone, passing on the time held, or straightens the spine.
 * A hit takes segments off the spine and becomes a game over when one can't be removed. Fever
 * blocks hits, the full game over and the jump on release, but not a drowning. The component
 * references are tested before use, so a missing one skips only its own step.
 */
#include "game/player/PlayerController.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/events/CustomAction.h"
#include "framework/presentation/ParticleUtility.h"
#include "game/haptics/VibrationController.h"
#include "game/player/FeverMode.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMovement.h"
#include "game/publisher/TovikBrontelSdk.h"

namespace Tovik::Sarvo::PlayerControlling {

using Framework::ParticleUtilities::ParticleUtility;

// Each key is written apart from its member, and the last one differs from its member's name, so
// renaming a member needs no change to its key.
void PlayerController::RegisterFields(Engine::FieldList<PlayerController>& f) {
    f.Add("m_OnGameOver", &PlayerController::m_OnGameOver)
        .Add("m_PlayerAnimation", &PlayerController::m_PlayerAnimation)
        .Add("m_PlayerMovement", &PlayerController::m_PlayerMovement)
        .Add("m_JointsRearrangement", &PlayerController::m_JointsRearrangement)
        .Add("m_InitSpringCount", &PlayerController::m_InitSpringCount)
        .Add("m_FallingThreshold", &PlayerController::m_FallingThreshold)
        .Add("m_PlayerCamera", &PlayerController::m_PlayerCamera)
        .Add("m_AddedSpringOnCross", &PlayerController::m_AddedSpringOnCross)
        .Add("m_Head", &PlayerController::m_Head)
        .Add("m_CoinResource", &PlayerController::m_CoinResource)
        .Add("m_SpringCountResource", &PlayerController::m_SpringCountResource)
        .Add("m_LevelupParticle", &PlayerController::m_LevelupParticle)
        .Add("m_LevelDownParticle", &PlayerController::m_LevelDownParticle)
        .Add("m_SpringPlus", &PlayerController::m_SpringPlus)
        .Add("m_SpringMinus", &PlayerController::m_SpringMinus)
        .Add("m_SpeedTrails", &PlayerController::m_SpeedTrails)
        .Add("FeverMode", &PlayerController::FeverModeRef);
}

void PlayerController::OnStart() {
    Engine::Time::SetTargetFrameRate(60);
    if (m_PlayerAnimation) m_PlayerAnimation->PlayIdleAnimation();
    // AddSpring refuses further segments at the spine's maximum, so a larger m_InitSpringCount
    // just ends there.
    if (m_JointsRearrangement)
        for (int i = 0; i < m_InitSpringCount; ++i) m_JointsRearrangement->AddSpring();
    VibrationController::Initialization();
    if (TovikBrontelSdk* reporter = TovikBrontelSdk::instance())
        if (Engine::World* world = GetWorld()) reporter->SetCurrentLevel(world->ActiveScene().GetBuildIndex());
    // Starts from 0 although the spine already has its first segments: the resource follows passes
    // and hits, not the length of the spine.
    if (m_SpringCountResource) m_SpringCountResource->SetValue(0);
}

void PlayerController::StartGame() {
    if (m_PlayerAnimation) m_PlayerAnimation->PlayRunAnimation();
    if (m_PlayerMovement) m_PlayerMovement->Initialize();
}

// False only during a jump; without a movement component bending is always allowed.
bool PlayerController::CanBend() const {
    return !m_PlayerMovement || m_PlayerMovement->State() != PlayerMovementState::Jump;
}

int PlayerController::SpringCount() const { return m_JointsRearrangement ? m_JointsRearrangement->GetSpringsCount() : 0; }

bool PlayerController::IsFeverOn() const {
    FeverMode* fever = FeverModeRef.Get();
    return fever && fever->isFeverMode;
}

void PlayerController::BendWithAngle(float angle) {
    if (!CanBend()) return;
    if (m_JointsRearrangement) m_JointsRearrangement->BendSprings(angle);
    MarkBendAngle(angle);
}

// The midpoint of the two limits decides whether this counts as bending back: -30 and 10 give -10,
// which does, while -10 and 30 give 10, which does not.
void PlayerController::BendWithAngle(float minAngle, float maxAngle) {
    if (!CanBend()) return;
    if (m_JointsRearrangement) m_JointsRearrangement->BendSprings(minAngle, maxAngle);
    MarkBendAngle((minAngle + maxAngle) * 0.5f);
}

// Reacts only to the change from not bending back to a negative angle: for the angles 0, -10, -20
// the time is stamped and OnBendBack raised once, at -10. An angle of 0 or more clears the flag
// without raising OnBendForward.
void PlayerController::MarkBendAngle(float angle) {
    bool was = m_IsBendingBack;
    m_IsBendingBack = angle < 0;
    if (!was && angle < 0) {
        m_StartBendingBackTime = Engine::Time::Elapsed();
        OnBendBack.Invoke();
    }
}

void PlayerController::BendingToBack() {
    // A repeated command during one bend stops here, so it can't restart the clock that measures
    // how long the bend is held.
    if (!CanBend() || m_IsBendingBack) return;
    m_StartBendingBackTime = Engine::Time::Elapsed();
    m_IsBendingBack = true;
    // The curve gives the size of the bend for the current spring count, and the minus sign turns
    // it backwards. A value of 40 asks for -40, which BendSprings still clamps and scales: with a
    // multiplier of 0.5 the limits become [-20, 0].
    float a = m_FallingThreshold.Evaluate(static_cast<float>(SpringCount()));
    if (m_JointsRearrangement) m_JointsRearrangement->BendSprings(-a);
    OnBendBack.Invoke();
}

void PlayerController::BendingForward() {
    if (!CanBend()) return;
    // During fever the release only straightens the spine and leaves the jump permission unspent.
    if (m_CanPlayerJump && !IsFeverOn()) {
        // A bend begun at 2.0 s and let go at 2.6 s passes 0.6.
        Jump(Engine::Time::Elapsed() - m_StartBendingBackTime);
        // One zone entry pays for one jump; another needs a new call to ToggleEnterJumpZone(true).
        m_CanPlayerJump = false;
    } else if (m_JointsRearrangement) {
        m_JointsRearrangement->BendSprings(0);
    }
    m_IsBendingBack = false;
    OnBendForward.Invoke();
}

// Leaving the zone takes back an unspent permission and raises no event.
void PlayerController::ToggleEnterJumpZone(bool isEnter) {
    m_CanPlayerJump = isEnter;
    if (isEnter) OnEnterJumpZone.Invoke();
}

void PlayerController::Jump(float jumpBendDuration) {
    if (m_PlayerMovement) m_PlayerMovement->Jump(jumpBendDuration);
}

// A hit costs up to m_AddedSpringOnCross segments. With 3 to remove and a minimum of 1, a spine of
// 5 drops to 2; the next hit removes one more, fails on the last segment and ends the run.
// Segments already taken off are not put back.
void PlayerController::PlayerDamage() {
    if (IsFeverOn()) return;
    // GameOver ends by destroying this component, so the reference is taken first and tested after
    // the loop; once it no longer resolves, the rest of the hit is skipped.
    Engine::Ref<PlayerController> self(this);
    for (int i = 0; i < m_AddedSpringOnCross; ++i) {
        if (!m_JointsRearrangement || !m_JointsRearrangement->RemoveSpring()) {
            GameOver();
            break;
        }
    }
    if (!self) return;
    if (m_PlayerAnimation) m_PlayerAnimation->PlayCollisionAnimation();
    if (m_LevelDownParticle) m_LevelDownParticle->Play(true);
    if (m_SpringMinus) m_SpringMinus->Emit(1);
    VibrationController::HitLimbo();
    if (FeverMode* fever = FeverModeRef.Get()) fever->ResetActionCounter();
    // The counter drops by 1 per hit, however many segments were removed.
    SpringResourceUpdate(-1);
}

void PlayerController::PlayerCrossLibmo() {
    if (m_JointsRearrangement) m_JointsRearrangement->AddSpring();
    if (m_LevelupParticle) m_LevelupParticle->Play(true);
    if (m_SpringPlus) m_SpringPlus->Emit(1);
    VibrationController::CrossLimbo();
    if (FeverMode* fever = FeverModeRef.Get()) fever->AddActionCounter();
    SpringResourceUpdate(+1);
}

// A decrease larger than the value is dropped whole, not cut to zero: 2 with -1 becomes 1, but 0
// with -1 stays 0. SetValue is called even when the number is unchanged.
void PlayerController::SpringResourceUpdate(int amount) {
    auto* resource = m_SpringCountResource.Get();
    if (!resource) return;
    int v = resource->GetValue();
    if (amount < 0) {
        if (v >= -amount) v += amount;
    } else if (amount > 0) {
        v += amount;
    }
    resource->SetValue(v);
}

namespace {
// The camera stops following and stays where it is.
void ReleaseCamera(Engine::VirtualCamera* camera) {
    if (!camera) return;
    camera->SetFollow(nullptr);
    // Detached with its world pose kept, so the camera no longer moves with its former parent.
    camera->GetTransform().SetParent(nullptr, true);
}

void ReportFailure(int coins, int springs) {
    if (TovikBrontelSdk* reporter = TovikBrontelSdk::instance()) reporter->ProgressionFailed(coins, springs);
}
}  // namespace

void PlayerController::GameOver() {
    // Also covers calls that don't come through PlayerDamage, such as the one from
    // PlayerEventHandler.
    if (IsFeverOn()) return;
    m_IsBendingBack = false;
    if (m_PlayerAnimation) m_PlayerAnimation->PlayFallBackAnimation();
    if (m_JointsRearrangement) m_JointsRearrangement->GameOverArrangement();
    if (m_PlayerMovement) m_PlayerMovement->m_IsMoving = false;
    if (Engine::VirtualCamera* camera = m_PlayerCamera.Get()) {
        ReleaseCamera(camera);
        // The rig lets go of the rendering camera as well, where it stands, so that the crash's
        // shake (wired to OnCrash) moves that camera and then puts it back.
        camera->SetEnabled(false);
    }
    OnCrash.Invoke();
    if (FeverMode* fever = FeverModeRef.Get()) fever->StopFeverMode();
    VibrationController::PlayerGameOver();
    if (auto* gameOver = m_OnGameOver.Get()) gameOver->FireEvent();
    ReportFailure(m_CoinResource ? m_CoinResource->GetValue() : 0, SpringCount());
    // Kept last because the steps above still read this component's references and raise its
    // event.
    Engine::Object::Destroy(this);
}

// Unlike GameOver, this runs during fever too, leaves m_IsMoving and the camera's enabled state
// alone, and does not destroy the component.
void PlayerController::DrownGameOver() {
    m_IsBendingBack = false;
    if (m_PlayerAnimation) m_PlayerAnimation->PlayFallBackAnimation();
    if (m_JointsRearrangement) m_JointsRearrangement->GameOverArrangement();
    ReleaseCamera(m_PlayerCamera.Get());
    if (FeverMode* fever = FeverModeRef.Get()) fever->StopFeverMode();
    VibrationController::PlayerGameOver();
    if (auto* gameOver = m_OnGameOver.Get()) gameOver->FireEvent();
    ReportFailure(m_CoinResource ? m_CoinResource->GetValue() : 0, SpringCount());
}


void PlayerController::EnableSpeedEffect(bool isEnabled) {
    for (const auto& ref : m_SpeedTrails) {
        Engine::ParticleSystem* trail = ref.Get();
        if (!trail) continue;
        if (isEnabled) {
            // Activated before playing, because an earlier switch-off asks for the object to be
            // deactivated when its trail ends.
            trail->GetSceneObject().SetActive(true);
            trail->Play(true);
        } else {
            // Stops only the emission, so particles already in the air live out their time before
            // the object is deactivated.
            trail->Stop(true, Engine::ParticleStopBehavior::StopEmitting);
            ParticleUtility::StopOnEnd(trail, ParticleUtility::StopSceneObjectBehavior::Deactivate, true);
        }
    }
}

// The order of these calls matches the event numbers 0 to 3 listed in the header, so a new event
// belongs at the end.
void PlayerController::AddEvents(Events::EventList list) {
    list.Add(&OnBendBack);
    list.Add(&OnBendForward);
    list.Add(&OnEnterJumpZone);
    list.Add(&OnCrash);
}

// Both actions receive the player as an argument, so this component holds no reference to one.
void PlayerActions::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, PlayerActions::EnableSpeedEffect)));
    list.Add(Events::MakeAction(SARVO_METHOD(this, PlayerActions::DisableSpeedEffect)));
}

// These forwarders do nothing when no controller is set; the controller's own rules, such as fever
// ignoring a hit, still apply.
void PlayerEventHandler::OnPlayerDamage() {
    if (auto* p = m_PlayerController.Get()) p->PlayerDamage();
}
void PlayerEventHandler::OnPlayerCross() {
    if (auto* p = m_PlayerController.Get()) p->PlayerCrossLibmo();
}
void PlayerEventHandler::OnPlayerGameOver() {
    if (auto* p = m_PlayerController.Get()) p->GameOver();
}
void PlayerEventHandler::OnPlayerEnterJumpZone() {
    if (auto* p = m_PlayerController.Get()) p->ToggleEnterJumpZone(true);
}
void PlayerEventHandler::OnPlayerExitJumpZone() {
    if (auto* p = m_PlayerController.Get()) p->ToggleEnterJumpZone(false);
}

}  // namespace Tovik::Sarvo::PlayerControlling
