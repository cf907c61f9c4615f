#pragma once
// Shared pieces of the stored-wiring and action-calling tests: small holder components registered
// under test names, a world with a virtual clock, and helpers that build registerors with records.
//
//   Emitter   events 0 OnInt(int), 1 OnPair(int, float)
//   Receiver  actions 0 TakeInt(int), 1 TakeFloat(float), 2 Ping()
//   Relay     action 0 Forward(): notes itself, then calls its stored m_Next action
//   Silent    a holder that lists no actions
//   Bystander a component that is no holder at all
//   AssetReceiver  a data asset with action 0 Ping(); ends (calls its callbacks) when disabled
#include "framework/events/ActionCallUtility.h"
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/EventRegisteror.h"
#include "framework/events/EventTypes.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/events/RegisterData.h"

#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace WiringTests {

namespace GES = Tovik::Framework::GenericEventSystem;
using GES::ActionList;
using GES::DestroyCallback;
using GES::EventList;

inline std::vector<std::string> g_Calls;
inline void Note(std::string call) { g_Calls.push_back(std::move(call)); }
inline std::string Calls() {
    std::string out;
    for (const auto& c : g_Calls) out += (out.empty() ? "" : " ") + c;
    return out;
}

class Emitter : public Engine::Component, public GES::IMultipleEvent {
public:
    void AddEvents(EventList list) override {
        ++addEventsCalls;
        list.Add(&OnInt);
        list.Add(&OnPair);
    }
    static void RegisterFields(Engine::FieldList<Emitter>& f) { f.Add("m_Value", &Emitter::m_Value); }

    GES::CustomEvent<int> OnInt;
    GES::CustomEvent<int, float> OnPair;
    int m_Value = 0;
    int addEventsCalls = 0;

protected:
    // Raised every frame in scene tests (m_Value 0 raises nothing).
    void OnFrame() override {
        if (m_Value == 0) return;
        OnInt.Invoke(m_Value);
        OnPair.Invoke(m_Value, static_cast<float>(m_Value) * 0.5f);
    }
};

class Receiver : public Engine::Component, public GES::IMultipleEventHandler {
public:
    void TakeInt(int v) { Note(fmt::format("{0}.TakeInt({1})", GetName(), v)); }
    void TakeFloat(float v) { Note(fmt::format("{0}.TakeFloat({1})", GetName(), v)); }
    void Ping() { Note(fmt::format("{0}.Ping({1})", GetName(), state)); }

    void AddActions(ActionList list) override {
        ++addActionsCalls;
        list.Add(GES::MakeAction(SARVO_METHOD(this, Receiver::TakeInt)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Receiver::TakeFloat)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Receiver::Ping)));
    }
    void AddOnDestroy(const DestroyCallback& callback) override { callbacks.Add(callback); }
    void RemoveOnDestroy(const DestroyCallback& callback) override { callbacks.Remove(callback); }
    // Calls the destruction callbacks as a holder's end does, or with an empty argument.
    void End(bool sendNull) { callbacks.Invoke(sendNull ? nullptr : this); }

    GES::DestroyCallbackList callbacks;
    int state = 0;
    int addActionsCalls = 0;

protected:
    void OnDestroy() override { End(false); }
};

class Relay : public Engine::Component, public GES::IMultipleEventHandler {
public:
    void Forward() {
        Note(GetName() + ".Forward()");
        GES::ActionCalling::ActionCallUtility::Call(m_Next, false);
    }
    void AddActions(ActionList list) override { list.Add(GES::MakeAction(SARVO_METHOD(this, Relay::Forward))); }
    void AddOnDestroy(const DestroyCallback& callback) override { callbacks.Add(callback); }
    void RemoveOnDestroy(const DestroyCallback& callback) override { callbacks.Remove(callback); }

    GES::ActionRegisterData m_Next;
    GES::DestroyCallbackList callbacks;

protected:
    void OnDestroy() override { callbacks.Invoke(this); }
};

class Silent : public Engine::Component, public GES::IMultipleEventHandler {
public:
    void AddActions(ActionList) override {}
    void AddOnDestroy(const DestroyCallback&) override {}
    void RemoveOnDestroy(const DestroyCallback&) override {}
};

class Bystander : public Engine::Component {};

class AssetReceiver : public Engine::DataAsset, public GES::IMultipleEventHandler {
public:
    void Ping() { Note(GetName() + ".Ping()"); }
    void AddActions(ActionList list) override { list.Add(GES::MakeAction(SARVO_METHOD(this, AssetReceiver::Ping))); }
    void AddOnDestroy(const DestroyCallback& callback) override { callbacks.Add(callback); }
    void RemoveOnDestroy(const DestroyCallback& callback) override { callbacks.Remove(callback); }

    GES::DestroyCallbackList callbacks;

protected:
    void OnDisable() override { callbacks.Invoke(this); }
};

inline void RegisterTestTypes() {
    using Engine::TypeRegistry;
    GES::RegisterEventTypes();
    TypeRegistry::Register<Emitter, Engine::Component>("Tests.Events.Emitter");
    TypeRegistry::Register<Receiver, Engine::Component>("Tests.Events.Receiver");
    TypeRegistry::Register<Relay, Engine::Component>("Tests.Events.Relay");
    TypeRegistry::Register<Silent, Engine::Component>("Tests.Events.Silent");
    TypeRegistry::Register<Bystander, Engine::Component>("Tests.Events.Bystander");
    TypeRegistry::Register<AssetReceiver, Engine::DataAsset>("Tests.Events.AssetReceiver");
}

inline GES::RegisterData Record(Engine::Object* action, int actionIndex, Engine::Object* event, int eventIndex) {
    GES::RegisterData record;
    record.m_Action = action;
    record.m_ActionIndex = actionIndex;
    record.m_Event = event;
    record.m_EventIndex = eventIndex;
    return record;
}

class WiringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestTypes(); }
    WiringTest() { g_Calls.clear(); }
    ~WiringTest() override { g_Calls.clear(); }

    // A component on a new scene object named `name`.
    template <class T>
    T& Make(const std::string& name) {
        return world.CreateSceneObject(name).AddComponent<T>();
    }
    // A registeror of kind R on an object named "Registeror", created (OnCreate, OnEnable) with
    // its records already set, as a scene load does.
    template <class R>
    R& MakeRegisteror(std::vector<GES::RegisterData> records, bool isActive = true) {
        Engine::SceneObject& object = world.CreateSceneObject("Registeror");
        object.SetActive(false);
        R& registeror = object.AddComponent<R>();
        registeror.Registers() = std::move(records);
        registeror.SetIsActive(isActive);
        object.SetActive(true);
        return registeror;
    }
    // Destroys the object and runs the frame whose end removes it.
    void DestroyNow(Engine::Component& component) {
        Engine::Object::Destroy(&component.GetSceneObject());
        world.Frame(kFrame);
    }

    static constexpr double kFrame = 1.0 / 60;
    Engine::World world;
};

}  // namespace WiringTests
