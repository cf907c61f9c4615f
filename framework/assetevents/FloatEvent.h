#pragma once
// FloatEvent: the asset event carrying one float (the score of a wall tile).
#include "framework/assetevents/AssetEvent.h"

namespace Tovik::Framework::AssetEvents::Primary {

class FloatEvent : public AssetEvent<float> {};

}  // namespace Tovik::Framework::AssetEvents::Primary
