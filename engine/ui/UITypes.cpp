/*
 * Ties the UI classes to the names that scene and template files store, each with the base it is
 * registered under.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImageSprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRectMask.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform.h"

namespace Engine {

void RegisterUITypes() {
    RegisterRenderTypes();  // canvases refer to cameras
    // The strings are what saved files refer to, so renaming one cuts existing files off from its
    // type, while the C++ class can be renamed freely.
    TypeRegistry::Register<UITransform, Component>("Engine.UITransform");
    TypeRegistry::Register<Canvas, Component>("Engine.Canvas");
    TypeRegistry::Register<CanvasGroup, Component>("Engine.CanvasGroup");
    TypeRegistry::Register<ImageSprite, DataAsset>("Engine.ImageSprite");
    // Registered ahead of UIImage and UIText, which name it as their base; keep a base above its
    // derived types when adding more.
    TypeRegistry::Register<UIGraphic, Component>("Engine.UIGraphic");
    TypeRegistry::Register<UIImage, UIGraphic>("Engine.UIImage");
    TypeRegistry::Register<UIText, UIGraphic>("Engine.UIText");
    TypeRegistry::Register<UIOutline, Component>("Engine.UIOutline");
    TypeRegistry::Register<UIRectMask, Component>("Engine.UIRectMask");
    TypeRegistry::Register<UIButton, Component>("Engine.UIButton");
    TypeRegistry::Register<ScrollView, Component>("Engine.ScrollView");
    TypeRegistry::Register<UISlider, Component>("Engine.UISlider");
}

}  // namespace Engine
