// Jumps of the shipped character through the finger, on small levels of their own played headless
// through the app with the real player template and physics: the longer the bend is held before
// the release in a jump zone, the longer the jump, up to the template's caps; a jump lands once;
// a short hold before a water gap falls in, a long one clears it.
#include "Level01Run.h"
#include "TestLevel.h"

#include "engine/core/Transform.h"
#include "game/player/PlayerMovement.h"
#include "testing/ParamName.h"

#include <vector>

namespace {

using namespace Level01Run;
using TestLevels::TestLevel;

constexpr long kStartDrag = 2, kStartRelease = 12;  // the drag that starts the run

// Where the character was when each jump started and when each landing was seen.
struct JumpWatch {
    const Engine::Transform* body = nullptr;
    std::vector<float> jumps, landings;
    void Jumped() { jumps.push_back(body->GetPosition().z); }
    void Landed() { landings.push_back(body->GetPosition().z); }
    void Attach(PlayerController& player) {
        if (body) return;
        body = &player.GetTransform();
        player.Movement()->OnJump.AddListener(SARVO_METHOD(this, JumpWatch::Jumped));
        player.Movement()->OnLand.AddListener(SARVO_METHOD(this, JumpWatch::Landed));
    }
};

// A finger that starts the run, then bends back at frame `down` (or once the character is past
// `downZ`) and lets go `hold` frames after the bend began.
struct Finger {
    long down = -1;
    float downZ = 0;
    long hold = 0;
    const PlayerController* player = nullptr;
    void Move(long frame, Engine::IPointerSink& pointer) {
        Drag(frame, kStartDrag, 0.3f, pointer);
        if (frame == kStartRelease) pointer.PointerUp(Engine::Vector2(0, 0), 0);
        if (down < 0 && frame > kStartRelease && player && player->GetTransform().GetPosition().z >= downZ) down = frame;
        if (down < 0) return;
        Drag(frame, down, 0.3f, pointer);
        if (frame == down + 1 + hold) pointer.PointerUp(Engine::Vector2(0, 0), 0);
    }
};

// A long jump zone on a whole floor: the jump lands inside it, where a second release would do
// nothing (the zone is left only after it).
const std::string kLongZone =
    TestLevels::kFloor + R"(, {"template": "templates/track/JumpZone", "position": [0, 0, 6], "scale": [1, 1, 40]})";

float JumpLength(long holdFrames, int& jumps, int& landings) {
    JumpWatch watch;
    Finger finger{-1, 10.0f, holdFrames};
    Play(
        240, [&](long frame, Engine::IPointerSink& pointer) { finger.Move(frame, pointer); },
        [&](long, PlayerController& player) {
            finger.player = &player;
            watch.Attach(player);
        },
        "levels/Test", TestLevel(kLongZone).Assets());
    jumps = static_cast<int>(watch.jumps.size());
    landings = static_cast<int>(watch.landings.size());
    return jumps == 1 && landings == 1 ? watch.landings[0] - watch.jumps[0] : -1.0f;
}

TEST(JumpLength, GrowsWithTheHoldTimeUpToTheCapsAndLandsOnce) {
    // Hold frames at 60 a second: from a hop that just leaves the floor to past both caps.
    const std::vector<long> holds = {15, 21, 27, 33, 39, 45, 60, 72};
    constexpr long kPastCaps = 60;  // 1 s: past the template's height and range caps
    std::vector<float> lengths;
    for (long hold : holds) {
        int jumps = 0, landings = 0;
        lengths.push_back(JumpLength(hold, jumps, landings));
        EXPECT_EQ(jumps, 1) << "hold " << hold;
        EXPECT_EQ(landings, 1) << "hold " << hold;
    }
    for (size_t i = 0; i < holds.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "hold " << holds[i] << " frames: " << lengths[i] << " units");
        EXPECT_GT(lengths[i], 0.0f);
        if (i == 0) continue;
        if (holds[i] <= kPastCaps) EXPECT_GT(lengths[i], lengths[i - 1] + 0.3f);  // growing until the caps
        else EXPECT_NEAR(lengths[i], lengths[i - 1], 0.3f);                      // and no further
    }
    // A run step of 0.8 s covers 5.6 units: the short hops fall well short of it, the long jumps
    // go well past.
    EXPECT_LT(lengths.front(), 2.0f);
    EXPECT_GT(lengths.back(), 8.0f);
}

// A gap like Level01's: a jump zone from 20 to 28, water from 28 to 33, floor again after it.
const std::string kGap =
    R"(, {"template": "templates/track/Floor", "position": [0, 0, -10], "scale": [6, 1, 38]})"
    R"(, {"template": "templates/track/JumpZone", "position": [0, 0, 20], "scale": [1, 1, 8]})"
    R"(, {"template": "templates/track/Water", "position": [0, 0, 28], "scale": [1, 1, 5]})"
    R"(, {"template": "templates/track/Floor", "position": [0, 0, 33], "scale": [6, 1, 30]})";

struct GapCase {
    const char* name;
    long holdFrames;
    bool clears;
};

class JumpOverWater : public ::testing::TestWithParam<GapCase> {};

TEST_P(JumpOverWater, ClearsTheGapOnlyWithALongEnoughHold) {
    const GapCase& c = GetParam();
    constexpr float kRelease = 27.4f;  // near the zone's end
    constexpr float kSpeed = 7;        // the template's run speed
    JumpWatch watch;
    // The bend starts so that the release comes near the zone's end.
    Finger finger{-1, kRelease - kSpeed * static_cast<float>(c.holdFrames) / 60.0f, c.holdFrames};
    Engine::Vector3 end;
    Play(
        420, [&](long frame, Engine::IPointerSink& pointer) { finger.Move(frame, pointer); },
        [&](long, PlayerController& player) {
            finger.player = &player;
            watch.Attach(player);
            end = player.GetTransform().GetPosition();
        },
        "levels/Test", TestLevel(kGap).Assets());
    ASSERT_EQ(watch.jumps.size(), 1u);
    EXPECT_GT(watch.jumps[0], 20.0f);
    EXPECT_LT(watch.jumps[0], 28.0f);
    if (c.clears) {
        ASSERT_EQ(watch.landings.size(), 1u);
        EXPECT_GT(watch.landings[0], 33.0f);
        EXPECT_GT(end.y, 0.0f);  // running on the far floor
        EXPECT_GT(end.z, 40.0f);
    } else {
        EXPECT_TRUE(watch.landings.empty());
        EXPECT_LT(end.y, -1.0f);  // in the water
    }
}

INSTANTIATE_TEST_SUITE_P(Table, JumpOverWater,
                         ::testing::Values(GapCase{"BarelyHeld", 12, false}, GapCase{"HeldHalfASecond", 27, false},
                                           GapCase{"HeldLong", 45, true}, GapCase{"HeldPastTheCaps", 66, true}),
                         ::Testing::ByName());

}  // namespace
