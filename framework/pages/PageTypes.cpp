/*
 * Enters the UI framework's components, assets and switch records in the type registry under
 * dotted names. The types of the event, UI, tween and audio modules are registered first, then
 * this module's own, grouped by name prefix. Each registration gives the C++ type, usually its
 * parent type, and the name as a string.
 */
#include "framework/pages/PageTypes.h"

#include "framework/events/EventTypes.h"
#include "framework/pages/AudioOnOffButton.h"
#include "framework/pages/BasePage.h"
#include "framework/pages/ButtonEvents.h"
#include "framework/pages/DistinctivePage.h"
#include "framework/pages/MessageBox.h"
#include "framework/pages/PageManager.h"
#include "framework/pages/PageSwitcher.h"
#include "framework/pages/ScrollSections.h"
#include "framework/pages/SelectActions.h"
#include "framework/pages/TabButton.h"
#include "framework/pages/UIComponent.h"
#include "framework/presentation/AudioTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UITypes.h"

#include <string>

namespace Tovik::Framework::UI {

void RegisterPageTypes() {
    using Engine::Component;
    using Engine::TypeRegistry;
    // These four calls bring in the types of the modules this one builds on, so a caller need not
    // register them separately.
    GenericEventSystem::RegisterEventTypes();
    Engine::RegisterUITypes();
    Engine::RegisterTweenTypes();
    Audio::RegisterAudioTypes();
    const std::string paging = "Tovik.Framework.UI.Paging.";
    // Within this function a parent is registered before the types that name it, here BasePage
    // before Page and ModalPage. Keep that order when adding a type.
    TypeRegistry::Register<Paging::BasePage, Component>(paging + "BasePage");
    TypeRegistry::Register<Paging::Page, Paging::BasePage>(paging + "Page");
    TypeRegistry::Register<Paging::ModalPage, Paging::BasePage>(paging + "ModalPage");
    // The parent is DataAsset because this is an asset and not a component on a scene object. Its
    // IPage and IMultipleEvent bases are not passed.
    TypeRegistry::Register<Paging::DistinctivePage, Engine::DataAsset>(paging + "DistinctivePage");
    TypeRegistry::Register<Paging::PageManager, Component>(paging + "PageManager");
    TypeRegistry::Register<Paging::PageSwitcher, Component>(paging + "PageSwitcher");

    const std::string buttons = "Tovik.Framework.UI.ActionsAndEvents.";
    // Abstract, but registered all the same: it lists m_Button, while AnimationButtonEvent lists
    // just m_Animation and names its ancestors through the parent argument.
    TypeRegistry::Register<ActionsAndEvents::BaseButtonEvent, Component>(buttons + "BaseButtonEvent");
    TypeRegistry::Register<ActionsAndEvents::NormalButtonEvent, ActionsAndEvents::BaseButtonEvent>(buttons +
                                                                                                   "NormalButtonEvent");
    TypeRegistry::Register<ActionsAndEvents::NonStackableButtonEvent, ActionsAndEvents::BaseButtonEvent>(
        buttons + "NonStackableButtonEvent");
    TypeRegistry::Register<ActionsAndEvents::AnimationButtonEvent, ActionsAndEvents::NonStackableButtonEvent>(
        buttons + "AnimationButtonEvent");

    const std::string tabs = "Tovik.Framework.UI.TabManaging.";
    TypeRegistry::Register<TabManaging::TabButton, Component>(tabs + "TabButton");
    TypeRegistry::Register<TabManaging::TabButtonManager, Component>(tabs + "TabButtonManager");

    // The names are plain strings, independent of the C++ identifiers, so renaming a class does
    // not change the name it is registered under.
    const std::string ui = "Tovik.Framework.UI.";
    TypeRegistry::Register<AudioOnOffButton, Component>(ui + "AudioOnOffButton");
    // The three switch records are registered without a parent type, unlike the components that
    // follow them.
    TypeRegistry::Register<ColorSwitchInfo>(ui + "ColorSwitchInfo");
    TypeRegistry::Register<ImageSwitchInfo>(ui + "ImageSwitchInfo");
    TypeRegistry::Register<TextSwitchInfo>(ui + "TextSwitchInfo");
    TypeRegistry::Register<ColorSwitchSelectAction, Component>(ui + "ColorSwitchSelectAction");
    TypeRegistry::Register<ImageSwitchSelectAction, Component>(ui + "ImageSwitchSelectAction");
    TypeRegistry::Register<TextSwitchSelectAction, Component>(ui + "TextSwitchSelectAction");
    TypeRegistry::Register<ScaleSelectAction, Component>(ui + "ScaleSelectAction");
    TypeRegistry::Register<MessageBox, Component>(ui + "MessageBox");
    TypeRegistry::Register<UIComponent, Component>(ui + "UIComponent");

    const std::string scroll = "Tovik.Framework.UI.ScrollManaging.";
    TypeRegistry::Register<ScrollManaging::ScrollSectionDetector, Component>(scroll + "ScrollSectionDetector");
    TypeRegistry::Register<ScrollManaging::ScrollSectionScaleAction, Component>(scroll + "ScrollSectionScaleAction");
    TypeRegistry::Register<ScrollManaging::ScrollRectTransformMover, Component>(scroll + "ScrollRectTransformMover");
}

}  // namespace Tovik::Framework::UI
