#pragma once
// ValueResource<Ts...>: a storable resource holding one value (or two to six values) that
// announces every set through OnChangeValue.
//
// - SetValue(v) writes the value (SetValueInternal, no event) and then raises OnChangeValue(v),
//   on every call, also when v equals the old value. It does not save: callers that want the
//   value persisted at once call Save() after it.
// - Initialize() applies the StorableResource part and announces the current value once:
//   SetValue(GetValue()). Enabling may announce a second time when a persisted value is loaded.
// - Events (AddEvents order): 0 OnChangeValue. Actions: StorableResource's 0 Save(), 1 Load(),
//   then 2 SetValue(...).
// The forms with two to six values follow the same pattern; GetValue fills one out-parameter per
// value. Concrete resources (IntResource, FloatResource, BoolResource) add the stored holder.
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/resources/StorableResource.h"
#include "framework/resources/ValueInterfaces.h"

#include <tuple>

namespace Tovik::Framework::PrimaryResourceSystem {

template <class... Ts>
class ValueResource;

template <class T>
class ValueResource<T> : public ResourceCore::StorableResource,
                         public IValue<T>,
                         public GenericEventSystem::IMultipleEvent {
public:
    // Raised with the new value on every SetValue.
    GenericEventSystem::CustomEvent<T> OnChangeValue;

    void SetValue(T value) override {
        SetValueInternal(value);
        OnChangeValue.Invoke(value);
    }
    void AddEvents(GenericEventSystem::EventList list) override { list.Add(&OnChangeValue); }
    T GetValue() const override = 0;

    void Initialize() override {
        StorableResource::Initialize();
        SetValue(GetValue());
    }
    void AddActions(GenericEventSystem::ActionList list) override {
        StorableResource::AddActions(list);
        list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, ValueResource::SetValue)));
    }

protected:
    // Stores the value without any event.
    virtual void SetValueInternal(T value) = 0;
};

template <class T1, class T2, class... Rest>
class ValueResource<T1, T2, Rest...> : public ResourceCore::StorableResource,
                                       public IValue<T1, T2, Rest...>,
                                       public GenericEventSystem::IMultipleEvent {
public:
    GenericEventSystem::CustomEvent<T1, T2, Rest...> OnChangeValue;

    void SetValue(T1 value1, T2 value2, Rest... values) override {
        SetValueInternal(value1, value2, values...);
        OnChangeValue.Invoke(value1, value2, values...);
    }
    void AddEvents(GenericEventSystem::EventList list) override { list.Add(&OnChangeValue); }
    void GetValue(T1& value1, T2& value2, Rest&... values) const override = 0;

    void Initialize() override {
        StorableResource::Initialize();
        std::tuple<T1, T2, Rest...> current;
        std::apply([this](auto&... v) { GetValue(v...); }, current);
        std::apply([this](auto&... v) { SetValue(v...); }, current);
    }
    void AddActions(GenericEventSystem::ActionList list) override {
        StorableResource::AddActions(list);
        list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, ValueResource::SetValue)));
    }

protected:
    virtual void SetValueInternal(T1 value1, T2 value2, Rest... values) = 0;
};

}  // namespace Tovik::Framework::PrimaryResourceSystem
