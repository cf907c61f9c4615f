// The shipped character's spring chain stays seated while it runs on Level01: every hinge of the
// character (each spring on the one below, the lowest on the hips, the upper body on the top
// spring) keeps its body's origin on the "End" of the body it is joined to, before and after a
// clean pass adds a spring, a hit takes three away or a jump carries it up and down again.
#include "Level01Run.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "testing/ParamName.h"

#include <string>
#include <vector>

namespace {

using namespace Level01Run;

// The widest gap between a hinged body's origin and the "End" of the body it hangs on, over
// every hinge of the character; `hipsGap` gets the lowest spring's.
float WidestSeam(const PlayerController& player, float& hipsGap) {
    std::vector<Engine::HingeJoint*> hinges;
    player.GetSceneObject().GetComponentsInChildren(hinges);
    const Engine::HingeJoint* lowest = player.Spine()->Joints().front().Get();
    float widest = 0;
    for (const Engine::HingeJoint* hinge : hinges) {
        const Engine::Rigidbody* below = hinge->GetConnectedBody();
        if (!below) continue;
        const Engine::Transform* end = below->GetTransform().Find("End");
        if (!end) continue;
        const float gap = Engine::Vector3::Distance(hinge->GetTransform().GetPosition(), end->GetPosition());
        if (hinge == lowest) hipsGap = gap;
        widest = std::max(widest, gap);
    }
    return widest;
}

struct SeatCase {
    const char* name;
    void (*change)(PlayerController&);  // what the game calls on the controller; none: the run alone
    int springsAfter;
    float rise;  // how high the character goes after the change, at least
};

class SpineSeatTest : public ::testing::TestWithParam<SeatCase> {};

TEST_P(SpineSeatTest, EverySpringStaysOnTheOneBelowAndTheLowestOnTheHips) {
    // The run starts with a drag at frame 10 let go at frame 14; the change comes at frame 60, a
    // second into the run at full speed; the seams are watched for a second after.
    constexpr long kLetGo = 14, kChange = 60, kEnd = 120;
    const SeatCase& c = GetParam();
    float widestBefore = 0, widestAfter = 0, hipsGapAfter = 0, runZ = 0, groundY = 0, topY = 0;
    int springs = 0;
    Play(kEnd + 1,
         [&](long frame, Engine::IPointerSink& pointer) {
             Drag(frame, 10, 0.25f, pointer);
             if (frame == kLetGo) pointer.PointerUp(Engine::Vector2(0, 0), 0);
         },
         [&](long frame, PlayerController& player) {
             if (frame == kChange && c.change) c.change(player);
             float hipsGap = 0;
             const float widest = WidestSeam(player, hipsGap);
             if (frame > kLetGo + 20 && frame <= kChange) widestBefore = std::max(widestBefore, widest);
             if (frame > kChange) {
                 widestAfter = std::max(widestAfter, widest);
                 hipsGapAfter = std::max(hipsGapAfter, hipsGap);
             }
             springs = player.SpringCount();
             const Engine::Vector3 at = player.GetTransform().GetPosition();
             runZ = at.z;
             if (frame == kChange) groundY = topY = at.y;
             topY = std::max(topY, at.y);
         });
    ASSERT_GT(runZ, 10.0f) << "the character did not run";
    EXPECT_EQ(springs, c.springsAfter);
    EXPECT_GE(topY - groundY, c.rise);
    // A segment is 0.2 tall; the joints hold their seams to a few millimetres.
    EXPECT_LT(widestBefore, 0.005f);
    EXPECT_LT(hipsGapAfter, 0.005f);
    EXPECT_LT(widestAfter, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(Level01, SpineSeatTest,
                         ::testing::Values(SeatCase{"Running", nullptr, 5, 0},
                                           SeatCase{"CleanPass", [](PlayerController& p) { p.PlayerCrossLibmo(); }, 6, 0},
                                           SeatCase{"Hit", [](PlayerController& p) { p.PlayerDamage(); }, 2, 0},
                                           SeatCase{"Jump", [](PlayerController& p) { p.Jump(0.8f); }, 5, 1.5f}),
                         ::Testing::ByName());

}  // namespace
