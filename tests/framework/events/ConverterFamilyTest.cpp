// Every converter of the family: an event of each arity n (1 .. 6) calls actions of every
// parameter count k < n with its first k arguments.
#include "EventsFixture.h"

#include "framework/events/CustomAction.h"

#include <utility>

namespace EventsTests {
namespace {

using GES::CustomEvent;

// Methods taking the first k of the values 1 .. 6; each notes the sum it received.
class Taker : public Engine::Object {
public:
    using Engine::Object::Object;
    void K0() { Note("0:0"); }
    void K1(int a) { Note(fmt::format("1:{0}", a)); }
    void K2(int a, int b) { Note(fmt::format("2:{0}", a + b)); }
    void K3(int a, int b, int c) { Note(fmt::format("3:{0}", a + b + c)); }
    void K4(int a, int b, int c, int d) { Note(fmt::format("4:{0}", a + b + c + d)); }
    void K5(int a, int b, int c, int d, int e) { Note(fmt::format("5:{0}", a + b + c + d + e)); }
};

template <size_t, class T>
using Always = T;
template <class Sequence>
struct IntEventOf;
template <size_t... I>
struct IntEventOf<std::index_sequence<I...>> {
    using Type = CustomEvent<Always<I, int>...>;
};
// CustomEvent<int, ..., int> with N arguments.
template <size_t N>
using IntEvent = typename IntEventOf<std::make_index_sequence<N>>::Type;

template <size_t N>
std::string RaiseWithEveryShorterAction(Taker& taker, std::vector<std::string>& calls) {
    IntEvent<N> event;
    if constexpr (N > 0) event.AddListener(SARVO_METHOD(&taker, Taker::K0));
    if constexpr (N > 1) event.AddListener(SARVO_METHOD(&taker, Taker::K1));
    if constexpr (N > 2) event.AddListener(SARVO_METHOD(&taker, Taker::K2));
    if constexpr (N > 3) event.AddListener(SARVO_METHOD(&taker, Taker::K3));
    if constexpr (N > 4) event.AddListener(SARVO_METHOD(&taker, Taker::K4));
    if constexpr (N > 5) event.AddListener(SARVO_METHOD(&taker, Taker::K5));
    calls.clear();
    [&]<size_t... I>(std::index_sequence<I...>) { event.Invoke(static_cast<int>(I + 1)...); }
    (std::make_index_sequence<N>{});
    std::string out;
    for (const auto& c : calls) out += (out.empty() ? "" : " ") + c;
    return out;
}

using ConverterFamilyTest = EventsTest;

TEST_F(ConverterFamilyTest, EveryArityCallsEveryShorterAction) {
    Taker taker("T");
    EXPECT_EQ(RaiseWithEveryShorterAction<1>(taker, calls), "0:0");
    EXPECT_EQ(RaiseWithEveryShorterAction<2>(taker, calls), "1:1 0:0");
    EXPECT_EQ(RaiseWithEveryShorterAction<3>(taker, calls), "2:3 1:1 0:0");
    EXPECT_EQ(RaiseWithEveryShorterAction<4>(taker, calls), "3:6 2:3 1:1 0:0");
    EXPECT_EQ(RaiseWithEveryShorterAction<5>(taker, calls), "4:10 3:6 2:3 1:1 0:0");
    EXPECT_EQ(RaiseWithEveryShorterAction<6>(taker, calls), "5:15 4:10 3:6 2:3 1:1 0:0");
}

TEST_F(ConverterFamilyTest, ANullReferenceIsRefused) {
    CustomEvent<int> event;
    EXPECT_THROW(event.AddListener(CustomEvent<int>::ReferencePtr()), Engine::ArgumentNullException);
    EXPECT_FALSE(event.HasActionList());
}

}  // namespace
}  // namespace EventsTests
