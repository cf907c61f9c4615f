/*
 * Gives each ending test a fresh world and a way to put templates in it and adjust them. Types are
 * registered once per suite, then the constructor builds the world with its layers and floor and
 * runs one frame. A test places a template, overwrites its stored fields by name, and steps the
 * world itself. Setup problems throw, so the test fails at that point instead of running on a
 * half-built scene.
 */
#pragma once
// A small world for the ending's pieces: real Bullet with the game's layer matrix, tweens on the
// world's frame loop, and the game's own templates.
#include "engine/app/Application.h"
#include "engine/app/PhysicsSettings.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenWorldSystem.h"
#include "framework/assetevents/AssetEventTypes.h"
#include "framework/events/EventTypes.h"
#include "framework/infrastructure/BuiltinLinks.h"
#include "framework/presentation/AudioTypes.h"
#include "game/ending/WallBossImpactor.h"
#include "game/environment/BrickObject.h"
#include "game/environment/Zone.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace WallBoss {

using namespace Engine;

constexpr double kFrame = 0.02;  // one physics step a frame

// Sets stored fields from JSON as a scene file does; references resolve to `targets` in order.
struct Refer : ReadContext {
    std::vector<Object*> targets;
    size_t next = 0;
    explicit Refer(std::vector<Object*> t = {}) : ReadContext("test"), targets(std::move(t)) {}
    // The reference's JSON is ignored: the first one read gets targets[0], the second targets[1].
    // More references than targets throws from at(), while spare targets go unused.
    Object* ResolveReference(const Json&) override { return targets.at(next++); }
};

// One Refer serves the whole call, so targets must follow the order in which iterating the JSON
// meets the reference fields. An unknown name throws, but fields before it are already written.
inline void SetFields(Object& o, const Json& fields, std::vector<Object*> targets = {}) {
    Refer refer(std::move(targets));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* field = o.GetType().FindField(it.key());
        if (!field) throw std::runtime_error("no field " + it.key());
        field->read(&o, it.value(), refer);
    }
}

class WallBossTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        Tovik::Framework::GenericEventSystem::RegisterEventTypes();
        Tovik::Framework::AssetEvents::RegisterAssetEventTypes();
        Tovik::Framework::ComponentAssetLinking::Builtins::RegisterBuiltinLinkTypes();
        Tovik::Framework::Audio::RegisterAudioTypes();
        Tovik::Sarvo::Environment::RegisterZoneTypes();
        Tovik::Sarvo::Environment::RegisterBrickTypes();
        Tovik::Sarvo::Ending::RegisterWallBossTypes();
    }

    WallBossTest() : physics(world), tweens(world), store(world, SARVO_SOURCE_DIR "/assets") {
        world.MakeCurrent();
        Haptics::SetBackend(&haptics);
        PhysicsSettings settings;
        if (!LoadPhysicsSettings(SARVO_SOURCE_DIR "/assets", settings)) throw std::runtime_error("physics.json");
        settings.ApplyLayers(physics.GetPhysicsWorld());
        SceneObject& floor = world.CreateSceneObject("Floor");
        floor.SetLayer(8);
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        // Centred at y -0.5 and 1 high, the box has its top at y 0, and it reaches from z -200 to
        // 200.
        floor.AddComponent<BoxCollider>().SetSize(Vector3(20, 1, 400));
        world.Frame(kFrame);
    }
    // The body runs before members are destroyed, so the backend is cleared while haptics still
    // exists.
    ~WallBossTest() override { Haptics::SetBackend(nullptr); }

    SceneObject& Place(const char* path, const Vector3& at) {
        SceneObject* prototype = store.LoadTemplate(path);
        if (!prototype) throw std::runtime_error(std::string(path) + " did not load (see the log above)");
        return Instantiate(*prototype, at, Quaternion::Identity());
    }

    // Must stay first: the members below are constructed from it and destroyed before it.
    World world;
    PhysicsSystem physics;
    TweenWorldSystem tweens;
    AssetStore store;
    RecordingHaptics haptics;
};

}  // namespace WallBoss
