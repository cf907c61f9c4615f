/*
 * Places followers relative to a target or the main camera, and gives the seeded selector its
 * random draws. The two share no state; the registration function at the end makes both known to
 * the type registry.
 */
#include "game/environment/Decoration.h"

#include "framework/spawning/SpawningTypes.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace Tovik::Sarvo::Environment {

void PositionFollower::Follow() {
    const Engine::Transform* target = m_Target.Get();
    if (!target) {
        // Looked up on each call, so a change of main camera is picked up at the next Follow.
        const Engine::Camera* camera = Engine::Camera::MainOf(GetWorld());
        if (!camera) return;
        target = &camera->GetTransform();
    }
    Engine::Transform& t = GetTransform();
    const Engine::Vector3 to = target->GetPosition() + m_Offset;
    Engine::Vector3 at = t.GetPosition();
    if (m_FollowX) at.x = to.x;
    if (m_FollowY) at.y = to.y;
    if (m_FollowZ) at.z = to.z;
    t.SetPosition(at);
}

// As the engine maps its generator's output: [0, 1] over 2^32 - 1, both ends reachable.
float SeededWeightedSelector::Draw(float total) {
    // Divided in double because a float cannot hold every 32-bit output. An output of 1073741824
    // with a total of 8 gives about 2.
    const double unit = static_cast<double>(m_Generator()) / 4294967295.0;
    return Engine::Mathf::Clamp(static_cast<float>(unit * total), 0.0f, total);
}

void RegisterDecorationTypes() {
    using Engine::TypeRegistry;
    Framework::Spawning::RegisterSpawningTypes();
    const std::string ns = "Tovik.Sarvo.Environment.";
    TypeRegistry::Register<PositionFollower, Engine::Component>(ns + "PositionFollower");
    TypeRegistry::Register<SeededWeightedSelector, Framework::Spawning::WeightedPositionSelector>(
        ns + "SeededWeightedSelector");
}

}  // namespace Tovik::Sarvo::Environment
