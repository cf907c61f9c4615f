#pragma once
// RunReport: watches one run of a level and sums it up in the result line the executable prints:
//     result: outcome=<running|track-end|game-over|drowned> frames=N springs=N hits=N passes=N fevers=N walls=N
//             coins=N coins-total=N
// - outcome: track-end when the character reached the end zone; drowned when it fell into water;
//   game-over when the player controller ended the run (a hit with no spring left, or a fall);
//   running while none of these happened. The first outcome stays.
// - springs: the spine's spring count at the end (or when the controller went away);
// - hits and passes: the bars' OnDamage and OnCrossLimbo (a wall met on the ground is a hit too);
//   fevers: how often fever mode began; walls: the walls that burst.
// - coins: what the level's pick-ups added to their resource during the run (its value now less
//   its value when the run was first seen, already loaded from the stored settings); coins-total:
//   the resource's value now, the persisted total. Both 0 in a level without pick-ups.
// A second line gives where the character was last seen, for comparing runs.
// Reaching the end stops the character there (standing): the track ends with the level.
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "game/autoplay/TrackReading.h"
#include "framework/resources/IntResource.h"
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
    enum class Outcome { Running, TrackEnd, GameOver, Drowned };

    explicit RunReport(Engine::World& world);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // After each frame.
    void Update();

    Outcome GetOutcome() const { return m_Outcome; }
    bool IsOver() const { return m_Outcome != Outcome::Running; }
    int Springs() const { return m_Springs; }
    int Hits() const { return m_Hits; }
    int Passes() const { return m_Passes; }
    int Fevers() const { return m_Fevers; }
    int Walls() const { return m_Walls; }
    int Coins() const { return m_CoinsTotal - m_CoinsAtStart; }
    int CoinsTotal() const { return m_CoinsTotal; }
    static const char* OutcomeName(Outcome outcome);
    std::string ResultLine(long frames) const;
    // Where the character was when last seen and how far its spine was bent (the sum of the
    // hinge angles, degrees; negative is back): "player: x=... y=... z=... bend=...".
    std::string PositionLine() const;
    bool SawPlayer() const { return m_Attached; }

    // Listeners (public for the event model's method binding).
    void CountHit();
    void CountPass();
    void Drowned(Engine::Collider*, PlayerControlling::PlayerController*);
    void ReachedEnd(Engine::Collider*, PlayerControlling::PlayerController*);

private:
    void Attach();
    void Detach();
    void Decide(Outcome outcome);

    Engine::World& m_World;
    Engine::Ref<PlayerControlling::PlayerController> m_Player;  // the one watched; empty once it is gone
    std::vector<Engine::Ref<Environment::ZonePlayerActions>> m_Bars;
    std::vector<Engine::Ref<Environment::Zone>> m_Zones;  // water and end zones listened to
    std::vector<Engine::Ref<Environment::WallDestroyer>> m_WallDestroyers;
    bool m_Attached = false;
    bool m_WasFever = false;
    bool m_EndReached = false;
    Outcome m_Outcome = Outcome::Running;
    int m_Springs = 0, m_Hits = 0, m_Passes = 0, m_Fevers = 0, m_Walls = 0;
    Engine::Ref<Tovik::Framework::PrimaryResourceSystem::IntResource> m_Coins;  // the pick-ups' resource
    int m_CoinsAtStart = 0, m_CoinsTotal = 0;
    Engine::Vector3 m_Position;
    float m_Bend = 0;
};

}  // namespace Tovik::Sarvo::Autoplay
