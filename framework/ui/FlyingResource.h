#pragma once
// FlyingResource: one icon of a collection. StartMovement hides it at zero scale and starts it
// after a random delay of up to m_MaxStartDelay: it appears and grows to full size over
// m_ScaleDuration, then flies over m_MoveDuration to where the target was when the flight began
// (the target is not followed), destroys its scene object and calls back. Both tweens run on real
// time, so a paused game (time scale 0) does not hold the icons up, and are recyclable, so a warm
// tween pool makes them without allocating.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace Tovik::Framework::UI::ResourceCollecting {

class FlyingResource : public Engine::Component {
public:
    using ReachCallback = std::function<void()>;

    void StartMovement(Engine::Transform* target, ReachCallback onReachMeter);
    void StartMovingToTarget(Engine::Transform* target, float startDelay, ReachCallback onReachMeter);

    float GetScaleDuration() const { return m_ScaleDuration; }
    float GetMoveDuration() const { return m_MoveDuration; }
    float GetMaxStartDelay() const { return m_MaxStartDelay; }
    void SetMaxStartDelay(float seconds) { m_MaxStartDelay = seconds; }

    static void RegisterFields(Engine::FieldList<FlyingResource>& f) {
        f.Add("m_ScaleDuration", &FlyingResource::m_ScaleDuration)
            .Add("m_ScaleEase", &FlyingResource::m_ScaleEase)
            .Add("m_MoveDuration", &FlyingResource::m_MoveDuration)
            .Add("m_MoveEase", &FlyingResource::m_MoveEase)
            .Add("m_MaxStartDelay", &FlyingResource::m_MaxStartDelay);
    }

private:
    void BeginFlight();
    void Arrive();

    float m_ScaleDuration = 0.5f;
    Engine::Ease m_ScaleEase = Engine::Ease::Linear;
    float m_MoveDuration = 1;
    Engine::Ease m_MoveEase = Engine::Ease::Linear;
    float m_MaxStartDelay = 2;
    ReachCallback m_OnReachMeter;
    Engine::Ref<Engine::Transform> m_Target;
    Engine::Vector3 m_From, m_To;
};

}  // namespace Tovik::Framework::UI::ResourceCollecting
