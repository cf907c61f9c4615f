#pragma once
// Shared pieces of the extension tests: a world on a virtual clock with a tween manager (delays
// run on it), a log capture, and a Notes object that writes down what it hears with the real time
// of the frame ("OnAfterDelay@1.5").
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/extensions/ExtensionTypes.h"
#include "framework/resources/ValueInterfaces.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenWorldSystem.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ExtensionsTests {

namespace GES = Tovik::Framework::GenericEventSystem;
namespace EXT = Tovik::Framework::GenericEventSystem::Extensions;

// Writes down what it hears: "Name" or "Name@time", time the real seconds since the clock started.
class Notes : public Engine::Object {
public:
    void Hear(const std::string& what) { heard.push_back(what); }
    // A listener that writes `what` each time `event` is raised.
    void Listen(GES::CustomEvent<>& event, std::string what, bool withTime = false) {
        auto* listener = new Listener{this, std::move(what), withTime};
        owned.emplace_back(listener);
        event.AddListener(SARVO_METHOD(listener, Listener::Heard));
    }
    std::string Text() const {
        std::string out;
        for (const auto& h : heard) out += (out.empty() ? "" : " ") + h;
        return out;
    }
    void Clear() { heard.clear(); }

    struct Listener {
        Notes* notes;
        std::string what;
        bool withTime;
        void Heard() {
            notes->Hear(withTime ? fmt::format("{}@{}", what, Engine::Time::Current().unscaledTime) : what);
        }
    };
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<Listener>> owned;
};

// A condition whose value a test sets; counts how often it is asked.
class Flag : public Engine::Component, public Tovik::Framework::IValueGetter<bool> {
public:
    bool GetValue() const override {
        ++asked;
        return value;
    }
    bool value = false;
    mutable int asked = 0;
};

class ExtensionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EXT::RegisterExtensionTypes();
        Engine::TypeRegistry::Register<Flag, Engine::Component>("Tests.Extensions.Flag");
    }

    template <class T>
    T& Make(const std::string& name = "Holder") {
        return world.CreateSceneObject(name).AddComponent<T>();
    }
    // Frames of kStep real seconds until the real clock reaches `seconds`.
    void RunUntil(double seconds) {
        while (world.GetClock().unscaledTime + kStep / 2 < seconds) world.Frame(kStep);
    }

    static constexpr double kStep = 1.0 / 64;  // exact in binary, so times add up without rounding
    Engine::LogCapture log;
    Notes notes;  // outlives the world, whose objects' events call it
    Engine::World world;
    Engine::TweenWorldSystem tweens{world};
};

}  // namespace ExtensionsTests
