/*
 * Makes callables that have no bound method and gives callables their text, hash and equality.
 * Equality and hash both read the identity and the raw method bytes, so the two must change
 * together.
 */
#include "framework/events/Callable.h"

#include <functional>

namespace Tovik::Framework::GenericEventSystem {

Callable Callable::Made(void* owner, Invoker invoker, const SignatureInfo& signature, std::string_view name) {
    if (owner == nullptr) throw Engine::ArgumentNullException("owner");
    if (invoker == nullptr) throw Engine::ArgumentNullException("invoker");
    Callable c;
    c.m_Identity = owner;
    c.m_Bound.object = owner;
    c.m_TargetType = &typeid(Callable);
    c.m_MethodType = &typeid(Invoker);
    // The invoker fills the method slot, so two made callables of one owner differ by invoker.
    // Bytes past it stay zero from the initializer, which the full-length comparison needs.
    std::memcpy(c.m_Bound.method, &invoker, sizeof(Invoker));
    c.m_MethodName = std::string(name);
    c.m_Signature = &signature;
    c.m_Invoker = invoker;
    return c;
}

std::string Callable::TargetText() const {
    if (IsEmpty()) return "null";
    if (m_TargetObject) return m_TargetObject->ToString();
    return DemangledName(*m_TargetType);
}

std::string Callable::ToString() const {
    if (IsEmpty()) return "empty callable";
    return m_MethodName + m_Signature->ToString() + " of " + TargetText();
}

size_t Callable::Hash() const {
    if (IsEmpty()) return 0;
    size_t h = std::hash<const void*>()(m_Identity);
    // The method type is left out, which can only cause collisions, never unequal hashes for equal
    // callables.
    for (size_t i = 0; i < kMethodBytes; ++i) h = h * 131 + m_Bound.method[i];
    return h;
}

bool operator==(const Callable& a, const Callable& b) {
    // One empty side gives false, two give true.
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return a.m_Identity == b.m_Identity && *a.m_MethodType == *b.m_MethodType &&
           std::memcmp(a.m_Bound.method, b.m_Bound.method, Callable::kMethodBytes) == 0;
}

}  // namespace Tovik::Framework::GenericEventSystem
