#pragma once
// The entries of an event's listener list: either an action of the event's own signature or a
// converter around an action with fewer parameters.
//
// IInternalActionReference: InternalAction is the inner callable of a converter (empty for a
// plain action), used for equality and for naming the failing method in the log.
// IActionReference<TAction>: Action is the callable of the event's signature that the event calls.
#include "framework/events/Callable.h"

#include <cstddef>

namespace Tovik::Framework::GenericEventSystem {

class IInternalActionReference {
public:
    virtual ~IInternalActionReference() = default;
    virtual const Callable& InternalAction() const = 0;
    // The signature InternalAction is viewed as (a converter's inner signature); null when empty.
    virtual const SignatureInfo* InternalSignature() const = 0;
    // The general equality: false unless `other` is a reference of the same event signature,
    // otherwise the typed Equals.
    virtual bool EqualsReference(const IInternalActionReference* other) const = 0;
    virtual size_t GetHashCode() const = 0;
};

template <class TAction>
class IActionReference : public IInternalActionReference {
public:
    virtual const TAction& Action() const = 0;
    virtual bool Equals(const IActionReference* other) const = 0;
};

// The empty callable, for references that have no inner one.
inline const Callable& EmptyCallable() {
    static const Callable empty;
    return empty;
}

}  // namespace Tovik::Framework::GenericEventSystem
