/*
 * Turns a velocity into a place on a path, expressed as a fraction from 0 at the start to 1 at the
 * end. MoveByVelocity picks the fraction, either by projection through SearchFraction or from the
 * tween's elapsed time. Both ways end in MoveTo, which alone moves anything.
 */
#include "framework/movement/PathMover.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Tovik::Framework::ControlledMovement {

void PathMover::MoveByVelocity(const Engine::Vector3& velocity, float deltaTime) {
    Engine::PathAnimation* animation = m_Path.Get();
    Engine::Tween* path = animation ? animation->GetTweenObject() : nullptr;
    if (!path) return;
    const float duration = path->Duration(true);
    // A direction this short counts as zero and selects the time mode.
    if (m_ProjectDirection.Magnitude() > 1e-5f) {
        const Engine::Vector3 along = Engine::Vector3::Project(velocity, m_ProjectDirection);
        const Engine::Vector3 target =
            Engine::Vector3::Project(animation->GetTransform().GetPosition() + along * deltaTime, m_ProjectDirection);
        MoveTo(*path, SearchFraction(*path, target), velocity.Magnitude(), deltaTime);
        return;
    }
    // Guards the division by duration below; the projection mode above does not need it.
    if (duration <= 0) return;
    const float length = path->PathLength();
    // Converts distance to path time: speed 2 for 0.5 s on a path of length 10 lasting 4 s gives 1
    // / 10 * 4 = 0.4 s. A path without length takes no step, which avoids dividing by 0.
    const float step = m_UseInputSpeed ? (length > 0 ? velocity.Magnitude() * deltaTime / length * duration : 0.0f)
                                       : deltaTime;
    const float time = path->Elapsed(true) + (m_MoveForward ? step : -step);
    MoveTo(*path, time / duration, velocity.Magnitude(), deltaTime);
}

float PathMover::SearchFraction(Engine::Tween& path, const Engine::Vector3& target) const {
    // The comparisons with it are strict, so at a precision of 0 none succeeds and the halving
    // runs for all its steps.
    const float precision = std::abs(m_PathPositionPrecision);
    // How far the projection of the point at f lies past the target, along the direction.
    auto distance = [&](float f) {
        const Engine::Vector3 offset = Engine::Vector3::Project(path.PathGetPoint(f), m_ProjectDirection) - target;
        const float length = offset.Magnitude();
        return Engine::Vector3::Dot(offset, m_ProjectDirection) >= 0 ? length : -length;
    };
    const float atStart = distance(0);
    if (std::abs(atStart) < precision) return 0;
    const float atEnd = distance(1);
    if (std::abs(atEnd) < precision) return 1;
    // Both ends lie on the same side of the target, so the nearer one is taken: distances of 2 and
    // 5 give 0, distances of -5 and -2 give 1.
    if ((atStart >= 0) == (atEnd >= 0)) return std::abs(atStart) < std::abs(atEnd) ? 0.0f : 1.0f;
    float low = 0, high = 1, mid = 0.5f;
    for (int i = 0; i < MaxSearchSteps; ++i) {
        mid = (low + high) * 0.5f;
        const float d = distance(mid);
        if (std::abs(d) < precision) break;
        if (d >= 0) high = mid;
        else low = mid;
    }
    return mid;
}

void PathMover::MoveTo(Engine::Tween& path, float fraction, float maxSpeed, float deltaTime) {
    if (m_SmoothMove) {
        Engine::Transform& moved = m_Path->GetTransform();
        // m_CurrentVelocity carries the damping's state from one call to the next, so it has to
        // outlive the call.
        moved.SetPosition(Engine::Vector3::SmoothDamp(moved.GetPosition(), path.PathGetPoint(fraction), m_CurrentVelocity,
                                                      m_SmoothTime, maxSpeed, deltaTime));
    } else {
        path.Goto(fraction * path.Duration(true), false);
    }
}

}  // namespace Tovik::Framework::ControlledMovement
