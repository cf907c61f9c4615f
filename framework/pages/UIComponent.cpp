/*
 * Gives UI code access to the activity and rectangle of a component's scene object. Activate sets
 * only the object's own state while IsActivated reads the whole hierarchy, so it can stay false
 * under an inactive parent.
 */
#include "framework/pages/UIComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UITransform.h"

namespace Tovik::Framework::UI {

bool UIComponent::IsActivated() const { return GetSceneObject().IsActiveInHierarchy(); }

Engine::Rect UIComponent::GetRect() const {
    if (const auto* ui = GetSceneObject().GetComponent<Engine::UITransform>()) return ui->GetRect();
    const Engine::Vector3 position = GetTransform().GetPosition();
    return Engine::Rect(position.x, position.y, 0, 0);
}

void UIComponent::Activate() { GetSceneObject().SetActive(true); }
void UIComponent::Deactivate() { GetSceneObject().SetActive(false); }

}  // namespace Tovik::Framework::UI
