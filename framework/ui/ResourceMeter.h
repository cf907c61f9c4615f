#pragma once
// ResourceMeter: the label of a resource that counts up while the collector's fliers of that
// resource arrive. Idle, the label follows the resource. From the start of a collection it is
// frozen; at the first arrival it counts from the collection's initial value to initial + gain
// over NormalCollectDuration (game time) while m_CollectAnimation plays stretched to that length.
// First arrivals of further collections during a count-up are queued and counted one after the
// other from the previous end, each shortened by the time it waited; those that waited the whole
// duration are added at once, together with everything queued behind them. m_EachCollectAnimation
// is restarted on each arrival when it is not playing. The numbers go through
// NumberFormat::FormatHuge.
// Collections may land out of order (a later pick-up's flier can arrive first): after a count-up the
// next one goes on from what the label shows to the larger of that and its collection's initial
// value plus its gain, so the label never counts down and ends on the resource's total, never past
// it. A label showing the resource itself counts from the collection's initial value.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UIText.h"
#include "framework/ui/ResourceCollector.h"

#include <deque>
#include <memory>

namespace Tovik::Framework::UI::ResourceCollecting {

struct CollectAnimation {
    int m_AddAmount = 0;
    float m_StartTime = 0;  // game time when it was queued
    int m_EndAmount = 0;    // the collection's initial value plus its gain
};

class ResourceMeter : public Engine::Component {
public:
    ~ResourceMeter() override;

    float NormalCollectDuration() const;
    void UpdateText(int amount);
    void UpdateTextOnChangeResource(int amount);
    void CheckToMarkCollecting(IntResource* resource);
    void CheckResourceCollectStart(IntResource* resource, int initial, int add);
    void CheckResourceEachCollect(IntResource* resource, int initial, int add);
    void SetTextAmount(float progress);
    bool IsCollecting() const { return m_IsCollecting; }

    static void RegisterFields(Engine::FieldList<ResourceMeter>& f) {
        f.Add("m_Resource", &ResourceMeter::m_Resource)
            .Add("m_Collector", &ResourceMeter::m_Collector)
            .Add("m_CollectAnimation", &ResourceMeter::m_CollectAnimation)
            .Add("m_EachCollectAnimation", &ResourceMeter::m_EachCollectAnimation)
            .Add("m_Text", &ResourceMeter::m_Text);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartCollectAnimation(int from, int to, float duration);
    void RestartCollectAnimation(float duration);
    void EndCollectAnimation();

    Engine::Ref<IntResource> m_Resource;
    Engine::Ref<ResourceCollector> m_Collector;
    Engine::Ref<Engine::TweenAnimation> m_CollectAnimation;
    Engine::Ref<Engine::TweenAnimation> m_EachCollectAnimation;
    Engine::Ref<Engine::UIText> m_Text;

    bool m_IsCollecting = false;
    Engine::TweenHandle m_TextChanging;
    int m_StartAmount = 0;
    int m_EndAmount = 0;
    int m_Shown = 0;             // the amount on the label
    bool m_ShownByCount = false;  // put there by a count-up, not by the resource
    float m_CollectAnimationTimeScale = 0;
    std::unique_ptr<std::deque<CollectAnimation>> m_WaitingAnimations;
};

}  // namespace Tovik::Framework::UI::ResourceCollecting
