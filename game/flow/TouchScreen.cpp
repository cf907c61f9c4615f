/*
 * Turns a vertical drag into a bend angle, gives it to the character and sends it to listeners.
 * OnBeginDrag records the start height, OnDrag the current one, and ApplyDrag works out the angle
 * from the two. OnFrame repeats that step for a drag that moved in the air, while a landing moves
 * the start instead. The character is looked up through its link at each use, as it can be gone
 * before this component is.
 */
#include "game/flow/TouchScreen.h"

#include "engine/render/Screen.h"
#include "framework/events/CustomAction.h"
#include "game/player/PlayerMovement.h"

#include <cmath>

namespace Tovik::Sarvo::UI {

PlayerController* TouchScreen::Player() const {
    PlayerAssetLink* link = m_Player.Get();
    return link ? link->LinkedObject() : nullptr;
}

void TouchScreen::OnStart() {
    PlayerController* player = Player();
    PlayerControlling::PlayerMovement* movement = player ? player->Movement() : nullptr;
    if (!movement) return;
    movement->OnLand.AddListener(SARVO_METHOD(this, TouchScreen::MarkStartPosition));
    m_ListenedMovement = movement;
}

void TouchScreen::OnDestroy() {
    if (!Player()) return;  // after a full game over the controller is gone; so is the need
    if (auto* movement = m_ListenedMovement.Get())
        movement->OnLand.RemoveListener(SARVO_METHOD(this, TouchScreen::MarkStartPosition));
}

bool TouchScreen::IsPlayerGrounded() const {
    PlayerController* player = Player();
    PlayerControlling::PlayerMovement* movement = player ? player->Movement() : nullptr;
    return movement && movement->IsGrounded();
}

void TouchScreen::OnBeginDrag(Engine::PointerEventData& data) {
    m_IsDragging = true;
    // From the press, not from where the threshold was crossed: a drag whose first move is its
    // whole length (a slow frame's) counts all of it.
    m_StartDragY = data.pressPosition.y;
    m_LastPointerY = data.position.y;
}

void TouchScreen::OnDrag(Engine::PointerEventData& data) {
    m_LastPointerY = data.position.y;
    ApplyDrag();
}

void TouchScreen::ApplyDrag() {
    // In the air the angle below is 0, so the flag makes OnFrame try again; on the ground this
    // clears it and ends the retries.
    m_WaitsForGround = !IsPlayerGrounded();
    float angle = GetDraggedAngle(m_LastPointerY);
    if (PlayerController* player = Player()) player->BendWithAngle(angle);
    OnDragAngle.Invoke(angle);
}

void TouchScreen::OnFrame() {
    if (m_IsDragging && m_WaitsForGround && IsPlayerGrounded()) ApplyDrag();
}

void TouchScreen::OnEndDrag(Engine::PointerEventData&) {
    m_IsDragging = false;
    m_WaitsForGround = false;
    if (PlayerController* player = Player()) player->BendingForward();
}

void TouchScreen::MarkStartPosition() {
    if (!m_IsDragging) return;
    // Without a new start the old distance would count again after the landing; now a finger held
    // still gives a distance of 0.
    m_StartDragY = m_LastPointerY;
    m_WaitsForGround = false;
}

float TouchScreen::GetDraggedAngle(float mouseYPosition) const {
    PlayerController* player = Player();
    PlayerControlling::PlayerMovement* movement = player ? player->Movement() : nullptr;
    if (!movement || !movement->IsGrounded()) return 0;
    float height = static_cast<float>(Engine::Screen::Height());
    if (height <= 0) return 0;
    // The sign is turned so that a falling y gives a positive curve input: start 800, pointer 320
    // and height 1920 give -(-480 / 1920) = 0.25.
    return m_DragToAngle.Evaluate(-((mouseYPosition - m_StartDragY) / height));
}

void StartScreen::CheckMinimumAngle(float angle) {
    // The size of the angle counts, not its sign: with the default of 45, 44 is ignored and -45
    // starts the run.
    if (m_IsDragged || std::fabs(angle) < m_MinAngleToStart) return;
    // Set before the calls below, so a further angle, even one sent from inside them, cannot start
    // the run twice.
    m_IsDragged = true;
    StartGame();
    OnStartValidDrag.Invoke();
}

void StartScreen::StartGame() {
    PlayerAssetLink* link = m_Player.Get();
    if (PlayerController* player = link ? link->LinkedObject() : nullptr) player->StartGame();
}

void StartScreen::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, StartScreen::CheckMinimumAngle)));
}

void StartHint::AddActions(Events::ActionList list) { list.Add(Events::MakeAction(SARVO_METHOD(this, StartHint::Hide))); }

void RegisterInputTypes() {
    Engine::TypeRegistry::Register<TouchScreen, Engine::Component>("Tovik.Sarvo.UI.TouchScreen");
    Engine::TypeRegistry::Register<StartScreen, Engine::Component>("Tovik.Sarvo.UI.StartScreen");
    Engine::TypeRegistry::Register<StartHint, Engine::Component>("Tovik.Sarvo.UI.StartHint");
}

}  // namespace Tovik::Sarvo::UI
