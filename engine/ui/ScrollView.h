#pragma once
// ScrollView: moves a content rectangle inside a viewport by dragging, and reports where it is.
//
// m_Content is the moving UI transform (normally a child of the viewport), m_Viewport the window
// onto it (empty: the scroll view's own UI transform); give the viewport a UIRectMask to clip the
// content. m_Horizontal / m_Vertical switch the axes that move.
//
// Normalised position, per axis, in the viewport's space: 0 when the content's left (bottom) edge
// is at the viewport's left (bottom) edge, 1 when its right (top) edge is at the viewport's right
// (top) edge: (view.min - content.min) / (content size - view size). On an axis where the content
// is no larger than the viewport it reads 0 and cannot be set. SetNormalizedPosition moves the
// content there (clamped to 0..1).
//
// Dragging (as a drag target of UIEventSystem: the pointer went down on the view or on anything
// inside it that does not take drags itself): the content follows the pointer on the enabled axes.
// With m_MovementType Clamped (the default) the content never uncovers the viewport on an axis
// where it is larger; Unrestricted lets it go anywhere. With m_Inertia, after the drag the content
// keeps the speed it was dragged with and slows by m_DecelerationRate per second
// (speed x rate ^ seconds, stopping under 1 unit per second), on real (unscaled) time.
// OnValueChanged(position) is raised whenever the normalised position differs from the value last
// reported: during drags, SetNormalizedPosition and inertia at once, and after layout changes at
// the end of the frame. Nothing is raised while not interactable (m_Interactable, canvas groups)
// since drags are then ignored.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/ui/UIEvents.h"

namespace Engine {

class UITransform;

enum class ScrollMovement { Unrestricted = 0, Clamped = 1 };

class ScrollView final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    ScrollView() = default;

    Signal<Vector2> OnValueChanged;

    UITransform* GetContent() const { return m_Content.Get(); }
    // Changing the content or the viewport takes the new position as reported (no event).
    void SetContent(UITransform* content);
    UITransform* GetViewport() const;
    void SetViewport(UITransform* viewport);
    bool IsHorizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool IsVertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }
    ScrollMovement GetMovementType() const { return m_MovementType; }
    void SetMovementType(ScrollMovement type) { m_MovementType = type; }
    bool HasInertia() const { return m_Inertia; }
    void SetInertia(bool inertia) { m_Inertia = inertia; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { m_Interactable = interactable; }

    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    // Content units (its parent's local units) per second.
    Vector2 GetVelocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = Vector2::Zero(); }
    bool IsDragging() const { return m_Dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    static void RegisterFields(FieldList<ScrollView>& f) {
        f.Add("m_Content", &ScrollView::m_Content)
            .Add("m_Viewport", &ScrollView::m_Viewport)
            .Add("m_Horizontal", &ScrollView::m_Horizontal)
            .Add("m_Vertical", &ScrollView::m_Vertical)
            .Add("m_MovementType", &ScrollView::m_MovementType)
            .Add("m_Inertia", &ScrollView::m_Inertia)
            .Add("m_DecelerationRate", &ScrollView::m_DecelerationRate)
            .Add("m_Interactable", &ScrollView::m_Interactable);
    }

protected:
    void OnEnable() override;
    void OnLateFrame() override;

private:
    // The content's and the viewport's rectangles in the viewport's local space.
    bool Bounds(Vector2& contentMin, Vector2& contentSize, Vector2& viewMin, Vector2& viewSize) const;
    // Moves the content by `offset` in the viewport's local units.
    void MoveContentBy(const Vector2& offset);
    // The shift that brings the content back inside the limits (zero when Unrestricted).
    Vector2 ClampOffset() const;
    void ReportIfChanged();
    void Rebase();

    Ref<UITransform> m_Content;
    Ref<UITransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    ScrollMovement m_MovementType = ScrollMovement::Clamped;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    bool m_Interactable = true;

    bool m_Dragging = false;
    Vector2 m_PointerStart;       // viewport local
    Vector2 m_ContentStart;       // the content's anchored position at the drag's start
    Vector2 m_PreviousPosition;   // the content's anchored position at the last frame
    Vector2 m_Velocity;
    Vector2 m_Reported;
    bool m_HasReported = false;
};

}  // namespace Engine
