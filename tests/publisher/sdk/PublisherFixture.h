#pragma once
// The fixture of the publisher tests: one run of the game's publisher services in a world with the
// real assets/ store, stored settings and the services' event log in a temporary data folder, and
// the log captured. A later run (NewRun) keeps the data folder, as a second start of the game does.
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/EventLogServices.h"
#include "engine/services/Services.h"
#include "engine/storage/StoredSettings.h"
#include "publisher/sdk/SDKSetup.h"
#include "publisher/sdk/SdkTypes.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PublisherTests {

inline const std::string kAssets = std::string(SARVO_SOURCE_DIR) + "/assets";

struct GameRun {
    GameRun(const std::string& assets, const std::string& dataFolder) : store(world, assets) {
        world.MakeCurrent();
        Engine::EventLogServices::Options options;
        options.folder = dataFolder;
        options.clock = [] { return 0.0; };
        services = std::make_unique<Engine::EventLogServices>(options);
        services->Install();
    }
    ~GameRun() {
        Brontel::HalcyoSDK::SDKSetup::Reset();
        Engine::Services::Reset();
    }

    Engine::World world;
    Engine::AssetStore store;
    std::unique_ptr<Engine::EventLogServices> services;
};

class PublisherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterEngineTypes();
        Brontel::HalcyoSDK::RegisterSdkTypes();
    }

    PublisherTest() : settings(folder.Path() + "/settings.db") {
        Brontel::HalcyoSDK::SDKSetup::Reset();
        Engine::Services::Reset();
        Engine::StoredSettings::SetCurrent(&settings);
        NewRun();
    }
    ~PublisherTest() override {
        run.reset();
        Engine::StoredSettings::SetCurrent(nullptr);
    }

    // Ends the current run and starts the next with the same data folder.
    void NewRun(const std::string& assets = kAssets) {
        run.reset();
        run = std::make_unique<GameRun>(assets, folder.Path());
    }

    std::string EventLogPath() const { return folder.Path() + "/" + Engine::ServicesLogFileName; }
    std::string EventLogText() const {
        std::ifstream in(EventLogPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every event written so far, parsed.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(EventLogPath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    Testing::TempFolder folder{"sarvo-publisher"};
    Engine::StoredSettings settings;
    Engine::LogCapture log;
    std::unique_ptr<GameRun> run;
};

}  // namespace PublisherTests
