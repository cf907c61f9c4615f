#pragma once
// EndingManager: the bonus run that ends every level. Past the last obstacle the character crosses
// the entrance zone and runs over the charge tiles; every tile passed bent back counts as charged.
// The bend-forward zone tips the upper body into its battering posture, switches the drag surface
// off and fixes how far the character will run, from the charged tiles and the spring count. The
// hit-boss zone arms the boss; from the first wall tile on, the boss is dragged just ahead of the
// furthest the head has reached; once the run distance is covered the character stops, the boss is
// released, the level ends (reported to the publisher as complete, with the coins before the
// payout) and, m_CoinRewardDelay seconds later, the last tile's score is paid out
// in coins, saved at once; a manager that goes before then (the next level loaded at once) pays it
// as it goes, without the collector's fliers.
//
// Run distance: springT = InverseLerp(min springs, max springs, spring count), chargeT =
// InverseLerp(0, m_ChargeTilesCount, charged tiles), runT = the mean of the two weighted by the
// coefficients, tiles = Lerp(m_MinRunTiles, m_RunTilesCount, runT), times the depth of one wall tile
// (its zone's size along z times that collider's world scale along z). InverseLerp clamps to [0, 1]
// and is 0 over an empty range. The spring bounds come from m_SpringsTemplate, or from the
// character's own spine when no template is set.
//
// Only the last two phases are held in flags (pushing, ended); the zones' steps run each time their
// zone reports the player. The wall score is the latest tile's (not a sum); the push starts where
// the character stood at the first tile. The end is |z - start z| >= the run distance, so a
// character pushed back ends too.
//
// Listens, while enabled, in this order: StartCharging to m_Entrance.OnEnterPlayer,
// BendForwardPlayer to m_BendForwardZone, HitBoss to m_HitBossZone, AddChargeTile to
// m_OnEnterChargeTile, AddWallScore to m_OnEnterWallTile.
// Events (AddEvents order): 0 OnStartCharging, 1 OnStartHitBoss, 2 OnHitBoss, 3 OnEndLevel, each
// with the PlayerController. No actions.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "framework/assetevents/AssetEvent.h"
#include "framework/assetevents/FloatEvent.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/infrastructure/BuiltinLinks.h"
#include "framework/resources/IntResource.h"
#include "framework/ui/ResourceCollector.h"
#include "game/environment/Zone.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerController.h"

namespace Tovik::Sarvo::Ending {

namespace Events = Tovik::Framework::GenericEventSystem;
using PlayerControlling::PlayerController;

class BossBody;
class WallTile;

class EndingManager final : public Engine::Component, public Events::IMultipleEvent {
public:
    // The movement values of the ending run, copied into the movement's fields of the same names
    // when charging starts.
    struct PlayerData {
        float m_MovementSpeed = 6;
        float m_BaseJumpHeight = 1;
        float m_BaseJumpRange = 6;
        float m_MaxJumpHeight = 6;
        float m_MaxJumpRange = 30;

        PlayerData() = default;
        PlayerData(float movementSpeed, float baseJumpHeight, float baseJumpRange, float maxJumpHeight, float maxJumpRange)
            : m_MovementSpeed(movementSpeed), m_BaseJumpHeight(baseJumpHeight), m_BaseJumpRange(baseJumpRange),
              m_MaxJumpHeight(maxJumpHeight), m_MaxJumpRange(maxJumpRange) {}

        static void RegisterFields(Engine::FieldList<PlayerData>& f) {
            f.Add("m_MovementSpeed", &PlayerData::m_MovementSpeed)
                .Add("m_BaseJumpHeight", &PlayerData::m_BaseJumpHeight)
                .Add("m_BaseJumpRange", &PlayerData::m_BaseJumpRange)
                .Add("m_MaxJumpHeight", &PlayerData::m_MaxJumpHeight)
                .Add("m_MaxJumpRange", &PlayerData::m_MaxJumpRange);
        }
    };

    // Zone listeners.
    void StartCharging(Engine::Collider* zone, PlayerController* player);
    void BendForwardPlayer(Engine::Collider* zone, PlayerController* player);
    void HitBoss(Engine::Collider* zone, PlayerController* player);
    // Asset-event listeners.
    void AddChargeTile();
    void AddWallScore(float score);

    // Steps of the sequence.
    void CalculateRunDistance();
    void MoveBoss();
    void StopPlayerMoving();
    void GiveScore();

    void AddEvents(Events::EventList list) override;

    // Read-only views of the run.
    int ChargedTiles() const { return m_ChargedTiles; }
    float TargetDistance() const { return m_TargetDistance; }
    float PlayerToHeadMax() const { return m_PlayerToHeadMax; }
    bool IsEnteredWall() const { return m_IsEnteredWall; }
    float EnteredWallStartZ() const { return m_EnteredWallStartZPosition; }
    bool IsGameEnded() const { return m_IsGameEnded; }
    float WallsScore() const { return m_WallsScore; }
    // The coins the payout gave (0 until it has run).
    int Reward() const { return m_Reward; }
    bool IsRewardGiven() const { return m_IsRewardGiven; }
    Environment::Zone* BendForwardZone() const { return m_BendForwardZone.Get(); }
    Environment::Zone* Entrance() const { return m_Entrance.Get(); }
    PlayerController* Player() const { return m_Player.Get(); }
    Framework::PrimaryResourceSystem::IntResource* Coin() const { return m_Coin.Get(); }

    Events::CustomEvent<PlayerController*> OnStartCharging;
    Events::CustomEvent<PlayerController*> OnStartHitBoss;
    Events::CustomEvent<PlayerController*> OnHitBoss;
    Events::CustomEvent<PlayerController*> OnEndLevel;

    static void RegisterFields(Engine::FieldList<EndingManager>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    PlayerData m_PlayerData;
    Engine::Ref<Environment::Zone> m_Entrance;
    Engine::Ref<PlayerController> m_Player;
    Engine::Ref<Framework::AssetEvents::AssetEvent<>> m_OnEnterChargeTile;
    Engine::Ref<Environment::Zone> m_BendForwardZone;
    float m_MinBendForwardAngle = 85;
    float m_MaxBendForwardAngle = 90;
    Engine::Ref<Framework::ComponentAssetLinking::Builtins::SceneObjectAssetLink> m_TouchZone;
    Engine::Ref<Environment::Zone> m_HitBossZone;
    Engine::Ref<BossBody> m_BossBody;
    float m_ChargeTileCoefficient = 1;
    float m_SpringCountCoefficient = 1;
    int m_ChargeTilesCount = 8;
    int m_MinRunTiles = 1;
    int m_RunTilesCount = 10;
    Engine::Ref<WallTile> m_WallTileTemplate;
    Engine::Ref<PlayerControlling::JointsRearrangement> m_SpringsTemplate;
    Engine::Ref<Framework::AssetEvents::Primary::FloatEvent> m_OnEnterWallTile;
    Engine::Ref<Framework::UI::ResourceCollecting::ResourceCollector> m_CoinCollector;
    Engine::Ref<Framework::PrimaryResourceSystem::IntResource> m_Coin;
    float m_ScoreToCoin = 1;
    float m_CoinRewardDelay = 2;
    Engine::Ref<Framework::AssetEvents::AssetEvent<>> OnLevelEnd;

    int m_ChargedTiles = 0;
    float m_TargetDistance = 0;
    float m_PlayerToHeadMax = 0;
    bool m_IsEnteredWall = false;
    float m_EnteredWallStartZPosition = 0;
    bool m_IsGameEnded = false;
    float m_WallsScore = 1;
    int m_Reward = 0;
    bool m_IsRewardGiven = false;

    // Adds the reward to the coins and saves them; false without a coin resource.
    bool PayReward();
};

void RegisterEndingManagerTypes();

}  // namespace Tovik::Sarvo::Ending
