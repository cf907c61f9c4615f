#pragma once
// Camera: a view into the world, drawn by the renderer into its viewport of the screen.
//
// Conventions
// - The camera looks along its transform's forward (+z) with its up (+y); world axes are
//   left-handed (x right, y up, z forward).
// - Field of view: vertical, degrees. Orthographic size: half the view height, world units.
// - Screen points are pixels with (0, 0) at the bottom left of the screen (y up); their z is the
//   distance in world units in front of the camera (along its forward). Viewport points are
//   0..1 across the camera's viewport rectangle, with the same z.
// - The viewport rectangle (m_Viewport) is a fraction of the screen: x, y, width, height.
// - The main camera of a world (MainOf()) is the first enabled camera, in enabling order, on an
//   object tagged "MainCamera" in it; without one, the first enabled camera; else none. Main() is
//   the current world's.
// Cameras are drawn in ascending m_Depth (equal depths in enabling order).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    static Camera* Main();
    static Camera* MainOf(const World* world);

    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float GetNearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float distance) { m_Near = distance; }
    float GetFarClipPlane() const { return m_Far; }
    void SetFarClipPlane(float distance) { m_Far = distance; }
    bool IsOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float halfHeight) { m_OrthographicSize = halfHeight; }
    CameraClearFlags GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_ClearFlags = flags; }
    Color GetBackgroundColor() const { return m_ClearColor; }
    void SetBackgroundColor(const Color& color) { m_ClearColor = color; }
    const Rect& GetViewport() const { return m_Viewport; }
    void SetViewport(const Rect& normalized) { m_Viewport = normalized; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // Bit i set: objects on layer i are drawn.
    int GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(int mask) { m_CullingMask = mask; }

    // The viewport in screen pixels (at least 1 x 1), and its width over its height.
    Rect PixelRect() const;
    float Aspect() const;
    // The height of the view at `distance` in front of the camera (twice the orthographic size
    // for an orthographic camera).
    float ViewHeightAt(float distance) const;

    // World to view space (the camera at the origin looking along +z), and view to clip space
    // (OpenGL's clip volume, depth -1 at the near plane and 1 at the far plane).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    static void RegisterFields(FieldList<Camera>& f) {
        f.Add("m_ClearFlags", &Camera::m_ClearFlags)
            .Add("m_ClearColor", &Camera::m_ClearColor)
            .Add("m_FieldOfView", &Camera::m_FieldOfView)
            .Add("m_Near", &Camera::m_Near)
            .Add("m_Far", &Camera::m_Far)
            .Add("m_Orthographic", &Camera::m_Orthographic)
            .Add("m_OrthographicSize", &Camera::m_OrthographicSize)
            .Add("m_Viewport", &Camera::m_Viewport)
            .Add("m_Depth", &Camera::m_Depth)
            .Add("m_CullingMask", &Camera::m_CullingMask);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class, bool>
    friend class RegistryList;
    // A view-space point of the viewport point (x, y in 0..1) at depth z.
    Vector3 ViewportToView(const Vector3& viewport) const;

    CameraClearFlags m_ClearFlags = CameraClearFlags::SolidColor;
    Color m_ClearColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    float m_FieldOfView = 60;
    float m_Near = 0.3f;
    float m_Far = 1000;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5;
    Rect m_Viewport = Rect(0, 0, 1, 1);
    float m_Depth = 0;
    int m_CullingMask = -1;
    int m_RegistryIndex = -1;
};

}  // namespace Engine
