/*
 * Joins a list's stored type names into bracketed text, also through a pointer that may be null.
 */
#include "framework/events/ArgTypeList.h"

namespace Tovik::Framework::GenericEventSystem {

std::string ArgTypeList::ToString() const {
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        // Skipped for the first name; an empty list gives "[]".
        if (i > 0) out += ", ";
        out += names[i];
    }
    return out + "]";
}

std::string ToString(const ArgTypeList* list) { return list ? list->ToString() : "null"; }

}  // namespace Tovik::Framework::GenericEventSystem
