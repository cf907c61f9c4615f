/*
 * Tries the reference as a page first and looks at the raw object only when that fails, which
 * separates a wrong type from an absent target.
 */
#include "framework/pages/IPage.h"

#include "engine/core/Exceptions.h"

#include <fmt/format.h>

namespace Tovik::Framework::UI::Paging {

IPage* PageOf(const PageRef& reference, const Engine::Object& holder, std::string_view field) {
    if (IPage* page = reference.Get()) return page;
    if (const Engine::Object* object = reference.Object().Get())
        throw Engine::InvalidCastException(fmt::format(kNotAPageMessage, holder.ToString(), field, object->ToString()));
    return nullptr;
}

}  // namespace Tovik::Framework::UI::Paging
