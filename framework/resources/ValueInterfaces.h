#pragma once
// Value interfaces: how code reads and writes a value without knowing who holds it (resources,
// extension components). IValueGetter<bool> is what components take as a condition.
//
// One value:          T GetValue() const;            void SetValue(T value);
// Two to six values:  void GetValue(T1& out1, ...) const (fills one out-parameter per value);
//                     void SetValue(T1 value1, ...).
// IValue<Ts...> is both.
namespace Tovik::Framework {

template <class... Ts>
class IValueGetter;

template <class T>
class IValueGetter<T> {
public:
    virtual ~IValueGetter() = default;
    virtual T GetValue() const = 0;
};

template <class T1, class T2, class... Rest>
class IValueGetter<T1, T2, Rest...> {
    static_assert(sizeof...(Rest) <= 4, "value interfaces take at most six values");

public:
    virtual ~IValueGetter() = default;
    virtual void GetValue(T1& value1, T2& value2, Rest&... values) const = 0;
};

template <class... Ts>
class IValueSetter {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 6, "value interfaces take one to six values");

public:
    virtual ~IValueSetter() = default;
    virtual void SetValue(Ts... values) = 0;
};

template <class... Ts>
class IValue : public IValueGetter<Ts...>, public IValueSetter<Ts...> {};

}  // namespace Tovik::Framework
