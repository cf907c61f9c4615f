#pragma once
// SceneReloader: a data asset whose one action loads the active scene again, replacing every open
// scene: by its index in the build's scene list, or, for a scene loaded from outside the list, by
// its path. The load takes effect at the end of the frame, through the scene manager.
//
// Actions: 0 ReloadScene. It never ends for stored wiring: AddOnDestroy and RemoveOnDestroy do
// nothing.
#include "framework/events/IMultipleEventHandler.h"

#include "engine/core/DataAsset.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class SceneReloader : public Engine::DataAsset, public IMultipleEventHandler {
public:
    static constexpr const char* NoSceneManagerMessage =
        "SceneReloader {0}: the active scene can't be reloaded: no scene manager is running.";

    void ReloadScene();

    void AddActions(ActionList list) override;
    void AddOnDestroy(const DestroyCallback&) override {}
    void RemoveOnDestroy(const DestroyCallback&) override {}
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
