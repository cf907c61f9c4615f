#pragma once
// The fixture of the engine/animation tests: a world on the virtual clock (1/60 s frames), an asset
// store on tests/data/animation (the controller "Character" and the template "Character", a root
// with the Animator and the bones Hips and Hips/Spine), and a log capture.
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace AnimationTests {

using namespace Engine;

inline const std::string kDataRoot = std::string(SARVO_SOURCE_DIR) + "/tests/data/animation";
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kFrameF = static_cast<float>(kFrame);

// Degrees in (-180, 180].
inline float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

class AnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAnimationTypes(); }

    AnimationTest() : store(world, kDataRoot) {}

    // A new instance of the Character template.
    SceneObject& SpawnCharacter() {
        SceneObject* prototype = store.LoadTemplate("Character");
        EXPECT_NE(prototype, nullptr);
        SceneObject& o = Instantiate(*prototype);
        animator = o.GetComponent<Animator>();
        hips = o.GetTransform().Find("Hips");
        spine = o.GetTransform().Find("Hips/Spine");
        EXPECT_NE(animator, nullptr);
        EXPECT_NE(hips, nullptr);
        EXPECT_NE(spine, nullptr);
        return o;
    }
    AnimatorController* Controller() { return store.Load<AnimatorController>("Character", true); }

    void Frames(int count) { world.RunFrames(count, kFrame); }
    float SpinePitch() const { return Signed(spine->GetLocalEulerAngles().x); }
    float HipsHeight() const { return hips->GetLocalPosition().y; }

    size_t WarningsContaining(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& m : logs.Messages(LogLevel::Warning))
            if (m.find(fragment) != std::string::npos) ++n;
        return n;
    }

    LogCapture logs;  // before the world: it outlives the world's teardown
    World world;
    AssetStore store;
    Animator* animator = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
};

}  // namespace AnimationTests
