/*
 * Measures the body's speed at each physics step and applies a corrective force along or against
 * its motion when the speed leaves the allowed band.
 */
#include "framework/movement/VelocityStabler.h"

namespace Tovik::Framework::Physics2D {

void VelocityStabler::OnStep() {
    Engine::Rigidbody2D* body = m_Body.Get();
    if (!body) return;
    const Engine::Vector2 velocity = body->GetVelocity();
    const float speed = velocity.Magnitude();
    if (speed == 0) return;
    const Engine::Vector2 direction = velocity / speed;
    // The tolerance only decides when to act; the force aims at m_MinSpeed itself. With the
    // default settings, mass 2 at speed 0.5 gets 2 * 0.5 / 0.1 = 10.
    if (speed < m_MinSpeed - m_SpeedTolerance)
        body->AddForce(direction * (body->GetMass() * (m_MinSpeed - speed) / m_StablingTime), Engine::ForceMode::Force);
    else if (speed > m_MaxSpeed + m_SpeedTolerance)
        body->AddForce(-direction * (body->GetMass() * (speed - m_MaxSpeed) / m_StablingTime), Engine::ForceMode::Force);
}

}  // namespace Tovik::Framework::Physics2D
