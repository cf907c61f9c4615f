// The destruction callbacks of a holder: order, duplicates, removal of the last equal one, and
// callbacks that change the list while it is called.
#include "EventsFixture.h"

#include "framework/events/ActionList.h"
#include "framework/events/CustomAction.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/EventList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"

namespace EventsTests {
namespace {

using GES::ActionList;
using GES::BaseAction;
using GES::BaseEvent;
using GES::CustomAction;
using GES::CustomEvent;
using GES::DestroyCallback;
using GES::DestroyCallbackList;
using GES::EventList;
using GES::IMultipleEventHandler;

// A holder that exposes two events and two actions by position.
class Holder : public Engine::Object, public GES::IMultipleEvent, public IMultipleEventHandler {
public:
    using Engine::Object::Object;

    void AddEvents(EventList list) override {
        list.Add(&OnOpen);
        list.Add(&OnCount);
    }
    void AddActions(ActionList list) override {
        list.Add(GES::MakeAction(SARVO_METHOD(this, Holder::Open)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Holder::Count)));
    }
    void AddOnDestroy(const DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }
    void End() { m_OnDestroy.Invoke(this); }

    void Open() { Note(GetName() + ".Open()"); }
    void Count(int n) { Note(fmt::format("{0}.Count({1})", GetName(), n)); }

    CustomEvent<> OnOpen;
    CustomEvent<int> OnCount;

private:
    DestroyCallbackList m_OnDestroy;
};

class Watcher : public Engine::Object {
public:
    using Engine::Object::Object;
    void Ended(IMultipleEventHandler* holder) {
        Note(GetName() + ".Ended(" + dynamic_cast<Holder*>(holder)->GetName() + ")");
        if (onEnded) onEnded();
    }
    void Other(IMultipleEventHandler* holder) { Note(GetName() + ".Other()"); }
    std::function<void()> onEnded;
};

using HolderTest = EventsTest;

TEST_F(HolderTest, ActionsOfTwoCallsAreEqualEntryByEntry) {
    Holder holder("H");
    Holder other("O");
    std::vector<std::unique_ptr<BaseAction>> first, second, others;
    holder.AddActions(ActionList(first));
    holder.AddActions(ActionList(second));
    other.AddActions(ActionList(others));
    ASSERT_EQ(first.size(), 2u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i]->RawAction() == second[i]->RawAction()) << i;
        EXPECT_FALSE(first[i]->RawAction() == others[i]->RawAction()) << i;
    }
    EXPECT_EQ(first[1]->ActionName(), "Count");
}

TEST_F(HolderTest, EventsByPositionTakeActionsByPosition) {
    Holder source("S");
    Holder target("T");
    std::vector<BaseEvent*> events;
    std::vector<std::unique_ptr<BaseAction>> actions;
    source.AddEvents(EventList(events));
    target.AddActions(ActionList(actions));
    events[1]->AddListener(*actions[1]);  // OnCount -> Count(int)
    events[1]->AddListener(*actions[0]);  // OnCount -> Open(), through a converter
    source.OnCount.Invoke(4);
    EXPECT_EQ(Calls(), "T.Open() T.Count(4)");
    actions.clear();  // the event keeps its own entries
    calls.clear();
    source.OnCount.Invoke(5);
    EXPECT_EQ(Calls(), "T.Open() T.Count(5)");
}

TEST_F(HolderTest, CallbacksRunInTheOrderAddedAndTheLastEqualOneIsRemoved) {
    Holder holder("H");
    Watcher w1("W1"), w2("W2");
    DestroyCallback one(SARVO_METHOD(&w1, Watcher::Ended));
    DestroyCallback two(SARVO_METHOD(&w2, Watcher::Ended));
    holder.AddOnDestroy(one);
    holder.AddOnDestroy(two);
    holder.AddOnDestroy(one);
    holder.RemoveOnDestroy(DestroyCallback(SARVO_METHOD(&w1, Watcher::Ended)));
    holder.RemoveOnDestroy(DestroyCallback(SARVO_METHOD(&w2, Watcher::Other)));  // not present: nothing
    holder.End();
    EXPECT_EQ(Calls(), "W1.Ended(H) W2.Ended(H)");
}

TEST_F(HolderTest, ACallbackThatRemovesItselfDoesNotChangeTheCurrentCall) {
    Holder holder("H");
    Watcher w1("W1"), w2("W2");
    DestroyCallback one(SARVO_METHOD(&w1, Watcher::Ended));
    DestroyCallback two(SARVO_METHOD(&w2, Watcher::Ended));
    holder.AddOnDestroy(one);
    holder.AddOnDestroy(two);
    w1.onEnded = [&] {
        holder.RemoveOnDestroy(one);
        holder.RemoveOnDestroy(two);
    };
    holder.End();
    EXPECT_EQ(Calls(), "W1.Ended(H) W2.Ended(H)");
    calls.clear();
    holder.End();
    EXPECT_EQ(Calls(), "");
}

}  // namespace
}  // namespace EventsTests
