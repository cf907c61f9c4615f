#pragma once
// Shared pieces of the page and control tests: a world on a virtual clock of 1/64 s frames with
// tweens, a UI event system (the back key) and the scene files of tests/data/pages, and Notes,
// which writes down what it hears with the game time ("B.InEnd@0.5").
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/pages/PageTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenWorldSystem.h"
#include "engine/ui/UIEventSystem.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PagesTests {

class Notes {
public:
    template <class... Ts>
    void Listen(Tovik::Framework::GenericEventSystem::CustomEvent<Ts...>& event, std::string what,
                bool withTime = true) {
        owned.push_back(std::make_unique<Listener>(Listener{this, std::move(what), withTime}));
        event.AddListener(SARVO_METHOD(owned.back().get(), Listener::Heard));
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
            notes->heard.push_back(withTime ? fmt::format("{}@{}", what, Engine::Time::Current().time) : what);
        }
    };
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<Listener>> owned;
};

class PagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tovik::Framework::UI::RegisterPageTypes(); }
    void SetUp() override { ASSERT_TRUE(scenes.LoadBuildList()); }

    // The first object of that name in the loaded scenes, active or not.
    Engine::SceneObject* Object(std::string_view name) {
        Engine::SceneObject* found = nullptr;
        world.ForEachSceneObject([&](Engine::SceneObject& o) {
            if (!found && o.GetName() == name) found = &o;
        });
        return found;
    }
    template <class T>
    T& Get(const char* object) {
        Engine::SceneObject* found = Object(object);
        EXPECT_NE(found, nullptr) << object;
        T* component = found ? found->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << object;
        return *component;
    }
    // Frames until game time reaches `seconds`.
    void RunUntil(double seconds) {
        while (world.GetClock().time + kStep / 2 < seconds) world.Frame(kStep);
    }

    static constexpr double kStep = 1.0 / 64;  // exact in binary, so times add up without rounding
    Engine::LogCapture log;
    Notes notes;  // outlives the world, whose events call it
    Engine::World world;
    Engine::TweenWorldSystem tweens{world};
    Engine::UIEventSystem events{world};
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/pages"};
    Engine::SceneManager scenes{world, store};
};

}  // namespace PagesTests
