#pragma once
// HideButton: the close button of the debug interstitial, clickable only once HideTimer seconds
// have passed. When created it finds its button (on its own object) and its fill image (HideImage,
// else the first image below it), sets the fill to 0 and raises OnHideButtonClicked on a click.
// Every frame the button is clickable exactly when the elapsed time has reached HideTimer; while
// it has not, the frame time is added and the fill shows elapsed / HideTimer.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"

namespace Brontel::Internal::DebugAds {

class HideButton final : public Engine::Component {
public:
    float HideTimer = 0;
    Engine::Signal<> OnHideButtonClicked;

    float Elapsed() const { return m_Elapsed; }
    Engine::UIImage* HideImage() const { return m_HideImage.Get(); }
    Engine::UIButton* Button() const { return m_Button.Get(); }

    static void RegisterFields(Engine::FieldList<HideButton>& f) {
        f.Add("HideTimer", &HideButton::HideTimer).Add("HideImage", &HideButton::m_HideImage);
    }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float m_Elapsed = 0;
    Engine::Ref<Engine::UIImage> m_HideImage;
    Engine::Ref<Engine::UIButton> m_Button;
};

}  // namespace Brontel::Internal::DebugAds
