/*
 * Gives asset and scene tests a ready world, store and scene manager, plus component and data
 * types whose hooks leave a trace. Before the tests of a suite run, the types are registered under
 * "Tests." names; then each test builds its own world, a store on top of it, and a scene manager
 * on top of both. Components write their hooks to one shared log in call order, while data assets
 * count theirs per path. Both records are global and outlive the objects, so the fixture empties
 * them before each test.
 */
#pragma once
// The fixture of the engine/assets tests: small registered test types, a shared hook log, and a
// world with an asset store on tests/data/assets and a scene manager.
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace AssetsTests {

using namespace Engine;

// An inline variable is one object for the whole program, so test files that include this header
// share the same log.
inline std::vector<std::string> g_Log;
inline void Note(std::string entry) { g_Log.push_back(std::move(entry)); }
// Puts one space between entries, so a test can compare a whole sequence as one string, such as
// "A.OnCreate A.OnEnable".
inline std::string Joined() {
    std::string out;
    for (const auto& e : g_Log) out += (out.empty() ? "" : " ") + e;
    return out;
}

// Records its hooks as "ObjectName.Hook".
class Recorder : public Component {
public:
    static void RegisterFields(FieldList<Recorder>& f) {
        f.Add("m_Label", &Recorder::m_Label).Add("m_Peer", &Recorder::m_Peer);
    }
    std::string m_Label;
    Ref<Component> m_Peer;

protected:
    void OnCreate() override { Note(Who() + ".OnCreate"); }
    void OnEnable() override { Note(Who() + ".OnEnable"); }
    void OnFrame() override { Note(Who() + ".OnFrame"); }
    void OnDisable() override { Note(Who() + ".OnDisable"); }
    void OnDestroy() override { Note(Who() + ".OnDestroy"); }

private:
    // The name is read when the hook runs, so a renamed object is logged under its new name.
    std::string Who() const { return GetSceneObject().GetName(); }
};

// A data asset that counts its OnEnable / OnDisable calls by asset path (the counts outlive it).
class Counter : public DataAsset {
public:
    struct Calls {
        int enabled = 0, disabled = 0;
    };
    // Keyed by the path the asset has when the hook runs, for example "resources/Coins". Being
    // static, it can still be read after the store and its assets are destroyed.
    static inline std::map<std::string, Calls> s_Calls;

    static void RegisterFields(FieldList<Counter>& f) {
        f.Add("m_Count", &Counter::m_Count)
            .Add("m_Rate", &Counter::m_Rate)
            .Add("m_Label", &Counter::m_Label)
            .Add("m_Next", &Counter::m_Next);
    }
    int m_Count = 0;
    float m_Rate = 0;
    std::string m_Label;
    Ref<Counter> m_Next;

protected:
    void OnEnable() override { ++s_Calls[GetAssetPath()].enabled; }
    void OnDisable() override { ++s_Calls[GetAssetPath()].disabled; }
};

// A second data type, so tests can ask for an existing path with the wrong type.
class Palette : public DataAsset {
public:
    static void RegisterFields(FieldList<Palette>& f) { f.Add("m_Brightness", &Palette::m_Brightness); }
    float m_Brightness = 1;
};

enum class Mode { Walk = 0, Run = 1, Fly = 2 };

class Mover : public Component {
public:
    // The fields cover the different kinds of value: plain numbers, text, a vector, a curve, an
    // enum, lists, and references to an asset, a component and a scene object. A new member needs
    // its own Add here to be registered.
    static void RegisterFields(FieldList<Mover>& f) {
        f.Add("m_Speed", &Mover::m_Speed)
            .Add("m_Gravity", &Mover::m_Gravity)
            .Add("m_Grounded", &Mover::m_Grounded)
            .Add("m_Title", &Mover::m_Title)
            .Add("m_Offset", &Mover::m_Offset)
            .Add("m_Curve", &Mover::m_Curve)
            .Add("m_Mode", &Mover::m_Mode)
            .Add("m_Weights", &Mover::m_Weights)
            .Add("m_Config", &Mover::m_Config)
            .Add("m_Target", &Mover::m_Target)
            .Add("m_Targets", &Mover::m_Targets)
            .Add("m_Prefab", &Mover::m_Prefab);
    }
    int m_Speed = 0;
    float m_Gravity = 0;
    bool m_Grounded = false;
    std::string m_Title;
    Vector3 m_Offset;
    AnimationCurve m_Curve;
    Mode m_Mode = Mode::Walk;
    std::vector<float> m_Weights;
    Ref<Counter> m_Config;
    Ref<Recorder> m_Target;
    std::vector<Ref<Recorder>> m_Targets;
    Ref<SceneObject> m_Prefab;
};

// SARVO_SOURCE_DIR has to be defined by the build as a string literal. The path then does not
// depend on the folder the tests are started from.
inline const std::string kDataRoot = std::string(SARVO_SOURCE_DIR) + "/tests/data/assets";

class AssetsTest : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, before the first fixture is constructed, so the types
    // are known by the time a store exists.
    static void SetUpTestSuite() {
        RegisterCoreTypes();
        TypeRegistry::Register<Recorder, Component>("Tests.Recorder");
        TypeRegistry::Register<Mover, Component>("Tests.Mover");
        TypeRegistry::Register<Counter, DataAsset>("Tests.Counter");
        TypeRegistry::Register<Palette, DataAsset>("Tests.Palette");
    }

    // The default root lets TEST_F construct the fixture without arguments, and a derived fixture
    // can pass another folder.
    explicit AssetsTest(std::string root = kDataRoot) : store(world, std::move(root)), scenes(world, store) {
        g_Log.clear();
        Counter::s_Calls.clear();
    }

    // Keep this order: the store is built from the world and the scene manager from both, and
    // members are destroyed in reverse, so the world goes last.
    World world;
    AssetStore store;
    SceneManager scenes;
};

}  // namespace AssetsTests
