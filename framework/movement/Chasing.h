#pragma once
// Chasing: a chaser follows a chasee along one direction, faster the farther behind it is.
//
// ChasingVelocityCalculator: m_Chaser and m_Chasee are chase information (IChaseInfo); unset
//   reads as none, and GetVelocity is then zero.
// RangeDistanceChasingVelocity: speeds and distances of the chase (their signs are ignored).
// StraightRangeDistanceChasingVelocity::GetVelocity(dt), all along m_Direction (a zero direction
//   gives zero): the gap is how far the chasee is ahead of the chaser, s its sign (+ for 0). At or
//   inside m_MinSpeedDistance the speed is m_MinSpeed towards the chasee. Farther out t is where
//   the gap lies between the near and far distances (0..1 between them, more beyond), e the ease
//   curve at t within its keys' times and, outside them, the last key's value plus
//   m_OutOfFrameSpeedPerDistanceRatio per unit of t past the last key; the speed is the unclamped
//   blend by e from m_MinSpeed to the top speed, which is m_MaxDistanceSpeed towards the chasee
//   unless the chasee already moves faster than that that way: then the chasee's own speed.
//
// Rigidbody2DChaseInfo: a 2D body's position ahead by its velocity, at its transform's z.
// PathChaseInfo: where a path animation will be t seconds later, eased as the path is: a paused
//   float tween from 0 to 1 over 1 s with the path tween's ease, moved to the share of the path's
//   whole time that t ahead reaches, gives the share of the path.
#include "framework/events/InterfaceRef.h"
#include "framework/movement/MoveUpdater.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Physics2DComponents.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"

#include <vector>

namespace Tovik::Framework::ControlledMovement {

class ChasingVelocityCalculator : public Engine::Component, public IVelocityCalculator {
public:
    // None when unset; InvalidCastException when set in code to something that is not chase information.
    IChaseInfo* Chaser() const { return m_Chaser.GetChecked(); }
    IChaseInfo* Chasee() const { return m_Chasee.GetChecked(); }

    GenericEventSystem::InterfaceRef<IChaseInfo> m_Chaser;
    GenericEventSystem::InterfaceRef<IChaseInfo> m_Chasee;

    static void RegisterFields(Engine::FieldList<ChasingVelocityCalculator>& f) {
        f.Add("m_Chaser", &ChasingVelocityCalculator::m_Chaser).Add("m_Chasee", &ChasingVelocityCalculator::m_Chasee);
    }
};

class RangeDistanceChasingVelocity : public ChasingVelocityCalculator {
public:
    float m_MinSpeed = 1;
    float m_MaxDistanceSpeed = 3;
    float m_MinSpeedDistance = 2;
    float m_MaxDistance = 5;
    Engine::AnimationCurve m_SpeedPerDistanceEase = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    static void RegisterFields(Engine::FieldList<RangeDistanceChasingVelocity>& f) {
        f.Add("m_MinSpeed", &RangeDistanceChasingVelocity::m_MinSpeed)
            .Add("m_MaxDistanceSpeed", &RangeDistanceChasingVelocity::m_MaxDistanceSpeed)
            .Add("m_MinSpeedDistance", &RangeDistanceChasingVelocity::m_MinSpeedDistance)
            .Add("m_MaxDistance", &RangeDistanceChasingVelocity::m_MaxDistance)
            .Add("m_SpeedPerDistanceEase", &RangeDistanceChasingVelocity::m_SpeedPerDistanceEase);
    }
};

class StraightRangeDistanceChasingVelocity : public RangeDistanceChasingVelocity {
public:
    Engine::Vector3 GetVelocity(float deltaTime) override;

    Engine::Vector3 m_Direction = Engine::Vector3(1, 0, 0);
    float m_OutOfFrameSpeedPerDistanceRatio = 1;

    static void RegisterFields(Engine::FieldList<StraightRangeDistanceChasingVelocity>& f) {
        f.Add("m_Direction", &StraightRangeDistanceChasingVelocity::m_Direction)
            .Add("m_OutOfFrameSpeedPerDistanceRatio", &StraightRangeDistanceChasingVelocity::m_OutOfFrameSpeedPerDistanceRatio);
    }

protected:
    void OnCreate() override { m_SpeedEaseKeyFrames = m_SpeedPerDistanceEase.Keys(); }

    std::vector<Engine::Keyframe> m_SpeedEaseKeyFrames;

private:
    float EaseAt(float t) const;
};

class Rigidbody2DChaseInfo : public Engine::Component, public IChaseInfo {
public:
    Engine::Transform& Transform() const override { return GetTransform(); }
    // Without a body: where its transform is.
    Engine::Vector3 GetPosition(float elapsedTime) override;

    Engine::Ref<Engine::Rigidbody2D> m_Rigidbody;

    static void RegisterFields(Engine::FieldList<Rigidbody2DChaseInfo>& f) {
        f.Add("m_Rigidbody", &Rigidbody2DChaseInfo::m_Rigidbody);
    }
};

class PathChaseInfo : public Engine::Component, public IChaseInfo {
public:
    Engine::Transform& Transform() const override { return GetTransform(); }
    // Without a path or its tween: where its transform is.
    Engine::Vector3 GetPosition(float elapsedTime) override;
    float PathPercentage() const { return m_PathPercentage; }

    Engine::Ref<Engine::PathAnimation> m_Path;

    static void RegisterFields(Engine::FieldList<PathChaseInfo>& f) { f.Add("m_Path", &PathChaseInfo::m_Path); }

protected:
    void OnDestroy() override { m_EaseCalculator.Kill(); }

    Engine::TweenHandle m_EaseCalculator;
    float m_PathPercentage = 0;
};

}  // namespace Tovik::Framework::ControlledMovement
