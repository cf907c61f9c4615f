#pragma once
// UIEventSystem: turns the app's pointer input into UI events for the handlers of UIEvents.h,
// and passes the back key on. One per world; the app feeds it (its pointer methods match the
// app's pointer sink) before each World::Frame, and tells it the drawable size.
//
// Hits: the topmost graphic under the pointer that is a raycast target, not under a canvas group
// that lets the pointer through, and inside every rectangle mask above it. Canvases are tried in
// the reverse of their drawing order (overlay canvases first, highest sorting order first), and
// within a canvas the graphic drawn last first (later siblings and children cover earlier ones).
// Screen positions are pixels, y up from the bottom left of the screen.
//
// One pointer, from down to up (each pointer id is tracked on its own):
//   down   hit := the topmost graphic's object. Press target := the first object from the hit
//          upwards with an IPointerDownHandler, else with an IPointerClickHandler; it gets
//          OnPointerDown. Drag target := the first object from the hit upwards with an
//          IDragHandler; it gets OnInitializePotentialDrag.
//   move   while the pointer is still over the press target (its hit leads up to the same click
//          handler) the press stays eligible for a click; once it leaves, no click, even if it
//          comes back. When the pointer has moved DragThreshold() pixels (5 by default) from
//          where it went down, the drag target gets OnBeginDrag; if the press target is another
//          object, it gets OnPointerUp then and the press ends (a drag in a scroll view does not
//          click the button it started on). From then on every move sends OnDrag to the drag
//          target, wherever the pointer is.
//   up     the press target gets OnPointerUp, then OnPointerClick when still eligible and the
//          pointer is over it; a drag target that began a drag gets OnEndDrag.
// Targets that are destroyed or deactivated during a press simply stop receiving.
//
// The back key: BackKey() calls OnBackKey on every active and enabled IBackKeyHandler component
// of the world's loaded scenes, raises BackKeyPressed, and marks the key as pressed until the end
// of the frame that runs next (or of the frame running, when it is called during one), for code
// that polls it once per frame (WasBackKeyPressedThisFrame).
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/ui/UICanvasWalk.h"
#include "engine/ui/UIEvents.h"

#include <vector>

namespace Engine {

class Canvas;

class UIEventSystem final : public IWorldSystem {
public:
    // Its only frame work is clearing the back-key flag at the end of each frame.
    static constexpr int Order = 300;
    static constexpr float DefaultDragThreshold = 5;

    explicit UIEventSystem(World& world);
    ~UIEventSystem() override;
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    // The event system of the current world (the last one made for it), or null.
    static UIEventSystem* Current();

    // The drawable size in pixels, for screen canvases (sets Screen's size, which the renderers
    // also set at every frame they draw).
    void SetScreenSize(int width, int height);

    void PointerDown(const Vector2& position, int pointerId);
    void PointerMove(const Vector2& position, int pointerId);
    void PointerUp(const Vector2& position, int pointerId);
    void BackKey();

    float DragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float pixels) { m_DragThreshold = pixels; }

    // The object of the topmost graphic hit at a screen point, or null.
    SceneObject* Raycast(const Vector2& screenPosition);
    // True while the pointer is down and its press hit a UI graphic.
    bool IsPointerOverUI(int pointerId) const;

    bool WasBackKeyPressedThisFrame() const { return m_BackKeyPressed; }
    Signal<> BackKeyPressed;

    void OnEndOfFrame() override;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position, pressPosition;
        Ref<SceneObject> hit, press, drag;
    };
    Pointer& Find(int pointerId);
    PointerEventData Data(const Pointer& p, const Vector2& delta, SceneObject* hit) const;

    World& m_World;
    float m_DragThreshold = DefaultDragThreshold;
    bool m_BackKeyPressed = false;
    std::vector<Pointer> m_Pointers;
    std::vector<Canvas*> m_Canvases;
    std::vector<Ref<Component>> m_BackHandlers;
    UICanvasWalk m_Walk;
};

}  // namespace Engine
