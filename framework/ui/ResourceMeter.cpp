/*
 * Turns the collector's events into a count-up driven by one reusable 0..1 tween. The start event
 * sets m_IsCollecting, which shuts out the resource's own changes; the first arrival then starts
 * the tween or, while it is playing, queues the collection. Each tween step goes through
 * SetTextAmount to the label, and completion clears the flag and takes the next queue entry.
 * m_Shown and m_ShownByCount carry the label's state from one count-up to the next.
 */
#include "framework/ui/ResourceMeter.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "framework/ui/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace Tovik::Framework::UI::ResourceCollecting {

ResourceMeter::~ResourceMeter() = default;

// Without a collector the default durations give 3 - 1 = 2.
float ResourceMeter::NormalCollectDuration() const {
    const ResourceCollector* collector = m_Collector.Get();
    return collector ? collector->GetMaxMeterReachDuration(m_Resource.Get())
                     : ResourceCollector::DefaultMaxCollectDuration - ResourceCollector::DefaultMinCollectDuration;
}

void ResourceMeter::OnEnable() {
    IntResource* resource = m_Resource.Get();
    if (resource) resource->OnChangeValue.AddListener(SARVO_METHOD(this, ResourceMeter::UpdateTextOnChangeResource));
    if (ResourceCollector* collector = m_Collector.Get()) {
        collector->OnStartCollecting.AddListener(SARVO_METHOD(this, ResourceMeter::CheckToMarkCollecting));
        collector->OnReachFirstFlier.AddListener(SARVO_METHOD(this, ResourceMeter::CheckResourceCollectStart));
        if (m_EachCollectAnimation.Get())
            collector->OnReachAnyFlier.AddListener(SARVO_METHOD(this, ResourceMeter::CheckResourceEachCollect));
    }
    // Calls UpdateText directly, so the label gets the current value even if m_IsCollecting is
    // still set.
    if (resource) UpdateText(resource->GetValue());
    m_ShownByCount = false;
}

void ResourceMeter::OnDisable() {
    if (IntResource* resource = m_Resource.Get())
        resource->OnChangeValue.RemoveListener(SARVO_METHOD(this, ResourceMeter::UpdateTextOnChangeResource));
    if (ResourceCollector* collector = m_Collector.Get()) {
        collector->OnStartCollecting.RemoveListener(SARVO_METHOD(this, ResourceMeter::CheckToMarkCollecting));
        collector->OnReachFirstFlier.RemoveListener(SARVO_METHOD(this, ResourceMeter::CheckResourceCollectStart));
        collector->OnReachAnyFlier.RemoveListener(SARVO_METHOD(this, ResourceMeter::CheckResourceEachCollect));
    }
}

// The counter is created with SetAutoKill(false) and its callbacks capture this, so it is ended
// here explicitly.
void ResourceMeter::OnDestroy() { m_TextChanging.Kill(); }

void ResourceMeter::UpdateText(int amount) {
    m_Shown = amount;
    if (Engine::UIText* text = m_Text.Get()) text->SetText(NumberFormat::FormatHuge(amount));
}

void ResourceMeter::UpdateTextOnChangeResource(int amount) {
    if (m_IsCollecting) return;
    UpdateText(amount);
    m_ShownByCount = false;
}

// Freezes the label before any flier lands; otherwise a resource raised by the caller at once
// would show its new total ahead of the count-up.
void ResourceMeter::CheckToMarkCollecting(IntResource* resource) {
    if (resource == m_Resource.Get()) m_IsCollecting = true;
}

void ResourceMeter::SetTextAmount(float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    const float value = static_cast<float>(m_StartAmount) + static_cast<float>(m_EndAmount - m_StartAmount) * t;
    // Rounds up: from 100 to 125 at progress 0.5 the value is 112.5 and the label shows 113.
    UpdateText(static_cast<int>(std::ceil(value)));
    m_ShownByCount = true;
}

void ResourceMeter::CheckResourceCollectStart(IntResource* resource, int initial, int add) {
    if (resource != m_Resource.Get()) return;
    Engine::Tween* counter = m_TextChanging.Get();
    if (!counter) {
        // Kept after it completes: every later collection restarts it.
        m_TextChanging = Engine::Tweens::Float(0.0f, 1.0f, NormalCollectDuration(), [this](float p) { SetTextAmount(p); })
                             .SetEase(Engine::Ease::Linear)
                             .SetAutoKill(false)
                             .SetLink(Engine::Ref<ResourceMeter>(this));
    } else if (counter->IsPlaying()) {
        // The queue is allocated only when a first arrival meets a playing counter.
        if (!m_WaitingAnimations) m_WaitingAnimations = std::make_unique<std::deque<CollectAnimation>>();
        m_WaitingAnimations->push_back(CollectAnimation{add, Engine::Time::Elapsed(), initial + add});
        return;
    }
    // A label that shows the resource counts from the collection's initial value (a total set
    // before its collection started comes down to it); one that a count-up left goes on from there.
    StartCollectAnimation(m_ShownByCount ? m_Shown : initial, initial + add, NormalCollectDuration());
}

void ResourceMeter::StartCollectAnimation(int from, int to, float duration) {
    m_IsCollecting = true;
    m_StartAmount = from;
    // With 125 on the label and a collection ending at 110, the end stays 125 and the label holds
    // still.
    m_EndAmount = std::max(from, to);
    if (Engine::Tween* counter = m_TextChanging.Get()) {
        counter->OnComplete([this] { EndCollectAnimation(); });
        counter->Restart();
    }
    RestartCollectAnimation(duration);
}

void ResourceMeter::RestartCollectAnimation(float duration) {
    Engine::TweenAnimation* animation = m_CollectAnimation.Get();
    Engine::Tween* tween = animation ? animation->GetTweenObject() : nullptr;
    if (!tween || duration <= 0) return;
    // Zero means the tween's own scale has not been read yet. It is kept from the first read,
    // since reading it again after the line below would compound the factors.
    if (m_CollectAnimationTimeScale == 0) m_CollectAnimationTimeScale = tween->GetTimeScale();
    // An animation of length 1 stretched over 2 gets half its own time scale; the check above
    // keeps a zero duration out of this division.
    tween->SetTimeScale(m_CollectAnimationTimeScale * (animation->GetDuration() / duration));
    tween->Restart();
}

void ResourceMeter::CheckResourceEachCollect(IntResource* resource, int, int) {
    if (resource != m_Resource.Get()) return;
    Engine::TweenAnimation* animation = m_EachCollectAnimation.Get();
    Engine::Tween* tween = animation ? animation->GetTweenObject() : nullptr;
    if (tween && !tween->IsPlaying()) tween->Restart();
}

void ResourceMeter::EndCollectAnimation() {
    if (!m_IsCollecting) return;
    m_IsCollecting = false;
    if (!m_WaitingAnimations || m_WaitingAnimations->empty()) return;
    // Copied because pop_front destroys the queue's element.
    const CollectAnimation next = m_WaitingAnimations->front();
    m_WaitingAnimations->pop_front();
    // With a duration of 2, an entry queued at 10 and reached at 11.5 has 0.5 left; from 12 on
    // nothing is left.
    const float remaining = NormalCollectDuration() - (Engine::Time::Elapsed() - next.m_StartTime);
    if (remaining > 0) {
        StartCollectAnimation(m_Shown, next.m_EndAmount, remaining);
        return;
    }
    // Everything overdue is shown at once.
    m_EndAmount = std::max(m_EndAmount, next.m_EndAmount);
    // The entries hold end totals, not gains, so the largest is taken instead of a sum: 150, 140
    // and 170 give 170.
    for (const CollectAnimation& waiting : *m_WaitingAnimations) m_EndAmount = std::max(m_EndAmount, waiting.m_EndAmount);
    m_WaitingAnimations->clear();
    m_StartAmount = m_EndAmount;
    UpdateText(m_EndAmount);
    // UpdateText leaves this flag alone; setting it makes the next collection go on from this
    // total.
    m_ShownByCount = true;
}

}  // namespace Tovik::Framework::UI::ResourceCollecting
