/*
 * Computes how fast a chaser should move along one fixed direction to follow a target, and
 * predicts where targets will be. GetVelocity asks the chasee for its position now and after
 * deltaTime, derives its speed from the two, and blends between a near and a far speed by
 * distance. The chase infos answer from a physics body or a path tween, and from their own
 * transform when that source is absent.
 */
#include "framework/movement/Chasing.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace Tovik::Framework::ControlledMovement {

namespace {

float SignOf(float value) { return value >= 0 ? 1.0f : -1.0f; }

}  // namespace

float StraightRangeDistanceChasingVelocity::EaseAt(float t) const {
    if (!m_SpeedEaseKeyFrames.empty() && t >= m_SpeedEaseKeyFrames.front().time && t <= m_SpeedEaseKeyFrames.back().time)
        return m_SpeedPerDistanceEase.Evaluate(t);
    const Engine::Keyframe last = m_SpeedEaseKeyFrames.empty() ? Engine::Keyframe() : m_SpeedEaseKeyFrames.back();
    // Past the last key the ease goes on as a straight line: with a last key at time 1 and value 1
    // and a ratio of 0.5, t = 3 gives 2.
    return last.value + (t - last.time) * m_OutOfFrameSpeedPerDistanceRatio;
}

Engine::Vector3 StraightRangeDistanceChasingVelocity::GetVelocity(float deltaTime) {
    IChaseInfo* chaser = Chaser();
    IChaseInfo* chasee = Chasee();
    const Engine::Vector3 direction = m_Direction.Normalized();
    if (!chaser || !chasee || direction.SqrMagnitude() == 0) return Engine::Vector3();
    // The signed length of u's projection on the direction.
    auto along = [&direction](const Engine::Vector3& u) { return Engine::Vector3::Dot(u, direction); };

    const Engine::Vector3 chaseeNow = chasee->GetPosition(0);
    const Engine::Vector3 chaseeLater = chasee->GetPosition(deltaTime);
    // Divides by deltaTime, so callers must pass a value other than zero.
    const float chaseeSpeed = along((chaseeLater - chaseeNow) / deltaTime);
    const float gap = along(chaseeNow - chaser->GetPosition(0));
    const float s = SignOf(gap);

    const float farSpeed = std::abs(m_MaxDistanceSpeed) * s;
    // If the far speed cannot outrun the chasee, its speed is taken instead so the gap can be
    // held: with a positive gap, a far speed of 5 and a chasee at 8, the difference is -3 and the
    // top speed becomes 8.
    const float topSpeed = SignOf(farSpeed - chaseeSpeed) == s ? farSpeed : chaseeSpeed;
    const float near = std::abs(m_MinSpeedDistance);
    const float nearSpeed = std::abs(m_MinSpeed) * s;
    float speed = nearSpeed;
    if (std::abs(gap) > near) {
        // With near 2, maximum 10 and a gap of 6, t is 0.5. Beyond the maximum t exceeds 1, and
        // the unclamped blend lets the speed pass topSpeed.
        const float t = (std::abs(gap) - near) / (std::abs(m_MaxDistance) - near);
        speed = Engine::Mathf::LerpUnclamped(nearSpeed, topSpeed, EaseAt(t));
    }
    return direction * speed;
}

Engine::Vector3 Rigidbody2DChaseInfo::GetPosition(float elapsedTime) {
    const Engine::Rigidbody2D* body = m_Rigidbody.Get();
    const Engine::Vector3 own = GetTransform().GetPosition();
    if (!body) return own;
    // Assumes constant velocity over elapsedTime; z comes from the transform because the body is
    // two-dimensional.
    const Engine::Vector2 ahead = body->GetPosition() + body->GetVelocity() * elapsedTime;
    return Engine::Vector3(ahead.x, ahead.y, own.z);
}

Engine::Vector3 PathChaseInfo::GetPosition(float elapsedTime) {
    Engine::PathAnimation* path = m_Path.Get();
    Engine::Tween* pathTween = path ? path->GetTweenObject() : nullptr;
    if (!pathTween) return GetTransform().GetPosition();
    Engine::Tween* ease = m_EaseCalculator.Get();
    if (!ease) {
        // This paused helper runs from 0 to 1 in one second, so going to a time yields the eased
        // path fraction through the callback.
        ease = &Engine::Tweens::Float(0.0f, 1.0f, 1.0f, [this](float step) { m_PathPercentage = step; });
        ease->Pause();
        ease->CopySettings(*pathTween);
        // These calls must follow CopySettings, or the path tween's own values would replace them.
        ease->SetAutoKill(false).SetDelay(0).SetLoops(1).SetRelative(false).SetSpeedBased(false);
        ease->SetId(Engine::TweenId()).SetTarget(nullptr);
        m_EaseCalculator = ease->Handle();
    }
    const float whole = pathTween->Duration(true);
    // With 3 seconds elapsed, 1 ahead and 8 in all, the helper goes to 0.5. This has to precede
    // PathGetPoint, which reads the fraction the callback stores.
    ease->Goto(whole > 0 ? (pathTween->Elapsed(true) + elapsedTime) / whole : 0.0f, false);
    return pathTween->PathGetPoint(m_PathPercentage);
}

}  // namespace Tovik::Framework::ControlledMovement
