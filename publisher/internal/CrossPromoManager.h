#pragma once
// CrossPromoManager (internal): the place of a cross-promotion service that this game is built
// without. Every operation does nothing and calls no callback; the consent questions answer true,
// CheckGdprCountry with CrossPromoNotImportedMessage logged.
// A component on the BrontelSDK object, added by the cross-promotion facade.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <functional>

namespace Brontel::Internal::CrossPromo {

inline constexpr const char* CrossPromoNotImportedMessage =
    "Cross Promo sdk is not imported, will return default value: true";

class CrossPromoManager final : public Engine::Component {
public:
    using Callback = std::function<void()>;

    void Initialize(Callback onDone) {}
    void ShowInterstitial(Callback onInterstitialClosed) {}
    void ShowGdpr(Callback onGdprClosed) {}
    bool GetGdprValue() { return true; }
    bool CheckGdprCountry();
    void RequestSquare() {}
    void ShowSquare() {}
    void ShowSquare(float x, float y) {}
    void ShowSquare(const Engine::Vector2& position) {}
    void ShowSquare(const Engine::Vector2& position, float scale) {}
    void ShowSquare(const Engine::Vector2& position, float scale, float rotation) {}
    void HideSquare() {}
};

}  // namespace Brontel::Internal::CrossPromo
