#pragma once
// UniqueID: the identifier under which a storable resource keeps its value in stored settings, a
// 36-character GUID text ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower-case hexadecimal). It is
// made once per asset and stored with it, never derived from a name, so renaming keeps the data.
#include "engine/core/TypeRegistry.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Tovik::Framework::ResourceCore {

class UniqueID {
public:
    // The empty identifier (a key that resources refuse to save or load under).
    UniqueID() = default;
    explicit UniqueID(std::string id) : m_ID(std::move(id)) {}

    // A new random identifier, and the same as text.
    static UniqueID NewID();
    static std::string NewStringID();

    const std::string& ID() const { return m_ID; }
    const std::string& ToString() const { return m_ID; }
    size_t GetHashCode() const { return std::hash<std::string>()(m_ID); }

    friend bool operator==(const UniqueID& a, const UniqueID& b) { return a.m_ID == b.m_ID; }

    static void RegisterFields(Engine::FieldList<UniqueID>& f) { f.Add("m_ID", &UniqueID::m_ID); }

private:
    std::string m_ID;
};

}  // namespace Tovik::Framework::ResourceCore

template <>
struct std::hash<Tovik::Framework::ResourceCore::UniqueID> {
    size_t operator()(const Tovik::Framework::ResourceCore::UniqueID& id) const { return id.GetHashCode(); }
};
