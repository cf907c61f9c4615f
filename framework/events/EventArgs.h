/*
 * Gives every argument count from zero to six its own specialization with the same Apply, so code
 * that passes a pack on can call a listener without knowing how many arguments it has. A pack is a
 * plain aggregate filled when the event is raised, and its member order is the order of the
 * arguments. Text exists from one argument up, so logging code has to treat the empty pack
 * separately.
 */
#pragma once
// EventArgs<Ts...>: the argument pack an event passes from raising to each listener (the event's
// nested Args). The parameterless event's pack is a dummy flag; one argument is `arg`; two to six
// are `arg1` .. `arg6`. Apply(f) calls f with the arguments; Text() is their text form for the log.
#include "framework/events/ArgumentText.h"

#include <fmt/format.h>

#include <string>

namespace Tovik::Framework::GenericEventSystem {

// Declared but not defined, so a pack of seven or more types fails to compile.
template <class... Ts>
struct EventArgs;

template <>
struct EventArgs<> {
    // Apply ignores this value; the listener is called with nothing.
    bool flag = false;
    template <class F>
    void Apply(const F& f) const {
        f();
    }
};

template <class T1>
struct EventArgs<T1> {
    T1 arg;
    template <class F>
    void Apply(const F& f) const {
        // Apply is const, so a value member reaches f as a const lvalue: a listener can read or
        // copy it but not change it for the next one.
        f(arg);
    }
    std::string Text() const { return ArgumentText(arg); }
};

template <class T1, class T2>
struct EventArgs<T1, T2> {
    T1 arg1;
    T2 arg2;
    template <class F>
    void Apply(const F& f) const {
        f(arg1, arg2);
    }
    // Each argument becomes text first and is then joined, so texts 3 and left give "3, left".
    // Braces inside an argument's text are printed as they are, since only the literal is parsed
    // as a format.
    std::string Text() const { return fmt::format("{0}, {1}", ArgumentText(arg1), ArgumentText(arg2)); }
};

template <class T1, class T2, class T3>
struct EventArgs<T1, T2, T3> {
    T1 arg1;
    T2 arg2;
    T3 arg3;
    template <class F>
    void Apply(const F& f) const {
        f(arg1, arg2, arg3);
    }
    std::string Text() const {
        return fmt::format("{0}, {1}, {2}", ArgumentText(arg1), ArgumentText(arg2), ArgumentText(arg3));
    }
};

template <class T1, class T2, class T3, class T4>
struct EventArgs<T1, T2, T3, T4> {
    T1 arg1;
    T2 arg2;
    T3 arg3;
    T4 arg4;
    template <class F>
    void Apply(const F& f) const {
        f(arg1, arg2, arg3, arg4);
    }
    std::string Text() const {
        return fmt::format("{0}, {1}, {2}, {3}", ArgumentText(arg1), ArgumentText(arg2), ArgumentText(arg3),
                           ArgumentText(arg4));
    }
};

template <class T1, class T2, class T3, class T4, class T5>
struct EventArgs<T1, T2, T3, T4, T5> {
    T1 arg1;
    T2 arg2;
    T3 arg3;
    T4 arg4;
    T5 arg5;
    template <class F>
    void Apply(const F& f) const {
        f(arg1, arg2, arg3, arg4, arg5);
    }
    std::string Text() const {
        return fmt::format("{0}, {1}, {2}, {3}, {4}", ArgumentText(arg1), ArgumentText(arg2), ArgumentText(arg3),
                           ArgumentText(arg4), ArgumentText(arg5));
    }
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
struct EventArgs<T1, T2, T3, T4, T5, T6> {
    T1 arg1;
    T2 arg2;
    T3 arg3;
    T4 arg4;
    T5 arg5;
    T6 arg6;
    template <class F>
    void Apply(const F& f) const {
        f(arg1, arg2, arg3, arg4, arg5, arg6);
    }
    std::string Text() const {
        return fmt::format("{0}, {1}, {2}, {3}, {4}, {5}", ArgumentText(arg1), ArgumentText(arg2), ArgumentText(arg3),
                           ArgumentText(arg4), ArgumentText(arg5), ArgumentText(arg6));
    }
};

}  // namespace Tovik::Framework::GenericEventSystem
