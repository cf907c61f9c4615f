/*
 * Runs a countdown that unlocks a button. OnCreate resolves the image and the button once and
 * forwards clicks as a signal; OnFrame then adds up frame time until HideTimer is reached, after
 * which the fill is no longer written.
 */
#include "publisher/debugads/HideButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Brontel::Internal::DebugAds {

void HideButton::OnCreate() {
    if (!m_HideImage) {
        // The button's own image is its face, not the fill.
        std::vector<Engine::UIImage*> images;
        for (const auto& child : GetSceneObject().Children()) {
            child->GetComponentsInChildren(images, true);
            // Stops at the first direct child whose subtree holds an image, so the order of the
            // children decides which one becomes the fill.
            if (!images.empty()) break;
        }
        if (!images.empty()) m_HideImage = images.front();
    }
    m_Button = GetComponent<Engine::UIButton>();
    if (Engine::UIImage* fill = m_HideImage.Get()) fill->SetFillAmount(0);
    if (Engine::UIButton* button = m_Button.Get()) {
        Engine::Ref<HideButton> self(this);
        button->OnClick.Connect([self] {
            if (HideButton* hide = self.Get()) hide->OnHideButtonClicked.Raise();
        });
    }
}

void HideButton::OnFrame() {
    // Tested before this frame's time is added, so the unlock comes one frame after the sum gets
    // there: with HideTimer 3 and frames of 0.5 s, the sixth frame brings the sum to 3.0 and the
    // seventh enables the button. A HideTimer of 0 returns early and never reaches the division.
    const bool reached = m_Elapsed >= HideTimer;
    if (Engine::UIButton* button = m_Button.Get()) button->SetInteractable(reached);
    if (reached) return;
    m_Elapsed += Engine::Time::DeltaTime();
    if (Engine::UIImage* fill = m_HideImage.Get()) fill->SetFillAmount(m_Elapsed / HideTimer);
}

}  // namespace Brontel::Internal::DebugAds
