/*
 * Gathers the numbers of one player's run and formats them as text. Update waits until a player
 * exists, then Attach subscribes to the bars, the water and end zones and the ending manager. From
 * then on listeners count bar events and propose outcomes through Decide, while Update polls
 * walls, springs, coins, reward and position. The destructor unsubscribes, because the listeners
 * are bound to this object.
 */
#include "game/autoplay/RunReport.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "game/ending/WallBossImpactor.h"
#include "game/environment/Collectible.h"
#include "game/flow/LevelManager.h"
#include "game/player/FeverMode.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"

#include <fmt/format.h>

#include <cmath>

namespace Tovik::Sarvo::Autoplay {

using Environment::Zone;
using Environment::ZonePlayerActions;
using PlayerControlling::PlayerController;

RunReport::RunReport(Engine::World& world) : m_World(world) {}

RunReport::~RunReport() { Detach(); }

// Without a default label, a compiler that checks enum switches can point out an outcome that has
// no name here.
const char* RunReport::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::LevelEnd: return "level-end";
        case Outcome::TrackEnd: return "track-end";
        case Outcome::GameOver: return "game-over";
        case Outcome::Drowned: return "drowned";
        case Outcome::Running: break;
    }
    return "running";
}

std::string RunReport::ResultLine(long frames) const {
    // The g format drops trailing zeros, so a tile of 2.0 prints as 2 and one of 1.5 as 1.5.
    return fmt::format(
        "result: outcome={} frames={} springs={} hits={} passes={} fevers={} walls={} coins={} coins-total={} tile={:g} reward={} "
        "boss-walls={} level={}",
        OutcomeName(m_Outcome), frames, m_Springs, m_Hits, m_Passes, m_Fevers, m_Walls, Coins(), m_CoinsTotal, m_Tile, m_Reward,
        m_BossWalls, m_Level);
}

bool RunReport::IsOver() const {
    // The end event alone does not finish the run: m_RewardGiven is refreshed by Update, so Update
    // must go on being called after LevelEnd is decided.
    if (m_Outcome == Outcome::LevelEnd) return m_RewardGiven;
    return m_Outcome != Outcome::Running;
}

namespace {

// A value that shows as zero to `decimals` places shows without a sign: a run and its replay may
// end a hair either side of zero, and the lines are compared as text.
float Unsigned(float value, int decimals) { return std::fabs(value) < 0.5f * std::pow(10.0f, -static_cast<float>(decimals)) ? 0.0f : value; }

}  // namespace

std::string PositionLine(const Engine::Vector3& at, float bend) {
    // With 6 decimals the cut is 0.0000005, so an x of -0.0000003 prints as 0.000000 and not
    // -0.000000; for the bend the cut is 0.05.
    return fmt::format("player: x={:.6f} y={:.6f} z={:.6f} bend={:.1f}", Unsigned(at.x, 6), Unsigned(at.y, 6), Unsigned(at.z, 6),
                       Unsigned(bend, 1));
}

int RunReport::BurstWalls(const std::vector<Engine::Ref<Environment::WallDestroyer>>& walls) {
    int burst = 0;
    // Counted afresh on each call, so a wall cannot count twice; a wall whose reference has become
    // empty is left out.
    for (const auto& ref : walls)
        if (const Environment::WallDestroyer* wall = ref.Get(); wall && wall->IsDestroyed()) ++burst;
    return burst;
}

// The qualifier is needed: inside the class the plain name finds this member, which hides the free
// function.
std::string RunReport::PositionLine() const { return Autoplay::PositionLine(m_Position, m_Bend); }

namespace {

// Where the player's scene stands in the level list its level manager drives: 1 for the first, 0
// when there is no list or the scene is not in it.
int PlaceInLevelList(Engine::World& world, const PlayerController& player) {
    const auto* manager = world.FindComponent<LevelSystem::LevelManager>();
    const LevelSystem::LevelList* list = manager ? manager->Levels() : nullptr;
    const Engine::Scene* scene = player.GetSceneObject().GetScene();
    // A negative build index is turned away first, so it can never match a list entry.
    if (!list || !scene || scene->GetBuildIndex() < 0) return 0;
    for (int i = 0; i < list->LevelCount(); ++i)
        if (const auto* level = list->Level(i); level && level->BuildIndex() == scene->GetBuildIndex()) return i + 1;
    return 0;
}

}  // namespace

// Needs m_Player set, since the level lookup at the end dereferences it.
void RunReport::Attach() {
    m_World.ForEachSceneObject([&](Engine::SceneObject& o) {
        for (Engine::Component* c : o.GetComponents()) {
            if (auto* actions = Engine::CastTo<ZonePlayerActions>(c)) {
                actions->OnDamage.AddListener(SARVO_METHOD(this, RunReport::CountHit));
                actions->OnCrossLimbo.AddListener(SARVO_METHOD(this, RunReport::CountPass));
                m_Bars.emplace_back(actions);
            }
            if (auto* wall = Engine::CastTo<Environment::WallDestroyer>(c)) {
                // The ending's walls answer the boss: its impactor sits on the wall or just above it.
                const Engine::Transform* parent = o.GetTransform().GetParent();
                const bool boss = o.GetComponent<Ending::WallBossImpactor>() ||
                                  (parent && parent->GetSceneObject().GetComponent<Ending::WallBossImpactor>());
                (boss ? m_BossWallDestroyers : m_WallDestroyers).emplace_back(wall);
            }
            if (auto* ending = Engine::CastTo<Ending::EndingManager>(c); ending && !m_Ending) {
                ending->OnEndLevel.AddListener(SARVO_METHOD(this, RunReport::EndedLevel));
                m_Ending = Engine::Ref<Ending::EndingManager>(ending);
            }
            // The first pick-up that has a resource settles which one is counted for the whole
            // run.
            if (auto* coin = Engine::CastTo<Environment::Collectible>(c); coin && !m_Coins && coin->Resource())
                m_Coins = coin->Resource();
        }
    });
    // A level whose coins are all the ending's reward still reports them.
    if (const Ending::EndingManager* ending = m_Ending.Get(); ending && !m_Coins)
        m_Coins = Engine::Ref<Tovik::Framework::PrimaryResourceSystem::IntResource>(ending->Coin());
    // Both start equal, so Coins() begins at 0. Starting at 120, with 150 now and a reward of 20,
    // it gives 10.
    if (const auto* coins = m_Coins.Get()) m_CoinsAtStart = m_CoinsTotal = coins->GetValue();
    // ReadTrack leaves out null zones, so f.zone can be dereferenced here.
    for (const TrackFeature& f : ReadTrack(m_World)) {
        if (f.kind == TrackFeatureKind::Water) f.zone->OnEnterPlayer.AddListener(SARVO_METHOD(this, RunReport::Drowned));
        else if (f.kind == TrackFeatureKind::End) f.zone->OnEnterPlayer.AddListener(SARVO_METHOD(this, RunReport::ReachedEnd));
        else continue;
        m_Zones.emplace_back(f.zone);
    }
    m_Level = PlaceInLevelList(m_World, *m_Player);
    m_Attached = true;
}

void RunReport::Detach() {
    // A report that never saw a player has subscribed to nothing.
    if (!m_Attached) return;
    for (const auto& ref : m_Bars)
        if (ZonePlayerActions* actions = ref.Get()) {
            actions->OnDamage.RemoveListener(SARVO_METHOD(this, RunReport::CountHit));
            actions->OnCrossLimbo.RemoveListener(SARVO_METHOD(this, RunReport::CountPass));
        }
    m_Bars.clear();
    for (const auto& ref : m_Zones)
        if (Zone* zone = ref.Get()) {
            // m_Zones does not record which kind a zone was, so both listeners are taken off each
            // one.
            zone->OnEnterPlayer.RemoveListener(SARVO_METHOD(this, RunReport::Drowned));
            zone->OnEnterPlayer.RemoveListener(SARVO_METHOD(this, RunReport::ReachedEnd));
        }
    m_Zones.clear();
    m_WallDestroyers.clear();
    m_BossWallDestroyers.clear();
    if (Ending::EndingManager* ending = m_Ending.Get())
        ending->OnEndLevel.RemoveListener(SARVO_METHOD(this, RunReport::EndedLevel));
    m_Ending.Reset();
    m_Attached = false;
}

// The event carries no fever state, so the one stored by the last Update decides.
void RunReport::CountHit() {
    // A bar touched in fever mode takes nothing (the character is immune): not a hit.
    if (m_WasFever) return;
    ++m_Hits;
}

void RunReport::CountPass() { ++m_Passes; }

// Later outcomes are dropped: after Drowned, the player's disappearance makes Update propose
// GameOver, and the result still reads drowned.
void RunReport::Decide(Outcome outcome) {
    if (m_Outcome == Outcome::Running) m_Outcome = outcome;
}

void RunReport::Drowned(Engine::Collider*, PlayerController*) { Decide(Outcome::Drowned); }

void RunReport::ReachedEnd(Engine::Collider*, PlayerController*) { Decide(Outcome::TrackEnd); }

void RunReport::EndedLevel(PlayerController*) { Decide(Outcome::LevelEnd); }

void RunReport::Update() {
    // Tests m_Attached and not m_Player, so a player that is gone is not replaced by the next one
    // found.
    if (!m_Attached) {
        m_Player = m_World.FindComponent<PlayerController>();
        if (!m_Player) return;  // nothing to watch yet
        Attach();
    }
    // Ending and coins are read before the check for a lost player, so a reward paid after the
    // player is gone still reaches the report. Coins() combines both values, so they are refreshed
    // in the same call.
    if (const Ending::EndingManager* ending = m_Ending.Get()) {
        if (ending->IsEnteredWall()) m_Tile = ending->WallsScore();
        m_Reward = ending->Reward();
        m_RewardGiven = ending->IsRewardGiven();
    }
    if (const auto* coins = m_Coins.Get()) m_CoinsTotal = coins->GetValue();
    PlayerController* player = m_Player.Get();
    // Returning here keeps the springs, walls, position and bend of the last Update that had a
    // player.
    if (!player) {
        Decide(Outcome::GameOver);
        return;
    }
    m_Walls = BurstWalls(m_WallDestroyers);
    m_BossWalls = BurstWalls(m_BossWallDestroyers);
    m_Springs = player->SpringCount();
    m_Position = player->GetTransform().GetPosition();
    // Reset because the joints are summed anew: angles of -10, -5 and 3 give -12.
    m_Bend = 0;
    if (const PlayerControlling::JointsRearrangement* spine = player->Spine())
        for (const auto& joint : spine->Joints())
            if (const Engine::HingeJoint* j = joint.Get()) m_Bend += j->GetAngle();
    const PlayerControlling::FeverMode* fever = player->GetFeverMode();
    const bool isFever = fever && fever->isFeverMode;
    // Counts only the change from off to on: off, on, on, off, on over five updates makes two
    // fevers.
    if (isFever && !m_WasFever) ++m_Fevers;
    m_WasFever = isFever;
}

}  // namespace Tovik::Sarvo::Autoplay
