// Path math (length, points by percentage, waypoint indices) and path tweens.
#include "TweenTestUtil.h"

#include "engine/tween/Path.h"

#include <algorithm>

namespace Engine::TweenTest {
namespace {

// Checks path geometry on bare Path objects first, then through tweens that move a local Vector3
// by getter and setter lambdas. The L below has its corner at 3/7 of its length, so points,
// indices and percentages can be worked out by hand. The tween tests advance the clock with Step,
// 64 default steps to the second, and read callbacks back as lines that begin with the step
// number. The lambdas hold the vector by reference, so it must outlive the steps.
const Vector3 kL[] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};  // an L of length 3 + 4

TEST(Path, LinearLengthAndPoints) {
    Path path(kL);
    EXPECT_EQ(path.WaypointCount(), 3);
    EXPECT_EQ(path.PointCount(), 3);
    EXPECT_FLOAT_EQ(path.Length(), 7.0f);
    EXPECT_EQ(path.GetPoint(0.0f), Vector3(0, 0, 0));
    EXPECT_TRUE(Vector3::ApproxEqual(path.GetPoint(3.0f / 7.0f), Vector3(3, 0, 0), 1e-5f));
    // Half of 7 is 3.5: all 3 units of the first leg and 0.5 up the second.
    EXPECT_TRUE(Vector3::ApproxEqual(path.GetPoint(0.5f), Vector3(3, 0.5f, 0), 1e-5f));
    EXPECT_EQ(path.GetPoint(1.0f), Vector3(3, 4, 0));
    EXPECT_EQ(path.GetPoint(7.0f), Vector3(3, 4, 0));   // clamped
    EXPECT_EQ(path.GetPoint(-1.0f), Vector3(0, 0, 0));  // clamped
}

TEST(Path, WaypointIndicesAndPercentages) {
    Path path(kL);
    EXPECT_EQ(path.PointIndexAt(0.0f), 0);
    // The index is that of the last waypoint reached: 0.2 is 1.4 units along, short of the corner
    // at 3, while 0.5 is 3.5 units along and past it.
    EXPECT_EQ(path.PointIndexAt(0.2f), 0);
    EXPECT_EQ(path.PointIndexAt(0.5f), 1);
    EXPECT_EQ(path.PointIndexAt(1.0f), 2);
    EXPECT_FLOAT_EQ(path.PointPercentage(0), 0.0f);
    EXPECT_FLOAT_EQ(path.PointPercentage(1), 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(path.PointPercentage(2), 1.0f);
    // An index past the end gives the end of the path.
    EXPECT_FLOAT_EQ(path.PointPercentage(99), 1.0f);
}

TEST(Path, CatmullRomPassesThroughItsWaypoints) {
    Path path(kL, PathType::CatmullRom, false, 20);
    // Percentages measure length along the curve, so each waypoint is looked up by its own
    // percentage rather than at 0, 0.5 and 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Vector3::ApproxEqual(path.GetPoint(path.PointPercentage(i)), kL[i], 1e-4f)) << i;
    // The ends (0, 0) and (3, 4) are 5 apart, and no curve between them can be shorter.
    EXPECT_GT(path.Length(), 5.0f);  // at least the straight line from end to end
    EXPECT_LT(path.Length(), 7.5f);  // and not far from the polyline
    // The curve is smooth at the corner: its tangent there is (p2 - p0) / 2 = (1.5, 2), so just
    // before the corner it comes up from below the straight segment.
    const Vector3 nearCorner = path.GetPoint(path.PointPercentage(1) - 0.05f);
    EXPECT_LT(nearCorner.y, -0.01f);
    // The middle of segment 0 is the average of its ends, (1.5, 0), plus an eighth of the
    // difference of its tangents, (1.5, 0) - (1.5, 2), which gives y = -0.25. The start has no
    // earlier neighbour, so its tangent is (p1 - p0) / 2.
    EXPECT_TRUE(Vector3::ApproxEqual(path.Evaluate(0, 0.5f), Vector3(1.5f, -0.25f, 0), 1e-5f))
        << path.Evaluate(0, 0.5f);
}

TEST(Path, ClosedPathsReturnToTheirStart) {
    const Vector3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Path path(square, PathType::Linear, true);
    // Closing the path adds the start once more as a fifth point, and with it the fourth side of
    // the square.
    EXPECT_EQ(path.PointCount(), 5);
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    EXPECT_EQ(path.GetPoint(1.0f), Vector3(0, 0, 0));
    // 0.875 of 4 is 3.5, halfway down the closing side from (0, 1) to (0, 0).
    EXPECT_TRUE(Vector3::ApproxEqual(path.GetPoint(0.875f), Vector3(0, 0.5f, 0), 1e-5f));
    EXPECT_EQ(path.PointIndexAt(1.0f), 4);
}

TEST(Path, DegenerateOnes) {
    Path empty;
    EXPECT_EQ(empty.GetPoint(0.5f), Vector3::Zero());
    EXPECT_EQ(empty.Length(), 0.0f);
    const Vector3 one[] = {{2, 3, 4}};
    Path single(one);
    EXPECT_EQ(single.GetPoint(0.5f), Vector3(2, 3, 4));
    EXPECT_EQ(single.PointIndexAt(0.5f), 0);
    // Two equal points give a length of zero; the result must still be the point, not a NaN from
    // dividing by that length.
    const Vector3 same[] = {{1, 1, 1}, {1, 1, 1}};
    Path still(same);
    EXPECT_EQ(still.GetPoint(0.5f), Vector3(1, 1, 1));
}

using PathTweens = TweenFixture;

TEST_F(PathTweens, MovesFromItsStartThroughTheWaypoints) {
    Vector3 p(0, 0, 0);
    const Vector3 waypoints[] = {{3, 0, 0}, {3, 4, 0}};
    // The value of p at the start becomes point 0, so two waypoints make the same L of length 7,
    // and 7 s means one unit per second. Without SetAutoKill(false) the tween would be gone at its
    // end, before the PathLength and GotoWaypoint calls below.
    TweenHandle h = Record(manager.Path([&] { return p; }, [&](Vector3 v) { p = v; }, waypoints, 7.0f)
                               .SetEase(Ease::Linear)
                               .SetAutoKill(false));
    Step(64);  // 1 s: 1 unit along
    EXPECT_TRUE(Vector3::ApproxEqual(p, Vector3(1, 0, 0), 1e-5f)) << p;
    Step(64 * 4);  // 5 s
    EXPECT_TRUE(Vector3::ApproxEqual(p, Vector3(3, 2, 0), 1e-5f)) << p;
    Step(64 * 2);
    EXPECT_EQ(p, Vector3(3, 4, 0));
    std::vector<std::string> waypointEvents;
    for (const std::string& line : Take())
        if (line.find("Waypoint") != std::string::npos) waypointEvents.push_back(line);
    ASSERT_EQ(waypointEvents.size(), 2u);
    // The corner is due at 3 s, step 192, but rounding in the summed time or the length may push
    // it into the next step.
    EXPECT_TRUE(waypointEvents[0] == "192 Waypoint 1" || waypointEvents[0] == "193 Waypoint 1") << waypointEvents[0];
    EXPECT_EQ(waypointEvents[1], "448 Waypoint 2");

    EXPECT_FLOAT_EQ(h.Get()->PathLength(), 7.0f);
    // The jump moves p at once, reports the waypoint and an update under the unchanged step number
    // 448, and leaves the tween paused.
    h.GotoWaypoint(1);
    EXPECT_TRUE(Vector3::ApproxEqual(p, Vector3(3, 0, 0), 1e-5f)) << p;
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(Take(), (Lines{"448 Waypoint 1", "448 Update"}));
}

TEST_F(PathTweens, WaypointsAreReportedBackwardsOnAYoyo) {
    Vector3 p(0, 0, 0);
    const Vector3 waypoints[] = {{1, 0, 0}, {2, 0, 0}};
    manager.Path([&] { return p; }, [&](Vector3 v) { p = v; }, waypoints, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnWaypointChange([this](int i) { Note(std::to_string(i)); });
    Step(8, 0.25f);
    // Going out, waypoints 1 and 2 are reached at 0.5 s and 1 s. Coming back, a change is reported
    // once p has dropped below a waypoint: at step 5 p is 1.5, so the index falls from 2 to 1, and
    // at step 7 p is 0.5, so it falls to 0.
    EXPECT_EQ(Take(), (Lines{"2 1", "4 2", "5 1", "7 0"}));
    EXPECT_EQ(p, Vector3(0, 0, 0));
}

TEST_F(PathTweens, RelativePathsAreOffsetByTheStart) {
    Vector3 p(1, 1, 0);
    // Added to the start (1, 1, 0) these become (2, 1, 0) and (2, 2, 0): two legs of length 1 with
    // the corner at one half.
    const Vector3 waypoints[] = {{1, 0, 0}, {1, 1, 0}};
    TweenHandle h = manager.Path([&] { return p; }, [&](Vector3 v) { p = v; }, waypoints, 1.0f)
                        .SetRelative()
                        .SetEase(Ease::Linear);
    // Asking for a point reads the start now.
    EXPECT_TRUE(Vector3::ApproxEqual(h.Get()->PathGetPoint(0.5f), Vector3(2, 1, 0), 1e-5f));
    Step(64);
    EXPECT_EQ(p, Vector3(2, 2, 0));
}

TEST_F(PathTweens, SpeedBasedPathsTakeLengthOverSpeed) {
    Vector3 p(0, 0, 0);
    const Vector3 waypoints[] = {{3, 0, 0}, {3, 4, 0}};
    // The last argument now counts as a speed: the length 7 at 2 units per second takes 3.5 s. The
    // length includes the leg from p, so the duration is checked after a first step.
    TweenHandle h = manager.Path([&] { return p; }, [&](Vector3 v) { p = v; }, waypoints, 2.0f).SetSpeedBased();
    Step();
    EXPECT_FLOAT_EQ(h.Duration(), 3.5f);
}

}  // namespace
}  // namespace Engine::TweenTest
