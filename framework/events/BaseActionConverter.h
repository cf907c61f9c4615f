#pragma once
// BaseActionConverter<TAction, TInternalAction>: a listener entry that lets an event with n
// arguments call an action with k < n parameters. m_InternalAction is the action's own callable
// (k parameters); m_Action is a callable made by the converter with the event's n parameters that
// calls the inner one with the first k arguments.
//
// Equality: a converter equals a reference whose InternalAction is present, has the converter's
// inner signature and equals m_InternalAction. So two converters made at different times around
// equal inner callables are equal, a converter for a 0-parameter action never equals one for a
// 1-parameter action, and a converter never equals a plain action (whose InternalAction is empty).
#include "framework/events/IActionReference.h"

#include "engine/core/Exceptions.h"

#include <fmt/format.h>

#include <string>

namespace Tovik::Framework::GenericEventSystem {

template <class TAction, class TInternalAction>
class BaseActionConverter : public IActionReference<TAction> {
public:
    BaseActionConverter(const BaseActionConverter&) = delete;
    BaseActionConverter& operator=(const BaseActionConverter&) = delete;

    // Virtual operations in their fixed slot order.
    const TAction& Action() const override { return m_Action; }
    bool Equals(const IActionReference<TAction>* other) const override {
        if (other == nullptr) return false;
        const Callable& inner = other->InternalAction();
        return !inner.IsEmpty() && other->InternalSignature() == &TInternalAction::Signature() &&
               inner == m_InternalAction.Raw();
    }
    const Callable& InternalAction() const override { return m_InternalAction.Raw(); }
    // The made callable of the event's signature around `inner` (the converter's own inner one).
    virtual TAction ConvertAction(const TInternalAction& inner) = 0;

    const SignatureInfo* InternalSignature() const override { return &TInternalAction::Signature(); }
    bool EqualsReference(const IInternalActionReference* other) const override {
        auto* typed = dynamic_cast<const IActionReference<TAction>*>(other);
        return typed != nullptr && Equals(typed);
    }
    size_t GetHashCode() const override { return m_InternalAction.Raw().Hash(); }

protected:
    // Throws Engine::ArgumentNullException ("The internal action of {0} can not be null") for an
    // empty inner callable. The derived class sets m_Action with ConvertAction.
    BaseActionConverter(const TInternalAction& inner, const std::string& typeName) : m_InternalAction(inner) {
        if (inner.IsEmpty()) {
            throw Engine::ArgumentNullException(fmt::format("The internal action of {0} can not be null", typeName));
        }
    }

    TInternalAction m_InternalAction;
    TAction m_Action;
};

}  // namespace Tovik::Framework::GenericEventSystem
