#include "framework/pages/PageTypes.h"

#include "framework/events/EventTypes.h"
#include "framework/pages/BasePage.h"
#include "framework/pages/DistinctivePage.h"
#include "framework/pages/PageManager.h"
#include "framework/pages/PageSwitcher.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UITypes.h"

#include <string>

namespace Tovik::Framework::UI {

void RegisterPageTypes() {
    using Engine::Component;
    using Engine::TypeRegistry;
    GenericEventSystem::RegisterEventTypes();
    Engine::RegisterUITypes();
    const std::string paging = "Tovik.Framework.UI.Paging.";
    TypeRegistry::Register<Paging::BasePage, Component>(paging + "BasePage");
    TypeRegistry::Register<Paging::Page, Paging::BasePage>(paging + "Page");
    TypeRegistry::Register<Paging::ModalPage, Paging::BasePage>(paging + "ModalPage");
    TypeRegistry::Register<Paging::DistinctivePage, Engine::DataAsset>(paging + "DistinctivePage");
    TypeRegistry::Register<Paging::PageManager, Component>(paging + "PageManager");
    TypeRegistry::Register<Paging::PageSwitcher, Component>(paging + "PageSwitcher");
}

}  // namespace Tovik::Framework::UI
