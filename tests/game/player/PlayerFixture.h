#pragma once
// The fixture of the player tests: a world with real physics and tweens on the virtual clock
// (frames of 0.02 s, one physics step each), an asset store on tests/game/player/data and the
// character scene from there:
//
//   Floor          layer 8 (ground), top at y = 0
//   Player         layer 9, character controller (radius 0.4, height 1.6), PlayerMovement,
//                  PlayerAnimation; rests with its origin at y = 0.8 + 0.08 (half height + skin)
//     GroundDetector   at the feet: kinematic body, trigger sphere of radius 0.2, ground = layer 8
//     Body             the Animator (controller CharacterAnimator: the player's triggers and "Jump")
//     Hips             the spine's root: kinematic body with "End" 0.1 above it
//     Spine            JointsRearrangement; springs from the Spring template (0.2 tall)
//     UpperBody        dynamic body joined to the top spring; children Mesh and Head
//
// Spine bodies (layer 10) collide neither with each other nor with the player's layer. The physics
// world has the joint solver settings of SpineWorld().
// Fields are set as scene data sets them: through the registry, by name.
#include "game/player/GroundDetector.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerTypes.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenWorldSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PlayerTests {

using namespace Engine;
using namespace Tovik::Sarvo::PlayerControlling;

inline const std::string kDataRoot = std::string(SARVO_SOURCE_DIR) + "/tests/game/player/data";
inline constexpr double kFrame = 0.02;
inline constexpr float kStep = 0.02f;
inline constexpr int kGroundLayer = 8, kPlayerLayer = 9, kSpineLayer = 10;

// Writes a stored field by name; references go as {"ref": i} to the i-th object given.
class FieldWriter final : public ReadContext {
public:
    FieldWriter() : ReadContext("test") {}
    void Set(Object& target, std::string_view field, const Json& value) {
        const FieldInfo* info = target.GetType().FindField(field);
        ASSERT_NE(info, nullptr) << field;
        info->read(&target, value, *this);
    }
    void SetRef(Object& target, std::string_view field, Object* referenced) {
        m_Objects.assign(1, referenced);
        Set(target, field, Json{{"ref", 0}});
    }
    void SetRefs(Object& target, std::string_view field, const std::vector<Object*>& referenced) {
        m_Objects = referenced;
        Json list = Json::array();
        for (size_t i = 0; i < referenced.size(); ++i) list.push_back(Json{{"ref", i}});
        Set(target, field, list);
    }
    Object* ResolveReference(const Json& value) override { return m_Objects.at(value.at("ref").get<size_t>()); }

private:
    std::vector<Object*> m_Objects;
};

class PlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPlayerTypes(); }

    // The joint solver settings the spine needs: with the engine's defaults (40 joint passes, error
    // correction 0.8) a chain of five segments sags 20 to 30 degrees past its limits and snaps
    // 35 degrees past straight when released; with these it stays within a few degrees.
    static PhysicsWorldDef SpineWorld() {
        PhysicsWorldDef def;
        def.jointSolverIterations = 200;
        def.jointErp = 0.3f;
        return def;
    }

    PlayerTest() : physics(world, SpineWorld()), tweens(world), store(world, kDataRoot) {
        physics.SetLayerCollision(kSpineLayer, kSpineLayer, false);
        physics.SetLayerCollision(kSpineLayer, kPlayerLayer, false);
    }

    // Loads the character scene and finds its pieces.
    void LoadCharacter() {
        world.ActivateScene(store.ReadScene("Character", 0));
        player = world.Find("Player");
        ASSERT_NE(player, nullptr);
        movement = player->GetComponent<PlayerMovement>();
        animation = player->GetComponent<PlayerAnimation>();
        detector = world.FindComponent<GroundDetector>();
        animator = world.FindComponent<Animator>();
        spine = world.FindComponent<JointsRearrangement>();
        SceneObject* upperObject = world.Find("UpperBody");
        SceneObject* hipsObject = world.Find("Hips");
        ASSERT_TRUE(movement && animation && detector && animator && spine && upperObject && hipsObject);
        upper = upperObject->GetComponent<HingeJoint>();
        upperBody = upperObject->GetComponent<Rigidbody>();
        hips = hipsObject->GetComponent<Rigidbody>();
    }

    void Frames(int count) { world.RunFrames(count, kFrame); }
    // Frames until the condition holds, at most `limit`; returns the frames run.
    template <class F>
    int FramesUntil(F condition, int limit) {
        for (int i = 1; i <= limit; ++i) {
            world.Frame(kFrame);
            if (condition()) return i;
        }
        return -1;
    }

    Vector3 PlayerPosition() const { return player->GetTransform().GetPosition(); }
    // Where the next piece goes on top of a body.
    static Vector3 EndOf(const Component& c) { return c.GetTransform().Find("End")->GetPosition(); }
    SceneObject& SpringObject(size_t i) const { return spine->GetSceneObject().GetChild(i); }
    Rigidbody& SpringBody(size_t i) const { return *SpringObject(i).GetComponent<Rigidbody>(); }

    World world;
    PhysicsSystem physics;
    TweenWorldSystem tweens;
    AssetStore store;
    FieldWriter fields;

    SceneObject* player = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerAnimation* animation = nullptr;
    GroundDetector* detector = nullptr;
    Animator* animator = nullptr;
    JointsRearrangement* spine = nullptr;
    HingeJoint* upper = nullptr;
    Rigidbody* upperBody = nullptr;
    Rigidbody* hips = nullptr;
};

}  // namespace PlayerTests
