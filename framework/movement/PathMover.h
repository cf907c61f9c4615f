#pragma once
// PathMover: moves an object along the path of a path animation, by time or by projecting the
// velocity onto a direction.
//
// Time mode (m_ProjectDirection zero): the path's time moves forwards (backwards when
// m_MoveForward is false) by the velocity's length as a share of the path's length when
// m_UseInputSpeed, else by the time step. Projection mode: the path point is searched whose
// projection on m_ProjectDirection lies where the path's transform, moved by the velocity's part
// along that direction, would be; a target beyond either end stops at that end. The search halves
// the path until within m_PathPositionPrecision, at most MaxSearchSteps times (a path that is not
// monotonic along the direction would otherwise never end it).
// With m_SmoothMove the path's transform glides to the point (a smooth damp over m_SmoothTime, no
// faster than the velocity); otherwise the path tween is moved there without playing.
#include "framework/movement/MoveUpdater.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace Tovik::Framework::ControlledMovement {

class PathMover : public Engine::Component, public IVelocityMover {
public:
    static constexpr int MaxSearchSteps = 64;

    void MoveByVelocity(const Engine::Vector3& velocity, float deltaTime) override;

    bool m_MoveForward = true;
    Engine::Vector3 m_ProjectDirection;

    Engine::Ref<Engine::PathAnimation> m_Path;
    float m_PathPositionPrecision = 0.001f;
    bool m_UseInputSpeed = true;
    bool m_SmoothMove = true;
    float m_SmoothTime = 0.05f;
    Engine::Vector3 m_CurrentVelocity;

    static void RegisterFields(Engine::FieldList<PathMover>& f) {
        f.Add("m_Path", &PathMover::m_Path)
            .Add("m_MoveForward", &PathMover::m_MoveForward)
            .Add("m_ProjectDirection", &PathMover::m_ProjectDirection)
            .Add("m_PathPositionPrecision", &PathMover::m_PathPositionPrecision)
            .Add("m_UseInputSpeed", &PathMover::m_UseInputSpeed)
            .Add("m_SmoothMove", &PathMover::m_SmoothMove)
            .Add("m_SmoothTime", &PathMover::m_SmoothTime);
    }

private:
    // The path fraction whose point projects onto the target.
    float SearchFraction(Engine::Tween& path, const Engine::Vector3& target) const;
    void MoveTo(Engine::Tween& path, float fraction, float maxSpeed, float deltaTime);
};

}  // namespace Tovik::Framework::ControlledMovement
