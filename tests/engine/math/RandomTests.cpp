/*
 * Checks the random source by seeding a shared generator with InitState and then drawing from it
 * through static calls. Each draw moves that state on, so the tests reseed before they depend on a
 * sequence, and the order and number of draws matter. Some tests compare exact sequences, others
 * check bounds and averages over many draws. The GUID tests instead require ids that do not follow
 * the seed.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>
#include <vector>

namespace Engine {
namespace {

// Each round adds six floats, so 100 rounds give 600. Mixing the kinds of draw means that a call
// using up a different amount of generator output would shift the values after it.
std::vector<float> Draw(int n) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(Random::Value());
        values.push_back(Random::Range(-5.0f, 5.0f));
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        const Vector3 p = Random::InsideUnitSphere();
        values.insert(values.end(), {p.x, p.y, p.z});
    }
    return values;
}

TEST(RandomTest, InitStateMakesSequencesRepeat) {
    Random::InitState(42);
    const auto first = Draw(100);
    Random::InitState(42);
    const auto second = Draw(100);
    EXPECT_EQ(first, second);
    Random::InitState(43);
    EXPECT_NE(Draw(100), first);
}

TEST(RandomTest, SeedGivesTheSameValuesOnEveryStandardLibrary) {
    // std::mt19937 is fully specified: seeded with 5489 its 10000th output is 4123659995; the
    // first output for 5489 is 3499211612, which Value() maps to 3499211612 / (2^32 - 1).
    Random::InitState(5489);
    EXPECT_EQ(Random::UInt(), 3499211612u);
    Random::InitState(5489);
    EXPECT_FLOAT_EQ(Random::Value(), static_cast<float>(3499211612.0 / 4294967295.0));
    Random::InitState(5489);
    // Discards 9999 outputs so that the next one is the 10000th after seeding.
    for (int i = 0; i < 9999; ++i) Random::UInt();
    EXPECT_EQ(Random::UInt(), 4123659995u);
}

TEST(RandomTest, IntRangeIsHalfOpenAndCoversEveryValue) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed int range returns its first argument, whereas the float overload
    // accepts bounds in either order.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    for (int i = 0; i < 100; ++i) {
        // This span is 2^32 - 1, too wide for int, so computing max - min in int would overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangesStayInBounds) {
    Random::InitState(11);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        const float reversed = Random::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);  // deterministic under the seed
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, SpheresAndCircles) {
    Random::InitState(3);
    Vector3 meanInside, meanOn;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 inside = Random::InsideUnitSphere();
        ASSERT_LE(inside.SqrMagnitude(), 1.0f);
        const Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        const Vector2 circle = Random::InsideUnitCircle();
        ASSERT_LE(circle.SqrMagnitude(), 1.0f);
        meanInside = meanInside + inside;
        meanOn = meanOn + on;
    }
    // Uniform in every direction: the means sit near the centre.
    EXPECT_LT((meanInside / 2000.0f).Magnitude(), 0.05f);
    // Looser than the inside bound because surface points lie farther out: the mean of 2000
    // typically strays by sqrt(1/2000) = 0.022, against sqrt(0.6/2000) = 0.017 inside.
    EXPECT_LT((meanOn / 2000.0f).Magnitude(), 0.07f);
}

TEST(RandomTest, GuidFormat) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 50; ++i) {
        const std::string guid = Random::NewGuid();
        EXPECT_EQ(guid.size(), 36u);
        EXPECT_TRUE(std::regex_match(guid, form)) << guid;
    }
}

TEST(RandomTest, GuidsAreUniqueAndIgnoreInitState) {
    std::set<std::string> guids;
    for (int i = 0; i < 500; ++i) {
        // Reseeds ten times; ids drawn from the seeded generator would repeat every 50, leaving 50
        // in the set.
        if (i % 50 == 0) Random::InitState(1);  // resetting gameplay randomness must not repeat ids
        guids.insert(Random::NewGuid());
    }
    EXPECT_EQ(guids.size(), 500u);
}

}  // namespace
}  // namespace Engine
