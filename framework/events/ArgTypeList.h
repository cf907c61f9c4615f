#pragma once
// ArgTypeList: the argument types of an event or the parameter types of an action, as a list the
// messages can print ("[int, float]"). One instance per pack, made on first use and kept.
#include "framework/events/TypeName.h"

#include <string>
#include <typeindex>
#include <vector>

namespace Tovik::Framework::GenericEventSystem {

struct ArgTypeList {
    std::vector<std::type_index> types;
    std::vector<std::string> names;

    // "[int, float]"
    std::string ToString() const;

    template <class... Ts>
    static const ArgTypeList& Of() {
        static const ArgTypeList list{{std::type_index(typeid(Ts))...}, {TypeName<Ts>()...}};
        return list;
    }
};

// The text form of an optional list ("null" when there is none).
std::string ToString(const ArgTypeList* list);

}  // namespace Tovik::Framework::GenericEventSystem
