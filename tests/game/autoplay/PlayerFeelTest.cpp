// How the shipped character answers a finger, on the real Level01 with its player template and
// physics settings, a frame at a time: a quarter-screen drag bends it well back within a few
// tenths of a second and letting go straightens it; more springs make a taller body whose arc
// stands higher at the same full bend, so it needs a higher bar.
#include "Level01Run.h"

#include <map>

namespace {

using namespace Level01Run;

float HeadHeight(const PlayerController& player) { return player.Head()->GetPosition().y; }

TEST(PlayerFeelTest, AQuarterScreenDragBendsItBackSoonAndLettingGoStraightensIt) {
    constexpr long kDown = 30, kFull = kDown + 2, kUp = 90;
    std::map<long, float> bend, head;
    Play(kUp + 40,
         [&](long frame, Engine::IPointerSink& pointer) {
             Drag(frame, kDown, 0.25f, pointer);
             if (frame == kUp) pointer.PointerUp(Engine::Vector2(0, 0), 0);
         },
         [&](long frame, PlayerController& player) {
             bend[frame] = Bend(player);
             head[frame] = HeadHeight(player);
         });
    ASSERT_TRUE(bend.count(kUp + 39));
    EXPECT_GT(bend[kDown - 1], -3.0f);             // standing straight before the drag
    EXPECT_LT(bend[kFull + 18], -100.0f);          // 0.3 s after the drag: folded well back
    EXPECT_LT(head[kFull + 18], head[kDown - 1] - 1.0f);  // the head is a unit lower or more
    EXPECT_GT(bend[kUp + 30], -15.0f);             // 0.5 s after letting go: about straight again
}

TEST(PlayerFeelTest, MoreSpringsMakeATallerBodyThatAFullBendLeavesHigher) {
    // Two runs, five springs and ten (five more added after the first frame); each stands, then
    // takes the quarter-screen drag. A full bend folds any spine by the same angle, so the longer
    // one's arc still stands higher: it needs a higher bar.
    auto measure = [&](int extraSprings, float& straight, float& folded) {
        Play(120, [&](long frame, Engine::IPointerSink& pointer) { Drag(frame, 60, 0.25f, pointer); },
             [&](long frame, PlayerController& player) {
                 if (frame == 1)
                     for (int i = 0; i < extraSprings; ++i) player.Spine()->AddSpring();
                 if (frame == 59) straight = HeadHeight(player);
                 if (frame == 119) folded = TopOfSpine(player);
             });
    };
    float straight5 = 0, folded5 = 0, straight10 = 0, folded10 = 0;
    measure(0, straight5, folded5);
    measure(5, straight10, folded10);
    EXPECT_NEAR(straight10 - straight5, 5 * 0.2f, 0.1f);  // five more 0.2-unit springs
    EXPECT_LT(folded5, straight5 - 1.0f);                 // folded well down
    EXPECT_GT(folded10, folded5 + 0.2f);                  // the longer arc stands higher
}

}  // namespace
