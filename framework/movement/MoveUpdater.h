#pragma once
// Composable movement: a move updater asks a velocity calculator for a velocity at its update rate
// and hands it to a velocity mover.
//
// MoveUpdater::UpdateMove(dt) does nothing unless both parts are set and dt is a number other than
// 0. FixedRateMoveUpdater runs every physics step (the step time), FrameRateMoveUpdater every frame
// and LateMoveUpdater after all frame updates (the frame time). IsActivated is whether the
// component is enabled; Activate enables or disables it. A part referring to an object that is not
// one (possible only when set in code: scene files refuse it) throws InvalidCastException.
#include "framework/events/InterfaceRef.h"
#include "framework/timers/IActivatable.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
}

namespace Tovik::Framework::ControlledMovement {

class IVelocityCalculator {
public:
    virtual ~IVelocityCalculator() = default;
    virtual Engine::Vector3 GetVelocity(float deltaTime) = 0;
};

class IVelocityMover {
public:
    virtual ~IVelocityMover() = default;
    virtual void MoveByVelocity(const Engine::Vector3& velocity, float deltaTime) = 0;
};

// Where a chased or chasing thing is, now or `elapsedTime` seconds ahead.
class IChaseInfo {
public:
    virtual ~IChaseInfo() = default;
    virtual Engine::Transform& Transform() const = 0;
    virtual Engine::Vector3 GetPosition(float elapsedTime) = 0;
};

class MoveUpdater : public Engine::Component, public IActivatable {
public:
    bool IsActivated() const override { return IsEnabled(); }
    void Activate(bool isActivated) override { SetEnabled(isActivated); }
    void UpdateMove(float deltaTime);

    GenericEventSystem::InterfaceRef<IVelocityCalculator> m_VelocityCalculator;
    GenericEventSystem::InterfaceRef<IVelocityMover> m_VelocityMover;

    static void RegisterFields(Engine::FieldList<MoveUpdater>& f) {
        f.Add("m_VelocityCalculator", &MoveUpdater::m_VelocityCalculator)
            .Add("m_VelocityMover", &MoveUpdater::m_VelocityMover);
    }

protected:
    MoveUpdater() = default;  // a rate is chosen by the subclass: scene files name one of those
};

class FixedRateMoveUpdater : public MoveUpdater {
protected:
    void OnStep() override;
};

class FrameRateMoveUpdater : public MoveUpdater {
protected:
    void OnFrame() override;
};

class LateMoveUpdater : public MoveUpdater {
protected:
    void OnLateFrame() override;
};

}  // namespace Tovik::Framework::ControlledMovement
