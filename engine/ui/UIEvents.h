#pragma once
// The pointer events the UI event system delivers, and the handler interfaces components
// implement to receive them. A component receives an event by deriving from the interface.
//
// Positions are screen pixels with (0, 0) at the bottom left, y growing upwards.
// Who receives what (see UIEventSystem.h for the whole sequence):
//   IPointerDownHandler / IPointerUpHandler   the press target: the first object, from the topmost
//                                             graphic under the pointer up through its parents, that
//                                             has a pointer-down handler (else a click handler)
//   IPointerClickHandler                      the press target, when released over it without having
//                                             left it
//   IInitializePotentialDragHandler           the drag target (the first object up from the hit with
//                                             a drag handler), at the press
//   IBeginDragHandler / IDragHandler /
//   IEndDragHandler                           the drag target, for the whole drag, even when the
//                                             pointer leaves it
//   IBackKeyHandler                           every active and enabled component that implements it
// Events reach every active and enabled component of the receiving object that implements the
// interface, in component order.
#include "engine/math/Vector.h"

namespace Engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // now
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    // Valid for the duration of the call that receives them; null when there is none.
    SceneObject* pointerCurrentRaycast = nullptr;  // the topmost graphic's object under the pointer
    SceneObject* pointerPress = nullptr;           // the press target
    SceneObject* pointerDrag = nullptr;            // the drag target
    bool dragging = false;                         // begin drag has been sent
    bool eligibleForClick = false;                 // still over the press target since the press
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    virtual void OnBackKey() = 0;
};

}  // namespace Engine
