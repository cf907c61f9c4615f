/*
 * Plain value holders for the arguments of a call, one specialization per supported count.
 * Constructors take their values by copy or move and then move them into the fields, so a pack
 * owns what it holds unless a type argument is itself a pointer or reference.
 */
#pragma once
// The argument packs of direct action calls (ActionCallUtility): NoArgs, Args<T> with m_Arg, and
// Args<T1..Tn> (n = 2 .. 6) with m_Arg1 .. m_Argn. Each is constructed from its values in order.
#include <utility>

namespace Tovik::Framework::GenericEventSystem::CallingArguments {

struct NoArgs {};

// Declared but not defined: a count without a specialization, such as seven, stops at compile time
// as an incomplete type.
template <class... Ts>
struct Args;

template <class T>
struct Args<T> {
    // Not explicit, so a T converts to a pack implicitly.
    Args(T arg) : m_Arg(std::move(arg)) {}
    T m_Arg;
};

// From two values on the fields are numbered from 1 and m_Arg does not exist, so code handling
// several counts must treat a single value separately.
template <class T1, class T2>
struct Args<T1, T2> {
    // Args<int, float>(3, 0.5f) stores 3 in m_Arg1 and 0.5f in m_Arg2.
    Args(T1 a1, T2 a2) : m_Arg1(std::move(a1)), m_Arg2(std::move(a2)) {}
    T1 m_Arg1;
    T2 m_Arg2;
};

template <class T1, class T2, class T3>
struct Args<T1, T2, T3> {
    Args(T1 a1, T2 a2, T3 a3) : m_Arg1(std::move(a1)), m_Arg2(std::move(a2)), m_Arg3(std::move(a3)) {}
    T1 m_Arg1;
    T2 m_Arg2;
    T3 m_Arg3;
};

template <class T1, class T2, class T3, class T4>
struct Args<T1, T2, T3, T4> {
    Args(T1 a1, T2 a2, T3 a3, T4 a4)
        : m_Arg1(std::move(a1)), m_Arg2(std::move(a2)), m_Arg3(std::move(a3)), m_Arg4(std::move(a4)) {}
    T1 m_Arg1;
    T2 m_Arg2;
    T3 m_Arg3;
    T4 m_Arg4;
};

template <class T1, class T2, class T3, class T4, class T5>
struct Args<T1, T2, T3, T4, T5> {
    Args(T1 a1, T2 a2, T3 a3, T4 a4, T5 a5)
        : m_Arg1(std::move(a1)),
          m_Arg2(std::move(a2)),
          m_Arg3(std::move(a3)),
          m_Arg4(std::move(a4)),
          m_Arg5(std::move(a5)) {}
    T1 m_Arg1;
    T2 m_Arg2;
    T3 m_Arg3;
    T4 m_Arg4;
    T5 m_Arg5;
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
struct Args<T1, T2, T3, T4, T5, T6> {
    Args(T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6)
        : m_Arg1(std::move(a1)),
          m_Arg2(std::move(a2)),
          m_Arg3(std::move(a3)),
          m_Arg4(std::move(a4)),
          m_Arg5(std::move(a5)),
          m_Arg6(std::move(a6)) {}
    T1 m_Arg1;
    T2 m_Arg2;
    T3 m_Arg3;
    T4 m_Arg4;
    T5 m_Arg5;
    T6 m_Arg6;
};

}  // namespace Tovik::Framework::GenericEventSystem::CallingArguments
