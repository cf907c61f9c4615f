#pragma once
// CrossPromoManager (facade): the game's way to the cross-promotion service. When enabled it adds
// the internal CrossPromoManager to its own scene object (once) and publishes it in
// BrontelInternal; every operation passes to it (and does nothing before that). ShowSquare() with
// no placement shows the square, then asks for the next one.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "publisher/internal/CrossPromoManager.h"

namespace Brontel::HalcyoSDK {

class CrossPromoManager final : public Engine::Component {
public:
    using Callback = Internal::CrossPromo::CrossPromoManager::Callback;

    Engine::Vector2 DefaultSquarePosition = Engine::Vector2(400, 600);

    void Initialize(Callback onDone);
    void ShowInterstitial(Callback onInterstitialClosed);
    void ShowGdpr(Callback onGdprClosed);
    bool GetGdprValue();
    bool CheckGdprCountry();
    void RequestSquare();
    void ShowSquare();
    void ShowSquare(float x, float y);
    void ShowSquare(const Engine::Vector2& position);
    void ShowSquare(const Engine::Vector2& position, float scale);
    void ShowSquare(const Engine::Vector2& position, float scale, float rotation);
    void HideSquare();

protected:
    void OnEnable() override;

private:
    static Internal::CrossPromo::CrossPromoManager* InnerService();
};

}  // namespace Brontel::HalcyoSDK
