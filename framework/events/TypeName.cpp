/*
 * Turns the runtime's mangled type names into readable ones through the C++ ABI's demangler, then
 * shortens the standard string's long name.
 */
#include "framework/events/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tovik::Framework::GenericEventSystem {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // A failed demangle falls back to the raw name.
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // The standard string's full name is long and says nothing more to a reader.
    const std::string longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (size_t at = name.find(longString); at != std::string::npos; at = name.find(longString, at)) {
        name.replace(at, longString.size(), "std::string");
    }
    return name;
}

}  // namespace Tovik::Framework::GenericEventSystem
