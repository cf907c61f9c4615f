#include "framework/extensions/DelayEvent.h"

#include "framework/events/CustomAction.h"

#include "engine/math/Random.h"
#include "engine/tween/TweenManager.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

BaseDelayEvent::BaseDelayEvent() : m_AfterDelay(std::make_shared<CustomEvent<>>()), OnAfterDelay(*m_AfterDelay) {}

// A pending raising may outlive the component: its event must not name it any more.
BaseDelayEvent::~BaseDelayEvent() { m_AfterDelay->SetHolder(nullptr); }

void BaseDelayEvent::StartDelay() {
    const float delay = Delay();
    // Recyclable: a delay started in steady play takes a pooled tween and allocates nothing.
    Engine::Tweens::DelayedCall(delay, [event = m_AfterDelay] { event->Invoke(); }, m_IgnoreTimeScale)
        .SetRecyclable(true);
}

void BaseDelayEvent::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, BaseDelayEvent::StartDelay))); }

float RandomDelayEvent::Delay() const { return Engine::Random::Range(m_MinDelay, m_MaxDelay); }

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
