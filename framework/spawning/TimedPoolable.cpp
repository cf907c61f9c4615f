/*
 * Per-frame drift and ageing of a pooled item, ending in its return to the pool.
 */
#include "framework/spawning/TimedPoolable.h"

#include "engine/core/Time.h"

namespace Tovik::Framework::Spawning {

void TimedPoolable::OnFrame() {
    const float dt = Engine::Time::Current().deltaTime;
    Engine::Transform& transform = GetTransform();
    if (m_Velocity != Engine::Vector3(0, 0, 0)) transform.SetPosition(transform.GetPosition() + m_Velocity * dt);
    m_Age += dt;
    // With a lifetime of 2 and frames of 0.5 s, the fourth frame brings the age to 2 and pools the
    // item.
    if (m_LifeTime > 0 && m_Age >= m_LifeTime) PoolSelf();
}

}  // namespace Tovik::Framework::Spawning
