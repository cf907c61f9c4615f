/*
 * Applies one of two preset looks to UI elements, depending on whether something was selected or
 * deselected. The colour action passes true or false to each entry's Apply, which picks the
 * matching value; the image and text entries are applied the same way by the template in the
 * header. The scale action keeps no target and works on the transform it is handed.
 */
#include "framework/pages/SelectActions.h"

#include "framework/events/CustomAction.h"

#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UITransform.h"

namespace Tovik::Framework::UI {

using GenericEventSystem::MakeAction;

// The two actions of a selection action, in their fixed order.
#define SARVO_SELECT_ACTIONS(Class)                                \
    void Class::AddActions(GenericEventSystem::ActionList list) {  \
        list.Add(MakeAction(SARVO_METHOD(this, Class::Select)));   \
        list.Add(MakeAction(SARVO_METHOD(this, Class::Deselect))); \
    }
SARVO_SELECT_ACTIONS(ColorSwitchSelectAction)
SARVO_SELECT_ACTIONS(ScaleSelectAction)
#undef SARVO_SELECT_ACTIONS

void ColorSwitchInfo::Apply(bool selected) const {
    // An entry whose graphic is unset or gone is skipped, and the rest of the list is still
    // applied.
    if (Engine::UIGraphic* graphic = m_Graphic.Get()) graphic->SetColor(selected ? m_SelectedColor : m_DeselectedColor);
}

void ImageSwitchInfo::Apply(bool selected) const {
    if (Engine::UIImage* image = m_Image.Get()) image->SetSprite(selected ? m_SelectedSprite : m_DeselectedSprite);
}

void TextSwitchInfo::Apply(bool selected) const {
    if (Engine::UIText* text = m_Text.Get()) text->SetText(selected ? m_SelectedText : m_DeselectedText);
}

void ColorSwitchSelectAction::Select() {
    if (m_SwitchInfos)
        for (const ColorSwitchInfo& info : *m_SwitchInfos) info.Apply(true);
}

void ColorSwitchSelectAction::Deselect() {
    if (m_SwitchInfos)
        for (const ColorSwitchInfo& info : *m_SwitchInfos) info.Apply(false);
}

void ScaleSelectAction::Select(Engine::UITransform* selected) {
    // The scale is assigned rather than multiplied, so selecting twice gives the same size as
    // selecting once.
    if (selected) selected->GetTransform().SetLocalScale(m_SelectScale);
}

void ScaleSelectAction::Deselect(Engine::UITransform* deselected) {
    if (deselected) deselected->GetTransform().SetLocalScale(m_DeselectScale);
}

}  // namespace Tovik::Framework::UI
