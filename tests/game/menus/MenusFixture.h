#pragma once
// The menu pages through the app, headless on the virtual clock, from the shipped demo scenes and
// assets: stored settings written before a run as an earlier run would have, taps given through
// the app's pointer input at an element's place on the screen.
#include "../autoplay/Level01Run.h"

#include "engine/core/Serialization.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/UITransform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace MenuTests {

// A shipped data asset's JSON.
inline Engine::Json ReadAsset(const std::string& path) {
    std::ifstream in(SARVO_SOURCE_DIR "/assets/" + path + ".asset.json");
    return Engine::Json::parse(in);
}
// The stored-settings key of a shipped resource asset.
inline std::string KeyOf(const std::string& path) {
    return ReadAsset(path)["fields"]["m_Key"]["m_ID"].get<std::string>();
}
inline std::string FlagOf(int level) { return fmt::format("resources/levels/Finished{:02d}", level); }

// The data folder's stored settings, opened for a moment.
inline void Store(const Testing::TempFolder& data, const std::function<void(Engine::StoredSettings&)>& write) {
    Engine::StoredSettings settings(data.Path() + "/" + Engine::SettingsFileName);
    write(settings);
}
inline int StoredInt(const Testing::TempFolder& data, const std::string& key, int absent = -1) {
    Engine::StoredSettings settings(data.Path() + "/" + Engine::SettingsFileName);
    return settings.HasKey(key) ? settings.GetInt(key) : absent;
}

// A headless run of `scene`: `script[frame]` runs before that frame; the run ends after `frames`.
class MenuRun {
public:
    MenuRun(const std::string& scene, const Testing::TempFolder& data, long frames)
        : m_App(Level01Run::Options(frames, data, scene)) {
        m_Started = m_App.Start();
    }
    bool Started() const { return m_Started; }
    Engine::Application& App() { return m_App; }
    Engine::World& World() { return m_App.GetWorld(); }

    void Run(std::map<long, std::function<void()>> script) {
        m_App.BeforeFrame = [&] {
            if (auto it = script.find(m_App.FramesRun()); it != script.end()) it->second();
        };
        m_App.Run();
    }
    // The object at `path` below the active root object `root`; a test failure when there is none.
    Engine::SceneObject& Object(const std::string& root, const std::string& path = "") {
        Engine::SceneObject* top = World().Find(root);
        Engine::SceneObject* found = top && !path.empty() ? top->FindChild(path) : top;
        if (!found) {
            ADD_FAILURE() << "no object " << root << "/" << path;
            static Engine::SceneObject none("none");
            return none;
        }
        return *found;
    }
    // Presses the pointer at the middle of the object's screen rectangle; Release lifts it there.
    void Press(Engine::SceneObject& target) {
        m_At = target.GetComponent<Engine::UITransform>()->GetScreenRect().Center();
        m_App.PointerInput().PointerDown(m_At, 0);
    }
    void Release() { m_App.PointerInput().PointerUp(m_At, 0); }

private:
    Engine::Application m_App;
    bool m_Started = false;
    Engine::Vector2 m_At;
};

}  // namespace MenuTests
