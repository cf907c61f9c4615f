/*
 * Registers enabled cameras in a shared list, picks a world's main camera from it, and converts
 * points between world, view, viewport and screen space. PixelRect and ViewHeightAt are the base
 * of the conversions: the first gives the pixel area and aspect, the second the view's height at a
 * depth. Screen conversions go through viewport space, and rays are built from the same
 * viewport-to-view step. Results are computed afresh on each call, so they follow changes to the
 * transform, screen or settings at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// A depth that is never exactly 0, so points in the camera's plane still map somewhere.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    // The sign is kept so that points just behind the camera stay behind it; 0 itself becomes
    // +kMin.
    return z < 0 ? -kMin : kMin;
}

}  // namespace

// Removes the camera here as well as in OnDisable, so the list can't keep a pointer to a destroyed
// camera.
Camera::~Camera() { RenderRegistry::Instance().cameras.Remove(*this); }

void Camera::OnEnable() { RenderRegistry::Instance().cameras.Add(*this); }
void Camera::OnDisable() { RenderRegistry::Instance().cameras.Remove(*this); }

Camera* Camera::Main() { return MainOf(World::TryCurrent()); }

Camera* Camera::MainOf(const World* world) {
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : RenderRegistry::Instance().cameras.Items()) {
        if (camera->GetWorld() != world) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        // Only remembered as the fallback, since a tagged camera later in the list still wins.
        if (!first) first = camera;
    }
    return first;
}

// Clamps the edges rather than the size, so a viewport partly off the screen is cut. With x =
// -0.25 and width 0.75 on an 800 pixel screen, the edges are 0 and 400. The minimum size of 1
// keeps Aspect and ScreenToViewportPoint from dividing by zero.
Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float x0 = std::clamp(m_Viewport.x, 0.0f, 1.0f) * w;
    const float y0 = std::clamp(m_Viewport.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(m_Viewport.XMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(m_Viewport.YMax(), 0.0f, 1.0f) * h;
    return Rect(x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0));
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.width / r.height;
}

float Camera::ViewHeightAt(float distance) const {
    if (m_Orthographic) return 2.0f * m_OrthographicSize;
    // At 60 degrees and distance 10 this is 2 * 10 * tan(30°), about 11.55. A negative distance
    // gives a negative height.
    return 2.0f * distance * std::tan(0.5f * m_FieldOfView * Mathf::Deg2Rad);
}

// Built from rotation and position alone, so the transform's scale doesn't affect the view.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 world = glm::mat4_cast(static_cast<const glm::quat&>(t.GetRotation()));
    const Vector3 p = t.GetPosition();
    world[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    // The perspective matrix needs a near plane above 0 and a far plane beyond it, or its depth
    // terms break down.
    const float nearPlane = std::max(m_Near, 1e-4f);
    const float farPlane = std::max(m_Far, nearPlane + 1e-3f);
    if (m_Orthographic) {
        const float h = m_OrthographicSize, w = h * aspect;
        // Takes m_Near unclamped, as an orthographic near plane may lie at or behind the camera.
        return glm::orthoLH_NO(-w, w, -h, h, m_Near, farPlane);
    }
    const float fov = std::clamp(m_FieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad;
    return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

Vector3 Camera::ViewportToView(const Vector3& v) const {
    const float halfHeight = 0.5f * ViewHeightAt(v.z);
    const float halfWidth = halfHeight * Aspect();
    // Maps 0..1 to -1..1 and scales by the half size: at 60 degrees, aspect 1 and z = 10, x = 1
    // lands at about 5.77 and x = 0.5 at 0.
    return Vector3((v.x * 2.0f - 1.0f) * halfWidth, (v.y * 2.0f - 1.0f) * halfHeight, v.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    const Vector3 view = Quaternion::Inverse(t.GetRotation()) * (world - t.GetPosition());
    // Behind a perspective camera the half height is negative, which mirrors x and y. Callers must
    // check the sign of the returned z, which is the true depth, before using them.
    const float halfHeight = 0.5f * (m_Orthographic ? ViewHeightAt(0) : ViewHeightAt(SafeDepth(view.z)));
    const float halfWidth = halfHeight * Aspect();
    return Vector3(view.x / halfWidth * 0.5f + 0.5f, view.y / halfHeight * 0.5f + 0.5f, view.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * ViewportToView(viewport);
}

// Not clamped: a pixel outside the viewport gives values outside 0..1.
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = PixelRect();
    return Vector3((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = PixelRect();
    return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& t = GetTransform();
    const Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, m_Near));
    if (m_Orthographic) return {origin, t.Forward()};
    // Any positive depth gives the same direction in perspective; 1 works whatever m_Near is.
    const Vector3 through = ViewportToView(Vector3(viewport.x, viewport.y, 1.0f));
    return {origin, (t.GetRotation() * through).Normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Engine
