/*
 * Flies one icon from its spawn point to a target with two delayed tweens that share the start
 * delay. The first shows the object and grows it; the second begins when the growth ends, reads
 * both ends of the path, moves the icon and finishes by destroying it and reporting the arrival.
 */
#include "framework/ui/FlyingResource.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <utility>

namespace Tovik::Framework::UI::ResourceCollecting {

void FlyingResource::StartMovement(Engine::Transform* target, ReachCallback onReachMeter) {
    GetSceneObject().SetActive(false);
    GetTransform().SetLocalScale(Engine::Vector3(0, 0, 0));
    StartMovingToTarget(target, Engine::Random::Range(0.0f, m_MaxStartDelay), std::move(onReachMeter));
}

// With the default durations and a startDelay of 1.2, growth runs from 1.2 to 1.7 s and the flight
// from 1.7 to 2.7 s.
void FlyingResource::StartMovingToTarget(Engine::Transform* target, float startDelay, ReachCallback onReachMeter) {
    m_Target = Engine::Ref<Engine::Transform>(target);
    m_OnReachMeter = std::move(onReachMeter);
    const Engine::Ref<FlyingResource> self(this);
    Engine::TransformTweens::Scale(GetTransform(), Engine::Vector3(1, 1, 1), m_ScaleDuration)
        .SetEase(m_ScaleEase)
        .SetDelay(startDelay)
        .SetIgnoreTimeScale()
        .SetRecyclable()
        .OnStart([this] { GetSceneObject().SetActive(true); });
    // The flight reads both ends when it starts, after the grow-in: the target is where it is then.
    Engine::Tweens::Float(0.0f, 1.0f, m_MoveDuration, [this](float t) { GetTransform().SetPosition(m_From + (m_To - m_From) * t); })
        .SetEase(m_MoveEase)
        .SetDelay(startDelay + m_ScaleDuration)
        .SetIgnoreTimeScale()
        .SetRecyclable()
        .SetLink(self)
        .OnStart([this] { BeginFlight(); })
        .OnComplete([this] { Arrive(); });
}

void FlyingResource::BeginFlight() {
    m_From = GetTransform().GetPosition();
    Engine::Transform* target = m_Target.Get();
    // Without a target the icon stays in place for the move time but still arrives, so its
    // callback is not lost.
    m_To = target ? target->GetPosition() : m_From;
}

void FlyingResource::Arrive() {
    // Taken into a local first, so that the call does not depend on this component after its
    // object is destroyed.
    ReachCallback reached = std::move(m_OnReachMeter);
    m_OnReachMeter = nullptr;
    Engine::Object::Destroy(&GetSceneObject());
    if (reached) reached();
}

}  // namespace Tovik::Framework::UI::ResourceCollecting
