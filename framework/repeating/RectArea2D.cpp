/*
 * Keeps a list of repeaters and feeds each one the rectangle it covers now and the one it covered
 * before. The base class handles registration and the calls, while the camera version computes the
 * rectangles at each repeater's own depth. Initialisation has to come before updates, and the
 * camera's values are stored only after the repeaters have used the previous ones.
 */
#include "framework/repeating/RectArea2D.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace Tovik::Framework::AreaRepeating2D {

Links::DataAssetLink<BaseRectArea2D>* BaseRectArea2D::LinkedDataAsset() const { return m_AssetLink.Get(); }

void BaseRectArea2D::RegisterFields(Engine::FieldList<BaseRectArea2D>& f) {
    f.Add("m_AssetLink", &BaseRectArea2D::m_AssetLink);
}

// Stores a plain pointer without owning it or looking for duplicates, so a repeater must register
// once and be removed before it is destroyed.
void BaseRectArea2D::AddRepeater(IRepeater2D* repeater) {
    if (!repeater) return;
    m_Repeaters.push_back(repeater);
    if (m_Initialized) repeater->Initialize(GetRect(*repeater));
}

void BaseRectArea2D::RemoveRepeater(IRepeater2D* repeater) {
    auto found = std::find(m_Repeaters.begin(), m_Repeaters.end(), repeater);
    if (found != m_Repeaters.end()) m_Repeaters.erase(found);
}

void BaseRectArea2D::Initialize() {
    m_Initialized = true;
    // Indexing and reading the size on each pass keep the loop valid if a repeater registers
    // another one and the vector reallocates.
    for (size_t i = 0; i < m_Repeaters.size(); ++i) m_Repeaters[i]->Initialize(GetRect(*m_Repeaters[i]));
}

void BaseRectArea2D::UpdateRepeaters() {
    for (size_t i = 0; i < m_Repeaters.size(); ++i) {
        IRepeater2D& repeater = *m_Repeaters[i];
        Engine::Rect previous, current;
        float scale = 1;
        GetUpdateRects(repeater, previous, current, scale);
        repeater.UpdateTransform(previous, current, scale);
    }
}

Engine::Rect CameraRectArea2D::GetRect(IRepeater2D& repeater) {
    const Engine::Camera* camera = m_Camera.Get();
    if (!camera) return {};
    const float distance = repeater.CurrentPositionZ() - camera->GetTransform().GetPosition().z;
    const Engine::Vector3 a = camera->ViewportToWorldPoint(Engine::Vector3(0, 0, distance));
    const Engine::Vector3 b = camera->ViewportToWorldPoint(Engine::Vector3(1, 1, distance));
    // Taking the smaller and larger coordinates keeps width and height from going negative,
    // whichever way round the corners come out.
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return Engine::Rect(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
}

// Needs a camera; OnLateFrame checks for one before the update starts.
void CameraRectArea2D::GetUpdateRects(IRepeater2D& repeater, Engine::Rect& previousRect, Engine::Rect& currentRect,
                                      float& distanceScaleChange) {
    const Engine::Camera& camera = *m_Camera;
    currentRect = GetRect(repeater);
    float size = m_PrevCameraSize;
    distanceScaleChange = 1;
    if (!camera.IsOrthographic()) {
        // The previous distance over the current one. Going from 20 to 40 gives 0.5, hence a scale
        // of 2.
        const float ratio = (repeater.PreviousPositionZ() - m_PrevCameraPosition.z) /
                            (repeater.CurrentPositionZ() - camera.GetTransform().GetPosition().z);
        distanceScaleChange = 1 / ratio;
        // Rebuilds the view height at the previous distance with the previous field of view. With
        // 10 stored, 10 now at FOVDistance, a current height of 40 and a ratio of 0.5, the size is
        // 10 / 10 * 40 * 0.5 = 20.
        size = m_PrevCameraSize / camera.ViewHeightAt(FOVDistance) * currentRect.height * ratio;
    }
    const float width = size * m_PrevCameraAspect;
    previousRect = Engine::Rect(m_PrevCameraPosition.x - width / 2, m_PrevCameraPosition.y - size / 2, width, size);
}

// Storing the values here gives the first update a real previous view to compare with. Without a
// camera the area stays uninitialised and late frames do nothing.
void CameraRectArea2D::OnStart() {
    const Engine::Camera* camera = m_Camera.Get();
    if (!camera) return;
    Initialize();
    StoreCameraValues(*camera);
}

void CameraRectArea2D::OnLateFrame() {
    const Engine::Camera* camera = m_Camera.Get();
    if (!camera || !m_Initialized) return;
    UpdateRepeaters();
    // Must follow the update, which still reads the values of the last frame.
    StoreCameraValues(*camera);
}

void CameraRectArea2D::StoreCameraValues(const Engine::Camera& camera) {
    m_PrevCameraPosition = camera.GetTransform().GetPosition();
    m_PrevCameraAspect = camera.Aspect();
    m_PrevCameraSize = camera.IsOrthographic() ? 2 * camera.GetOrthographicSize() : camera.ViewHeightAt(FOVDistance);
}

}  // namespace Tovik::Framework::AreaRepeating2D
