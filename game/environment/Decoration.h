#pragma once
// Decoration beside and behind the track: nothing here has a body or draws from the engine's
// random sequence, so a run plays the same with it as without it.
//
// PositionFollower: before its first frame and after each frame's updates, moves its object to
//   m_Target's position plus m_Offset along the axes it follows (m_FollowX, m_FollowY, m_FollowZ),
//   keeping its own place along the others; an empty target is the main camera. The backdrop and
//   the spectators' spawn points follow the camera's depth, so they stay as far ahead as it runs;
//   the backdrop's repeating area looks through a camera of its own that follows the main one
//   without turning (the area works out where a layer was from its camera's position, which
//   holds only for a camera looking straight along z). A camera area must come after the
//   followers it relies on, as it comes after the camera brain.
// Spectator: a pooled spectator, the framework's TimedPoolable (back to its pool m_LifeTime
//   seconds after it was lent); SpectatorStagingSpawner spawns them.
// SeededWeightedSelector: a weighted index and position selector (WeightedPositionSelector) that
//   draws from a generator of its own, started from m_Seed when the selector is created, so a
//   seed gives the same choices on every run.
#include "framework/spawning/Selectors.h"
#include "framework/spawning/Spawner.h"
#include "framework/spawning/TimedPoolable.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <random>

namespace Tovik::Sarvo::Environment {

class PositionFollower final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> m_Target;  // empty: the main camera
    Engine::Vector3 m_Offset;
    bool m_FollowX = true;
    bool m_FollowY = true;
    bool m_FollowZ = true;

    static void RegisterFields(Engine::FieldList<PositionFollower>& f) {
        f.Add("m_Target", &PositionFollower::m_Target)
            .Add("m_Offset", &PositionFollower::m_Offset)
            .Add("m_FollowX", &PositionFollower::m_FollowX)
            .Add("m_FollowY", &PositionFollower::m_FollowY)
            .Add("m_FollowZ", &PositionFollower::m_FollowZ);
    }

protected:
    void OnStart() override { Follow(); }
    void OnLateFrame() override { Follow(); }

private:
    void Follow();
};

// The crowd's pooled spectators are the framework's timed poolables: each goes back to its pool
// m_LifeTime seconds after it was lent.
using Spectator = Framework::Spawning::TimedPoolable;
using SpectatorStagingSpawner = Framework::Spawning::StagingSpawner<Spectator>;

class SeededWeightedSelector final : public Framework::Spawning::WeightedPositionSelector {
public:
    uint32_t m_Seed = 1;

    static void RegisterFields(Engine::FieldList<SeededWeightedSelector>& f) {
        f.Add("m_Seed", &SeededWeightedSelector::m_Seed);
    }

protected:
    void OnCreate() override { m_Generator.seed(m_Seed); }
    float Draw(float total) override;

private:
    std::mt19937 m_Generator;
};

void RegisterDecorationTypes();

}  // namespace Tovik::Sarvo::Environment
