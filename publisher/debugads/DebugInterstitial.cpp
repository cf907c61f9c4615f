/*
 * Prepares a debug ad for display by raising its canvas, wiring the hide button's click to
 * CloseInterstitial, and passing the timer to both the button and the label.
 */
#include "publisher/debugads/DebugInterstitial.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

namespace Brontel::Internal::DebugAds {

void DebugInterstitial::Initialize(float timer, InterstitialDebugType interstitialDebugType) {
    if (auto* canvas = GetComponentInParent<Engine::Canvas>(true)) canvas->SetSortingOrder(DebugInterstitialSortingOrder);
    if (HideButton* hide = m_HideButton.Get()) {
        // Zero means not connected yet. A repeated Initialize then updates the timer and label
        // without adding a second handler, which would raise the close signal twice per click.
        if (m_CloseConnection == 0) {
            Engine::Ref<DebugInterstitial> self(this);
            m_CloseConnection = hide->OnHideButtonClicked.Connect([self] {
                if (DebugInterstitial* interstitial = self.Get()) interstitial->CloseInterstitial();
            });
        }
        hide->HideTimer = timer;
    }
    const char* message =
        interstitialDebugType == InterstitialDebugType::Interstitial ? InterstitialMessage : RewardedVideoMessage;
    // The text is picked at run time, so it needs fmt::runtime to get past the compile-time format
    // check. A timer of 3 ends the label with "3s".
    if (Engine::UIText* text = m_Text.Get()) text->SetText(fmt::format(fmt::runtime(message), timer));
}

}  // namespace Brontel::Internal::DebugAds
