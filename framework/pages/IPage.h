#pragma once
// IPage: what stands for a full-screen page: a page itself (BasePage) or a data asset naming one
// (DistinctivePage). Members in their fixed order: the four slide events (no arguments), whether a
// switch would be accepted now, the three switch requests, and the page it stands for (null when
// none).
//
// PageOf reads a stored reference to a page: null when it is empty or its object is gone; an
// object that is alive but no page is an Engine::InvalidCastException naming the holder and the
// field (scene files cannot hold one: reading refuses it at its place).
#include "framework/events/CustomEvent.h"
#include "framework/events/InterfaceRef.h"

#include <string_view>

namespace Tovik::Framework::UI::Paging {

class BasePage;

class IPage {
public:
    virtual GenericEventSystem::CustomEvent<>& OnSwitchInStart() = 0;
    virtual GenericEventSystem::CustomEvent<>& OnSwitchInEnd() = 0;
    virtual GenericEventSystem::CustomEvent<>& OnSwitchOutStart() = 0;
    virtual GenericEventSystem::CustomEvent<>& OnSwitchOutEnd() = 0;
    virtual bool IsSwitchAllowed() const = 0;
    virtual void SwitchIn() = 0;
    virtual void InstantSwitchIn() = 0;
    virtual void SwitchOut() = 0;
    virtual BasePage* GetPage() const = 0;

protected:
    ~IPage() = default;
};

using PageRef = GenericEventSystem::InterfaceRef<IPage>;

inline constexpr const char* kNotAPageMessage = "{0}: {1} refers to {2}, which is not a page.";

IPage* PageOf(const PageRef& reference, const Engine::Object& holder, std::string_view field);

}  // namespace Tovik::Framework::UI::Paging
