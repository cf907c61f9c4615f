// Tweens on the virtual clock: values, loops, delays, time scale, callbacks and their order,
// control operations, kill, recycling, ids and links.
#include "TweenTestUtil.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"

#include <memory>

namespace Engine::TweenTest {
namespace {

using Tweens_ = TweenFixture;

// ---- values ----------------------------------------------------------------------------------------

TEST_F(Tweens_, LinearFloatReachesItsEndOnTime) {
    Value x;
    FloatTween(x, 8.0f, 1.0f).SetEase(Ease::Linear);
    // 16 frames of 1/64 s are 0.25 s, a quarter of the way: 8 * 0.25 = 2.
    Step(16);
    EXPECT_FLOAT_EQ(x.v, 2.0f);
    Step(16);
    EXPECT_FLOAT_EQ(x.v, 4.0f);
    Step(32);
    EXPECT_FLOAT_EQ(x.v, 8.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);  // auto-killed at completion
}

TEST_F(Tweens_, DefaultEaseIsOutQuad) {
    Value x;
    Tween& t = FloatTween(x, 1.0f, 1.0f);
    EXPECT_EQ(t.GetEase(), Ease::OutQuad);
    Step(32);
    // OutQuad is 1 - (1 - p)^2, so at p = 0.5 it gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(x.v, 0.75f);
}

TEST_F(Tweens_, FirstUpdateStartsFromTheValueReadAfterTheDelay) {
    Value x;
    x.v = 1.0f;
    FloatTween(x, 3.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    x.v = 2.0f;  // changed during the delay: the tween starts from here
    Step(16);    // the delay ends exactly: start value applied
    EXPECT_FLOAT_EQ(x.v, 2.0f);
    Step(32);
    // Halfway from 2 to 3. A start read at creation (1) would give 2.0 here instead.
    EXPECT_FLOAT_EQ(x.v, 2.5f);
}

TEST_F(Tweens_, AllValueTypes) {
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Color c = Color::Black();
    int i = 0;
    manager.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return v3; }, [&](const Vector3& v) { v3 = v; }, Vector3(2, 4, 8), 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4(2, 4, 8, 16), 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return i; }, [&](int v) { i = v; }, 10, 1.0f).SetEase(Ease::Linear);
    Step(16);  // a quarter
    EXPECT_EQ(v2, Vector2(0.5f, 1));
    EXPECT_EQ(v3, Vector3(0.5f, 1, 2));
    EXPECT_EQ(v4, Vector4(0.5f, 1, 2, 4));
    // Black has alpha 1, so alpha falls from 1 to 0.75 while red climbs to 0.25 and green to
    // 0.125.
    EXPECT_EQ(c, Color(0.25f, 0.125f, 0, 0.75f));
    EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
    Step(48);
    EXPECT_EQ(v3, Vector3(2, 4, 8));
    EXPECT_EQ(i, 10);
}

TEST_F(Tweens_, GlmResultsAndDoublesTakeTheEngineTypes) {
    Vector3 p;
    float f = 0;
    manager.To([&] { return p; }, [&](Vector3 v) { p = v; }, Vector3::One() * 2.0f, 1.0f).SetEase(Ease::Linear);
    // The end is a double while the getter and setter use float; the tween must still animate a
    // float.
    manager.To([&] { return f; }, [&](float v) { f = v; }, 62.0, 1.0f).SetEase(Ease::Linear);
    Step(64);
    EXPECT_EQ(p, Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(f, 62.0f);
}

TEST_F(Tweens_, QuaternionSlerps) {
    Quaternion q;
    manager.To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::AngleAxis(90, Vector3::Up()), 1.0f)
        .SetEase(Ease::Linear);
    // Half the time at a linear ease is half the angle, 45 of 90 degrees.
    Step(32);
    EXPECT_TRUE(Quaternion::ApproxEqual(q, Quaternion::AngleAxis(45, Vector3::Up()), 1e-3f)) << q;
    Step(32);
    EXPECT_TRUE(Quaternion::ApproxEqual(q, Quaternion::AngleAxis(90, Vector3::Up()), 1e-3f)) << q;
}

TEST_F(Tweens_, EulerRotationTakesTheShortWayOrTheLongOne) {
    Quaternion fast = Quaternion::Euler(0, 350, 0);
    Quaternion beyond = Quaternion::Euler(0, 0, 0);
    manager.ToEuler([&] { return fast; }, [&](Quaternion v) { fast = v; }, Vector3(0, 10, 0), 1.0f, RotateMode::Fast)
        .SetEase(Ease::Linear);
    // 360 degrees is the same orientation as the start, so the short way would not move at all;
    // FastBeyond360 keeps the full turn.
    manager.ToEuler([&] { return beyond; }, [&](Quaternion v) { beyond = v; }, Vector3(0, 360, 0), 1.0f,
                    RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Step(32);
    // 350 -> 10 the short way passes 0; 0 -> 360 the long way is at 180 halfway.
    EXPECT_TRUE(Quaternion::ApproxEqual(fast, Quaternion::Euler(0, 0, 0), 1e-2f)) << fast;
    EXPECT_TRUE(Quaternion::ApproxEqual(beyond, Quaternion::Euler(0, 180, 0), 1e-2f)) << beyond;
}

TEST_F(Tweens_, AlphaTweenKeepsTheOtherComponents) {
    Color c(1, 0.5f, 0.25f, 1);
    manager.ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(32);
    // Only alpha moves, from 1 halfway to 0; the colour parts must come back exactly as read.
    EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 0.5f));
}

TEST_F(Tweens_, FloatWithAPerStepCallback) {
    std::vector<float> steps;
    manager.Float(0.0f, 1.0f, 0.5f, [&](float s) { steps.push_back(s); }).SetEase(Ease::Linear);
    Step(2, 0.125f);
    Step(2, 0.125f);
    // One call per update with the value after that step: 0.125 of 0.5 s is a quarter. The start
    // value 0 is not reported, the end value is.
    EXPECT_EQ(steps, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(Tweens_, RelativeAddsToTheStart) {
    Value x;
    x.v = 5.0f;
    FloatTween(x, 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Step(64);
    // The end counts as an offset: 5 + 2 = 7.
    EXPECT_FLOAT_EQ(x.v, 7.0f);
}

TEST_F(Tweens_, FromValueJumpsNowAndEndsAtTheEnd) {
    Value x;
    x.v = 5.0f;
    // From with a value writes the start at once, before any update; the end stays 1.
    FloatTween(x, 1.0f, 1.0f).From(9.0f).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(x.v, 9.0f);
    Step(32);
    // Halfway from 9 to 1.
    EXPECT_FLOAT_EQ(x.v, 5.0f);
    Step(32);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
}

TEST_F(Tweens_, FromReversesTheDirection) {
    Value x;
    x.v = 5.0f;
    // Without a value, From swaps the ends: the tween now runs from 1 to the current 5, and the
    // value jumps to 1 at once.
    FloatTween(x, 1.0f, 1.0f).From().SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    Step(64);
    EXPECT_FLOAT_EQ(x.v, 5.0f);
}

TEST_F(Tweens_, SpeedBasedDurationIsChangeOverSpeed) {
    Vector3 p(1, 0, 0);
    TweenHandle h = manager.To([&] { return p; }, [&](Vector3 v) { p = v; }, Vector3(1, 3, 4), 2.0f)  // 2 units/s
                        .SetSpeedBased()
                        .SetEase(Ease::Linear);
    // The duration is checked after the first update, since it depends on the start value the
    // tween reads.
    Step();
    // The change is (0, 3, 4), length 5, and 5 units at 2 units per second take 2.5 s.
    EXPECT_FLOAT_EQ(h.Duration(), 2.5f);  // distance 5
    Step(79);                              // 1.25 s
    EXPECT_EQ(p, Vector3(1, 1.5f, 2));
    // 1 + 79 + 80 = 160 frames, exactly 2.5 s, so the tween ends and is auto-killed.
    Step(80);
    EXPECT_EQ(p, Vector3(1, 3, 4));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, SnappingRoundsValues) {
    Value x;
    FloatTween(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetSnapping();
    Step(9);  // 1.40625
    EXPECT_FLOAT_EQ(x.v, 1.0f);
}

TEST_F(Tweens_, CurveAndFunctionEases) {
    Value a, b;
    // A curve from 0 to 2 over key times 0..2: progress p evaluates the curve at 2p.
    FloatTween(a, 1.0f, 1.0f).SetEase(AnimationCurve::Linear(0, 0, 2, 2));
    FloatTween(b, 1.0f, 1.0f).SetEase([](float p) { return p * p; });
    // At p = 0.5 the curve is read at key time 1 and gives 1, so a is already at its end value;
    // the function gives 0.5 * 0.5 = 0.25.
    Step(32);
    EXPECT_NEAR(a.v, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
}

// ---- loops -----------------------------------------------------------------------------------------

TEST_F(Tweens_, RestartLoopsBeginAgain) {
    Value x;
    FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Step(1, 0.25f);
        seen.push_back(x.v);
    }
    // Each step is half a loop. A step that lands on an inner loop boundary shows the start of the
    // next loop (0), and only the last boundary shows the end value 1.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}));
}

TEST_F(Tweens_, YoyoLoopsComeBack) {
    Value x;
    FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Step(1, 0.25f);
        seen.push_back(x.v);
    }
    // The second loop runs from the end back to the start, so the boundary shows 1 and the tween
    // finishes at 0.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
}

TEST_F(Tweens_, YoyoPlaysTheEaseBackwards) {
    Value x;
    FloatTween(x, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(80);  // loop 1 at 0.25: the mirror of 0.75
    // InQuad at 0.75 is 0.5625. Easing afresh from the end value would give 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(x.v, 0.5625f);
}

TEST_F(Tweens_, IncrementalLoopsAddTheChange) {
    Value x;
    x.v = 1.0f;
    FloatTween(x, 3.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Step(1, 0.25f);
        seen.push_back(x.v);
    }
    // The change is 3 - 1 = 2, so the loops start at 1, 3 and 5 and the last one ends at 7, with
    // no jump at the boundaries.
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}));
}

TEST_F(Tweens_, EndlessLoopsNeverComplete) {
    Value x;
    TweenHandle h = FloatTween(x, 1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo);
    // 640 frames are 10 s, which is 40 loops of 0.25 s.
    Step(640);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsComplete());
    EXPECT_EQ(h.CompletedLoops(), 40);
    EXPECT_TRUE(std::isinf(h.Duration()));
    h.Complete();  // nothing for endless tweens
    EXPECT_TRUE(h.IsPlaying());
}

// ---- delays and time ---------------------------------------------------------------------------------

TEST_F(Tweens_, NothingHappensDuringTheDelay) {
    Value x;
    FloatTween(x, 1.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    // 31 frames are 0.484 s, one frame short of the delay; the setter must not have run yet.
    Step(31);
    EXPECT_EQ(x.sets, 0);
    Step(1);  // delay over: the start value
    EXPECT_EQ(x.sets, 1);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    Step(16);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
}

TEST_F(Tweens_, TheFrameThatEndsTheDelayPlaysItsRemainder) {
    Value x;
    FloatTween(x, 1.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    // Less than the delay, so this step is used up entirely by waiting.
    Step(1, 0.375f);
    EXPECT_EQ(x.sets, 0);
    Step(1, 0.375f);  // 0.75 - 0.5
    EXPECT_FLOAT_EQ(x.v, 0.25f);
}

TEST_F(Tweens_, IndependentTweensIgnoreTheTimeScale) {
    Value game, real;
    FloatTween(game, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTween(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    // Update gets a game delta of 0 and a real delta of 1/64 s, so only the independent tween
    // advances.
    StepScaled(32, kStep, 0.0f);  // the game is paused
    EXPECT_FLOAT_EQ(game.v, 0.0f);
    EXPECT_FLOAT_EQ(real.v, 0.5f);
    // 0.25 s of real time but 0.125 s of game time.
    StepScaled(16, kStep, 0.5f);  // slow motion
    EXPECT_FLOAT_EQ(game.v, 0.125f);
    EXPECT_FLOAT_EQ(real.v, 0.75f);
}

TEST_F(Tweens_, DelaysOfIndependentTweensRunOnRealTime) {
    int calls = 0;
    manager.DelayedCall(0.5f, [&] { ++calls; }, true);
    // Adds 10 instead of 1, so the sum tells which of the two calls ran and how often.
    manager.DelayedCall(0.5f, [&] { calls += 10; });
    StepScaled(32, kStep, 0.0f);
    EXPECT_EQ(calls, 1);
    // Gives the game-time call its 0.5 s and more; 11 shows that neither call ran twice.
    StepScaled(64, kStep, 1.0f);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Tweens_, OwnAndManagerTimeScales) {
    Value a, b;
    TweenHandle h = FloatTween(a, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(2.0f);
    FloatTween(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(16);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    EXPECT_FLOAT_EQ(h.TimeScale(), 2.0f);
    // The manager's scale multiplies each tween's own: in the next 0.25 s, a advances by 0.25 * 2
    // * 0.5 = 0.25 and b by 0.125.
    manager.SetTimeScale(0.5f);
    Step(16);
    EXPECT_FLOAT_EQ(a.v, 0.75f);
    EXPECT_FLOAT_EQ(b.v, 0.375f);
}

TEST_F(Tweens_, TweensMadeDuringAnUpdateStartAtTheNextOne) {
    Value a, b;
    // The second tween is made inside the manager's update, while the first one is being played.
    FloatTween(a, 1.0f, 1.0f).OnStart([&] { FloatTween(b, 1.0f, 1.0f).SetEase(Ease::Linear); });
    Step();
    EXPECT_EQ(b.sets, 0);
    Step();
    // Its first update advances it by a full frame, not by zero.
    EXPECT_FLOAT_EQ(b.v, kStep);
}

// ---- the callback order ---------------------------------------------------------------------------------

// Delay 0.25, two yoyo loops of 0.5, steps of 0.125: the delay ends in frame 2, the first loop
// in frame 6, the second (and the tween) in frame 10.
TEST_F(Tweens_, CallbackOrderOfAPlayedTween) {
    Value x;
    Record(FloatTween(x, 1.0f, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo));
    // Two frames more than the tween needs, to show that nothing fires after Kill. Within a frame
    // the order is Update, StepComplete, Complete, Kill.
    Step(12, 0.125f);
    const Lines expected = {
        "2 Start", "2 Play", "2 Update",                           //
        "3 Update", "4 Update", "5 Update",                        //
        "6 Update", "6 StepComplete",                              //
        "7 Update", "8 Update", "9 Update",                        //
        "10 Update", "10 StepComplete", "10 Complete", "10 Kill",  //
    };
    EXPECT_EQ(Take(), expected);
}

TEST_F(Tweens_, CallbackOrderWithoutAutoKill) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 1.0f, 0.25f).SetAutoKill(false));
    Step(3, 0.125f);
    // Pause takes the place of Kill at the end, and the extra third frame adds nothing.
    const Lines expected = {"1 Start", "1 Play", "1 Update", "2 Update", "2 StepComplete", "2 Complete", "2 Pause"};
    EXPECT_EQ(Take(), expected);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
}

TEST_F(Tweens_, CallbackOrderOfControlOperations) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 1.0f, 1.0f).SetAutoKill(false).SetEase(Ease::Linear));
    // Take empties the log, so each comparison sees only what the latest operation fired.
    auto expect = [&](const char* operation, const Lines& expected) { EXPECT_EQ(Take(), expected) << operation; };

    Step(2, 0.125f);
    expect("play 2 frames", {"1 Start", "1 Play", "1 Update", "2 Update"});
    h.Pause();
    expect("Pause", {"2 Pause"});
    h.Pause();
    expect("Pause again", {});
    h.Play();
    expect("Play", {"2 Play"});
    // The value goes back to the start first, so Update comes before Rewind and Pause.
    h.Rewind();
    expect("Rewind", {"2 Update", "2 Rewind", "2 Pause"});
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    // Already at the start, so there is no Update or Rewind, only Play.
    h.Restart();
    expect("Restart at the start", {"2 Play"});
    Step(1, 0.125f);
    expect("frame", {"3 Update"});
    // A goto pauses unless its second argument asks for playing.
    h.Goto(0.5f);
    expect("Goto", {"3 Update", "3 Pause"});
    h.Goto(0.75f, true);
    expect("Goto and play", {"3 Update", "3 Play"});
    // Jumping to the end fires Complete but no StepComplete, unlike playing there.
    h.Complete();
    expect("Complete", {"3 Update", "3 Complete", "3 Pause"});
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    h.PlayBackwards();
    expect("PlayBackwards", {"3 Play"});
    // The tween is at 1 s and runs backwards, so 8 steps of 0.125 s reach the start. Arriving
    // there fires StepComplete and Rewind, then pauses.
    Step(8, 0.125f);
    expect("back to the start",
           {"4 Update", "5 Update", "6 Update", "7 Update", "8 Update", "9 Update", "10 Update", "11 Update",
            "11 StepComplete", "11 Rewind", "11 Pause"});
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    h.TogglePause();  // at the start, backwards: nothing to play
    expect("TogglePause at the start", {});
    // Flip fires nothing itself; facing forwards again, the tween has something to play, so the
    // toggle works.
    h.Flip();
    h.TogglePause();
    expect("Flip, TogglePause", {"11 Play"});
    h.Kill();
    expect("Kill", {"11 Kill"});
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, RestartWithADelayPlaysAgainWhenTheDelayEnds) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 1.0f, 0.25f).SetDelay(0.25f).SetAutoKill(false));
    // 0.25 s of delay and 0.25 s of tween: it is complete here, and Take drops that first run from
    // the log.
    Step(4, 0.125f);
    Take();
    h.Restart();  // includes the delay
    Step(3, 0.125f);
    // The rewind is logged in frame 4, at the call. Frames 5 and 6 wait out the delay, so Play
    // fires in frame 6; Start does not fire a second time.
    const Lines expected = {"4 Update", "4 Rewind", "6 Play", "6 Update", "7 Update"};
    EXPECT_EQ(Take(), expected);
    h.Restart(false, 5.0f);  // delay replaced, but not waited
    EXPECT_FLOAT_EQ(h.Get()->GetDelay(), 5.0f);
    // With no waiting, 0.125 of 0.25 s is already half the tween.
    Step(1, 0.125f);
    EXPECT_FLOAT_EQ(x.v, 0.75f);  // OutQuad at half
}

TEST_F(Tweens_, ACallbackMayKillItsOwnTween) {
    Value x;
    TweenHandle h;
    // Replaces the Update callback that Record set, as a tween holds one per kind. The lambda
    // takes h by reference because h gets its value only when the whole chain has returned.
    h = Record(FloatTween(x, 1.0f, 1.0f)).OnUpdate([&] {
        Note("Update");
        h.Kill();
    });
    Step(3);
    EXPECT_EQ(Take(), (Lines{"1 Start", "1 Play", "1 Update", "1 Kill"}));
    // The value was set once before the callback ran, and the kill stopped the later frames.
    EXPECT_EQ(x.sets, 1);
}

TEST_F(Tweens_, ACallbackMayReplaceOrClearItself) {
    Value x;
    int first = 0, second = 0;
    Tween* t = &FloatTween(x, 1.0f, 1.0f);
    TweenHandle h = *t;
    // This callback replaces the very function it is running in. It holds its own copy of the
    // handle, and its last act is the replacement.
    t->OnUpdate([&, h] {
        ++first;
        h.Get()->OnUpdate([&] { ++second; });
    });
    Step(3);
    EXPECT_EQ(first, 1);
    // Frame 1 ran the first callback, frames 2 and 3 the second.
    EXPECT_EQ(second, 2);
    h.Get()->OnUpdate([&, h] {
        ++first;
        h.Get()->OnUpdate(nullptr);
    });
    // Only the first of these three frames calls back; the callback then clears itself.
    Step(3);
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(h.Get()->HasCallback(Tween::CallbackKind::Update));
}

// ---- kill -----------------------------------------------------------------------------------------

TEST_F(Tweens_, KillWithoutCompletingLeavesTheValue) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 10.0f, 1.0f).SetEase(Ease::Linear));
    Step(32);
    Take();
    h.Kill();
    EXPECT_EQ(Take(), (Lines{"32 Kill"}));
    EXPECT_FLOAT_EQ(x.v, 5.0f);
    EXPECT_FALSE(h.IsActive());
    // More updates must not move the value once the tween is killed.
    Step(32);
    EXPECT_FLOAT_EQ(x.v, 5.0f);
}

TEST_F(Tweens_, KillAndCompleteJumpsToTheEndFirst) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 10.0f, 1.0f).SetEase(Ease::Linear));
    Step(32);
    Take();
    h.Kill(true);
    // The end value is applied before Complete, and Kill comes last, so callbacks still find the
    // tween finished but alive in between.
    EXPECT_EQ(Take(), (Lines{"32 Update", "32 Complete", "32 Kill"}));
    EXPECT_FLOAT_EQ(x.v, 10.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, StaleHandlesAreSafeNoOps) {
    Value x;
    TweenHandle h = FloatTween(x, 1.0f, 1.0f);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(h.Get(), nullptr);
    h.Play();
    h.Pause();
    h.Restart();
    h.Complete();
    h.Goto(0.5f);
    h.Kill(true);
    EXPECT_FALSE(h.IsPlaying());
    // A stale handle counts as done, though it is neither active nor playing.
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(h.Duration(), 0.0f);
    // A handle that never had a tween must take the same calls as one whose tween is gone.
    TweenHandle none;
    EXPECT_TRUE(none.IsNone());
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

// ---- recycling ------------------------------------------------------------------------------------------

TEST_F(Tweens_, ARecycledTweenStartsClean) {
    Value x, y;
    int fired = 0;
    // Settings are moved away from their defaults, so anything the recycling leaves behind shows
    // in the checks below.
    Tween& old = FloatTween(x, 5.0f, 1.0f)
                     .SetRecyclable()
                     .SetEase(Ease::InBack, 3.0f, 0.5f)
                     .SetDelay(0.25f)
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetAutoKill(false)
                     .SetSpeedBased()
                     .SetRelative()
                     .SetIgnoreTimeScale()
                     .SetTimeScale(3.0f)
                     .SetSnapping()
                     .SetId(42)
                     .SetTarget(&x)
                     .SetLinkCheck([] { return true; });
    Record(old).OnUpdate([&] { ++fired; });
    // Kept only to compare addresses later; the tween behind it is gone after the kill.
    Tween* storage = &old;
    const TweenHandle oldHandle = old;
    Step(40);
    // The endless loops and SetAutoKill(false) keep the tween alive until this call, which sends
    // it to the pool.
    oldHandle.Kill();
    EXPECT_EQ(manager.PooledCount(), 1u);
    const size_t allocated = manager.AllocatedCount();
    const float xAtKill = x.v;
    // Empties the log, so a late entry can only come from a leftover callback.
    Take();

    Tween& fresh = FloatTween(y, 1.0f, 1.0f);
    EXPECT_EQ(&fresh, storage);  // the same storage, reused
    EXPECT_EQ(manager.AllocatedCount(), allocated);
    EXPECT_EQ(manager.PooledCount(), 0u);
    // Same address but a different handle: the storage alone does not identify a tween.
    EXPECT_NE(fresh.Handle(), oldHandle);
    EXPECT_FALSE(oldHandle.IsActive());  // the old handle does not reach the new tween

    EXPECT_EQ(fresh.GetEase(), Ease::OutQuad);
    EXPECT_FLOAT_EQ(fresh.GetEaseOvershootOrAmplitude(), kDefaultEaseOvershoot);
    EXPECT_FLOAT_EQ(fresh.GetEasePeriod(), 0.0f);
    EXPECT_FALSE(fresh.HasEaseCurve());
    EXPECT_FALSE(fresh.HasEaseFunction());
    EXPECT_FLOAT_EQ(fresh.GetDelay(), 0.0f);
    EXPECT_EQ(fresh.GetLoops(), 1);
    EXPECT_EQ(fresh.GetLoopType(), LoopType::Restart);
    EXPECT_TRUE(fresh.IsAutoKill());
    EXPECT_FALSE(fresh.IsRecyclable());
    EXPECT_FALSE(fresh.IsSpeedBased());
    EXPECT_FALSE(fresh.IsRelative());
    EXPECT_FALSE(fresh.IgnoresTimeScale());
    EXPECT_FLOAT_EQ(fresh.GetTimeScale(), 1.0f);
    EXPECT_FALSE(fresh.IsSnapping());
    EXPECT_TRUE(fresh.GetId().IsNone());
    EXPECT_EQ(fresh.GetTarget(), nullptr);
    EXPECT_FALSE(fresh.HasLink());
    EXPECT_FALSE(fresh.HasAnyCallback());
    EXPECT_FALSE(fresh.HasStarted());
    EXPECT_FALSE(fresh.IsInitialized());
    EXPECT_FLOAT_EQ(fresh.FullPosition(), 0.0f);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(fresh.IsBackwards());
    EXPECT_FALSE(fresh.IsComplete());
    EXPECT_FALSE(manager.IsTweening(42));

    // Plays the reused tween through, since a leftover delay, loop count or time scale would show
    // in the result even if a getter missed it.
    Step(64);
    EXPECT_FLOAT_EQ(y.v, 1.0f);  // its own values, default ease, one loop
    EXPECT_FLOAT_EQ(x.v, xAtKill);
    EXPECT_TRUE(Take().empty());  // none of the old callbacks fired
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Tweens_, TweensThatAreNotRecyclableAreDeleted) {
    Value x;
    FloatTween(x, 1.0f, 0.25f);
    EXPECT_EQ(manager.AllocatedCount(), 1u);
    // The tween ends at 0.25 s and is auto-killed; without recycling its storage goes too.
    Step(16);
    EXPECT_EQ(manager.AllocatedCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 0u);
}

TEST_F(Tweens_, RecyclingCanBeTheDefault) {
    // Must be set before the tween is made, which takes its settings from the defaults.
    manager.Defaults().recyclable = true;
    Value x;
    FloatTween(x, 1.0f, 0.25f);
    Step(16);
    EXPECT_EQ(manager.PooledCount(), 1u);
    // Pooled tweens still count as allocated.
    EXPECT_EQ(manager.AllocatedCount(), 1u);
}

TEST_F(Tweens_, CapturedStateIsReleasedWhenKilled) {
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watch = state;
    Value x;
    TweenHandle h = FloatTween(x, 1.0f, 1.0f).SetRecyclable().OnComplete([state] { ++*state; });
    // Leaves the callback as the only owner; the weak pointer watches without keeping the value
    // alive.
    state.reset();
    EXPECT_FALSE(watch.expired());
    // The tween is recyclable, so its storage lives on in the pool. The capture must therefore be
    // released by the kill itself, not by deleting the tween.
    h.Kill();
    EXPECT_TRUE(watch.expired());
}

// ---- goto and full position --------------------------------------------------------------------------------

TEST_F(Tweens_, GotoAndFullPositionOnALoopingTween) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo));
    // Gets Start and Play out of the way, so the log below holds only what the jumps fire.
    Step(1);
    Take();

    h.Goto(1.25f);  // loop 1 plays backwards: 0.25 into it is 0.75
    EXPECT_EQ(Take(), (Lines{"1 Update", "1 Pause"}));
    EXPECT_FLOAT_EQ(x.v, 0.75f);
    EXPECT_EQ(h.CompletedLoops(), 1);
    // false counts the time within the current loop, true the time over all loops.
    EXPECT_FLOAT_EQ(h.Elapsed(false), 0.25f);
    EXPECT_FLOAT_EQ(h.Elapsed(true), 1.25f);
    EXPECT_FLOAT_EQ(h.FullPosition(), 1.25f);
    EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 1.25f / 3.0f);
    EXPECT_FALSE(h.IsPlaying());

    // Loop 2 plays forwards again, so 0.5 s into it is 0.5.
    h.SetFullPosition(2.5f);  // keeps it paused
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Step(16);
    EXPECT_FLOAT_EQ(x.v, 0.75f);
    EXPECT_FLOAT_EQ(h.FullPosition(), 2.75f);
    Take();
    // Position 0.5 lies in loop 0, so this also takes the loop count back.
    h.SetFullPosition(0.5f);  // keeps it playing
    EXPECT_EQ(Take(), (Lines{"17 Update"}));
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FLOAT_EQ(x.v, 0.5f);

    h.Goto(10.0f);  // clamped to the end: completes, but a goto never auto-kills
    EXPECT_EQ(Take(), (Lines{"17 Update", "17 Complete", "17 Pause"}));
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(h.CompletedLoops(), 3);

    h.Goto(1.0f, true);  // exactly the start of loop 1 (backwards): the end value
    EXPECT_EQ(Take(), (Lines{"17 Update", "17 Play"}));
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    EXPECT_FALSE(h.IsComplete());
    // From 1 s to the full 3 s are 2 s, or 128 frames. The third yoyo loop runs forwards and so
    // ends at 1.
    Step(128);
    EXPECT_FALSE(h.IsActive());  // played to the end: auto-killed
    EXPECT_FLOAT_EQ(x.v, 1.0f);
}

TEST_F(Tweens_, GotoOnRestartLoops) {
    Value x;
    TweenHandle h = FloatTween(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    // Jumps before any update has run, so the tween has to read its start value here. With restart
    // loops, 1.5 is halfway through loop 1.
    h.Goto(1.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    h.Goto(0.0f);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    // Positions before the start are clamped to 0.
    h.Goto(-3.0f);
    EXPECT_FLOAT_EQ(h.FullPosition(), 0.0f);
}

// ---- direction -----------------------------------------------------------------------------------------------

TEST_F(Tweens_, FlipReversesMidWay) {
    Value x;
    TweenHandle h = FloatTween(x, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(32);
    h.Flip();
    EXPECT_TRUE(h.IsBackwards());
    Step(16);
    // 32 frames forwards and 16 back: 0.5 - 0.25 = 0.25.
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    Step(16);
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    EXPECT_TRUE(h.IsActive());  // reaching the start pauses, it does not kill
    EXPECT_FALSE(h.IsPlaying());
    // Sets the direction and resumes the paused tween, which needs the whole second again to
    // finish and be killed.
    h.PlayForward();
    Step(64);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, PlayOnACompleteTweenDoesNothing) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 1.0f, 0.25f).SetAutoKill(false));
    Step(16);
    Take();
    // The tween sits paused at its end, so playing forwards has nowhere to go and fires nothing;
    // only Restart gets it running.
    h.Play();
    h.PlayForward();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(h.IsPlaying());
    h.Restart();
    EXPECT_TRUE(h.IsPlaying());
}

// ---- ids, targets, links ----------------------------------------------------------------------------------

TEST_F(Tweens_, ControlById) {
    Value a, b, c;
    FloatTween(a, 1.0f, 1.0f).SetId(7).SetEase(Ease::Linear);
    FloatTween(b, 1.0f, 1.0f).SetId(TweenId::FromName("fade")).SetEase(Ease::Linear);
    // An id can be a number, a name or an address. The target is set separately and is what
    // KillTarget looks for.
    FloatTween(c, 1.0f, 1.0f).SetId(&c).SetTarget(&c).SetEase(Ease::Linear);
    Step(16);
    EXPECT_TRUE(manager.IsTweening(7));
    EXPECT_TRUE(manager.IsTweening(TweenId::FromName("fade")));
    EXPECT_FALSE(manager.IsTweening(TweenId::FromName("other")));
    EXPECT_FALSE(manager.IsTweening(TweenId(8)));
    // Returns how many tweens were affected.
    EXPECT_EQ(manager.Pause(7), 1);
    EXPECT_TRUE(manager.IsTweening(7));
    // With true, only playing tweens count, so a paused one is not found.
    EXPECT_FALSE(manager.IsTweening(7, true));
    Step(16);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    EXPECT_EQ(manager.Complete(TweenId::FromName("fade")), 1);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_EQ(manager.KillTarget(&c), 1);
    // Completing works on a paused tween too: a jumps from 0.25 to 1 before it dies.
    EXPECT_EQ(manager.Kill(7, true), 1);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    EXPECT_EQ(manager.Kill(TweenId()), 0);  // "none" matches nothing
}

TEST_F(Tweens_, ALinkedTweenDiesWithItsObjectWithoutTouchingIt) {
    Value x;
    bool alive = true;
    TweenHandle h = Record(FloatTween(x, 1.0f, 1.0f).SetLinkCheck([&alive] { return alive; }));
    Step(2);
    Take();
    // Counting the setter's calls catches a write that would leave the value unchanged.
    const int sets = x.sets;
    alive = false;
    // The link is checked before the value is set, so the frame logs a Kill and no Update.
    Step();
    EXPECT_EQ(Take(), (Lines{"3 Kill"}));
    EXPECT_EQ(x.sets, sets);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, ALinkToAnEngineObject) {
    auto object = std::make_unique<Object>("Target");
    Value x;
    TweenHandle h = FloatTween(x, 1.0f, 1.0f).SetLink(Ref<Object>(*object));
    Step();
    EXPECT_TRUE(h.IsActive());
    // Destroys the object itself; the tween's reference has to notice at the next update.
    object.reset();
    Step();
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, APausedLinkedTweenIsKilledToo) {
    Value x;
    bool alive = true;
    TweenHandle h = FloatTween(x, 1.0f, 1.0f).SetLinkCheck([&alive] { return alive; }).Pause();
    alive = false;
    // The link is checked for paused tweens as well, or they would outlive their objects
    // unnoticed.
    Step();
    EXPECT_FALSE(h.IsActive());
}

// ---- delayed calls and the facade --------------------------------------------------------------------------

TEST_F(Tweens_, DelayedCallOnGameTime) {
    int calls = 0;
    TweenHandle h = manager.DelayedCall(0.5f, [&] { ++calls; });
    // 31 frames are 0.484 s; the next one reaches 0.5 s exactly and makes the call.
    Step(31);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweens_, ADelayedCallCanBeKilled) {
    int calls = 0;
    TweenHandle h = manager.DelayedCall(0.5f, [&] { ++calls; });
    Step(8);
    // Killed after 0.125 s, and the kill must not make the call early.
    h.Kill();
    Step(64);
    EXPECT_EQ(calls, 0);
}

TEST_F(Tweens_, TheFacadeUsesTheInstalledManager) {
    Tweens::SetManager(&manager);
    Value x;
    TweenHandle h = Tweens::To([&] { return x.v; }, [&](float v) { x.v = v; }, 1.0f, 1.0f);
    EXPECT_EQ(&h.Get()->Manager(), &manager);
    // With no manager installed, the facade falls back to the default one.
    Tweens::SetManager(nullptr);
    EXPECT_EQ(&Tweens::Manager(), &TweenManager::Default());
    TweenHandle d = Tweens::DelayedCall(1.0f, [] {});
    EXPECT_EQ(&d.Get()->Manager(), &TweenManager::Default());
    // The default manager outlives this test, so its tween is cleared here. The tween in the
    // fixture's manager is not affected.
    TweenManager::Default().Clear();
    EXPECT_FALSE(d.IsActive());
    EXPECT_TRUE(h.IsActive());
}

TEST_F(Tweens_, HandlesOfTwoManagersDoNotMix) {
    TweenManager other;
    Value x;
    TweenHandle a = FloatTween(x, 1.0f, 1.0f);
    TweenHandle b = other.DelayedCall(1.0f, [] {});
    // Each tween is the first of its manager, yet a manager must resolve only its own handles.
    EXPECT_EQ(manager.Resolve(b), nullptr);
    EXPECT_EQ(other.Resolve(a), nullptr);
    EXPECT_EQ(&a.Get()->Manager(), &manager);
    EXPECT_EQ(&b.Get()->Manager(), &other);
}

TEST_F(Tweens_, ClearDestroysWithoutCallbacks) {
    Value x;
    TweenHandle h = Record(FloatTween(x, 1.0f, 1.0f));
    manager.Clear();
    EXPECT_FALSE(h.IsActive());
    // Clear fires no callbacks, not even Kill, which sets it apart from killing the tweens.
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace Engine::TweenTest
