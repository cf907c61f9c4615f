/*
 * Scrolls a content transform by changing its anchored position, while limits and the normalised
 * position are measured in the viewport's local space. Drag events set the position from where the
 * drag began; OnLateFrame turns that motion into a velocity and, once the drag ends, coasts on it.
 * Both paths move first, then apply ClampOffset, then call ReportIfChanged, which compares with
 * the last reported value. Rebase resets that baseline whenever the content, the viewport or the
 * enabled state changes.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kStopSpeed = 1;  // units per second below which inertia stops

// A shift in the viewport's local units, expressed in the content's parent's local units.
Vector2 ToContentUnits(const UITransform& viewport, const UITransform& content, const Vector2& offset) {
    const Transform& v = viewport.GetTransform();
    // Maps two points and subtracts them, so translation cancels and only rotation and scale
    // remain. With a viewport scaled by 2 under an unscaled parent, an offset of 10 becomes 20.
    const Vector3 a = v.TransformPoint(Vector3::Zero()), b = v.TransformPoint(Vector3(offset.x, offset.y, 0));
    const Transform* parent = content.GetTransform().GetParent();
    const Vector3 d = parent ? parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a) : b - a;
    return Vector2(d.x, d.y);
}

}  // namespace

void ScrollView::SetContent(UITransform* content) {
    m_Content = content;
    Rebase();
}

void ScrollView::SetViewport(UITransform* viewport) {
    m_Viewport = viewport;
    Rebase();
}

void ScrollView::Rebase() {
    m_Reported = GetNormalizedPosition();
    m_HasReported = true;
    // Keeps a switch of content during a drag from being read as a huge speed in the next
    // OnLateFrame.
    if (const UITransform* content = m_Content.Get()) m_PreviousPosition = content->GetAnchoredPosition();
}

UITransform* ScrollView::GetViewport() const {
    if (UITransform* v = m_Viewport.Get()) return v;
    return GetSceneObject().GetComponent<UITransform>();
}

bool ScrollView::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableInHierarchy(GetSceneObject());
}

bool ScrollView::Bounds(Vector2& contentMin, Vector2& contentSize, Vector2& viewMin, Vector2& viewSize) const {
    const UITransform* viewport = GetViewport();
    const UITransform* content = m_Content.Get();
    if (!viewport || !content) return false;
    const Rect view = viewport->GetRect();
    viewMin = Vector2(view.x, view.y);
    viewSize = Vector2(view.width, view.height);
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Transform& v = viewport->GetTransform();
    // Starts inverted so the first corner sets both ends. Taking extremes over four corners gives
    // the enclosing box even when the content is rotated against the viewport.
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (const Vector3& c : corners) {
        const Vector3 p = v.InverseTransformPoint(c);
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    contentMin = lo;
    contentSize = hi - lo;
    return true;
}

Vector2 ScrollView::GetNormalizedPosition() const {
    Vector2 contentMin, contentSize, viewMin, viewSize;
    if (!Bounds(contentMin, contentSize, viewMin, viewSize)) return Vector2::Zero();
    const Vector2 hidden = contentSize - viewSize;
    // The threshold avoids dividing by nearly nothing when the content just fits. Content 300 wide
    // starting at -50 in a view of 100 starting at 0 hides 200 and reads 50 / 200 = 0.25.
    const auto axis = [](float view, float content, float h) { return h > 1e-4f ? (view - content) / h : 0.0f; };
    return Vector2(axis(viewMin.x, contentMin.x, hidden.x), axis(viewMin.y, contentMin.y, hidden.y));
}

void ScrollView::SetNormalizedPosition(const Vector2& position) {
    Vector2 contentMin, contentSize, viewMin, viewSize;
    if (!Bounds(contentMin, contentSize, viewMin, viewSize)) return;
    const Vector2 hidden = contentSize - viewSize;
    Vector2 offset;
    // Solves the normalised formula for the content's edge and subtracts where it is now. For that
    // same content, position 0.5 gives 0 - 100 + 50 = -50. Velocity is left alone, so remaining
    // inertia carries on from the new place.
    if (hidden.x > 1e-4f) offset.x = viewMin.x - std::clamp(position.x, 0.0f, 1.0f) * hidden.x - contentMin.x;
    if (hidden.y > 1e-4f) offset.y = viewMin.y - std::clamp(position.y, 0.0f, 1.0f) * hidden.y - contentMin.y;
    MoveContentBy(offset);
    ReportIfChanged();
}

void ScrollView::MoveContentBy(const Vector2& offset) {
    UITransform* content = m_Content.Get();
    const UITransform* viewport = GetViewport();
    if (!content || !viewport || (offset.x == 0 && offset.y == 0)) return;
    content->SetAnchoredPosition(content->GetAnchoredPosition() + ToContentUnits(*viewport, *content, offset));
}

Vector2 ScrollView::ClampOffset() const {
    Vector2 contentMin, contentSize, viewMin, viewSize;
    if (m_MovementType != ScrollMovement::Clamped || !Bounds(contentMin, contentSize, viewMin, viewSize)) return Vector2::Zero();
    const auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return 0.0f;
        if (cMin > vMin) return vMin - cMin;
        // Reached only when the near edge is fine. Content from -250 to 50 in a view from 0 to 100
        // leaves 50 uncovered, so it shifts by +50.
        if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
        return 0.0f;
    };
    return Vector2(axis(contentMin.x, contentSize.x, viewMin.x, viewSize.x), axis(contentMin.y, contentSize.y, viewMin.y, viewSize.y));
}

void ScrollView::ReportIfChanged() {
    const Vector2 now = GetNormalizedPosition();
    if (m_HasReported && Vector2::ApproxEqual(now, m_Reported, 1e-6f)) return;
    // Stored before raising, so a listener that calls SetNormalizedPosition is compared with the
    // value it was just given.
    m_Reported = now;
    m_HasReported = true;
    OnValueChanged.Raise(now);
}

void ScrollView::OnEnable() {
    m_Dragging = false;
    m_Velocity = Vector2::Zero();
    Rebase();  // listeners read the position themselves when they start; only changes are reported
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) { m_Velocity = Vector2::Zero(); }

void ScrollView::OnBeginDrag(PointerEventData& data) {
    const UITransform* viewport = GetViewport();
    const UITransform* content = m_Content.Get();
    if (!IsInteractable() || !viewport || !content) return;
    // Measured in the viewport, not the content, because the content moves under the pointer
    // during the drag. m_Dragging is set last, so a refused start leaves OnDrag doing nothing.
    if (!viewport->ScreenPointToLocalPoint(data.position, m_PointerStart)) return;
    m_ContentStart = content->GetAnchoredPosition();
    m_Dragging = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
    UITransform* content = m_Content.Get();
    const UITransform* viewport = GetViewport();
    if (!m_Dragging || !content || !viewport) return;
    if (!IsInteractable()) {
        m_Dragging = false;
        return;
    }
    Vector2 local;
    if (!viewport->ScreenPointToLocalPoint(data.position, local)) return;
    Vector2 contentMin, contentSize, viewMin, viewSize;
    Bounds(contentMin, contentSize, viewMin, viewSize);
    const bool clamped = m_MovementType == ScrollMovement::Clamped;
    const Vector2 current = content->GetAnchoredPosition();
    // Computed from the drag's start instead of adding up steps, so after overshooting an edge the
    // content moves again only once the pointer has come back that far.
    Vector2 target = m_ContentStart + ToContentUnits(*viewport, *content, local - m_PointerStart);
    // A locked axis keeps its current position, not the one from the drag's start, so changes made
    // to it elsewhere during the drag survive.
    if (!m_Horizontal || (clamped && contentSize.x <= viewSize.x)) target.x = current.x;
    if (!m_Vertical || (clamped && contentSize.y <= viewSize.y)) target.y = current.y;
    content->SetAnchoredPosition(target);
    // Must follow the move, since ClampOffset measures the content's actual corners.
    MoveContentBy(ClampOffset());
    ReportIfChanged();
}

void ScrollView::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollView::OnLateFrame() {
    UITransform* content = m_Content.Get();
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    if (m_Dragging) {
        if (dt > 0) {
            const Vector2 speed = (content->GetAnchoredPosition() - m_PreviousPosition) / dt;
            // Smooths the speed over frames: at dt 0.02 the weight is 0.2, so a jump from 0 to 500
            // gives 100, and from dt 0.1 the new speed replaces the old. Holding the pointer still
            // pulls the velocity down, so pausing before release weakens the coasting.
            m_Velocity = Vector2::Lerp(m_Velocity, speed, std::min(1.0f, dt * 10.0f));
        }
    } else if (m_Inertia && dt > 0 && (m_Velocity.x != 0 || m_Velocity.y != 0)) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second, however many frames that takes.
        const float keep = std::pow(m_DecelerationRate, dt);
        for (int axis = 0; axis < 2; ++axis) {
            float& v = m_Velocity[axis];
            v *= keep;
            if (std::fabs(v) < kStopSpeed) v = 0;
        }
        if (!m_Horizontal) m_Velocity.x = 0;
        if (!m_Vertical) m_Velocity.y = 0;
        content->SetAnchoredPosition(content->GetAnchoredPosition() + m_Velocity * dt);
        // A nonzero shift marks an edge that was passed. Only that axis stops, so the content can
        // go on sliding along the edge.
        const Vector2 back = ClampOffset();
        if (back.x != 0) m_Velocity.x = 0;  // ran into an edge
        if (back.y != 0) m_Velocity.y = 0;
        MoveContentBy(back);
    } else if (!m_Inertia) {
        m_Velocity = Vector2::Zero();
    }
    // Updated on idle frames too, so a new drag's first speed covers one frame of movement only.
    m_PreviousPosition = content->GetAnchoredPosition();
    ReportIfChanged();
}

}  // namespace Engine
