// Callables: identity by target and method, names, and the parameter rule of casts.
#include "EventsFixture.h"

#include "framework/events/Callable.h"
#include "framework/events/CustomAction.h"
#include "framework/events/TypedCallable.h"
#include "framework/events/ActionConverter.h"
#include "testing/ParamName.h"

namespace EventsTests {
namespace {

using GES::Callable;
using GES::CustomAction;
using GES::TypedCallable;

using CallableTest = EventsTest;

// Equality rests on the target and the method, not on the object holding them: two callables made
// separately for one pair are equal and, as equality requires, have the same hash.
TEST_F(CallableTest, CallablesForTheSamePairAreEqualAtAnyTime) {
    CustomAction<int> first(SARVO_METHOD(&a, Listener::TakeInt));
    CustomAction<int> later(SARVO_METHOD(&a, Listener::TakeInt));
    CustomAction<int> otherTarget(SARVO_METHOD(&b, Listener::TakeInt));
    CustomAction<float> otherMethod(SARVO_METHOD(&a, Listener::TakeFloat));
    EXPECT_TRUE(first.RawAction() == later.RawAction());
    EXPECT_TRUE(first.Equals(&later));
    EXPECT_TRUE(first.EqualsReference(&later));
    EXPECT_EQ(first.GetHashCode(), later.GetHashCode());
    EXPECT_FALSE(first.RawAction() == otherTarget.RawAction());
    EXPECT_FALSE(first.Equals(&otherTarget));
    EXPECT_FALSE(first.RawAction() == otherMethod.RawAction());
    EXPECT_FALSE(first.EqualsReference(&otherMethod));  // another signature
    EXPECT_FALSE(first.Equals(nullptr));
}

TEST_F(CallableTest, ConvertersCompareByTheirInnerCallable) {
    using Outer = TypedCallable<int, float>;
    TypedCallable<int> takeInt(SARVO_METHOD(&a, Listener::TakeInt));
    TypedCallable<> plain(SARVO_METHOD(&a, Listener::Plain));
    // Stands in for an action of an (int, float) event while wrapping a method that takes only the
    // int.
    GES::ActionConverter1Args<int, float> first(takeInt);
    GES::ActionConverter1Args<int, float> later(TypedCallable<int>(SARVO_METHOD(&a, Listener::TakeInt)));
    GES::ActionConverter1Args<int, float> otherTarget(TypedCallable<int>(SARVO_METHOD(&b, Listener::TakeInt)));
    GES::ActionConverter0Args<int, float> none(plain);
    CustomAction<int, float> whole(SARVO_METHOD(&a, Listener::TakeIntFloat));

    // Equals looks through the converter at the wrapped callable, so two converters made
    // separately for the same method and target match. Their hashes have to agree for the same
    // reason.
    EXPECT_TRUE(first.Equals(&later));
    EXPECT_EQ(first.GetHashCode(), later.GetHashCode());
    EXPECT_FALSE(first.Equals(&otherTarget));
    EXPECT_FALSE(first.Equals(&none));  // another inner signature
    EXPECT_FALSE(none.Equals(&first));
    EXPECT_FALSE(first.Equals(&whole));  // a plain action has no inner callable
    EXPECT_FALSE(whole.Equals(&first));  // a converter's made callable equals only itself
    // Action() gives the callable that each converter makes for itself, and that one equals only
    // itself. Comparing Action() is therefore no substitute for Equals, which has just found these
    // two equal.
    EXPECT_FALSE(first.Action() == later.Action());
    EXPECT_TRUE(first.Action() == first.Action());
    EXPECT_FALSE(first.Equals(nullptr));
    EXPECT_TRUE(first.EqualsReference(&later));
    // Wraps the same method on the same target as first, but for an (int, int) event, so the inner
    // callable alone does not decide EqualsReference.
    GES::ActionConverter1Args<int, int> otherEvent(takeInt);
    EXPECT_FALSE(first.EqualsReference(&otherEvent));  // another event signature
    EXPECT_EQ((GES::ActionConverter1Args<int, float>::TypeName()), "ActionConverter1Args<int, float>");
    static_assert(std::is_same_v<decltype(first)::Outer, Outer>);
}

TEST_F(CallableTest, EmptyCallablesAreEqualOnlyToEachOther) {
    Callable empty;
    Callable bound(SARVO_METHOD(&a, Listener::Plain));
    EXPECT_TRUE(empty.IsEmpty());
    // Compared with a second empty callable, not with itself. The two checks after it try both
    // orders, since a bound callable on either side has to give the same answer.
    EXPECT_TRUE(empty == Callable());
    EXPECT_FALSE(empty == bound);
    EXPECT_FALSE(bound == empty);
    EXPECT_EQ(empty.ToString(), "empty callable");
}

TEST_F(CallableTest, TheTargetIsTheWholeObjectWhicheverPointerBindsIt) {
    Dog rex("Rex");
    IBarker* asBarker = &rex;
    // Makes sure there is something to test: IBarker is not at the start of Dog, so the two
    // pointers hold different addresses for one object.
    ASSERT_NE(static_cast<const void*>(asBarker), static_cast<const void*>(&rex));  // a second base
    Callable viaDog(&rex, &IBarker::Listen, "Listen");
    Callable viaInterface(asBarker, &IBarker::Listen, "Listen");
    // If the target were kept as the pointer it was given, these would differ. Both must be
    // brought back to the address of the whole Dog, which the next check shows for the interface
    // pointer.
    EXPECT_TRUE(viaDog == viaInterface);
    EXPECT_EQ(viaInterface.Target(), static_cast<const void*>(&rex));
    EXPECT_EQ(viaInterface.TargetObject(), &rex);
}

TEST_F(CallableTest, TheMacroGivesTheMethodsOwnName) {
    // The macro supplies what the three-argument constructor takes: target, method pointer and
    // name. The name comes without its class.
    CustomAction<int> action(SARVO_METHOD(&a, Listener::TakeInt));
    EXPECT_EQ(action.ActionName(), "TakeInt");
    EXPECT_EQ(action.RawAction().ToString(), "TakeInt(int) of " + a.ToString());
    auto made = GES::MakeAction(SARVO_METHOD(&a, Listener::TakeIntFloat));
    EXPECT_EQ(made->ActionName(), "TakeIntFloat");
    ASSERT_NE(made->ArgTypes(), nullptr);
    EXPECT_EQ(made->ArgTypes()->ToString(), "[int, float]");
    // A method without parameters gives a null pointer and not an empty list, so callers must
    // check before using ArgTypes().
    EXPECT_EQ(GES::MakeAction(SARVO_METHOD(&a, Listener::Plain))->ArgTypes(), nullptr);
}

TEST_F(CallableTest, BindingANullTargetIsRefused) {
    Listener* none = nullptr;
    // Refused when it is bound, so a callable with a null target does not come into being and the
    // failure does not wait for the call.
    EXPECT_THROW(Callable(SARVO_METHOD(none, Listener::Plain)), Engine::ArgumentNullException);
}

TEST_F(CallableTest, BindingAMethodThatDoesNotFitTheSignatureIsRefused) {
    using Fn = TypedCallable<float>;
    // There is no conversion from float to int here, even though C++ would allow one. The
    // constructor throws on a misfit, while Cast, used below, reports it in its result.
    EXPECT_THROW(Fn(SARVO_METHOD(&a, Listener::TakeInt)), Engine::InvalidCastException);
}

TEST_F(CallableTest, APlainObjectTargetIsNamedByItsType) {
    Plain plain;
    Callable run(SARVO_METHOD(&plain, Plain::Run));
    // Plain is not an Engine::Object, so there is no object to return. The callable still works,
    // and its text falls back on the type's full name, namespace included.
    EXPECT_EQ(run.TargetObject(), nullptr);
    EXPECT_EQ(run.TargetText(), "EventsTests::Plain");
}

// When a callable with the method's parameters may stand for a signature.
struct FitCase {
    const char* name;
    std::function<bool(Listener&)> fits;
    bool expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Ts, the signature asked for, is spelled out by the caller, and M is deduced from the method.
// Only the cast is tried; the method is not run, and the name "m" has no effect on the result.
template <class... Ts, class M>
bool Fits(Listener& l, M method) {
    return TypedCallable<Ts...>::Cast(Callable(&l, method, "m")).has_value();
}

// The signature says what the caller will pass, and the method must be able to take it. Value
// types match exactly, as does the count. A pointer may go from derived to base or interface, not
// back, and const may be added but not lost. A mutable int& needs a signature that passes int&; a
// plain int is refused. A reference does not become a pointer. The plain pair is refused although
// C++ itself converts PlainDerived* to PlainBase*: Dog* to Animal* passes, but for those plain
// classes only the same pointer type does.
const FitCase kFits[] = {
    {"SameValueType", [](Listener& l) { return Fits<int>(l, &Listener::TakeInt); }, true},
    {"OtherValueType", [](Listener& l) { return Fits<float>(l, &Listener::TakeInt); }, false},
    {"OtherCount", [](Listener& l) { return Fits<int, int>(l, &Listener::TakeInt); }, false},
    {"ConstReferenceToValue", [](Listener& l) { return Fits<std::string>(l, &Listener::TakeText); }, true},
    {"MutableReferenceToValue", [](Listener& l) { return Fits<int>(l, &Listener::TakeMutableInt); }, false},
    {"MutableReferenceToSameReference", [](Listener& l) { return Fits<int&>(l, &Listener::TakeMutableInt); }, true},
    {"BasePointerToDerived", [](Listener& l) { return Fits<Dog*>(l, &Listener::TakeAnimal); }, true},
    {"InterfacePointerToDerived", [](Listener& l) { return Fits<Dog*>(l, &Listener::TakeBarker); }, true},
    {"DerivedPointerToBase", [](Listener& l) { return Fits<Animal*>(l, &Listener::TakeDogPointer); }, false},
    {"BasePointerToConstDerived", [](Listener& l) { return Fits<const Dog*>(l, &Listener::TakeAnimal); }, false},
    {"ConstBasePointerToDerived", [](Listener& l) { return Fits<Dog*>(l, &Listener::TakeConstAnimalPointer); }, true},
    {"UnrelatedPointer", [](Listener& l) { return Fits<Listener*>(l, &Listener::TakeAnimal); }, false},
    {"ConstBaseReferenceToDerived", [](Listener& l) { return Fits<Dog&>(l, &Listener::TakeConstAnimal); }, true},
    {"PointerToValue", [](Listener& l) { return Fits<Dog&>(l, &Listener::TakeAnimal); }, false},
    {"PlainBasePointerToPlainDerived", [](Listener& l) { return Fits<PlainDerived*>(l, &Listener::TakePlainBase); },
     false},
    {"PlainPointerToItself", [](Listener& l) { return Fits<PlainBase*>(l, &Listener::TakePlainBase); }, true},
};

class FitTest : public EventsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, CastFollowsTheParameterRule) { EXPECT_EQ(GetParam().fits(a), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Callables, FitTest, ::testing::ValuesIn(kFits),
                         ::Testing::ByName());

TEST_F(CallableTest, AConstBaseReferenceReceivesTheDerivedObject) {
    Dog rex("Rex");
    TypedCallable<Dog&> call;
    // This form of Cast fills the callable it is given and returns whether it fitted. The
    // assertion has to come before the call, since call is empty until then.
    ASSERT_TRUE(TypedCallable<Dog&>::Cast(Callable(SARVO_METHOD(&a, Listener::TakeConstAnimal)), call));
    // The table above only asks whether a cast is allowed. Here the method really runs, and the
    // name in the log shows that the base reference it received is rex.
    call(rex);
    EXPECT_EQ(Calls(), "A.TakeConstAnimal(Rex)");
}

}  // namespace
}  // namespace EventsTests
