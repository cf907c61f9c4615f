// Random operations on many tweens, with callbacks that kill and make other tweens while the
// manager runs: nothing may crash (the sanitizer build watches memory), stale handles must stay
// stale, and the manager's counts must agree with what the handles say.
#include "TweenTestUtil.h"

#include <random>

namespace Engine::TweenTest {
namespace {

// One fixed-seed generator drives each choice, so a failing round comes back when the same build
// runs again. Make builds tweens whose callbacks re-enter through Callback, Operate drives an
// existing handle or steps the clock, and Prune sorts handles into live and dead ones. They share
// the handles vector, which a callback may grow while an outer operation is still running.
class Stress : public TweenFixture {
protected:
    std::mt19937 rng{1234};
    std::vector<TweenHandle> handles;
    std::vector<TweenHandle> killed;
    float values[64] = {};

    // Both bounds are inclusive, hence n - 1; n must be at least 1, so callers check for an empty
    // vector first.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Make() {
        float* f = &values[Pick(64)];
        Tween* t;
        switch (Pick(4)) {
            case 0: t = &manager.To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 0.05f * static_cast<float>(1 + Pick(10))); break;
            case 1: t = &manager.DelayedCall(0.05f * static_cast<float>(Pick(5)), [this] { Callback(); }); break;
            case 2: {
                Sequence& s = manager.CreateSequence();
                // Only the sequence gets a handle; the tween appended to it is nested and never
                // enters handles.
                s.Append(manager.To([f] { return *f; }, [f](float v) { *f = v; }, 2.0f, 0.1f))
                    .AppendCallback([this] { Callback(); })
                    .AppendInterval(0.05f);
                t = &s;
                break;
            }
            default:
                t = &manager.Shake([] { return Vector3(); }, [](Vector3) {}, 0.2f, Vector3(1, 1, 1));
                break;
        }
        t->SetRecyclable(Pick(2) == 0).SetAutoKill(Pick(4) != 0);
        // A third of the tweens loop; half of those are endless, the others run 1 to 3 loops.
        if (Pick(3) == 0) t->SetLoops(Pick(2) == 0 ? -1 : 1 + Pick(3), static_cast<LoopType>(Pick(3)));
        if (Pick(3) == 0) t->SetDelay(0.02f * static_cast<float>(Pick(5)));
        if (Pick(2) == 0) t->OnComplete([this] { Callback(); });
        if (Pick(4) == 0) t->OnUpdate([this] { if (Pick(50) == 0) Callback(); });
        if (Pick(4) == 0) t->OnKill([this] { if (Pick(3) == 0) Callback(); });
        handles.push_back(*t);
    }

    // What callbacks do: kill a random tween (often with completing it) or make a new one.
    void Callback() {
        // Lets callbacks nest four levels deep (depth 0 to 3), so kills that trigger kills cannot
        // recurse without end.
        if (depth > 3 || stopping) return;
        ++depth;
        if (!handles.empty() && Pick(2) == 0) {
            // Copied, not referenced: Kill may run a callback that calls Make, and its push_back
            // can move the vector's storage.
            TweenHandle h = handles[static_cast<size_t>(Pick(static_cast<int>(handles.size())))];
            h.Kill(Pick(2) == 0);
        } else if (handles.size() < 400) {
            Make();
        }
        --depth;
    }

    void Operate() {
        if (handles.empty() || Pick(5) == 0) {
            Make();
            return;
        }
        const TweenHandle h = handles[static_cast<size_t>(Pick(static_cast<int>(handles.size())))];
        switch (Pick(12)) {
            case 0: h.Play(); break;
            case 1: h.Pause(); break;
            case 2: h.TogglePause(); break;
            case 3: h.PlayBackwards(); break;
            case 4: h.Flip(); break;
            case 5: h.Rewind(Pick(2) == 0); break;
            case 6: h.Restart(Pick(2) == 0); break;
            case 7: h.Complete(Pick(2) == 0); break;
            case 8: h.Kill(Pick(2) == 0); break;
            case 9: h.Goto(0.05f * static_cast<float>(Pick(10)), Pick(2) == 0); break;
            case 10: h.SetFullPosition(0.05f * static_cast<float>(Pick(10))); break;
            // The only place where the clock moves during the random rounds; the other cases act
            // between frames.
            default: Step(1 + Pick(3)); break;
        }
    }

    // Forget dead handles, checking each stays dead.
    void Prune() {
        for (const TweenHandle& h : killed) ASSERT_FALSE(h.IsActive());
        std::vector<TweenHandle> alive;
        // A dead handle stays in killed and is checked again at later prunes, after its storage
        // may have been reused.
        for (const TweenHandle& h : handles) (h.IsActive() ? alive : killed).push_back(h);
        handles.swap(alive);
        // Drops the oldest 1000 so the repeated check stays cheap.
        if (killed.size() > 2000) killed.erase(killed.begin(), killed.begin() + 1000);
    }

    int depth = 0;
    bool stopping = false;
};

TEST_F(Stress, RandomOperationsKeepTheBooksStraight) {
    for (int round = 0; round < 3000; ++round) {
        Operate();
        if (round % 10 == 0) {
            Prune();
            size_t topLevel = 0;
            // Prune has just removed the inactive handles, so Get() gives a tween for each one
            // left.
            for (const TweenHandle& h : handles)
                if (!h.Get()->IsNested()) ++topLevel;
            ASSERT_EQ(manager.ActiveCount(), topLevel) << "round " << round;
        }
    }
    // Everything ends: endless tweens are killed, the rest play out.
    stopping = true;
    // Needs stopping set first, or kill callbacks could make new tweens here.
    manager.KillAll();
    Step(10);
    Prune();
    EXPECT_TRUE(handles.empty());
    EXPECT_EQ(manager.ActiveCount(), 0u);
    // With nothing active, the tweens still allocated must be exactly the pooled ones.
    EXPECT_EQ(manager.AllocatedCount(), manager.PooledCount());
}

}  // namespace
}  // namespace Engine::TweenTest
