#pragma once
// UITransform: the rectangle of a UI element, laid out inside the rectangle of its parent UI
// transform (the nearest UITransform on the objects above; objects in between should keep an
// identity placement). It sits next to the scene object's Transform and places it: the
// Transform's local position is the pivot's position in the parent's local space, so rotation,
// scale, world position and tweens of the Transform all work on UI elements as on any object.
//
// Layout, with the parent's rectangle P (in the parent's local space, its pivot at the origin):
//   anchor box       from P.min + anchorMin * P.size to P.min + anchorMax * P.size
//   size             anchor box size + sizeDelta (anchors together: sizeDelta is the size;
//                    anchors apart: the element stretches with the parent)
//   reference point  the point of the anchor box at the pivot's fraction
//   local position   reference point + anchoredPosition (x and y; z is the Transform's own)
//   rectangle        in the element's own local space: from -pivot * size, `size` big
// Anchors, pivot and positions are stored as given (anchors are fractions 0..1 of the parent;
// values outside are allowed). offsetMin/offsetMax are the rectangle's corners relative to the
// anchor box's corners (the form "stretch with margins" is written in).
//
// Keeping Transform and anchored position together: at the first layout (when the element comes
// alive, or at the first query) a Transform still at the origin in x and y (as scene and template
// files leave UI objects) is placed from the stored anchored position; a Transform already placed
// elsewhere (a copy instantiated at a position) stays, and the anchored position is taken from it.
// After that the Transform leads: moving it moves the anchored position with it, and when the
// parent's rectangle changes the element keeps its anchored position. A UI transform with no UI parent is
// placed by its Transform alone (its anchored position is the Transform's local x and y), unless
// it carries a screen canvas, which places it over the screen (Canvas.h).
//
// Queries (world corners, screen rectangle, point tests) bring the layout of this element and its
// UI parents up to date first; the UI renderer and event system lay out whole canvases each time
// they run.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Engine {

class Camera;
class Canvas;

class UITransform final : public Component {
public:
    UITransform() = default;

    Vector2 GetAnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 GetAnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 GetPivot() const { return m_Pivot; }
    void SetPivot(const Vector2& pivot);
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    Vector2 GetSizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(const Vector2& sizeDelta);
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(const Vector2& offset);
    // Anchors (0, 0) to (1, 1) with these offsets: fills the parent less the margins.
    void Stretch(const Vector2& offsetMin = Vector2::Zero(), const Vector2& offsetMax = Vector2::Zero());

    // The size in local units, and the rectangle in the element's own local space.
    Vector2 GetSize() const;
    Rect GetRect() const;

    UITransform* GetParentUI() const;
    // The outermost canvas above (or on) this element, or null.
    Canvas* GetCanvas() const;

    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The bounds of the world corners in the world's x-y plane (the rectangle itself for an
    // element that is not turned about x or y).
    Rect GetWorldRect() const;
    // The bounds of the element on the screen, in pixels (y up), through its canvas: world units
    // are pixels on an overlay canvas; camera and world canvases go through their camera.
    Rect GetScreenRect() const;
    // Where a screen point falls on the element's plane, in its local space. False when the
    // element's plane is edge-on to the view, or behind the camera.
    bool ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const;
    // The same through a given camera (null: an overlay canvas, whose world units are pixels),
    // without laying out first.
    bool ScreenPointToLocalPoint(const Vector2& screen, const Camera* camera, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen) const;

    // Brings the layout of this element (and its UI parents) up to date now.
    void LayoutNow() const;
    // One step of the layout walk: places this element in `parent` (null: a UI root), assuming
    // the parent is up to date. The renderer and the event system walk canvases top-down with it.
    void LayoutIn(const UITransform* parent) const;

    static void RegisterFields(FieldList<UITransform>& f) {
        f.Add("m_AnchorMin", &UITransform::m_AnchorMin)
            .Add("m_AnchorMax", &UITransform::m_AnchorMax)
            .Add("m_Pivot", &UITransform::m_Pivot)
            .Add("m_AnchoredPosition", &UITransform::m_AnchoredPosition)
            .Add("m_SizeDelta", &UITransform::m_SizeDelta);
    }

protected:
    void OnCreate() override { LayoutNow(); }

private:
    // The canvas on this object that places it over the screen, or null.
    Canvas* DrivingCanvas() const;
    Vector2 ReferencePoint(const UITransform* parent) const;

    Vector2 m_AnchorMin = Vector2(0.5f, 0.5f);
    Vector2 m_AnchorMax = Vector2(0.5f, 0.5f);
    Vector2 m_Pivot = Vector2(0.5f, 0.5f);
    Vector2 m_SizeDelta = Vector2(100, 100);
    // Stored: where the first layout puts the element. Afterwards kept equal to the Transform's
    // position less the last reference point at every layout.
    mutable Vector2 m_AnchoredPosition;
    mutable Vector2 m_LastReference;
    mutable bool m_LaidOut = false;
};

}  // namespace Engine
