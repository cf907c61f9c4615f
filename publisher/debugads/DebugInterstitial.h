#pragma once
// DebugInterstitial: the full-screen stand-in for an ad (the template DebugInterstitialTemplate),
// for trying the ad paths without an ad network.
//
// Initialize(timer, type): the canvas draws above the game (sorting order 10); the hide button
// closes it and becomes clickable after `timer` seconds; the label tells what it stands for
// (InterstitialMessage or RewardedVideoMessage with the timer). CloseInterstitial raises
// OnInterstitialClosed(true); MarkInterstitialAsFail raises it with false (for a control of the
// template).
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIText.h"
#include "publisher/debugads/HideButton.h"

namespace Brontel::Internal::DebugAds {

inline constexpr const char* DebugInterstitialTemplate = "Debug/DebugInterstitial";
// {0}: the hide timer, seconds.
inline constexpr const char* InterstitialMessage =
    "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : {0}s";
inline constexpr const char* RewardedVideoMessage =
    "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : {0}s";
inline constexpr int DebugInterstitialSortingOrder = 10;

enum class InterstitialDebugType { Interstitial = 0, RewardedVideo = 1 };

class DebugInterstitial final : public Engine::Component {
public:
    Engine::Signal<bool> OnInterstitialClosed;

    void Initialize(float timer, InterstitialDebugType interstitialDebugType);
    void CloseInterstitial() { OnInterstitialClosed.Raise(true); }
    void MarkInterstitialAsFail() { OnInterstitialClosed.Raise(false); }

    HideButton* GetHideButton() const { return m_HideButton.Get(); }
    Engine::UIText* Text() const { return m_Text.Get(); }

    static void RegisterFields(Engine::FieldList<DebugInterstitial>& f) {
        f.Add("m_HideButton", &DebugInterstitial::m_HideButton).Add("m_Text", &DebugInterstitial::m_Text);
    }

private:
    Engine::Ref<HideButton> m_HideButton;
    Engine::Ref<Engine::UIText> m_Text;
    uint64_t m_CloseConnection = 0;
};

}  // namespace Brontel::Internal::DebugAds
