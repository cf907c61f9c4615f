// The shipped spine on Level01 at lengths up to its maximum, with the game's physics settings: a drag
// folds every joint to its bend limit, so the whole chain by the commanded fold, and at the same drag
// a longer spine's folded arc stands higher.
#include "Level01Run.h"

#include <string>
#include <vector>

namespace {

using namespace Level01Run;

struct Fold {
    std::vector<float> angles, limits;  // per joint, bottom first
    float top = -1e9f;  // highest segment top
};

// `springs` springs (five at the start, the rest added after the first frame), standing still for
// a second, then a drag down by `fraction` of the screen height; the spine as it is 1.5 s later.
Fold Measure(int springs, float fraction) {
    Fold fold;
    Play(150, [&](long frame, Engine::IPointerSink& pointer) { Drag(frame, 60, fraction, pointer); },
         [&](long frame, PlayerController& player) {
             if (frame == 1)
                 for (int i = 5; i < springs; ++i) player.Spine()->AddSpring();
             if (frame != 149) return;
             for (const auto& ref : player.Spine()->Joints())
                 if (const Engine::HingeJoint* joint = ref.Get()) {
                     fold.angles.push_back(joint->GetAngle());
                     fold.limits.push_back(joint->GetLimits().m_Min);
                 }
             fold.top = TopOfSpine(player);
         });
    return fold;
}

TEST(SpineFoldTest, EveryLengthFoldsToItsLimitsAndALongerArcStandsHigher) {
    for (float fraction : {0.25f, 0.1f}) {
        float shorterTop = -1e9f;
        for (int springs : {5, 7, 10, 13, 16, 19, 20}) {
            SCOPED_TRACE("springs " + std::to_string(springs) + ", drag " + std::to_string(fraction));
            const Fold fold = Measure(springs, fraction);
            ASSERT_EQ(fold.angles.size(), static_cast<size_t>(springs));
            for (size_t i = 0; i < fold.angles.size(); ++i) {
                EXPECT_LT(fold.limits[i], -1.0f) << "joint " << i << " was not bent";
                EXPECT_NEAR(fold.angles[i], fold.limits[i], 3.0f) << "joint " << i;
            }
            EXPECT_GT(fold.top, shorterTop);
            shorterTop = fold.top;
        }
    }
}

}  // namespace
