#pragma once
// Run-time distinguishable values: the holder in which a data asset stores a value that changes
// while the game runs. It has an initial-value slot and a current-value slot; in this system both
// roles share the initial-value slot (reads and writes go there) and Initialize does nothing.
// Run-time writes change the in-memory asset only; each load starts again from the stored value.
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Tovik::Framework::RuntimeValueDistinguishing {

template <class T>
class RuntimeDistinguishable {
public:
    static constexpr int InitialValueId = 0;
    static constexpr int CurrentValueId = 1;

    RuntimeDistinguishable() = default;
    explicit RuntimeDistinguishable(T initialValue) : m_InitialValue(initialValue) {}
    virtual ~RuntimeDistinguishable() = default;

    virtual T Value() const { return m_InitialValue; }
    virtual void SetValue(T value) { m_InitialValue = value; }
    virtual bool DeepCopyOnInitialize() const { return false; }
    virtual void Initialize() {}

    // For the typed holders: both slots are stored, in this order.
    template <class D>
    static void AddStoredFields(Engine::FieldList<D>& f) {
        f.Add("m_InitialValue", &RuntimeDistinguishable::m_InitialValue)
            .Add("m_CurrentValue", &RuntimeDistinguishable::m_CurrentValue);
    }
    const T& CurrentSlot() const { return m_CurrentValue; }

protected:
    T m_InitialValue{};
    T m_CurrentValue{};
};

#define SARVO_DISTINGUISHABLE(Name, T)                                                                 \
    class Name : public RuntimeDistinguishable<T> {                                                    \
    public:                                                                                            \
        Name() = default;                                                                              \
        explicit Name(T value) : RuntimeDistinguishable<T>(value) {}                                   \
        static void RegisterFields(Engine::FieldList<Name>& f) { AddStoredFields(f); }                 \
    };

SARVO_DISTINGUISHABLE(DistinguishableBool, bool)
SARVO_DISTINGUISHABLE(DistinguishableInt, int)
SARVO_DISTINGUISHABLE(DistinguishableFloat, float)
SARVO_DISTINGUISHABLE(DistinguishableColor, Engine::Color)
SARVO_DISTINGUISHABLE(DistinguishableVector2, Engine::Vector2)
SARVO_DISTINGUISHABLE(DistinguishableVector3, Engine::Vector3)
SARVO_DISTINGUISHABLE(DistinguishableQuaternion, Engine::Quaternion)
SARVO_DISTINGUISHABLE(DistinguishableRect, Engine::Rect)

#undef SARVO_DISTINGUISHABLE

// Registers the holders under their full names (idempotent).
void RegisterRuntimeDistinguishableTypes();

}  // namespace Tovik::Framework::RuntimeValueDistinguishing
