/*
 * Keeps one list of the enabled canvases of all worlds and derives from a canvas's settings its
 * mode in force, its scale and its Transform over the screen. The camera, size, scale and
 * placement code all branch on EffectiveRenderMode rather than m_RenderMode, so the camera
 * branches may dereference m_WorldCamera without a test. Pixel size feeds the scale factor, which
 * in turn feeds the canvas size and PlaceOverScreen. Drawing order is rebuilt from the list on
 * each request, so changed settings need no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UITransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Never destroyed, so canvases may leave it while the program exits.
std::vector<Canvas*>& Live() {
    static auto* list = new std::vector<Canvas*>();
    return *list;
}

}  // namespace

// Erasing a canvas that OnDisable already took out does nothing; this keeps a dangling pointer out
// of the list otherwise.
Canvas::~Canvas() { std::erase(Live(), this); }

void Canvas::OnCreate() {
    if (!GetSceneObject().GetComponent<UITransform>()) GetSceneObject().AddComponent<UITransform>();
}

void Canvas::OnEnable() {
    // The search keeps entries unique. A canvas enabled again after OnDisable goes to the end, so
    // it then draws after others of equal order.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Canvas::OnDisable() { std::erase(Live(), this); }

const std::vector<Canvas*>& Canvas::LiveCanvases() { return Live(); }

bool Canvas::IsRootCanvas() const {
    const SceneObject* parent = GetSceneObject().GetParent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::GetRootCanvas() {
    Canvas* root = this;
    // The walk goes on past the first canvas found, so the outermost one wins.
    for (SceneObject* o = GetSceneObject().GetParent(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

CanvasRenderMode Canvas::EffectiveRenderMode() const {
    if (m_RenderMode == CanvasRenderMode::ScreenSpaceCamera && !m_WorldCamera) return CanvasRenderMode::ScreenSpaceOverlay;
    return m_RenderMode;
}

Camera* Canvas::GetEventCamera() const {
    switch (EffectiveRenderMode()) {
        case CanvasRenderMode::ScreenSpaceOverlay: return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera: return m_WorldCamera.Get();
        case CanvasRenderMode::WorldSpace: return m_WorldCamera ? m_WorldCamera.Get() : Camera::MainOf(GetWorld());
    }
    return nullptr;
}

UITransform* Canvas::GetUITransform() const { return GetSceneObject().GetComponent<UITransform>(); }

Vector2 Canvas::CoveredPixels() const {
    if (EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceCamera) {
        const Rect r = m_WorldCamera->PixelRect();
        return Vector2(r.width, r.height);
    }
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

float Canvas::GetScaleFactor() const {
    if (EffectiveRenderMode() == CanvasRenderMode::WorldSpace) return 1;
    if (m_ScaleMode == CanvasScaleMode::ConstantPixelSize) return m_ScaleFactor > 0 ? m_ScaleFactor : 1;
    const Vector2 pixels = CoveredPixels();
    // The logarithms below need positive ratios, so an unusable reference means no scaling.
    if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0) return 1;
    const float logWidth = std::log2(pixels.x / m_ReferenceResolution.x);
    const float logHeight = std::log2(pixels.y / m_ReferenceResolution.y);
    const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
    // With 1080 x 960 pixels, reference 1080 x 1920 and match 0.5, the logs are 0 and -1, giving
    // 2^-0.5, about 0.71.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::ScreenCoveringSize() const { return CoveredPixels() / GetScaleFactor(); }

void Canvas::PlaceOverScreen() const {
    Transform& t = GetTransform();
    const float s = GetScaleFactor();
    switch (EffectiveRenderMode()) {
        case CanvasRenderMode::ScreenSpaceOverlay: {
            const Vector2 pixels = CoveredPixels();
            t.SetPositionAndRotation(Vector3(0.5f * pixels.x, 0.5f * pixels.y, 0), Quaternion::Identity());
            t.SetLocalScale(Vector3(s, s, s));
            break;
        }
        case CanvasRenderMode::ScreenSpaceCamera: {
            // The viewport's centre lies on the camera's axis: the plane's centre goes there, and a
            // canvas unit is the view height at that distance over the canvas height.
            const Camera& camera = *m_WorldCamera;
            const Transform& eye = camera.GetTransform();
            const float distance = m_PlaneDistance;
            const float pixelsHigh = camera.PixelRect().height;
            // View height over pixel height is world units per pixel, and s is pixels per canvas
            // unit: a view 10 high on 1000 pixels with s = 0.5 gives k = 0.005. The max avoids
            // dividing by a zero height.
            const float k = camera.ViewHeightAt(distance) * s / std::max(1.0f, pixelsHigh);
            t.SetPositionAndRotation(eye.GetPosition() + eye.Forward() * distance, eye.GetRotation());
            t.SetLocalScale(Vector3(k, k, k));
            break;
        }
        case CanvasRenderMode::WorldSpace: break;
    }
}

void Canvas::RootCanvasesInDrawOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Live())
        if (c->GetWorld() == &world && c->IsRootCanvas()) out.push_back(c);
    // Pairs compare by the first member, then the second: a camera canvas of order 5 still
    // precedes an overlay of order -1.
    const auto key = [](const Canvas* c) {
        const bool overlay = c->EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        return std::pair<int, int>(overlay ? 1 : 0, c->GetSortingOrder());
    };
    // Insertion sort: stable (equal orders keep enabling order) and free of temporary buffers.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && key(out[k]) < key(out[k - 1]); --k) std::swap(out[k], out[k - 1]);
}

}  // namespace Engine
