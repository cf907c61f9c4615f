/*
 * Enters the area, repeater and tile types in the type registry, each with its parent type and
 * full name, once the engine's render types are in.
 */
#include "framework/repeating/RepeatingTypes.h"

#include "framework/repeating/RectArea2D.h"
#include "framework/repeating/Repeaters.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

#include <string>

namespace Tovik::Framework::AreaRepeating2D {

void RegisterRepeatingTypes() {
    using Engine::Component;
    using Engine::TypeRegistry;
    Engine::RegisterRenderTypes();
    // This prefix is part of the names scene files use, so changing it would break their
    // references.
    const std::string ns = "Tovik.Framework.AreaRepeating2D.";
    TypeRegistry::Register<RectArea2DAssetLink, Engine::DataAsset>(ns + "RectArea2DAssetLink");
    // Parents registered here go in ahead of their children, as Repeater2DComponent does before
    // TileRepeater2D.
    TypeRegistry::Register<BaseRectArea2D, Component>(ns + "BaseRectArea2D");
    TypeRegistry::Register<CameraRectArea2D, BaseRectArea2D>(ns + "CameraRectArea2D");
    TypeRegistry::Register<Repeater2DComponent, Component>(ns + "Repeater2DComponent");
    TypeRegistry::Register<TileRepeater2D, Repeater2DComponent>(ns + "TileRepeater2D");
    TypeRegistry::Register<InfiniteDistanceObject2D, Repeater2DComponent>(ns + "InfiniteDistanceObject2D");
    TypeRegistry::Register<ObjectTile2D, Component>(ns + "ObjectTile2D");
    TypeRegistry::Register<RendererTile2D, Component>(ns + "RendererTile2D");
}

}  // namespace Tovik::Framework::AreaRepeating2D
