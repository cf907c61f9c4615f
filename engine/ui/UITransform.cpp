/*
 * Places a UI element from its parent's rectangle and answers where it lies in the world and on
 * the screen. LayoutIn recovers the anchored position from the Transform and the last reference
 * point, works out the new reference and writes their sum back to the Transform. That remembered
 * state is mutable, so const queries can lay out first. Sizes are not remembered: GetSize works
 * them out up the chain of parents on each call. Screen queries go through the canvas's event
 * camera, or take world units as pixels when there is none.
 */
#include "engine/ui/UITransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

// ---- fields ------------------------------------------------------------------------------------
// Each setter keeps the anchored position (the element moves with its anchors or pivot), as the
// layout rules in the header say; an element that has been laid out is placed again at once.

void UITransform::SetAnchorMin(const Vector2& anchor) {
    m_AnchorMin = anchor;
    if (m_LaidOut) LayoutNow();
}

void UITransform::SetAnchorMax(const Vector2& anchor) {
    m_AnchorMax = anchor;
    if (m_LaidOut) LayoutNow();
}

void UITransform::SetAnchors(const Vector2& min, const Vector2& max) {
    m_AnchorMin = min;
    m_AnchorMax = max;
    // LayoutIn subtracts the old m_LastReference before it applies the new one, which keeps the
    // anchored position. In a parent spanning x -100 to 100, moving both anchors from 0.5 to 1
    // takes the reference from 0 to 100 and a local x of 10 to 110.
    if (m_LaidOut) LayoutNow();
}

void UITransform::SetPivot(const Vector2& pivot) {
    m_Pivot = pivot;
    if (m_LaidOut) LayoutNow();
}

// Needs no layout of this element: its reference point depends on anchors, pivot and parent, not
// on its own size.
void UITransform::SetSizeDelta(const Vector2& sizeDelta) { m_SizeDelta = sizeDelta; }

Vector2 UITransform::GetAnchoredPosition() const {
    if (!m_LaidOut) return m_AnchoredPosition;
    // Read from the Transform, so a direct move shows at once; the reference is that of the last
    // layout.
    const Vector3 local = GetTransform().GetLocalPosition();
    return Vector2(local.x, local.y) - m_LastReference;
}

void UITransform::SetAnchoredPosition(const Vector2& position) {
    if (!m_LaidOut) {
        m_AnchoredPosition = position;
        return;
    }
    // Refreshes m_LastReference, on which the new local position is built; a stale one would
    // misplace the element until the next layout.
    LayoutNow();
    Transform& t = GetTransform();
    const Vector3 local = t.GetLocalPosition();
    t.SetLocalPosition(Vector3(m_LastReference.x + position.x, m_LastReference.y + position.y, local.z));
    m_AnchoredPosition = position;
}

// offsetMin = rectangle min - anchor box min = anchoredPosition - sizeDelta * pivot (the parent's
// size cancels out); offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vector2 UITransform::GetOffsetMin() const { return GetAnchoredPosition() - m_SizeDelta * m_Pivot; }

Vector2 UITransform::GetOffsetMax() const { return GetAnchoredPosition() + m_SizeDelta * (Vector2::One() - m_Pivot); }

void UITransform::SetOffsetMin(const Vector2& offset) {
    const Vector2 shift = offset - GetOffsetMin();
    m_SizeDelta -= shift;
    // Keeps offsetMax where it was. With size 100, pivot 0.5 and position 0 the offsets are -50
    // and 50; setting the min to -30 gives shift 20, size 80 and position 10, so the max is still
    // 10 + 40 = 50.
    SetAnchoredPosition(GetAnchoredPosition() + shift * (Vector2::One() - m_Pivot));
}

void UITransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 shift = offset - GetOffsetMax();
    m_SizeDelta += shift;
    SetAnchoredPosition(GetAnchoredPosition() + shift * m_Pivot);
}

void UITransform::Stretch(const Vector2& offsetMin, const Vector2& offsetMax) {
    SetAnchors(Vector2::Zero(), Vector2::One());
    // Each offset setter leaves the opposite corner alone, so the second does not undo the first.
    // Margins of 10 and -10 in a parent 200 wide give a sizeDelta of -20 and a width of 180.
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

// ---- rectangle ---------------------------------------------------------------------------------

Vector2 UITransform::GetSize() const {
    // A canvas that covers the screen sets its own size; anchors and sizeDelta are ignored.
    if (const Canvas* canvas = DrivingCanvas()) return canvas->ScreenCoveringSize();
    const UITransform* parent = GetParentUI();
    if (!parent) return m_SizeDelta;
    return parent->GetSize() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

Rect UITransform::GetRect() const {
    const Vector2 size = GetSize();
    // Matches GetSize: a screen-covering canvas has its rectangle centred on its origin, whatever
    // m_Pivot holds.
    const Vector2 pivot = DrivingCanvas() ? Vector2(0.5f, 0.5f) : m_Pivot;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

UITransform* UITransform::GetParentUI() const {
    SceneObject* parent = GetSceneObject().GetParent();
    return parent ? parent->GetComponentInParent<UITransform>(true) : nullptr;
}

Canvas* UITransform::GetCanvas() const {
    Canvas* outermost = nullptr;
    // Does not stop at the first canvas found: a higher one overwrites it, so nested canvases
    // resolve to the topmost.
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) outermost = c;
    return outermost;
}

Canvas* UITransform::DrivingCanvas() const {
    Canvas* canvas = GetSceneObject().GetComponent<Canvas>();
    if (!canvas || canvas->EffectiveRenderMode() == CanvasRenderMode::WorldSpace || !canvas->IsRootCanvas()) return nullptr;
    return canvas;
}

Vector2 UITransform::ReferencePoint(const UITransform* parent) const {
    if (!parent) return Vector2::Zero();
    const Rect p = parent->GetRect();
    const Vector2 min(p.x, p.y), size(p.width, p.height);
    const Vector2 boxMin = min + size * m_AnchorMin, boxMax = min + size * m_AnchorMax;
    // With a parent spanning -100 to 100, anchors 0.25 and 0.75 give a box from -50 to 50, and
    // pivot 1 picks its right edge, 50.
    return boxMin + (boxMax - boxMin) * m_Pivot;
}

// ---- layout ------------------------------------------------------------------------------------

void UITransform::LayoutIn(const UITransform* parent) const {
    if (!parent) {
        if (const Canvas* canvas = DrivingCanvas()) {
            canvas->PlaceOverScreen();
        } else {
            const Vector3 local = GetTransform().GetLocalPosition();
            // With a zero reference the anchored position is simply the local position.
            m_AnchoredPosition = Vector2(local.x, local.y);
        }
        m_LastReference = Vector2::Zero();
        m_LaidOut = true;
        return;
    }
    const Vector2 reference = ReferencePoint(parent);
    Transform& t = GetTransform();
    const Vector3 local = t.GetLocalPosition();
    // Before the first layout a Transform that was placed (a copy made at a position) stands;
    // one left at the origin (as scene files leave UI objects) takes the stored anchored position.
    Vector2 anchored = m_AnchoredPosition;
    // The old reference is used here and the new one below, so the element follows its parent.
    // Last reference 50 and local x 70 give 20; if the reference is now 80, the element goes to
    // 100.
    if (m_LaidOut) anchored = Vector2(local.x, local.y) - m_LastReference;
    else if (local.x != 0 || local.y != 0) anchored = Vector2(local.x, local.y) - reference;
    const Vector3 placed(reference.x + anchored.x, reference.y + anchored.y, local.z);
    // An element already in place leaves its Transform untouched.
    if (placed != local) t.SetLocalPosition(placed);
    m_AnchoredPosition = anchored;
    m_LastReference = reference;
    m_LaidOut = true;
}

void UITransform::LayoutNow() const {
    // Parents first: a chain is short, so recursion is fine.
    const UITransform* parent = GetParentUI();
    if (parent) parent->LayoutNow();
    LayoutIn(parent);
}

// ---- world and screen --------------------------------------------------------------------------

void UITransform::GetWorldCorners(Vector3 corners[4]) const {
    LayoutNow();
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint(Vector3(r.x, r.y, 0));
    corners[1] = t.TransformPoint(Vector3(r.x, r.YMax(), 0));
    corners[2] = t.TransformPoint(Vector3(r.XMax(), r.YMax(), 0));
    corners[3] = t.TransformPoint(Vector3(r.XMax(), r.y, 0));
}

namespace {

// Smallest upright rectangle around four points in any order; a square of side 100 turned by 45
// degrees gives about 141 by 141.
Rect Bounds(const Vector2 (&points)[4]) {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Rect UITransform::GetWorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    const Vector2 p[4] = {Vector2(c[0].x, c[0].y), Vector2(c[1].x, c[1].y), Vector2(c[2].x, c[2].y), Vector2(c[3].x, c[3].y)};
    return Bounds(p);
}

Rect UITransform::GetScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    const Canvas* canvas = GetCanvas();
    const Camera* camera = canvas ? canvas->GetEventCamera() : nullptr;
    Vector2 p[4];
    for (int k = 0; k < 4; ++k) {
        const Vector3 s = camera ? camera->WorldToScreenPoint(c[k]) : c[k];
        p[k] = Vector2(s.x, s.y);
    }
    return Bounds(p);
}

bool UITransform::ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const {
    LayoutNow();
    const Canvas* canvas = GetCanvas();
    const Camera* camera = canvas ? canvas->GetEventCamera() : nullptr;
    return ScreenPointToLocalPoint(screen, camera, local);
}

bool UITransform::ScreenPointToLocalPoint(const Vector2& screen, const Camera* camera, Vector2& local) const {
    // Without a camera the ray starts far back in z and runs along the forward axis through the
    // pixel.
    Vector3 origin(screen.x, screen.y, -1e6f), direction = Vector3::Forward();  // overlay: pixels are world units
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
        origin = ray.origin;
        direction = ray.direction;
    }
    const Transform& t = GetTransform();
    const Vector3 normal = t.Forward();
    // The divisor of the ray and plane intersection below; near zero the ray runs along the plane
    // and has no usable hit.
    const float facing = Vector3::Dot(direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(t.GetPosition() - origin, normal) / facing;
    // Only a camera has a behind; without one the hit may lie either way along the ray.
    if (camera && distance < 0) return false;
    const Vector3 p = t.InverseTransformPoint(origin + direction * distance);
    local = Vector2(p.x, p.y);
    // Non-finite coordinates count as a miss, though local has been written by then.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool UITransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    // The conversion must come first: it brings the layout up to date and fills local, which the
    // rectangle test then reads in the same local space.
    return ScreenPointToLocalPoint(screen, local) && GetRect().Contains(local);
}

}  // namespace Engine
