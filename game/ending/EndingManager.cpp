/*
 * Drives the ending from callbacks first and from frames after. Zone reports and asset events set
 * up the run: they store the character, count charged tiles, fix the run distance and arm the
 * boss. Once a wall score has arrived, OnFrame takes over, dragging the boss and measuring the
 * distance until the end, and then a delayed call leads to the payout. The zone steps share
 * m_Player and m_ChargedTiles, so the entrance has to come before the tiles, and the tiles before
 * the bend-forward zone, for the distance to reflect them.
 */
#include "game/ending/EndingManager.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "framework/events/CustomAction.h"
#include "game/ending/ArenaActivation.h"
#include "game/ending/BossBody.h"
#include "game/ending/ChargeTile.h"
#include "game/ending/WallTile.h"
#include "game/player/PlayerMovement.h"
#include "game/publisher/TovikBrontelSdk.h"

#include <algorithm>
#include <cmath>

namespace Tovik::Sarvo::Ending {

namespace {

constexpr float kChargingFieldOfView = 62;
constexpr float kFieldOfViewDuration = 0.3f;

// The equality test keeps an empty range from dividing by zero. Values outside the range are
// clamped, so 10 charged tiles out of 8 count as 1, not 1.25.
float InverseLerp(float a, float b, float v) {
    if (a == b) return 0;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Lists only the wiring and the tuning values. The run's counters and flags are left out, so they
// start from their member initialisers.
void EndingManager::RegisterFields(Engine::FieldList<EndingManager>& f) {
    f.Add("m_PlayerData", &EndingManager::m_PlayerData)
        .Add("m_Entrance", &EndingManager::m_Entrance)
        .Add("m_Player", &EndingManager::m_Player)
        .Add("m_OnEnterChargeTile", &EndingManager::m_OnEnterChargeTile)
        .Add("m_BendForwardZone", &EndingManager::m_BendForwardZone)
        .Add("m_MinBendForwardAngle", &EndingManager::m_MinBendForwardAngle)
        .Add("m_MaxBendForwardAngle", &EndingManager::m_MaxBendForwardAngle)
        .Add("m_TouchZone", &EndingManager::m_TouchZone)
        .Add("m_HitBossZone", &EndingManager::m_HitBossZone)
        .Add("m_BossBody", &EndingManager::m_BossBody)
        .Add("m_ChargeTileCoefficient", &EndingManager::m_ChargeTileCoefficient)
        .Add("m_SpringCountCoefficient", &EndingManager::m_SpringCountCoefficient)
        .Add("m_ChargeTilesCount", &EndingManager::m_ChargeTilesCount)
        .Add("m_MinRunTiles", &EndingManager::m_MinRunTiles)
        .Add("m_RunTilesCount", &EndingManager::m_RunTilesCount)
        .Add("m_WallTileTemplate", &EndingManager::m_WallTileTemplate)
        .Add("m_SpringsTemplate", &EndingManager::m_SpringsTemplate)
        .Add("m_OnEnterWallTile", &EndingManager::m_OnEnterWallTile)
        .Add("m_CoinCollector", &EndingManager::m_CoinCollector)
        .Add("m_Coin", &EndingManager::m_Coin)
        .Add("m_ScoreToCoin", &EndingManager::m_ScoreToCoin)
        .Add("m_CoinRewardDelay", &EndingManager::m_CoinRewardDelay)
        .Add("OnLevelEnd", &EndingManager::OnLevelEnd);
}

void EndingManager::OnEnable() {
    if (auto* zone = m_Entrance.Get()) zone->OnEnterPlayer.AddListener(SARVO_METHOD(this, EndingManager::StartCharging));
    if (auto* zone = m_BendForwardZone.Get())
        zone->OnEnterPlayer.AddListener(SARVO_METHOD(this, EndingManager::BendForwardPlayer));
    if (auto* zone = m_HitBossZone.Get()) zone->OnEnterPlayer.AddListener(SARVO_METHOD(this, EndingManager::HitBoss));
    if (auto* charged = m_OnEnterChargeTile.Get()) charged->AddEventListener(SARVO_METHOD(this, EndingManager::AddChargeTile));
    if (auto* score = m_OnEnterWallTile.Get()) score->AddEventListener(SARVO_METHOD(this, EndingManager::AddWallScore));
}

// Mirrors OnEnable listener by listener; one added there needs its removal here, or its source
// would go on calling a disabled manager.
void EndingManager::OnDisable() {
    if (auto* zone = m_Entrance.Get()) zone->OnEnterPlayer.RemoveListener(SARVO_METHOD(this, EndingManager::StartCharging));
    if (auto* zone = m_BendForwardZone.Get())
        zone->OnEnterPlayer.RemoveListener(SARVO_METHOD(this, EndingManager::BendForwardPlayer));
    if (auto* zone = m_HitBossZone.Get()) zone->OnEnterPlayer.RemoveListener(SARVO_METHOD(this, EndingManager::HitBoss));
    if (auto* charged = m_OnEnterChargeTile.Get())
        charged->RemoveEventListener(SARVO_METHOD(this, EndingManager::AddChargeTile));
    if (auto* score = m_OnEnterWallTile.Get()) score->RemoveEventListener(SARVO_METHOD(this, EndingManager::AddWallScore));
    // A level left before its payout (the next one loaded at once) still pays, without the fliers,
    // whose canvas goes with the level.
    if (m_IsGameEnded && !m_IsRewardGiven) PayReward();
}

// Remembers the character for all later steps, which read m_Player rather than their own argument,
// apart from the bend itself. The movement values are replaced before OnStartCharging is raised,
// so its listeners already see the ending's speeds and jumps.
void EndingManager::StartCharging(Engine::Collider*, PlayerController* player) {
    m_Player = Engine::Ref<PlayerController>(player);
    if (!player) return;
    if (PlayerControlling::PlayerMovement* movement = player->Movement()) {
        movement->m_MovementSpeed = m_PlayerData.m_MovementSpeed;
        movement->m_BaseJumpHeight = m_PlayerData.m_BaseJumpHeight;
        movement->m_BaseJumpRange = m_PlayerData.m_BaseJumpRange;
        movement->m_MaxJumpHeight = m_PlayerData.m_MaxJumpHeight;
        movement->m_MaxJumpRange = m_PlayerData.m_MaxJumpRange;
    }
    OnStartCharging.Invoke(player);
    if (Engine::VirtualCamera* camera = player->PlayerCamera()) {
        // The tween outlives this call, so it holds a Ref and looks the camera up at each step; a
        // camera that goes during the change is skipped.
        Engine::Ref<Engine::VirtualCamera> lens(camera);
        Engine::Tweens::Float(camera->GetFieldOfView(), kChargingFieldOfView, kFieldOfViewDuration, [lens](float value) {
            if (Engine::VirtualCamera* c = lens.Get()) c->SetFieldOfView(value);
        });
    }
}

void EndingManager::AddChargeTile() { ++m_ChargedTiles; }

// The distance is worked out before OnStartHitBoss is raised, so listeners can read
// TargetDistance. Tiles charged after this point no longer lengthen the run unless the zone
// reports again.
void EndingManager::BendForwardPlayer(Engine::Collider*, PlayerController* player) {
    if (player) player->BendWithAngle(m_MinBendForwardAngle, m_MaxBendForwardAngle);
    if (auto* link = m_TouchZone.Get())
        if (Engine::SceneObject* touch = link->LinkedObject()) touch->SetActive(false);
    CalculateRunDistance();
    OnStartHitBoss.Invoke(m_Player.Get());
}

// With both coefficients at 1, springT 0.25 and 4 of 8 tiles charged (chargeT 0.5), runT is 0.75 /
// 2 = 0.375. Between 1 and 10 tiles that gives 1 + 9 * 0.375 = 4.375 tiles, and with tiles 4 units
// deep a distance of 17.5. The tile count stays fractional, so the character may stop partway
// through a tile.
void EndingManager::CalculateRunDistance() {
    const PlayerController* player = m_Player.Get();
    const PlayerControlling::JointsRearrangement* springs = m_SpringsTemplate.Get();
    if (!springs && player) springs = player->Spine();
    const float springCount = player ? static_cast<float>(player->SpringCount()) : 0.0f;
    const float springT = springs ? InverseLerp(static_cast<float>(springs->MinSprings()),
                                                static_cast<float>(springs->MaxSprings()), springCount)
                                  : 0.0f;
    const float chargeT = InverseLerp(0, static_cast<float>(m_ChargeTilesCount), static_cast<float>(m_ChargedTiles));
    // Dividing by the sum of the coefficients keeps the result within 0 to 1 whatever their scale.
    // If both are 0 the range is empty and the run has the minimum number of tiles.
    const float runT = InverseLerp(0, m_SpringCountCoefficient + m_ChargeTileCoefficient,
                                   springT * m_SpringCountCoefficient + chargeT * m_ChargeTileCoefficient);
    const float tiles = Lerp(static_cast<float>(m_MinRunTiles), static_cast<float>(m_RunTilesCount), runT);
    float tileLength = 0;
    // Without a template or its zone the length stays 0, and so does the distance; the run then
    // ends on the first frame after a wall tile is reached.
    if (const WallTile* tile = m_WallTileTemplate.Get())
        if (const Engine::BoxCollider* zone = tile->Zone())
            tileLength = zone->GetSize().z * zone->GetTransform().GetLossyScale().z;
    m_TargetDistance = tiles * tileLength;
}

// Must happen before the boss reaches a wall: WallBossImpactor reads this flag at the contact and
// settles the wall's fate there for good.
void EndingManager::HitBoss(Engine::Collider*, PlayerController*) {
    if (BossBody* boss = m_BossBody.Get()) boss->m_CanDestroyWall = true;
    OnHitBoss.Invoke(m_Player.Get());
}

void EndingManager::AddWallScore(float score) {
    m_WallsScore = score;
    // Later tiles update the score only. Moving the start position with each tile would restart
    // the measured distance and the run could go on past its target.
    if (m_IsEnteredWall) return;
    m_IsEnteredWall = true;
    if (const PlayerController* player = m_Player.Get()) m_EnteredWallStartZPosition = player->GetTransform().GetPosition().z;
}

void EndingManager::OnFrame() {
    if (m_IsGameEnded || !m_IsEnteredWall) return;
    const PlayerController* player = m_Player.Get();
    if (!player) return;
    // Moved before the distance test, so on the last frame too the attach point is brought up to
    // date before the boss is released.
    MoveBoss();
    if (std::fabs(player->GetTransform().GetPosition().z - m_EnteredWallStartZPosition) < m_TargetDistance) return;
    // Set ahead of the steps below so that they run once, and so that OnDisable knows a payout is
    // owed if the manager goes during the delay.
    m_IsGameEnded = true;
    StopPlayerMoving();
    // The delayed call may fire after the manager has been destroyed; the Ref then yields null and
    // nothing is done.
    Engine::Ref<EndingManager> self(this);
    Engine::Tweens::DelayedCall(m_CoinRewardDelay, [self] {
        if (EndingManager* manager = self.Get()) manager->GiveScore();
    });
    OnEndLevel.Invoke(m_Player.Get());
    if (auto* levelEnd = OnLevelEnd.Get()) levelEnd->FireEvent();
    // The report has the coin total from before the payout.
    if (TovikBrontelSdk* sdk = TovikBrontelSdk::instance()) {
        const PlayerController* ended = m_Player.Get();
        sdk->ProgressionComplete(m_Coin ? m_Coin->GetValue() : 0, ended ? ended->SpringCount() : 0);
    }
}

void EndingManager::MoveBoss() {
    BossBody* boss = m_BossBody.Get();
    const PlayerController* player = m_Player.Get();
    if (!boss || !player) return;
    // Called every frame of the push, which relies on OnHit changing nothing after the first time.
    boss->OnHit();
    const float z = player->GetTransform().GetPosition().z;
    // Keeps the largest lead of the head over the character's root, so a head swinging back
    // doesn't pull the boss back with it. With leads of 1.2, 1.5 and 1.1 the attach point sits
    // 1.2, 1.5 and again 1.5 ahead. It starts at 0, so the point is never placed behind the root.
    if (const Engine::Transform* head = player->Head()) m_PlayerToHeadMax = std::max(m_PlayerToHeadMax, head->GetPosition().z - z);
    if (Engine::Transform* attach = boss->AttachPoint()) {
        // Only z follows the character; x and y stay as they are.
        Engine::Vector3 at = attach->GetPosition();
        at.z = z + m_PlayerToHeadMax;
        attach->SetPosition(at);
    }
}

void EndingManager::StopPlayerMoving() {
    if (PlayerController* player = m_Player.Get()) {
        player->BendWithAngle(0);
        if (PlayerControlling::PlayerMovement* movement = player->Movement()) movement->StandStopped();
    }
    if (BossBody* boss = m_BossBody.Get()) {
        // Disarmed before the release, so a wall the boss flies into afterwards takes the failing
        // branch and stands.
        boss->m_CanDestroyWall = false;
        boss->DetatchFromDragPoint();
    }
}

void EndingManager::GiveScore() {
    Framework::PrimaryResourceSystem::IntResource* coin = m_Coin.Get();
    // Read before PayReward raises the total, because the collector is given the starting value
    // and the amount added to it.
    const int initial = coin ? coin->GetValue() : 0;
    if (!PayReward()) return;
    if (auto* collector = m_CoinCollector.Get()) collector->Collect(coin, initial, m_Reward);
}

// Shared by the delayed payout and OnDisable. The reward is marked as given even without a coin
// resource, so OnDisable doesn't try again after GiveScore has run.
bool EndingManager::PayReward() {
    Framework::PrimaryResourceSystem::IntResource* coin = m_Coin.Get();
    m_IsRewardGiven = true;
    if (!coin) return false;
    // Rounds up, so a fraction becomes a whole coin: a score of 1.5 at 1 coin per point pays 2. If
    // no tile has reported, the score is still its initial 1.
    m_Reward = static_cast<int>(std::ceil(m_WallsScore * m_ScoreToCoin));
    coin->SetValue(coin->GetValue() + m_Reward);
    coin->Save();
    return true;
}

void EndingManager::AddEvents(Events::EventList list) {
    list.Add(&OnStartCharging);
    list.Add(&OnStartHitBoss);
    list.Add(&OnHitBoss);
    list.Add(&OnEndLevel);
}

// Covers the manager, the charge tiles and the arena activation; wall tiles and the boss are
// registered by RegisterWallBossTypes.
void RegisterEndingManagerTypes() {
    Engine::TypeRegistry::Register<EndingManager, Engine::Component>("Tovik.Sarvo.Ending.EndingManager");
    Engine::TypeRegistry::Register<ChargeTile, Engine::Component>("Tovik.Sarvo.Ending.ChargeTile");
    Engine::TypeRegistry::Register<ArenaActivation, Engine::Component>("Tovik.Sarvo.Ending.ArenaActivation");
}

}  // namespace Tovik::Sarvo::Ending
