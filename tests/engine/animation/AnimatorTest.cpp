// The Animator on the virtual clock: states, triggers (consumed by the transition they fire), the
// boolean "Jump", curves driving child transforms, cross-fades, and the warnings for names and
// paths that do not exist. The controller is tests/data/animation/Character.asset.json:
//   Idle (1 s loop):      Hips/Spine pitch = 10 x seconds
//   Run (0.5 s loop):     Hips y = 0.5, Hips/Spine pitch = 20
//   Jump (0.5 s, once):   Hips y = 2 x normalised time, the root's scale y = 1
//   Collision (0.5 s):    Hips/Spine pitch = -30, then to Run at exit time 1
//   FallBack (1 s, once): Hips z = -seconds
//   Idle -> Run on "Run"; Run -> Jump on Jump = true; Jump -> Run on Jump = false;
//   any -> Idle on "Idle" (0.5 s cross-fade); any -> Collision on "Collision"; any -> FallBack on "FallBack".
#include "AnimationFixture.h"

#include "engine/core/TypeRegistry.h"

namespace AnimationTests {
namespace {

constexpr float kTol = 1e-3f;

TEST_F(AnimationTest, ControllerLoadsFromItsFile) {
    AnimatorController* c = Controller();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_States.size(), 5u);
    EXPECT_EQ(c->m_DefaultState, "Idle");
    EXPECT_EQ(c->m_Triggers, (std::vector<std::string>{"Idle", "Run", "Collision", "FallBack"}));
    ASSERT_EQ(c->m_Bools.size(), 1u);
    EXPECT_EQ(c->m_Bools[0].m_Name, "Jump");
    EXPECT_FALSE(c->m_Bools[0].m_Default);

    const AnimatorState* jump = c->FindState("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->m_Duration, 0.5f);
    EXPECT_FALSE(jump->m_Loop);
    ASSERT_EQ(jump->m_Tracks.size(), 2u);
    EXPECT_EQ(jump->m_Tracks[0].m_Path, "Hips");
    EXPECT_EQ(ParseAnimatedProperty(jump->m_Tracks[0].m_Property), AnimatedProperty::LocalPositionY);
    EXPECT_TRUE(jump->m_Tracks[0].m_NormalizedTime);
    EXPECT_FLOAT_EQ(jump->m_Tracks[0].m_Curve.Evaluate(0.5f), 1.0f);

    ASSERT_EQ(c->m_Transitions.size(), 7u);
    const AnimatorTransition& toIdle = c->m_Transitions[3];
    EXPECT_EQ(toIdle.m_From, AnimatorController::AnyState);
    EXPECT_EQ(toIdle.m_To, "Idle");
    EXPECT_EQ(toIdle.m_Trigger, "Idle");
    EXPECT_FLOAT_EQ(toIdle.m_Duration, 0.5f);
    const AnimatorTransition& jumpToRun = c->m_Transitions[2];
    EXPECT_EQ(jumpToRun.m_Bool, "Jump");
    EXPECT_FALSE(jumpToRun.m_BoolValue);
    EXPECT_TRUE(c->m_Transitions[6].m_HasExitTime);

    SpawnCharacter();
    EXPECT_EQ(animator->GetController(), c);
    EXPECT_FLOAT_EQ(animator->GetSpeed(), 1.0f);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
}

TEST_F(AnimationTest, RegistrationIsIdempotentAndNamesTheTypes) {
    RegisterAnimationTypes();
    const TypeInfo* animatorType = TypeRegistry::Find("Engine.Animator");
    RegisterAnimationTypes();
    EXPECT_EQ(TypeRegistry::Find("Engine.Animator"), animatorType);
    ASSERT_NE(animatorType, nullptr);
    EXPECT_EQ(animatorType->kind, TypeKind::Component);
    EXPECT_NE(animatorType->FindField("m_Controller"), nullptr);
    EXPECT_NE(animatorType->FindField("m_Speed"), nullptr);
    const TypeInfo* controllerType = TypeRegistry::Find("Engine.AnimatorController");
    ASSERT_NE(controllerType, nullptr);
    EXPECT_EQ(controllerType->kind, TypeKind::DataAsset);
    const TypeInfo* state = TypeRegistry::Find("Engine.AnimatorState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->kind, TypeKind::Struct);
    EXPECT_NE(TypeRegistry::Find("Engine.AnimatorTrack"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Engine.AnimatorTransition"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Engine.AnimatorBoolParameter"), nullptr);
}

TEST_F(AnimationTest, PropertyNamesRoundTrip) {
    for (int i = 0; i < AnimatedPropertyCount; ++i) {
        const auto p = static_cast<AnimatedProperty>(i);
        EXPECT_EQ(ParseAnimatedProperty(AnimatedPropertyName(p)), p);
    }
    EXPECT_EQ(ParseAnimatedProperty("localEulerAngles.y"), AnimatedProperty::LocalEulerAnglesY);
    EXPECT_EQ(ParseAnimatedProperty("LocalPosition.x"), AnimatedProperty::None);
    EXPECT_EQ(ParseAnimatedProperty(""), AnimatedProperty::None);
}

TEST_F(AnimationTest, StartsInTheDefaultStateAndThePoseFollowsTheCurve) {
    SpawnCharacter();
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(animator->CurrentStateTime(), kFrameF, 1e-6f);
    EXPECT_NEAR(SpinePitch(), 10.0f * kFrameF, kTol);

    Frames(29);  // 0.5 s into Idle
    EXPECT_NEAR(animator->CurrentStateTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(SpinePitch(), 5.0f, kTol);

    Frames(45);  // 1.25 s: Idle loops, so the curve is at 0.25 s again
    EXPECT_NEAR(SpinePitch(), 2.5f, kTol);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 1.25f, 1e-4f);
    // The bones Idle does not animate keep their rest placement.
    EXPECT_NEAR(HipsHeight(), 0.0f, 1e-6f);
}

TEST_F(AnimationTest, TriggersMoveBetweenStatesAndAreConsumed) {
    SpawnCharacter();
    Frames(1);
    animator->SetTrigger("Run");
    EXPECT_TRUE(animator->IsTriggerSet("Run"));
    EXPECT_TRUE(animator->IsInState("Idle"));  // nothing happens before the next frame
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FALSE(animator->IsTriggerSet("Run")) << "the transition consumed it";
    EXPECT_NEAR(animator->CurrentStateTime(), kFrameF, 1e-6f);  // the new state played this frame
    EXPECT_NEAR(HipsHeight(), 0.5f, kTol);
    EXPECT_NEAR(SpinePitch(), 20.0f, kTol);

    // A trigger that fires nothing stays set until something consumes it or it is reset.
    animator->SetTrigger("Run");
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(animator->IsTriggerSet("Run"));
    animator->ResetTrigger("Run");
    EXPECT_FALSE(animator->IsTriggerSet("Run"));

    // Two triggers at once: one transition per frame, in the controller's order; the second trigger
    // waits and fires from the new state.
    animator->SetTrigger("FallBack");
    animator->SetTrigger("Collision");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Collision"));
    EXPECT_FALSE(animator->IsTriggerSet("Collision"));
    EXPECT_TRUE(animator->IsTriggerSet("FallBack"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("FallBack"));
    EXPECT_FALSE(animator->IsTriggerSet("FallBack"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
}

TEST_F(AnimationTest, AnyStateTransitionDoesNotReenterItsOwnState) {
    SpawnCharacter();
    Frames(10);
    animator->SetTrigger("Idle");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(animator->CurrentStateTime(), 11 * kFrameF, 1e-5f) << "Idle was not restarted";
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
}

TEST_F(AnimationTest, ExitTimeTransitionFiresAtTheEndOfTheState) {
    SpawnCharacter();
    Frames(1);
    animator->SetTrigger("Collision");
    Frames(1);
    ASSERT_TRUE(animator->IsInState("Collision"));
    EXPECT_NEAR(SpinePitch(), -30.0f, kTol);
    Frames(28);  // 29 frames of 0.5 s: not yet at exit time
    EXPECT_TRUE(animator->IsInState("Collision"));
    Frames(2);  // the 30th frame reaches 0.5 s; the next one transitions
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_NEAR(SpinePitch(), 20.0f, kTol);
}

TEST_F(AnimationTest, BooleanJumpEntersAndLeavesTheJumpState) {
    SpawnCharacter();
    Frames(1);
    animator->SetTrigger("Run");
    Frames(2);
    ASSERT_TRUE(animator->IsInState("Run"));

    animator->SetBool("Jump", true);
    EXPECT_TRUE(animator->GetBool("Jump"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Jump"));
    Frames(14);  // 15 frames = 0.25 s = half of Jump: the normalised curve gives 2 x 0.5
    EXPECT_NEAR(HipsHeight(), 1.0f, kTol);
    EXPECT_TRUE(animator->GetBool("Jump")) << "booleans are not consumed";
    Frames(30);  // Jump does not loop: it holds its last pose
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_NEAR(HipsHeight(), 2.0f, kTol);
    EXPECT_NEAR(animator->GetTransform().GetLocalScale().y, 1.0f, 1e-6f);

    animator->SetBool("Jump", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_NEAR(HipsHeight(), 0.5f, kTol);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
}

TEST_F(AnimationTest, CrossFadeBlendsLinearlyAndIsHalfwayAtHalfItsDuration) {
    SpawnCharacter();
    Frames(1);
    animator->SetTrigger("Run");
    Frames(5);
    ASSERT_TRUE(animator->IsInState("Run"));
    ASSERT_NEAR(SpinePitch(), 20.0f, kTol);
    ASSERT_NEAR(HipsHeight(), 0.5f, kTol);

    animator->SetTrigger("Idle");  // any state -> Idle over 0.5 s
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsInTransition());
    Frames(14);  // 0.25 s of the fade: weight 0.5; Idle is 0.25 s in, its curve at 2.5
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(SpinePitch(), (20.0f + 2.5f) / 2, 2 * kTol);
    EXPECT_NEAR(HipsHeight(), (0.5f + 0.0f) / 2, kTol) << "Idle does not animate Hips: it fades to rest";

    Frames(20);  // past the fade: Idle's own pose, 35 frames in
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(SpinePitch(), 10.0f * 35 * kFrameF, kTol);
    EXPECT_NEAR(HipsHeight(), 0.0f, 1e-6f);
}

TEST_F(AnimationTest, ATransitionDuringAFadeStartsFromTheBlendedPose) {
    SpawnCharacter();
    Frames(1);
    animator->SetTrigger("Run");
    Frames(5);
    animator->SetTrigger("Idle");
    Frames(15);  // halfway: pitch 11.25
    EXPECT_NEAR(SpinePitch(), 11.25f, 2 * kTol);
    animator->SetTrigger("Collision");  // a cut, from wherever the fade is
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Collision"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(SpinePitch(), -30.0f, kTol);

    animator->CrossFade("Run", 1.0f);
    Frames(30);  // halfway from -30 to 20
    EXPECT_NEAR(SpinePitch(), -5.0f, 2 * kTol);
}

TEST_F(AnimationTest, PlaySwitchesAtOnceAndSpeedScalesTime) {
    SpawnCharacter();
    Frames(1);
    animator->Play("FallBack");
    EXPECT_TRUE(animator->IsInState("FallBack"));
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.0f);
    Frames(30);
    EXPECT_NEAR(hips->GetLocalPosition().z, -0.5f, kTol);
    Frames(60);
    EXPECT_NEAR(hips->GetLocalPosition().z, -1.0f, kTol) << "FallBack holds its end";

    animator->Play("Idle");
    animator->SetSpeed(2.0f);
    Frames(15);  // 0.25 s at speed 2
    EXPECT_NEAR(SpinePitch(), 5.0f, kTol);
    EXPECT_NEAR(hips->GetLocalPosition().z, 0.0f, 1e-6f);

    animator->Play("Nowhere");
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(WarningsContaining("'Nowhere'"), 1u);
}

TEST_F(AnimationTest, UnknownParameterNamesWarnOncePerName) {
    SpawnCharacter();
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        animator->SetTrigger("Jumpp");
        animator->SetBool("Fly", true);
        EXPECT_FALSE(animator->GetBool("Fly"));
        Frames(1);
    }
    EXPECT_EQ(WarningsContaining("'Jumpp'"), 1u);
    EXPECT_EQ(WarningsContaining("'Fly'"), 1u);

    // A name of the other kind: "Jump" is a boolean, "Run" a trigger.
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    animator->SetBool("Run", true);
    EXPECT_EQ(WarningsContaining("'Jump'"), 1u);
    EXPECT_EQ(WarningsContaining("'Run'"), 1u);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 4u);
}

TEST_F(AnimationTest, AMissingBonePathWarnsOnceAndTheOtherTracksStillPlay) {
    AnimatorController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    SceneObject& lonely = world.CreateSceneObject("Lonely");
    SceneObject& hipsObject = lonely.CreateChild("Hips");  // no Spine under it
    Animator& a = lonely.AddComponent<Animator>();
    a.SetController(controller);
    Frames(10);
    a.SetTrigger("Run");
    Frames(10);
    a.Rebind();  // binding again does not repeat the warning
    a.SetTrigger("Run");
    Frames(10);

    EXPECT_EQ(WarningsContaining("'Hips/Spine'"), 1u);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_NEAR(hipsObject.GetTransform().GetLocalPosition().y, 0.5f, kTol);
}

TEST_F(AnimationTest, AnAnimatorWithoutControllerDoesNothingAndWarnsOnce) {
    SceneObject& o = world.CreateSceneObject("Bare");
    Animator& a = o.AddComponent<Animator>();
    Frames(2);
    a.SetTrigger("Run");
    a.SetBool("Jump", true);
    EXPECT_FALSE(a.GetBool("Jump"));
    EXPECT_EQ(a.CurrentStateName(), "");
    EXPECT_FALSE(a.IsInState("Idle"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
}

TEST_F(AnimationTest, ControllerBuiltInCodeWithBadEntriesWarnsAndKeepsTheRest) {
    AnimatorController& c = world.Assets().Create<AnimatorController>("Coded");
    AnimatorState a;
    a.m_Name = "A";
    a.m_Tracks.push_back(AnimatorTrack{"", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1), false});
    a.m_Tracks.push_back(AnimatorTrack{"", "position.x", AnimationCurve::Linear(0, 0, 1, 1), false});
    AnimatorState b;
    b.m_Name = "B";
    b.m_Duration = 0;  // from its curve: 2 s
    b.m_Loop = false;
    b.m_Tracks.push_back(AnimatorTrack{"", "localScale.z", AnimationCurve::Linear(0, 1, 2, 3), false});
    c.m_States = {a, b};
    c.m_Triggers = {"Go"};
    AnimatorTransition go;
    go.m_From = "A";
    go.m_To = "B";
    go.m_Trigger = "Go";
    AnimatorTransition broken;
    broken.m_From = "A";
    broken.m_To = "Nowhere";
    broken.m_Trigger = "Go";
    AnimatorTransition noCondition;
    noCondition.m_From = "B";
    noCondition.m_To = "A";
    c.m_Transitions = {broken, noCondition, go};

    EXPECT_FLOAT_EQ(AnimatorController::StateDuration(c.m_States[1]), 2.0f);
    SceneObject& o = world.CreateSceneObject("Coded");
    Animator& anim = o.AddComponent<Animator>();
    anim.SetController(&c);
    EXPECT_TRUE(anim.IsInState("A"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 3u);  // the property, the state, the missing condition
    EXPECT_EQ(WarningsContaining("'position.x'"), 1u);
    Frames(30);
    EXPECT_NEAR(o.GetTransform().GetLocalPosition().x, 0.5f, kTol);
    anim.SetTrigger("Go");
    Frames(60);
    EXPECT_TRUE(anim.IsInState("B"));
    EXPECT_NEAR(o.GetTransform().GetLocalScale().z, 2.0f, kTol);  // 1 s into B
    EXPECT_NEAR(o.GetTransform().GetLocalPosition().x, 0.0f, 1e-6f) << "back to rest";
}

}  // namespace
}  // namespace AnimationTests
