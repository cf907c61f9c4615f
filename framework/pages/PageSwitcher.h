#pragma once
// PageSwitcher: page navigation as parameterless operations for buttons, which scene files wire
// by position.
//   Switch()             toSwitch's SwitchIn()
//   SwitchOutCurrent()   m_Manager's SwitchOutCurrent(), or without a manager toSwitch's SwitchOut()
//   SwitchBackTracked()  m_Manager's SwitchBackTracked(false); nothing without a manager
// Actions: 0 Switch(), 1 SwitchOutCurrent(), 2 SwitchBackTracked(). Destruction callbacks run when
// destroyed.
#include "framework/extensions/ActionHolder.h"
#include "framework/pages/IPage.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::UI::Paging {

class PageManager;

class PageSwitcher : public GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Switch();
    void SwitchOutCurrent();
    void SwitchBackTracked();

    void AddActions(GenericEventSystem::ActionList list) override;

    PageRef toSwitch;
    Engine::Ref<PageManager> m_Manager;

    static void RegisterFields(Engine::FieldList<PageSwitcher>& f);
};

}  // namespace Tovik::Framework::UI::Paging
