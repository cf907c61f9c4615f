#pragma once
// VelocityStabler: keeps the speed of the 2D body on its own scene object within a band. Every
// physics step, a body slower than m_MinSpeed - m_SpeedTolerance is pushed along its motion and
// one faster than m_MaxSpeed + m_SpeedTolerance is held back, each by a force that would close the
// gap to the band's edge in m_StablingTime; a body at rest is left alone (it has no direction).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics2DComponents.h"

namespace Tovik::Framework::Physics2D {

class VelocityStabler : public Engine::Component {
public:
    float m_MinSpeed = 1;
    float m_MaxSpeed = 2;
    float m_SpeedTolerance = 0.2f;
    float m_StablingTime = 0.1f;

    static void RegisterFields(Engine::FieldList<VelocityStabler>& f) {
        f.Add("m_MinSpeed", &VelocityStabler::m_MinSpeed)
            .Add("m_MaxSpeed", &VelocityStabler::m_MaxSpeed)
            .Add("m_SpeedTolerance", &VelocityStabler::m_SpeedTolerance)
            .Add("m_StablingTime", &VelocityStabler::m_StablingTime);
    }

protected:
    void OnCreate() override { m_Body = GetComponent<Engine::Rigidbody2D>(); }
    void OnStep() override;

    Engine::Ref<Engine::Rigidbody2D> m_Body;
};

}  // namespace Tovik::Framework::Physics2D
