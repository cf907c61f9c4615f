#pragma once
// BaseResource: the data asset every resource and asset event derives from. Enabling it (the
// engine enables a data asset when it is loaded into memory) calls Initialize().
#include "framework/resources/ResourceInterfaces.h"

#include "engine/core/DataAsset.h"

namespace Tovik::Framework::ResourceCore {

class BaseResource : public Engine::DataAsset, public virtual IResource {
public:
    void Initialize() override = 0;

protected:
    // The enable handler.
    void OnEnable() override { Initialize(); }
};

}  // namespace Tovik::Framework::ResourceCore
