/*
 * Flattens a canvas tree, depth first, into two lists: graphics in drawing order, and masks linked
 * outwards by parent index. Alpha, blocking and clip index travel down by value, so what one
 * object changes reaches its descendants but not its siblings. Each Collect replaces both lists.
 */
#include "engine/ui/UICanvasWalk.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRectMask.h"
#include "engine/ui/UITransform.h"

namespace Engine {

void UICanvasWalk::Collect(const Canvas& root) {
    items.clear();
    clips.clear();
    const SceneObject& object = root.GetSceneObject();
    const SceneObject* above = object.GetParent();
    // The canvas may itself sit below canvas groups, so the walk starts from their combined
    // effect.
    const float alpha = above ? CanvasGroup::EffectiveAlpha(*above) : 1.0f;
    const bool blocks = above ? CanvasGroup::BlocksRaycastsInHierarchy(*above) : true;
    Visit(object, nullptr, alpha, blocks, -1);
}

void UICanvasWalk::Visit(const SceneObject& object, const UITransform* parentUI, float alpha, bool blocks, int clip) {
    if (!object.IsActiveSelf()) return;
    const UITransform* ui = nullptr;
    const UIOutline* outline = nullptr;
    bool masks = false;
    for (Component* c : object.GetComponents()) {
        if (auto* t = CastTo<UITransform>(c)) {
            if (!ui) ui = t;
        } else if (auto* group = CastTo<CanvasGroup>(c)) {
            if (!group->IsEnabled()) continue;
            // A parent alpha of 0.5 and an own alpha of 0.5 give 0.25, or 0.5 when parent groups
            // are ignored.
            alpha = (group->IgnoresParentGroups() ? 1.0f : alpha) * group->GetAlpha();
            blocks = (group->IgnoresParentGroups() || blocks) && group->BlocksRaycasts();
        } else if (auto* o = CastTo<UIOutline>(c)) {
            if (!outline && o->IsActiveAndEnabled()) outline = o;
        } else if (CastTo<UIRectMask>(c)) {
            masks = masks || c->IsActiveAndEnabled();
        }
    }
    if (ui) {
        ui->LayoutIn(parentUI);
        // A second pass, because a group, outline or mask may stand after the graphic in the
        // component list.
        for (Component* c : object.GetComponents())
            if (auto* g = dynamic_cast<UIGraphic*>(c); g && g->IsActiveAndEnabled())
                items.push_back({g, ui, outline, alpha, blocks, clip});
        if (masks) {
            // Added after the object's own graphics took the outer clip index, so a mask clips its
            // descendants but not its own object.
            clips.push_back({ui, clip});
            clip = static_cast<int>(clips.size()) - 1;
        }
    }
    const UITransform* childParent = ui ? ui : parentUI;
    // By index: nothing here changes the tree, but a child list may be long and this avoids
    // holding iterators into it.
    for (size_t i = 0; i < object.ChildCount(); ++i) Visit(object.GetChild(i), childParent, alpha, blocks, clip);
}

}  // namespace Engine
