#pragma once
// The resource tests' fixture: stored settings in a temporary folder (set as the current store), a
// log capture and a world. Resources are made detached and enabled when a test says so, so a test
// can listen before the enable announces anything.
#include "testing/TempFolder.h"
#include "framework/resources/ResourceTypes.h"
#include "framework/resources/StorableResource.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/StoredSettings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ResourcesTests {

namespace RC = Tovik::Framework::ResourceCore;
namespace PRS = Tovik::Framework::PrimaryResourceSystem;
namespace GES = Tovik::Framework::GenericEventSystem;

// Notes what it is called with, as text: "5 9", "true false".
class ValueRecorder : public Engine::Object {
public:
    void RecordInt(int value) { values.push_back(std::to_string(value)); }
    void RecordFloat(float value) { values.push_back(fmt::format("{}", value)); }
    void RecordBool(bool value) { values.push_back(value ? "true" : "false"); }
    void RecordHolder(GES::IMultipleEventHandler* holder) {
        holders.push_back(holder);
        if (onHolder) onHolder();
    }
    std::string Text() const {
        std::string out;
        for (const auto& v : values) out += (out.empty() ? "" : " ") + v;
        return out;
    }
    std::vector<std::string> values;
    std::vector<GES::IMultipleEventHandler*> holders;
    std::function<void()> onHolder;
};


class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        PRS::RegisterResourceTypes();
        Engine::StoredSettings::SetCurrent(&settings);
    }
    void SetUp() override { ASSERT_TRUE(settings.IsPersistent()); }

    // A resource not yet enabled; its key is its own new one unless given.
    template <class T>
    std::unique_ptr<T> Make(std::string name, std::string key = {}) {
        auto resource = std::make_unique<T>();
        resource->SetName(std::move(name));
        if (!key.empty()) resource->SetKey(RC::UniqueID(std::move(key)));
        return resource;
    }
    // Hands the resource to the world, which enables it.
    template <class T>
    T& Enable(std::unique_ptr<T> resource) {
        T& ref = *resource;
        world.Assets().Add(std::move(resource), {});
        return ref;
    }
    Engine::AssetStore& Store() {
        if (!store) store = std::make_unique<Engine::AssetStore>(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources");
        return *store;
    }

    // Destroyed in reverse: the world (its assets save and call back while disabling) goes before
    // the listeners and the stored settings it uses.
    Testing::TempFolder folder{"sarvo-resources"};
    Engine::StoredSettings settings{folder.Path() + "/settings.db"};
    Engine::LogCapture log;
    ValueRecorder recorder;
    Engine::World world;
    std::unique_ptr<Engine::AssetStore> store;
};

// The key of tests/data/resources/Coins.asset.json (an IntResource starting at 5).
inline constexpr const char* CoinsKey = "5f0c2a9e-7d41-4b8a-9c3e-1a2b3c4d5e6f";

}  // namespace ResourcesTests
