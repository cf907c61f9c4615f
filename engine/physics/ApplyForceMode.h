#pragma once
// Private to engine/physics: the one reading of ForceMode that both worlds apply. Force and
// Acceleration push over the step, Impulse and VelocityChange kick at once; Acceleration and
// VelocityChange are per unit of mass (or inertia), and perMass turns them into a force or an
// impulse. A torque's VelocityChange passes `change` to set the rate itself, since going through
// the inertia and back would round it.
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

template <class Amount, class Push, class Kick, class PerMass, class Change>
void ApplyForceMode(ForceMode mode, const Amount& amount, Push&& push, Kick&& kick, PerMass&& perMass,
                    Change&& change) {
    switch (mode) {
        case ForceMode::Force: push(amount); break;
        case ForceMode::Acceleration: push(perMass(amount)); break;
        case ForceMode::Impulse: kick(amount); break;
        case ForceMode::VelocityChange: change(amount); break;
    }
}

template <class Amount, class Push, class Kick, class PerMass>
void ApplyForceMode(ForceMode mode, const Amount& amount, Push&& push, Kick&& kick, PerMass&& perMass) {
    ApplyForceMode(mode, amount, push, kick, perMass, [&](const Amount& a) { kick(perMass(a)); });
}

}  // namespace Engine
