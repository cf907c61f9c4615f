#pragma once
// The game's one input: a full-screen drag surface. While a drag lasts, the vertical distance
// dragged from where the finger went down, as a fraction of the screen height, goes through a
// curve into a bend angle for the character; releasing the drag releases the bend (which may
// jump). StartScreen starts the run on the first drag that reaches a minimum angle; scene wiring
// joins TouchScreen.OnDragAngle to StartScreen.CheckMinimumAngle.
//
// The angle is 0 while the character is not on the ground. A drag that moved while it was not (as
// before its first physics step, which a fast or zero-length first frame may not reach) is
// applied again on the first frame it is, so a finger held still does not lose it. After a jump,
// the landing makes the finger's place the new start instead.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/UIEvents.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "game/player/PlayerController.h"

namespace Tovik::Sarvo::UI {

namespace Events = Tovik::Framework::GenericEventSystem;
using PlayerControlling::PlayerAssetLink;
using PlayerControlling::PlayerController;

class TouchScreen final : public Engine::Component,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler,
                          public Events::IMultipleEvent {
public:
    PlayerController* Player() const;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void MarkStartPosition();
    float GetDraggedAngle(float mouseYPosition) const;
    void AddEvents(Events::EventList list) override { list.Add(&OnDragAngle); }
    bool IsDragging() const { return m_IsDragging; }

    Events::CustomEvent<float> OnDragAngle;

    static void RegisterFields(Engine::FieldList<TouchScreen>& f) {
        f.Add("m_Player", &TouchScreen::m_Player).Add("m_DragToAngle", &TouchScreen::m_DragToAngle);
    }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    bool IsPlayerGrounded() const;
    // Bends the character by the drag at the last pointer position and tells the listeners.
    void ApplyDrag();

    Engine::Ref<PlayerAssetLink> m_Player;
    Engine::AnimationCurve m_DragToAngle;
    bool m_IsDragging = false;
    bool m_WaitsForGround = false;  // the drag moved while the character was not on the ground
    float m_StartDragY = 0;
    float m_LastPointerY = 0;  // the pointer's vertical position at the last drag step
    Engine::Ref<PlayerControlling::PlayerMovement> m_ListenedMovement;
};

class StartScreen final : public Engine::Component, public Events::IMultipleEvent, public Events::IMultipleEventHandler {
public:
    void CheckMinimumAngle(float angle);
    void StartGame();
    bool IsDragged() const { return m_IsDragged; }
    void AddEvents(Events::EventList list) override { list.Add(&OnStartValidDrag); }
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    Events::CustomEvent<> OnStartValidDrag;

    static void RegisterFields(Engine::FieldList<StartScreen>& f) {
        f.Add("m_MinAngleToStart", &StartScreen::m_MinAngleToStart).Add("m_Player", &StartScreen::m_Player);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    float m_MinAngleToStart = 45;
    Engine::Ref<PlayerAssetLink> m_Player;
    bool m_IsDragged = false;
    Events::DestroyCallbackList m_OnDestroy;
};

// The start hint's switch for scene wiring: Hide deactivates its own scene object. The level wires
// the start screen's OnStartValidDrag to it, so the hint goes as the run starts; the next run is a
// new level load, whose hint shows until its first drag.
class StartHint final : public Engine::Component, public Events::IMultipleEventHandler {
public:
    void Hide() { GetSceneObject().SetActive(false); }
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Events::DestroyCallbackList m_OnDestroy;
};

void RegisterInputTypes();

}  // namespace Tovik::Sarvo::UI
