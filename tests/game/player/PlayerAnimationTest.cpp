// PlayerAnimation's commands to its animators: which trigger each sets, the "Jump" boolean, and
// the state it records, from every starting state that matters. The controller has the player's
// parameters and no transitions, so a trigger stays set once set.
#include "PlayerFixture.h"

#include "engine/animation/AnimatorController.h"

#include <array>
#include <string_view>
#include "testing/ParamName.h"

namespace {

using namespace PlayerTests;
using AnimState = PlayerAnimation::State;

// The same list declares the triggers on the controller, clears them for command 0 and drives the
// final checks, so a trigger added here is covered by all three. "Jump" stays out because it is a
// boolean, checked on its own.
constexpr std::array<std::string_view, 4> kTriggers = {"Idle", "Run", "Collision", "FallBack"};

// Commands by letter: I idle, R run, J jump, S stop jump, C collision, F fall back, and 0, which
// clears every trigger (to see what the next command sets by itself).
struct AnimationCase {
    const char* name;
    const char* commands;
    // The exact set expected at the end: the test also requires every trigger of kTriggers that is
    // not listed here to be unset, so an empty list means none is set.
    std::vector<std::string_view> triggersSet;
    bool jump;
    AnimState state;
};

class PlayerAnimationTest : public PlayerTest, public ::testing::WithParamInterface<AnimationCase> {
protected:
    // Builds a bare character instead of calling LoadCharacter(), so the fixture's own player,
    // animation and animator pointers stay null here; tests use driver and animators.
    void SetUp() override {
        auto& controller = world.Assets().Create<AnimatorController>("Character");
        controller.m_Triggers.assign(kTriggers.begin(), kTriggers.end());
        controller.m_Bools.push_back({"Jump", false});
        AnimatorState pose;
        pose.m_Name = "Pose";
        controller.m_States.push_back(pose);
        SceneObject& character = world.CreateSceneObject("Character");
        // Two animators, so that a command which reaches only the first of them fails the test.
        for (int i = 0; i < 2; ++i) {
            SceneObject& body = character.CreateChild("Body" + std::to_string(i));
            Animator& a = body.AddComponent<Animator>();
            a.SetController(&controller);
            animators.push_back(&a);
        }
        driver = &character.AddComponent<PlayerAnimation>();
        fields.SetRefs(*driver, "m_PlayerAnimators", {animators[0], animators[1]});
    }

    // An empty string runs nothing, which leaves the driver in its starting state.
    void Run(const char* commands) {
        for (const char* c = commands; *c; ++c) {
            switch (*c) {
                case 'I': driver->PlayIdleAnimation(); break;
                case 'R': driver->PlayRunAnimation(); break;
                case 'J': driver->PlayJumpAnimation(); break;
                case 'S': driver->StopJumpAnimation(); break;
                case 'C': driver->PlayCollisionAnimation(); break;
                case 'F': driver->PlayFallBackAnimation(); break;
                // Only triggers are reset: the "Jump" boolean and the driver's recorded state
                // carry over to the next command. In "J0S" the state is therefore still Jump when
                // S arrives.
                case '0':
                    for (Animator* a : animators)
                        for (std::string_view t : kTriggers) a->ResetTrigger(t);
                    break;
                // FAIL() returns from Run only, so the test body still goes on to its expectations
                // after a bad letter.
                default: FAIL() << "unknown command " << *c;
            }
        }
    }

    std::vector<Animator*> animators;
    PlayerAnimation* driver = nullptr;
};

TEST_P(PlayerAnimationTest, CommandsReachEveryAnimator) {
    const AnimationCase& c = GetParam();
    Run(c.commands);
    EXPECT_EQ(driver->CurrentState(), c.state);
    for (Animator* a : animators) {
        // Adds the body's name, Body0 or Body1, to a failure, since both animators go through the
        // same checks.
        SCOPED_TRACE(a->GetSceneObject().GetName());
        EXPECT_EQ(a->GetBool("Jump"), c.jump);
        for (std::string_view t : kTriggers) {
            const bool expected = std::find(c.triggersSet.begin(), c.triggersSet.end(), t) != c.triggersSet.end();
            EXPECT_EQ(a->IsTriggerSet(t), expected) << t;
        }
    }
}

// Without a 0, triggers from earlier commands remain in the expected set: "RJ" still lists Run,
// set by its first letter. In "R0R" the 0 removes that Run, so the empty list shows that the
// second R set nothing, whereas "I0I" expects Idle to be set again.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PlayerAnimationTest,
    ::testing::Values(
        AnimationCase{"ANewDriverIsIdle", "", {}, false, AnimState::Idle},
        AnimationCase{"RunFromIdleSetsRun", "R", {"Run"}, false, AnimState::Run},
        AnimationCase{"RunWhileRunningSetsNothing", "R0R", {}, false, AnimState::Run},
        AnimationCase{"RunAfterJumpOnlyClearsJump", "J0R", {}, false, AnimState::Run},
        AnimationCase{"RunAfterCollisionOnlyClearsJump", "JC0R", {}, false, AnimState::Run},
        AnimationCase{"RunAfterFallBackSetsNothing", "F0R", {}, false, AnimState::Run},
        AnimationCase{"RunAfterCollisionThenRunAgainSetsNothing", "C0RR", {}, false, AnimState::Run},
        AnimationCase{"IdleAfterRunSetsIdle", "R0I", {"Idle"}, false, AnimState::Idle},
        AnimationCase{"JumpSetsTheBoolean", "RJ", {"Run"}, true, AnimState::Jump},
        AnimationCase{"StopJumpKeepsTheState", "J0S", {}, false, AnimState::Jump},
        AnimationCase{"IdleClearsJump", "J0I", {"Idle"}, false, AnimState::Idle},
        AnimationCase{"CollisionClearsJump", "J0C", {"Collision"}, false, AnimState::Collision},
        AnimationCase{"FallBackClearsJump", "J0F", {"FallBack"}, false, AnimState::FallBack},
        AnimationCase{"IdleTwiceSetsIdleAgain", "I0I", {"Idle"}, false, AnimState::Idle}),
    ::Testing::ByName());

}  // namespace
