#pragma once
// CanvasGroup: opacity and input switches for a whole UI subtree.
//
// The effective alpha of an object is the product of m_Alpha of every enabled group on it and on
// the objects above, up to and including the first group with m_IgnoreParentGroups. Every graphic
// below is drawn with its colour's alpha times that. A subtree is not interactable (buttons and
// scroll views ignore the pointer) when any such group has m_Interactable off, and is invisible to
// pointer hits when any such group has m_BlocksRaycasts off (the pointer then reaches what is
// below it). Alpha 0 hides but still blocks the pointer, as a transparent panel does.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class SceneObject;

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }
    bool IgnoresParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_IgnoreParentGroups = ignore; }

    // The rules above, for `object` and the objects above it.
    static float EffectiveAlpha(const SceneObject& object);
    static bool InteractableInHierarchy(const SceneObject& object);
    static bool BlocksRaycastsInHierarchy(const SceneObject& object);

    static void RegisterFields(FieldList<CanvasGroup>& f) {
        f.Add("m_Alpha", &CanvasGroup::m_Alpha)
            .Add("m_Interactable", &CanvasGroup::m_Interactable)
            .Add("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
            .Add("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
    }

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace Engine
