// Shake and punch tweens: they stay within their strength, change direction as asked, repeat with
// the same seed and end exactly where they began.
#include "TweenTestUtil.h"

#include "engine/math/Random.h"

namespace Engine::TweenTest {
namespace {

// Runs shakes and punches on a single position held by the fixture and checks their limits,
// directions, fading and exact return. Each shake test seeds Random before it makes its shake, so
// the random directions are the same on every run. ShakePosition ties the manager's shake to the
// position, and Samples then steps through it; when the sample count equals the number of swings,
// sample k is where swing k ends. The last swing leads back to the start, so loops over directions
// stop before it.
class Shakes : public TweenFixture {
protected:
    // The number of swings is vibrato times duration, so 8 over 2 s makes 16, with a minimum of
    // two. The tween is returned by reference so that callers can chain settings before the first
    // step.
    Tween& ShakePosition(float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
        return manager.Shake([this] { return position; }, [this](Vector3 v) { position = v; }, duration, strength,
                             vibrato, randomness, fadeOut);
    }
    // Positions at the end of each of `count` equal steps of `duration`.
    std::vector<Vector3> Samples(int count, float duration) {
        std::vector<Vector3> out;
        for (int i = 0; i < count; ++i) {
            Step(1, duration / static_cast<float>(count));
            out.push_back(position);
        }
        return out;
    }

    // 3.1 has no exact float value, so a shake that returned by adding and subtracting offsets
    // could miss the start by a rounding error.
    Vector3 position{1.5f, -2.25f, 3.1f};
};

TEST_F(Shakes, ReturnsExactlyToItsStart) {
    Random::InitState(7);
    const Vector3 start = position;
    TweenHandle h = ShakePosition(1.0f, Vector3(3, 3, 3), 10, 90, true);
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        Step(1, 1.0f / 60.0f);
        // Without this a shake that never moved would pass the checks below.
        moved = moved || position != start;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(h.IsActive());
    // EXPECT_EQ on floats has no tolerance, so the smallest drift on one axis fails.
    EXPECT_EQ(position.x, start.x);
    EXPECT_EQ(position.y, start.y);
    EXPECT_EQ(position.z, start.z);
}

TEST_F(Shakes, ReturnsExactlyWithAnyEaseAndLoops) {
    Random::InitState(11);
    const Vector3 start = position;
    // A hard case for the exact return: InOutBack runs past both ends of the range, and three yoyo
    // passes finish at the far end. They take 2.1 s, and 200 steps of 1/60 s cover that.
    ShakePosition(0.7f, Vector3(0.5f, 2, 1), 13, 45, false).SetEase(Ease::InOutBack).SetLoops(3, LoopType::Yoyo);
    Step(200, 1.0f / 60.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    EXPECT_EQ(position, start);
}

TEST_F(Shakes, StaysWithinItsStrengthPerAxis) {
    Random::InitState(3);
    const Vector3 start = position;
    const Vector3 strength(1, 0, 2);
    ShakePosition(1.0f, strength, 20, 180, false).SetEase(Ease::Linear);
    float reachedX = 0, reachedZ = 0;
    for (int i = 0; i < 64; ++i) {
        Step();
        const Vector3 offset = position - start;
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(offset.z), strength.z + 1e-5f);
        EXPECT_EQ(position.y, start.y);  // no strength on y: never moves
        reachedX = std::max(reachedX, std::fabs(offset.x));
        reachedZ = std::max(reachedZ, std::fabs(offset.z));
    }
    // The limits above would also hold for a shake that stood still, so both axes must show some
    // real movement.
    EXPECT_GT(reachedX, 0.1f);
    EXPECT_GT(reachedZ, 0.1f);
}

TEST_F(Shakes, WithoutRandomnessItSwingsBackAndForth) {
    Random::InitState(5);
    const Vector3 start = position;
    ShakePosition(1.0f, Vector3(2, 2, 2), 8, 0, false).SetEase(Ease::Linear);  // 8 swings of 1/8 s
    const std::vector<Vector3> samples = Samples(8, 1.0f);
    // Compares swings 0 to 6 in pairs; sample 7 is the start itself and has no direction.
    for (int k = 0; k + 1 < 7; ++k) {
        const Vector3 a = samples[static_cast<size_t>(k)] - start;
        const Vector3 b = samples[static_cast<size_t>(k + 1)] - start;
        EXPECT_TRUE(Vector3::ApproxEqual(b, -a, 1e-4f)) << k << ": " << a << " then " << b;
        EXPECT_NEAR(a.Magnitude(), 2.0f, 1e-4f);  // unit direction times a uniform strength
    }
    EXPECT_EQ(samples.back(), start);
}

TEST_F(Shakes, EachDirectionIsWithinTheRandomnessOfTheReverse) {
    Random::InitState(9);
    const Vector3 start = position;
    ShakePosition(2.0f, Vector3(1, 1, 1), 8, 60, false).SetEase(Ease::Linear);  // 16 swings
    const std::vector<Vector3> samples = Samples(16, 2.0f);
    // Stops at the pair 13 and 14, because sample 15 is back at the start. The first swing has no
    // earlier one to be measured against.
    for (size_t k = 0; k + 2 < samples.size(); ++k) {
        const Vector3 a = samples[k] - start;
        const Vector3 b = samples[k + 1] - start;
        // Angle is in degrees. With randomness 60 a swing may leave the exact reverse of the one
        // before by up to 60; the 0.05 allows for rounding.
        EXPECT_LE(Vector3::Angle(-a, b), 60.0f + 0.05f) << k;
    }
}

TEST_F(Shakes, FadingOutShrinksEverySwing) {
    Random::InitState(1);
    const Vector3 start = position;
    // Eight swings, the last ending at the start, leave seven reaches that shrink evenly: 4, 24/7,
    // 20/7 and so on down to 4/7.
    ShakePosition(1.0f, Vector3(4, 4, 4), 8, 90, true).SetEase(Ease::Linear);
    const std::vector<Vector3> samples = Samples(8, 1.0f);
    // Swing k (0-based) reaches 4 * (7 - k) / 7.
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR((samples[static_cast<size_t>(k)] - start).Magnitude(), 4.0f * static_cast<float>(7 - k) / 7.0f, 1e-4f) << k;
    EXPECT_EQ(samples.back(), start);
}

TEST_F(Shakes, TheSameSeedShakesTheSameWay) {
    // Both the seed and the position are reset, since a different start would change the samples
    // even with equal directions.
    auto run = [this](uint32_t seed) {
        Random::InitState(seed);
        position = Vector3(0, 0, 0);
        ShakePosition(0.5f, Vector3(1, 2, 3), 10, 90, true);
        return Samples(30, 0.5f);
    };
    const std::vector<Vector3> first = run(42);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(Shakes, AtLeastTwoSwings) {
    Random::InitState(2);
    const Vector3 start = position;
    // 1 times 0.1 s is raised to two swings, the fewest that can go out and come back.
    ShakePosition(0.1f, Vector3(1, 1, 1), 1, 90, false).SetEase(Ease::Linear);  // 0.1 swings asked
    const std::vector<Vector3> samples = Samples(2, 0.1f);
    EXPECT_NEAR((samples[0] - start).Magnitude(), 1.0f, 1e-4f);
    EXPECT_EQ(samples[1], start);
}

TEST_F(Shakes, PunchSwingsTowardsThePunchAndBack) {
    const Vector3 start = position;
    manager.Punch([this] { return position; }, [this](Vector3 v) { position = v; }, Vector3(0, 2, 0), 1.0f, 8, 0.5f)
        .SetEase(Ease::Linear);
    const std::vector<Vector3> samples = Samples(8, 1.0f);
    // Even swings go towards the punch at full strength, odd ones against it at the elasticity of
    // 0.5, and swing k is scaled by (7 - k) / 7. That gives 2, then -1 * 6/7, then 2 * 5/7.
    EXPECT_TRUE(Vector3::ApproxEqual(samples[0] - start, Vector3(0, 2, 0), 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(samples[1] - start, Vector3(0, -1.0f * 6 / 7, 0), 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(samples[2] - start, Vector3(0, 2.0f * 5 / 7, 0), 1e-5f));
    EXPECT_EQ(samples.back(), start);
}

// The camera-shake pattern: a second shake kills the first without completing it and shakes from
// where the camera is; the move back returns to the position saved before the first.
TEST_F(Shakes, KillingAShakeMidwayAndMovingBack) {
    Random::InitState(4);
    const Vector3 saved = position;
    TweenHandle shaking = ShakePosition(1.0f, Vector3(3, 3, 3), 10, 90, true).SetRecyclable();
    Step(10);
    // Kill leaves the position where the last step put it, which becomes the start of the second
    // shake.
    shaking.Kill();
    const Vector3 displaced = position;
    EXPECT_NE(displaced, saved);
    TweenHandle moveBack;
    shaking = ShakePosition(1.0f, Vector3(3, 3, 3), 10, 90, true).SetRecyclable().OnComplete([&] {
        EXPECT_EQ(position, displaced);
        // Made inside a callback, while the manager is updating its tweens. The shake has already
        // put the position back at displaced, so the move runs from there to saved.
        moveBack = manager.To([this] { return position; }, [this](Vector3 v) { position = v; }, saved, 0.3f)
                       .SetEase(Ease::InOutQuad);
    });
    // One second finishes the shake, and its OnComplete sets moveBack in that time; the 20 steps
    // that follow are 0.3125 s, just over the 0.3 s of the move.
    Step(64);
    EXPECT_FALSE(shaking.IsActive());
    EXPECT_TRUE(moveBack.IsActive());
    Step(20);
    EXPECT_EQ(position, saved);
}

}  // namespace
}  // namespace Engine::TweenTest
