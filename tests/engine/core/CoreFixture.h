#pragma once
// The fixture of the engine/core tests: one World per test (current while it lives) and a shared
// log that Recorder components append "Name.Hook" to.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CoreTests {

inline std::vector<std::string>* g_Log = nullptr;

inline void Note(const std::string& entry) {
    if (g_Log) g_Log->push_back(entry);
}

// Records every lifecycle hook as "Name.Hook"; onFrame runs after OnFrame is recorded.
class Recorder : public Engine::Component {
public:
    std::function<void()> onFrame;

protected:
    void OnCreate() override { Note(GetName() + ".OnCreate"); }
    void OnEnable() override { Note(GetName() + ".OnEnable"); }
    void OnStart() override { Note(GetName() + ".OnStart"); }
    void OnStep() override { Note(GetName() + ".OnStep"); }
    void OnFrame() override {
        Note(GetName() + ".OnFrame");
        if (onFrame) onFrame();
    }
    void OnLateFrame() override { Note(GetName() + ".OnLateFrame"); }
    void OnDisable() override { Note(GetName() + ".OnDisable"); }
    void OnDestroy() override { Note(GetName() + ".OnDestroy"); }
};

class CoreTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    CoreTest() { g_Log = &log; }
    ~CoreTest() override { g_Log = nullptr; }

    void Frames(int count) { world.RunFrames(count, kFrame); }
    // Frames with "|" in the log at the start of each.
    void LoggedFrames(int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back("|");
            world.Frame(kFrame);
        }
    }

    // A root object in the active scene with a Recorder.
    Recorder& Spawn(const std::string& name) { return world.CreateSceneObject(name).AddComponent<Recorder>(); }

    std::string Joined() const {
        std::string out;
        for (const auto& e : log) out += (out.empty() ? "" : " ") + e;
        return out;
    }

    std::vector<std::string> log;  // declared before the world: the world's teardown still records
    Engine::World world;
};

}  // namespace CoreTests
