#pragma once
// BaseCustomAction<TAction>: an action holding one callable of signature TAction, fixed at
// construction. As a listener entry it equals a reference whose Action is an equal callable
// (so a converter never equals it: a converter's Action is a made callable).
#include "framework/events/BaseAction.h"
#include "framework/events/IActionReference.h"

#include <utility>

namespace Tovik::Framework::GenericEventSystem {

template <class TAction>
class BaseCustomAction : public BaseAction, public IActionReference<TAction> {
public:
    explicit BaseCustomAction(TAction action) : m_Action(std::move(action)) {}

    const Callable& RawAction() const override { return m_Action.Raw(); }

    // Added virtual operations in their fixed slot order.
    const TAction& Action() const override { return m_Action; }
    bool Equals(const IActionReference<TAction>* other) const override {
        return other != nullptr && m_Action == other->Action();
    }
    const Callable& InternalAction() const override { return EmptyCallable(); }

    const SignatureInfo* InternalSignature() const override { return nullptr; }
    bool EqualsReference(const IInternalActionReference* other) const override {
        auto* typed = dynamic_cast<const IActionReference<TAction>*>(other);
        return typed != nullptr && Equals(typed);
    }
    size_t GetHashCode() const override { return m_Action.Raw().Hash(); }

protected:
    TAction m_Action;
};

}  // namespace Tovik::Framework::GenericEventSystem
