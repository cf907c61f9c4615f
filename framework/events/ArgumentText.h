#pragma once
// ArgumentText(value): the text form of an event argument in the log of a listener's exception.
// Engine objects (and anything that can name itself for the log) give ToString(); an empty
// pointer gives "null"; values fmt can print are printed with "{}"; other types give their type
// name. It never fails on an empty argument.
#include "framework/events/TypeName.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <string>
#include <exception>
#include <type_traits>
#include <typeinfo>

namespace Tovik::Framework::GenericEventSystem {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
std::string ArgumentText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<V> && std::is_class_v<std::remove_pointer_t<V>>) {
        if (value == nullptr) return "null";
        if constexpr (HasToString<std::remove_cv_t<std::remove_pointer_t<V>>>) {
            return value->ToString();
        } else {
            return DemangledName(typeid(std::remove_cv_t<std::remove_pointer_t<V>>));
        }
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string("null");
    } else if constexpr (std::is_pointer_v<V>) {
        if (value == nullptr) return "null";
        return fmt::format("{}", fmt::ptr(value));
    } else if constexpr (HasToString<V>) {
        return value.ToString();
    } else if constexpr (std::is_enum_v<V>) {
        return fmt::format("{}", static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (fmt::is_formattable<V>::value) {
        return fmt::format("{}", value);
    } else {
        return DemangledName(typeid(V));
    }
}

}  // namespace Tovik::Framework::GenericEventSystem

namespace Tovik::Framework::GenericEventSystem {

// The full text form of an exception for the log: "Type: what()"; a thrown non-exception gives
// "unknown exception".
inline std::string ExceptionText(const std::exception* exception) {
    if (exception == nullptr) return "unknown exception";
    return DemangledName(typeid(*exception)) + ": " + exception->what();
}

}  // namespace Tovik::Framework::GenericEventSystem
