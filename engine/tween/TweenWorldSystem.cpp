/*
 * Ties a tween manager's updates and its place behind the Tweens facade to this object's lifetime.
 */
#include "engine/tween/TweenWorldSystem.h"

namespace Engine {

TweenWorldSystem::TweenWorldSystem(World& world) : m_World(world) {
    m_World.AddSystem(*this, Order);
    Tweens::SetManager(&m_Manager);
}

TweenWorldSystem::~TweenWorldSystem() {
    m_World.RemoveSystem(*this);
    // Leaves a manager installed since then in place.
    if (&Tweens::Manager() == &m_Manager) Tweens::SetManager(nullptr);
}

void TweenWorldSystem::OnFrame() {
    const Clock& clock = m_World.GetClock();
    m_Manager.Update(clock.deltaTime, clock.unscaledDeltaTime);
}

}  // namespace Engine
