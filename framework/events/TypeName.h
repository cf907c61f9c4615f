#pragma once
// Readable C++ type names for the event model's messages ("int", "const Foo&", "Tovik::Sarvo::Zone*").
// Names come from the compiler's type information, so they are only as stable as its naming; they
// are meant for people reading the log, never for stored data.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Tovik::Framework::GenericEventSystem {

// The demangled name of a type as the runtime knows it (cv and reference already dropped).
std::string DemangledName(const std::type_info& type);

// The name of T with its const and reference kept.
template <class T>
std::string TypeName() {
    if constexpr (std::is_void_v<T>) {
        return "void";
    } else {
        using Bare = std::remove_reference_t<T>;
        std::string name = std::is_const_v<Bare> ? "const " : "";
        name += DemangledName(typeid(Bare));
        if constexpr (std::is_lvalue_reference_v<T>) name += "&";
        return name;
    }
}

// "A, B, C": the names of a pack joined by ", ".
template <class... Ts>
std::string TypeNames() {
    std::string out;
    ((out += (out.empty() ? "" : ", ") + TypeName<Ts>()), ...);
    return out;
}

// The method part of a qualified name: "Foo::Bar" -> "Bar". Used by SARVO_METHOD.
constexpr std::string_view UnqualifiedName(std::string_view qualified) {
    size_t colon = qualified.rfind("::");
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
}

}  // namespace Tovik::Framework::GenericEventSystem
