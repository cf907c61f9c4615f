// A wall tile from the game's template: its label shows the multiplier from the first frame, the
// character reaching the tile reports the multiplier once, and the label fades out on the tween's
// ease and duration.
#include "WallBossFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/Ease.h"
#include "framework/assetevents/FloatEvent.h"
#include "game/ending/WallTile.h"
#include "game/player/PlayerController.h"

#include <string>
#include <vector>

namespace {

using namespace WallBoss;
using Tovik::Framework::AssetEvents::Primary::FloatEvent;
using Tovik::Sarvo::Ending::WallTile;

class WallTileTest : public WallBossTest {
protected:
    struct Tile {
        WallTile* tile = nullptr;
        TextLabel3D* label = nullptr;
    };
    Tile PlaceTile(float z, const Json& fields) {
        SceneObject& root = Place("templates/ending/WallTile", Vector3(0, 0, z));
        Tile t;
        t.tile = root.GetComponent<WallTile>();
        std::vector<TextLabel3D*> labels;
        root.GetComponentsInChildren(labels);
        if (!t.tile || labels.size() != 1) throw std::runtime_error("the tile template has a WallTile and one label");
        t.label = labels[0];
        SetFields(*t.tile, fields, {&score});
        return t;
    }

    // A stand-in for the character: two player colliders on one kinematic body, so that a zone
    // that did not count its player's colliders would report twice.
    SceneObject& MakeRunner(float z) {
        SceneObject& runner = world.CreateSceneObject("Runner");
        runner.SetTag("Player");
        runner.SetLayer(9);
        runner.GetTransform().SetPosition(Vector3(0, 1, z));
        runner.AddComponent<Rigidbody>().SetKinematic(true);
        runner.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 1.8f, 0.4f));
        runner.AddComponent<Tovik::Sarvo::PlayerControlling::HitArea>();
        SceneObject& head = runner.CreateChild("Head");
        head.SetTag("Player");
        head.SetLayer(9);
        head.GetTransform().SetLocalPosition(Vector3(0, 1.2f, 0.1f));
        head.AddComponent<SphereCollider>();
        head.AddComponent<Tovik::Sarvo::PlayerControlling::HitArea>();
        return runner;
    }

    WallTileTest() : score(world.Assets().Create<FloatEvent>("WallScore")) {
        score.AddEventListener(SARVO_METHOD(this, WallTileTest::Scored));
    }
    void Scored(float value) { scores.push_back(value); }

    FloatEvent& score;
    std::vector<float> scores;
};

TEST_F(WallTileTest, TheLabelShowsTheMultiplierAsAGeneralNumberFromTheFirstFrame) {
    struct Case {
        float coefficient;
        const char* text;
    };
    const Case cases[] = {{1, "x1"}, {1.5f, "x1.5"}, {2, "x2"}, {1.25f, "x1.25"}, {10, "x10"}, {0.8f, "x0.8"}};
    std::vector<Tile> tiles;
    for (const Case& c : cases)
        tiles.push_back(PlaceTile(static_cast<float>(tiles.size()) * 2, {{"m_ScoreCoefficient", c.coefficient}}));
    world.Frame(kFrame);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(tiles[i].label->GetText(), cases[i].text);
        EXPECT_FLOAT_EQ(tiles[i].label->GetAlpha(), 1.0f);
    }
}

TEST_F(WallTileTest, TheCharacterRunningOverTheTileReportsItsMultiplierOnceAndFadesTheLabel) {
    Tile tile = PlaceTile(10, {{"m_ScoreCoefficient", 1.5f}, {"m_OnSetScore", {{"ref", "score"}}}});
    ASSERT_NE(tile.tile->Zone(), nullptr);
    EXPECT_FLOAT_EQ(tile.tile->Zone()->GetSize().z, 2.0f);  // the tile's length
    SceneObject& runner = MakeRunner(6);
    auto* body = runner.GetComponent<Rigidbody>();
    // 6 m/s through the 2 m tile and past it: the label fades while the runner is still on it.
    double reached = -1;
    std::vector<float> alphas;  // at 0.14 s steps after the report
    for (int i = 0; i < 150; ++i) {
        body->MovePosition(runner.GetTransform().GetPosition() + Vector3(0, 0, 6 * static_cast<float>(kFrame)));
        world.Frame(kFrame);
        if (reached < 0 && !scores.empty()) reached = Time::Current().time;
        if (reached >= 0 && i % 7 == 0) alphas.push_back(tile.label->GetAlpha());
    }
    EXPECT_EQ(scores, std::vector<float>{1.5f});
    ASSERT_GE(reached, 0);
    EXPECT_GT(runner.GetTransform().GetPosition().z, 13);

    // The fade's own ease from 1 at the report to 0 after 0.7 s; the label's colour stays.
    float previous = 1;
    for (float alpha : alphas) {
        EXPECT_LE(alpha, previous);
        previous = alpha;
    }
    EXPECT_FLOAT_EQ(tile.label->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(tile.label->GetColor().r, 1.0f);
}

TEST_F(WallTileTest, TheFadeFollowsItsDurationAndEaseAndASecondReachReportsAgainFromWhereTheFadeIs) {
    Tile tile = PlaceTile(0, {{"m_ScoreCoefficient", 2},
                              {"m_OnSetScore", {{"ref", "score"}}},
                              {"m_ScoreFadeDuration", 1.0f},
                              {"m_ScoreFadeEase", static_cast<int>(Ease::Linear)}});
    world.Frame(kFrame);
    tile.tile->SetScore();
    world.RunFrames(25, kFrame);  // half the second, linear
    EXPECT_NEAR(tile.label->GetAlpha(), 0.5f, 0.021f);
    tile.tile->SetScore();
    world.RunFrames(25, kFrame);  // a new second from 0.5: a quarter down
    EXPECT_NEAR(tile.label->GetAlpha(), 0.25f, 0.021f);
    world.RunFrames(30, kFrame);
    EXPECT_FLOAT_EQ(tile.label->GetAlpha(), 0.0f);
    EXPECT_EQ(scores, (std::vector<float>{2, 2}));
}

TEST_F(WallTileTest, ATileWithoutAScoreEventStillFadesItsLabel) {
    Tile tile = PlaceTile(0, {{"m_ScoreCoefficient", 3}});
    world.Frame(kFrame);
    tile.tile->SetScore();
    world.RunFrames(40, kFrame);
    EXPECT_TRUE(scores.empty());
    EXPECT_FLOAT_EQ(tile.label->GetAlpha(), 0.0f);
}

}  // namespace
