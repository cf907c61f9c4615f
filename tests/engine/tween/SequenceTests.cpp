// Sequences on the virtual clock: intervals, callbacks, nested tweens, loops, kill and control.
#include "TweenTestUtil.h"

#include "engine/log/Log.h"

namespace Engine::TweenTest {
namespace {

using Sequences = TweenFixture;

// Steps sequences through time and compares values, spans and callbacks with timelines worked out
// by hand. A test builds its timeline from tweens, intervals and callbacks before the first Step,
// because a started sequence refuses further items. Note files each callback under the step it
// fired in, so Take shows both time and order. The step lengths are powers of two, which floats
// add exactly, so events can be expected in one exact step. A sequence that completes is killed
// unless SetAutoKill(false) was called, so tests that go on after the end keep a handle.
TEST_F(Sequences, IntervalsAndCallbacksOnTheTimeline) {
    Value x, y;
    Sequence& s = manager.CreateSequence();
    // The timeline: x from 0 to 0.5 s, a gap to 0.75 s where C1 sits, then y from 0.75 to 1.25 s.
    // In steps of 0.125 s these moments are steps 4, 6 and 10.
    s.Append(FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([this] { Note("A done"); }))
        .AppendInterval(0.25f)
        .AppendCallback([this] { Note("C1"); })
        .Append(FloatTween(y, 1.0f, 0.5f).SetEase(Ease::Linear).OnStart([this] { Note("B start"); }))
        .InsertCallback(0.0f, [this] { Note("C0"); })
        .OnStepComplete([this] { Note("Step"); })
        .OnComplete([this] { Note("Done"); })
        .OnKill([this] { Note("Kill"); });
    EXPECT_FLOAT_EQ(s.Duration(false), 1.25f);
    // Two tweens and two callbacks; the interval only moves the end of the timeline and is no
    // item.
    EXPECT_EQ(s.ItemCount(), 4);

    std::vector<float> xs, ys;
    // One step more than the sequence needs, to show that nothing fires after the kill in step 10.
    for (int i = 0; i < 11; ++i) {
        Step(1, 0.125f);
        xs.push_back(x.v);
        ys.push_back(y.v);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1}));
    // C1 and the start of y share 0.75 s and fire in the order they were added. C0 was added last
    // but sits at time 0, so it comes first.
    const Lines expected = {"1 C0", "4 A done", "6 C1", "6 B start", "10 Step", "10 Done", "10 Kill"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Sequences, JoinAndInsert) {
    Value a, b, c;
    Sequence& s = manager.CreateSequence();
    // Join starts b together with a, at 0, so b ends at 1 s; c runs from 0.75 to 1.25 s and sets
    // the length of the whole.
    s.Append(FloatTween(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(FloatTween(b, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(0.75f, FloatTween(c, 1.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(false), 1.25f);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    EXPECT_FLOAT_EQ(c.v, 0.0f);
    // Now at 1 s, c is 0.25 s into its 0.5 s, hence one half.
    Step(3, 0.25f);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_FLOAT_EQ(c.v, 0.5f);
}

TEST_F(Sequences, NestedDelaysArePartOfTheSpan) {
    Value x;
    Sequence& s = manager.CreateSequence();
    s.Append(FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f)).AppendCallback([this] { Note("end"); });
    EXPECT_FLOAT_EQ(s.Duration(false), 0.75f);
    Step(1, 0.125f);
    // Counts calls of the setter: during the delay the value is not written at all, not even with
    // its start value.
    EXPECT_EQ(x.sets, 0);
    // At 0.375 s the tween is 0.125 s past its delay, a quarter of its 0.5 s.
    Step(2, 0.125f);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    Step(3, 0.125f);
    EXPECT_EQ(Take(), (Lines{"6 end"}));
}

TEST_F(Sequences, RestartLoopsReplayTheTimeline) {
    Value x;
    Sequence& s = manager.CreateSequence();
    s.Append(FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([this] { Note("end of pass"); })
        .SetLoops(2)
        .OnStepComplete([this] { Note("Step"); })
        .OnComplete([this] { Note("Done"); });
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Step(1, 0.125f);
        xs.push_back(x.v);
    }
    // The step that lands on the end of a pass shows 1, not the 0 of the next pass; the jump back
    // shows one step later.
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(Take(), (Lines{"4 end of pass", "4 Step", "8 end of pass", "8 Step", "8 Done"}));
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
    Value x;
    Sequence& s = manager.CreateSequence();
    s.Append(FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [this] { Note("middle"); })
        .SetLoops(2, LoopType::Yoyo);
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Step(1, 0.125f);
        xs.push_back(x.v);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    // The second pass runs from 0.5 s back to 0, so the callback at 0.25 s is met again 0.75 s
    // after the start, in step 6.
    EXPECT_EQ(Take(), (Lines{"2 middle", "6 middle"}));
}

TEST_F(Sequences, EndlessLoopsWithACallbackPerLoop) {
    int calls = 0;
    TweenHandle h = manager.CreateSequence().AppendInterval(0.25f).AppendCallback([&] { ++calls; }).SetLoops(-1);
    Step(64);
    // One second holds four passes of 0.25 s, and the callback at the end of the fourth is due
    // exactly in the last step.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(Sequences, CallbacksOnlyFireAtOnce) {
    Sequence& s = manager.CreateSequence();
    // With no tween and no interval the duration is zero, so a single step has to fire everything
    // and complete.
    s.AppendCallback([this] { Note("a"); }).AppendCallback([this] { Note("b"); }).OnComplete([this] { Note("done"); });
    Step();
    EXPECT_EQ(Take(), (Lines{"1 a", "1 b", "1 done"}));
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Sequences, KillingTheSequenceKillsWhatItHolds) {
    Value x, y;
    TweenHandle a = FloatTween(x, 1.0f, 1.0f).OnKill([this] { Note("a killed"); });
    TweenHandle b = FloatTween(y, 1.0f, 1.0f).OnKill([this] { Note("b killed"); });
    Sequence& s = manager.CreateSequence();
    s.Append(a).Append(b).OnKill([this] { Note("sequence killed"); });
    // After the kill the sequence is freed and s must not be used; the handle can still be asked
    // whether it is active.
    TweenHandle h = s;
    Step(8);
    EXPECT_TRUE(a.IsActive());
    h.Kill();
    // What the sequence holds is killed first, in the order it was added, and the sequence itself
    // last.
    EXPECT_EQ(Take(), (Lines{"8 a killed", "8 b killed", "8 sequence killed"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(manager.AllocatedCount(), 0u);
}

TEST_F(Sequences, NestedTweensAreControlledOnlyByTheirSequence) {
    LogCapture capture;
    Value x;
    TweenHandle a = FloatTween(x, 1.0f, 1.0f).SetEase(Ease::Linear);
    manager.CreateSequence().Append(a);
    // Pause and Kill on a nested tween are refused with one warning each, and the tween stays in
    // the timeline.
    a.Pause();
    a.Kill();
    EXPECT_TRUE(a.IsActive());
    // A nested tween does not count as playing itself, though its sequence goes on to carry x to
    // 0.5 below.
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "controlled by its sequence"));
    EXPECT_EQ(manager.ActiveCount(), 1u);  // only the sequence
    Step(32);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(Sequences, BuildingIsRefusedOnceStarted) {
    LogCapture capture;
    Value x, y;
    Sequence& s = manager.CreateSequence();
    s.Append(FloatTween(x, 1.0f, 1.0f));
    TweenHandle h = s;
    Step();
    TweenHandle late = FloatTween(y, 1.0f, 1.0f);
    // Get() gives the base type; the cast holds because h was made from a Sequence. Each of the
    // two calls is refused with its own warning, the duration stays 1 s and late remains a tween
    // of its own.
    static_cast<Sequence*>(h.Get())->Append(late).AppendInterval(1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_FLOAT_EQ(h.Duration(false), 1.0f);
    EXPECT_FALSE(late.Get()->IsNested());
}

TEST_F(Sequences, AStartedTweenCannotBeAppended) {
    LogCapture capture;
    Value x;
    TweenHandle a = FloatTween(x, 1.0f, 1.0f);
    // This step starts a, and from then on it can no longer be nested.
    Step();
    Sequence& s = manager.CreateSequence();
    s.Append(a);
    EXPECT_EQ(s.ItemCount(), 0);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "already started"));
}

TEST_F(Sequences, RewindPutsEveryNestedTweenBackInOrder) {
    Value x;
    Sequence& s = manager.CreateSequence();
    // Both animate the same value: x 0 -> 1, then 1 -> 2.
    s.Append(FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(FloatTween(x, 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetAutoKill(false);
    TweenHandle h = s;
    Step(64);
    EXPECT_FLOAT_EQ(x.v, 2.0f);
    EXPECT_TRUE(h.IsComplete());
    // The second tween began at x = 1 and the first at 0, so they must be put back last to first.
    // In forward order the second would write its 1 over the 0.
    h.Rewind();
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    // Halfway through the second tween, so x lies midway between 1 and 2. The jump to 0.25 s after
    // it crosses back into the first tween.
    h.Goto(0.75f);
    EXPECT_FLOAT_EQ(x.v, 1.5f);
    h.Goto(0.25f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(Sequences, CompleteFiresCallbacksOnlyWhenAsked) {
    {
        Sequence& s = manager.CreateSequence();
        s.AppendInterval(1.0f).AppendCallback([this] { Note("cb"); }).OnComplete([this] { Note("done"); });
        // Completing without an argument skips the callbacks on the timeline but still calls
        // OnComplete. No step has run yet, so the lines carry step 0.
        TweenHandle(s).Complete();
        EXPECT_EQ(Take(), (Lines{"0 done"}));
    }
    {
        Sequence& s = manager.CreateSequence();
        s.AppendInterval(1.0f).AppendCallback([this] { Note("cb"); }).OnComplete([this] { Note("done"); });
        TweenHandle(s).Complete(true);
        EXPECT_EQ(Take(), (Lines{"0 cb", "0 done"}));
    }
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Sequences, PlayingBackwardsPassesCallbacksInReverse) {
    Sequence& s = manager.CreateSequence();
    s.AppendInterval(0.75f)
        .InsertCallback(0.25f, [this] { Note("first"); })
        .InsertCallback(0.5f, [this] { Note("second"); })
        .SetAutoKill(false);
    TweenHandle h = s;
    Step(6, 0.125f);
    EXPECT_EQ(Take(), (Lines{"2 first", "4 second"}));
    h.PlayBackwards();
    // From the end at 0.75 s, the callback at 0.5 s is two steps back and the one at 0.25 s four
    // steps back: steps 8 and 10.
    Step(6, 0.125f);
    EXPECT_EQ(Take(), (Lines{"8 second", "10 first"}));
}

TEST_F(Sequences, SequencesNest) {
    Value x, y;
    Sequence& inner = manager.CreateSequence();
    inner.Append(FloatTween(x, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendCallback([this] { Note("inner end"); });
    Sequence& outer = manager.CreateSequence();
    // The inner sequence takes its full 0.5 s, from 0.25 to 0.75 s, and y the last 0.25 s. At step
    // 4, or 0.5 s, x is therefore halfway.
    outer.AppendInterval(0.25f).Append(inner).Append(FloatTween(y, 1.0f, 0.25f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(outer.Duration(false), 1.0f);
    Step(4, 0.125f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    Step(2, 0.125f);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    EXPECT_EQ(Take(), (Lines{"6 inner end"}));
    Step(2, 0.125f);
    EXPECT_FLOAT_EQ(y.v, 1.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    // Freeing the outer sequence frees the inner one and its tween too.
    EXPECT_EQ(manager.AllocatedCount(), 0u);
}

TEST_F(Sequences, AnEndlessNestedTweenPlaysOneLoop) {
    Value x;
    Sequence& s = manager.CreateSequence();
    // An endless tween has no length of its own to add to a timeline, so it counts as a single
    // loop of 0.5 s.
    s.Append(FloatTween(x, 1.0f, 0.5f).SetLoops(-1));
    EXPECT_FLOAT_EQ(s.Duration(false), 0.5f);
}

TEST_F(Sequences, NestedTweenCallbacksFire) {
    Value x;
    Sequence& s = manager.CreateSequence();
    s.Append(FloatTween(x, 1.0f, 0.25f).SetLoops(2).OnStart([this] { Note("start"); })
                 .OnStepComplete([this] { Note("step"); })
                 .OnComplete([this] { Note("complete"); }));
    Step(4, 0.125f);
    // Two loops of 0.25 s end at steps 2 and 4; the last one reports its step before the
    // completion.
    EXPECT_EQ(Take(), (Lines{"1 start", "2 step", "4 step", "4 complete"}));
}

TEST_F(Sequences, ASequenceCanBeADelayedCallWithAnId) {
    int calls = 0;
    manager.CreateSequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetId(TweenId::FromName("wait"));
    // 8 steps are 0.125 s, so the kill by id comes well before the callback at 0.5 s. Kill returns
    // how many it killed.
    Step(8);
    EXPECT_EQ(manager.Kill(TweenId::FromName("wait")), 1);
    Step(64);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Engine::TweenTest
