#pragma once
// Shared pieces of the event model tests: listeners that note their calls as "Name.Method(args)",
// a small class family for the base-class parameter rule, and a fixture that resets the settings.
#include "framework/events/CustomEvent.h"
#include "framework/events/SystemSettings.h"

#include "engine/core/Object.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace EventsTests {

namespace GES = Tovik::Framework::GenericEventSystem;

inline std::vector<std::string>* g_Calls = nullptr;

inline void Note(const std::string& call) {
    if (g_Calls) g_Calls->push_back(call);
}

class IBarker {
public:
    virtual ~IBarker() = default;
    virtual std::string Bark() const = 0;
    void Listen() { Note("IBarker.Listen()"); }
};

class Animal : public Engine::Object {
public:
    using Engine::Object::Object;
};

class Dog : public Animal, public IBarker {
public:
    using Animal::Animal;
    std::string Bark() const override { return GetName() + " barks"; }
};

// A plain class family outside the engine's objects: same-class pointers only.
struct PlainBase {
    virtual ~PlainBase() = default;
};
struct PlainDerived : PlainBase {};

// A plain class that is not an engine object (targets and arguments without a log context).
struct Plain {
    void Run() { Note("Plain.Run()"); }
    void Throw() { throw std::logic_error("plain failed"); }
};

class Listener : public Engine::Object {
public:
    using Engine::Object::Object;

    void Plain() { Note(GetName() + ".Plain()"); }
    void TakeInt(int a) { Note(fmt::format("{0}.TakeInt({1})", GetName(), a)); }
    void TakeFloat(float a) { Note(fmt::format("{0}.TakeFloat({1})", GetName(), a)); }
    void TakeIntFloat(int a, float b) { Note(fmt::format("{0}.TakeIntFloat({1}, {2})", GetName(), a, b)); }
    void TakeFloatInt(float a, int b) { Note(fmt::format("{0}.TakeFloatInt({1}, {2})", GetName(), a, b)); }
    void TakeThree(int a, float b, int c) { Note(fmt::format("{0}.TakeThree({1}, {2}, {3})", GetName(), a, b, c)); }
    void TakeText(const std::string& text) { Note(GetName() + ".TakeText(" + text + ")"); }
    void TakeTextDog(const std::string& text, Dog& dog) {
        Note(GetName() + ".TakeTextDog(" + text + ", " + dog.GetName() + ")");
    }
    void TakeAnimal(Animal* animal) {
        lastAnimal = animal;
        Note(GetName() + ".TakeAnimal(" + (animal ? animal->GetName() : "null") + ")");
    }
    void TakeBarker(IBarker* barker) { Note(GetName() + ".TakeBarker(" + (barker ? barker->Bark() : "null") + ")"); }
    void TakeDogPointer(Dog* dog) { Note(GetName() + ".TakeDogPointer"); }
    void TakeConstAnimalPointer(const Animal* animal) { Note(GetName() + ".TakeConstAnimalPointer"); }
    void TakePlainBase(PlainBase* plain) { Note(GetName() + ".TakePlainBase"); }
    void TakeConstAnimal(const Animal& animal) { Note(GetName() + ".TakeConstAnimal(" + animal.GetName() + ")"); }
    void TakeDogRef(Dog& dog) { Note(GetName() + ".TakeDogRef(" + dog.GetName() + ")"); }
    void TakeMutableInt(int& a) { Note(GetName() + ".TakeMutableInt"); }
    void ConstMethod(int a) const { Note(fmt::format("{0}.ConstMethod({1})", GetName(), a)); }
    void Throw() {
        Note(GetName() + ".Throw()");
        throw std::runtime_error("listener failed");
    }
    void ThrowInt(int a) {
        Note(fmt::format("{0}.ThrowInt({1})", GetName(), a));
        throw std::runtime_error("listener failed");
    }
    // Runs `hook` after noting the call: the re-entrancy tests change the event from here.
    void Hook() {
        Note(GetName() + ".Hook()");
        if (hook) hook();
    }

    Animal* lastAnimal = nullptr;
    std::function<void()> hook;
};

class EventsTest : public ::testing::Test {
protected:
    EventsTest() { g_Calls = &calls; }
    ~EventsTest() override {
        g_Calls = nullptr;
        GES::SystemSettings::m_CatchExceptions = true;
        GES::SystemSettings::SetInitialEventSize(2);
    }

    std::string Calls() const {
        std::string out;
        for (const auto& call : calls) out += (out.empty() ? "" : " ") + call;
        return out;
    }

    std::vector<std::string> calls;
    Listener a{"A"};
    Listener b{"B"};
    Listener c{"C"};
};

}  // namespace EventsTests
