/*
 * Folds one value over the enabled groups on an object and its ancestors through a shared upward
 * walk. Each fold starts from the neutral value, so an object with no groups is opaque,
 * interactable and hit by pointers.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

// Calls f(group) for every enabled group from `object` upwards, up to and including the first
// that ignores its parents.
template <class F>
void ForEachGroup(const SceneObject& object, F f) {
    for (const SceneObject* o = &object; o; o = o->GetParent()) {
        bool stop = false;
        for (Component* c : o->GetComponents()) {
            auto* group = CastTo<CanvasGroup>(c);
            if (!group || !group->IsEnabled()) continue;
            f(*group);
            stop = stop || group->IgnoresParentGroups();
        }
        // Tested after the whole component list, so other enabled groups on the stopping object
        // still count, in whatever order they sit. Alphas 0.5 and 0.4 there give 0.2.
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.GetAlpha(); });
    return alpha;
}

bool CanvasGroup::InteractableInHierarchy(const SceneObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.IsInteractable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

}  // namespace Engine
