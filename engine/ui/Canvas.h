#pragma once
// Canvas: the root of a UI tree, and how that tree reaches the screen.
//
// Render modes
//   ScreenSpaceOverlay  drawn over everything, after the 3D scene. The canvas's UITransform covers
//                       the screen: its world units are screen pixels (y up from the bottom left),
//                       scaled by the scale factor below.
//   ScreenSpaceCamera   a screen-covering plane m_PlaneDistance in front of m_WorldCamera, filling
//                       that camera's viewport; drawn with that camera, depth-tested against the
//                       3D scene. Without a camera it behaves as an overlay canvas.
//   WorldSpace          placed by its own Transform and UITransform (size = m_SizeDelta) like any
//                       object; drawn and hit-tested through m_WorldCamera, or the main camera when
//                       that is empty.
// Order: camera and world canvases are drawn first, then overlay canvases, each group in
// ascending m_SortingOrder (equal orders in enabling order); pointer hits go the other way, so
// the canvas drawn last is hit first. A canvas below another canvas is part of that canvas's
// tree: only the outermost canvas (the root canvas) counts here, and its mode and order apply.
//
// Scaling of screen canvases (ScaleWithScreenSize, the default): the scale factor s makes the
// canvas m_ReferenceResolution big in canvas units on the axis chosen by m_MatchWidthOrHeight
// (0: width, 1: height, between: a blend in log space):
//   s = 2 ^ lerp(log2(screenWidth / refWidth), log2(screenHeight / refHeight), match)
// so a 540 x 960 screen with the reference 1080 x 1920 gives s = 0.5 and a canvas of
// 1080 x 1920 units. ConstantPixelSize uses m_ScaleFactor as it is (1: a unit is a pixel).
// A screen canvas's own Transform is written by the layout (position, rotation and scale), so it
// belongs on a root object. The screen is Screen::Width() x Screen::Height() (engine/render/Screen.h), which the renderers
// and UIEventSystem::SetScreenSize keep up to date; for a camera canvas, its camera's viewport.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

#include <vector>

namespace Engine {

class UITransform;
class World;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas final : public Component {
public:
    Canvas() = default;
    ~Canvas() override;

    CanvasRenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(CanvasRenderMode mode) { m_RenderMode = mode; }
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    Camera* GetWorldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { m_WorldCamera = camera; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }

    CanvasScaleMode GetScaleMode() const { return m_ScaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { m_ScaleMode = mode; }
    Vector2 GetReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(const Vector2& resolution) { m_ReferenceResolution = resolution; }
    float GetMatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_MatchWidthOrHeight = match; }
    void SetScaleFactor(float factor) { m_ScaleFactor = factor; }
    // The factor in force now (computed for ScaleWithScreenSize; 1 for world canvases).
    float GetScaleFactor() const;

    // No canvas on the objects above.
    bool IsRootCanvas() const;
    Canvas& GetRootCanvas();
    // The mode in force: a camera canvas without a camera counts as an overlay canvas.
    CanvasRenderMode EffectiveRenderMode() const;
    // The camera it is drawn and hit-tested with: none for overlay, the world camera for camera
    // mode, the world camera or else the world's main camera for world mode.
    Camera* GetEventCamera() const;
    // Its UITransform (a canvas adds one to its object when it comes alive without one).
    UITransform* GetUITransform() const;

    // The canvas's size in canvas units when it covers the screen (overlay and camera modes).
    Vector2 ScreenCoveringSize() const;
    // Places the canvas's own Transform over the screen (overlay and camera modes); world canvases
    // are left alone. Called by the layout of its UITransform.
    void PlaceOverScreen() const;

    // The live (active and enabled) canvases of every world, in enabling order. Readers filter
    // by GetWorld().
    static const std::vector<Canvas*>& LiveCanvases();
    // The live root canvases of `world` in drawing order (see above), into `out` (cleared).
    static void RootCanvasesInDrawOrder(const World& world, std::vector<Canvas*>& out);

    static void RegisterFields(FieldList<Canvas>& f) {
        f.Add("m_RenderMode", &Canvas::m_RenderMode)
            .Add("m_SortingOrder", &Canvas::m_SortingOrder)
            .Add("m_WorldCamera", &Canvas::m_WorldCamera)
            .Add("m_PlaneDistance", &Canvas::m_PlaneDistance)
            .Add("m_ScaleMode", &Canvas::m_ScaleMode)
            .Add("m_ScaleFactor", &Canvas::m_ScaleFactor)
            .Add("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
            .Add("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The pixel size the canvas covers (the screen, or its camera's viewport).
    Vector2 CoveredPixels() const;

    CanvasRenderMode m_RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int m_SortingOrder = 0;
    Ref<Camera> m_WorldCamera;
    float m_PlaneDistance = 100;
    CanvasScaleMode m_ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float m_ScaleFactor = 1;
    Vector2 m_ReferenceResolution = Vector2(1080, 1920);
    float m_MatchWidthOrHeight = 0.5f;
};

}  // namespace Engine
