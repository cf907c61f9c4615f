#pragma once
// RunReport: watches one run of a level and sums it up in the result line the executable prints:
//     result: outcome=<running|level-end|track-end|game-over|drowned> frames=N springs=N hits=N passes=N fevers=N
//             walls=N coins=N coins-total=N tile=X reward=N boss-walls=N level=K
// - outcome: level-end when the level's ending manager ended the level (its bonus run is over);
//   track-end when the character reached an end zone (a level without an ending); drowned when it
//   fell into water; game-over when the player controller ended the run (a hit with no spring left,
//   or a fall); running while none of these happened. The first outcome stays. A level-end run is
//   over (IsOver) only once the ending has paid its reward.
// - springs: the spine's spring count at the end (or when the controller went away);
// - hits and passes: the bars' OnDamage and OnCrossLimbo (a wall met on the ground is a hit too);
//   fevers: how often fever mode began; walls: the walls on the track that burst (those the
//   character meets); boss-walls: the ending's walls that the boss broke.
// - coins: what the level's pick-ups added to their resource during the run (its value now less
//   its value when the run was first seen, already loaded from the stored settings, less the
//   ending's reward); coins-total: the resource's value now, the persisted total. Both 0 in a level
//   without pick-ups.
// - tile: the multiplier of the last wall tile the character reached in the ending (0 before one);
//   reward: the coins the ending paid out (0 until it has).
// - level: the place (from 1) of the player's scene in the level list of the level's manager,
//   matched by build index; 0 for a scene that is not in one (or before a player is seen).
// A second line gives where the character was last seen, for comparing runs.
// The report only watches: the ending manager stops the character. It watches the first player it
// sees; a later level's run needs a report of its own (see LevelRuns).
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "game/autoplay/TrackReading.h"
#include "framework/resources/IntResource.h"
#include "game/ending/EndingManager.h"
#include "game/environment/WallDestroyer.h"

#include <string>
#include <vector>

namespace Tovik::Sarvo::PlayerControlling {
class PlayerController;
}

namespace Tovik::Sarvo::Autoplay {

// The line "player: x=... y=... z=... bend=..." for a position and a bend (degrees).
std::string PositionLine(const Engine::Vector3& at, float bend);

class RunReport {
public:
    enum class Outcome { Running, LevelEnd, TrackEnd, GameOver, Drowned };

    explicit RunReport(Engine::World& world);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // After each frame.
    void Update();

    Outcome GetOutcome() const { return m_Outcome; }
    bool IsOver() const;
    int Springs() const { return m_Springs; }
    int Hits() const { return m_Hits; }
    int Passes() const { return m_Passes; }
    int Fevers() const { return m_Fevers; }
    int Walls() const { return m_Walls; }
    int BossWalls() const { return m_BossWalls; }
    int Coins() const { return m_CoinsTotal - m_CoinsAtStart - m_Reward; }
    int CoinsTotal() const { return m_CoinsTotal; }
    float Tile() const { return m_Tile; }
    int Reward() const { return m_Reward; }
    static const char* OutcomeName(Outcome outcome);
    std::string ResultLine(long frames) const;
    // Where the character was when last seen and how far its spine was bent (the sum of the
    // hinge angles, degrees; negative is back): "player: x=... y=... z=... bend=...".
    std::string PositionLine() const;
    bool SawPlayer() const { return m_Attached; }
    // The player watched is gone (destroyed by a game over, or with its scene).
    bool LostPlayer() const { return m_Attached && !m_Player; }
    int Level() const { return m_Level; }

    // Listeners (public for the event model's method binding).
    void CountHit();
    void CountPass();
    void Drowned(Engine::Collider*, PlayerControlling::PlayerController*);
    void ReachedEnd(Engine::Collider*, PlayerControlling::PlayerController*);
    void EndedLevel(PlayerControlling::PlayerController*);

private:
    void Attach();
    void Detach();
    void Decide(Outcome outcome);
    static int BurstWalls(const std::vector<Engine::Ref<Environment::WallDestroyer>>& walls);

    Engine::World& m_World;
    Engine::Ref<PlayerControlling::PlayerController> m_Player;  // the one watched; empty once it is gone
    std::vector<Engine::Ref<Environment::ZonePlayerActions>> m_Bars;
    std::vector<Engine::Ref<Environment::Zone>> m_Zones;  // water and end zones listened to
    std::vector<Engine::Ref<Environment::WallDestroyer>> m_WallDestroyers;  // the track's walls
    std::vector<Engine::Ref<Environment::WallDestroyer>> m_BossWallDestroyers;  // the ending's walls
    Engine::Ref<Ending::EndingManager> m_Ending;
    bool m_Attached = false;
    bool m_WasFever = false;
    Outcome m_Outcome = Outcome::Running;
    int m_Springs = 0, m_Hits = 0, m_Passes = 0, m_Fevers = 0, m_Walls = 0, m_BossWalls = 0;
    float m_Tile = 0;
    int m_Reward = 0;
    bool m_RewardGiven = false;
    Engine::Ref<Tovik::Framework::PrimaryResourceSystem::IntResource> m_Coins;  // the pick-ups' resource
    int m_CoinsAtStart = 0, m_CoinsTotal = 0;
    Engine::Vector3 m_Position;
    float m_Bend = 0;
    int m_Level = 0;
};

}  // namespace Tovik::Sarvo::Autoplay
