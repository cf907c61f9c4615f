/*
 * Holds the click subscription from enable to disable, and reports an animation as playing only
 * while its component, tween and playback all exist.
 */
#include "framework/pages/ButtonEvents.h"

#include "engine/core/Serialization.h"

namespace Tovik::Framework::UI::ActionsAndEvents {

void BaseButtonEvent::OnEnable() {
    m_Clicks.Start(Button(), &Engine::UIButton::OnClick, [this] { OnClicked(); });
}
void BaseButtonEvent::OnDisable() { m_Clicks.Stop(); }

bool AnimationButtonEvent::IsPlayaing() const {
    const Engine::AnimationComponent* animation = m_Animation.Get();
    return animation && animation->GetTween() && animation->GetTween().IsPlaying();
}

}  // namespace Tovik::Framework::UI::ActionsAndEvents
