/*
 * Forwards each call to the internal cross-promotion component, which is looked up in
 * BrontelInternal every time rather than held here. OnEnable must have run first to put it there;
 * until then the calls that return nothing have no effect and the two GDPR queries answer true.
 */
#include "publisher/sdk/CrossPromoManager.h"

#include "engine/core/SceneObject.h"
#include "publisher/internal/BrontelInternal.h"

namespace Brontel::HalcyoSDK {

using Internal::BrontelInternal;
using Inner = Internal::CrossPromo::CrossPromoManager;

void CrossPromoManager::OnEnable() {
    // A component left from an earlier enabling is found again here, so enabling twice does not
    // add a second one.
    Inner* inner = GetComponent<Inner>();
    if (!inner) inner = &GetSceneObject().AddComponent<Inner>();
    BrontelInternal::SetCrossPromo(inner);
}

Inner* CrossPromoManager::InnerService() { return BrontelInternal::CrossPromo(); }

void CrossPromoManager::Initialize(Callback onDone) {
    // With no service the callback is dropped without being called, here and in the two methods
    // below, so a caller must not depend on it to continue.
    if (auto* inner = InnerService()) inner->Initialize(std::move(onDone));
}
void CrossPromoManager::ShowInterstitial(Callback onInterstitialClosed) {
    if (auto* inner = InnerService()) inner->ShowInterstitial(std::move(onInterstitialClosed));
}
void CrossPromoManager::ShowGdpr(Callback onGdprClosed) {
    if (auto* inner = InnerService()) inner->ShowGdpr(std::move(onGdprClosed));
}
bool CrossPromoManager::GetGdprValue() {
    auto* inner = InnerService();
    return inner ? inner->GetGdprValue() : true;
}
bool CrossPromoManager::CheckGdprCountry() {
    auto* inner = InnerService();
    return inner ? inner->CheckGdprCountry() : true;
}
void CrossPromoManager::RequestSquare() {
    if (auto* inner = InnerService()) inner->RequestSquare();
}
void CrossPromoManager::ShowSquare() {
    if (auto* inner = InnerService()) inner->ShowSquare();
    // Only this overload asks for a next square; a caller that gives a placement has to call
    // RequestSquare itself.
    RequestSquare();
}
void CrossPromoManager::ShowSquare(float x, float y) {
    if (auto* inner = InnerService()) inner->ShowSquare(x, y);
}
void CrossPromoManager::ShowSquare(const Engine::Vector2& position) {
    if (auto* inner = InnerService()) inner->ShowSquare(position);
}
void CrossPromoManager::ShowSquare(const Engine::Vector2& position, float scale) {
    if (auto* inner = InnerService()) inner->ShowSquare(position, scale);
}
void CrossPromoManager::ShowSquare(const Engine::Vector2& position, float scale, float rotation) {
    if (auto* inner = InnerService()) inner->ShowSquare(position, scale, rotation);
}
void CrossPromoManager::HideSquare() {
    if (auto* inner = InnerService()) inner->HideSquare();
}

}  // namespace Brontel::HalcyoSDK
