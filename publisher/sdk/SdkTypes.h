#pragma once
// Registers every publisher type that scene, template and asset files may name: the facade's
// components and the internal types (idempotent). The debug advertisement types register apart
// (publisher/debugads/DebugAdsTypes.h).
namespace Brontel::HalcyoSDK {

void RegisterSdkTypes();

}  // namespace Brontel::HalcyoSDK
