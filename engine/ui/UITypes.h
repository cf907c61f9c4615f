#pragma once
// The stored types of engine/ui, registered by name for scene and template files. Idempotent;
// registers the core and render types first.
//   components:  Engine.UITransform, Engine.Canvas, Engine.CanvasGroup, Engine.UIGraphic
//                (abstract), Engine.UIImage, Engine.UIText, Engine.UIOutline, Engine.UIRectMask,
//                Engine.UIButton, Engine.ScrollView
//   data assets: Engine.ImageSprite
namespace Engine {
void RegisterUITypes();
}  // namespace Engine
