#pragma once
// Selection actions: restyle UI elements when something is selected or deselected. The transform
// arguments fit TabButton's OnSelect and OnDeselect, which scene files wire to them.
//   ColorSwitchSelectAction  every entry's graphic takes its selected / deselected colour (a list
//                            left out of the scene does nothing)
//   ImageSwitchSelectAction  every entry's image takes its selected / deselected sprite
//   TextSwitchSelectAction   every entry's text takes its selected / deselected string
//   ScaleSelectAction        the given transform's local scale becomes m_SelectScale /
//                            m_DeselectScale
// The image and text actions do not use their argument.
// Actions: 0 Select, 1 Deselect (no arguments for the colour action; a UI transform for the
// others). Destruction callbacks run when destroyed.
#include "framework/events/CustomAction.h"
#include "framework/extensions/ActionHolder.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class UITransform;
}

namespace Tovik::Framework::UI {

struct ColorSwitchInfo {
    Engine::Ref<Engine::UIGraphic> m_Graphic;
    Engine::Color m_SelectedColor;
    Engine::Color m_DeselectedColor;

    void Apply(bool selected) const;
    static void RegisterFields(Engine::FieldList<ColorSwitchInfo>& f) {
        f.Add("m_Graphic", &ColorSwitchInfo::m_Graphic)
            .Add("m_SelectedColor", &ColorSwitchInfo::m_SelectedColor)
            .Add("m_DeselectedColor", &ColorSwitchInfo::m_DeselectedColor);
    }
};

struct ImageSwitchInfo {
    Engine::Ref<Engine::UIImage> m_Image;
    Engine::UISprite m_SelectedSprite = Engine::UISprite::Solid;
    Engine::UISprite m_DeselectedSprite = Engine::UISprite::Solid;

    void Apply(bool selected) const;
    static void RegisterFields(Engine::FieldList<ImageSwitchInfo>& f) {
        f.Add("m_Image", &ImageSwitchInfo::m_Image)
            .Add("m_SelectedSprite", &ImageSwitchInfo::m_SelectedSprite)
            .Add("m_DeselectedSprite", &ImageSwitchInfo::m_DeselectedSprite);
    }
};

struct TextSwitchInfo {
    Engine::Ref<Engine::UIText> m_Text;
    std::string m_SelectedText;
    std::string m_DeselectedText;

    void Apply(bool selected) const;
    static void RegisterFields(Engine::FieldList<TextSwitchInfo>& f) {
        f.Add("m_Text", &TextSwitchInfo::m_Text)
            .Add("m_SelectedText", &TextSwitchInfo::m_SelectedText)
            .Add("m_DeselectedText", &TextSwitchInfo::m_DeselectedText);
    }
};

class ColorSwitchSelectAction : public GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Select();
    void Deselect();
    void AddActions(GenericEventSystem::ActionList list) override;

    std::optional<std::vector<ColorSwitchInfo>> m_SwitchInfos;

    static void RegisterFields(Engine::FieldList<ColorSwitchSelectAction>& f) {
        f.Add("m_SwitchInfos", &ColorSwitchSelectAction::m_SwitchInfos);
    }
};

// The image and text actions: every entry of the list applied, the argument unused.
template <class Info>
class SwitchSelectAction : public GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Select(Engine::UITransform*) {
        for (const Info& info : m_SwitchInfos) info.Apply(true);
    }
    void Deselect(Engine::UITransform*) {
        for (const Info& info : m_SwitchInfos) info.Apply(false);
    }
    void AddActions(GenericEventSystem::ActionList list) override {
        list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, SwitchSelectAction::Select)));
        list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, SwitchSelectAction::Deselect)));
    }

    std::vector<Info> m_SwitchInfos;
};

class ImageSwitchSelectAction : public SwitchSelectAction<ImageSwitchInfo> {
public:
    static void RegisterFields(Engine::FieldList<ImageSwitchSelectAction>& f) {
        f.Add("m_SwitchInfos", &ImageSwitchSelectAction::m_SwitchInfos);
    }
};

class TextSwitchSelectAction : public SwitchSelectAction<TextSwitchInfo> {
public:
    static void RegisterFields(Engine::FieldList<TextSwitchSelectAction>& f) {
        f.Add("m_SwitchInfos", &TextSwitchSelectAction::m_SwitchInfos);
    }
};

class ScaleSelectAction : public GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Select(Engine::UITransform* selected);
    void Deselect(Engine::UITransform* deselected);
    void AddActions(GenericEventSystem::ActionList list) override;

    Engine::Vector3 m_SelectScale;
    Engine::Vector3 m_DeselectScale;

    static void RegisterFields(Engine::FieldList<ScaleSelectAction>& f) {
        f.Add("m_SelectScale", &ScaleSelectAction::m_SelectScale)
            .Add("m_DeselectScale", &ScaleSelectAction::m_DeselectScale);
    }
};

}  // namespace Tovik::Framework::UI
